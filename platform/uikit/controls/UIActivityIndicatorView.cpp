/*
 * Draws a twelve-spoke spinner whose brightest spoke is phase_, advanced by a repeating timer
 * between startAnimating and stopAnimating. Visibility follows hidesWhenStopped_ and animating_:
 * starting always shows the view, while stopping or changing the setting hides it only when the
 * indicator is stopped and hides when stopped.
 */
#include "platform/uikit/controls/UIActivityIndicatorView.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace vantrel::uikit {
namespace {

constexpr int kSpokes = 12;
// One turn a second.
constexpr std::chrono::milliseconds kStep{1000 / kSpokes};

UIColor styleColor(UIActivityIndicatorViewStyle style) {
    return style == UIActivityIndicatorViewStyle::Gray ? UIColor::grayColor() : UIColor::whiteColor();
}

} // namespace

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : style_(style), color_(styleColor(style)) {
    CGFloat size = side();
    setFrame({0, 0, size, size});
    // Hidden on creation whatever hidesWhenStopped will later be set to.
    setHidden(true);
}

CGFloat UIActivityIndicatorView::side() const {
    return style_ == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    if (!animating_) {
        setHidden(hides);
    }
}

void UIActivityIndicatorView::startAnimating() {
    // Shown before the early return, so a second start also reveals an indicator hidden by hand.
    setHidden(false);
    if (animating_) {
        return;
    }
    animating_ = true;
    timer_ = foundation::Timer::repeating(kStep, [this] {
        // Wraps from 11 back to 0.
        phase_ = (phase_ + 1) % kSpokes;
        setNeedsDisplay();
        return true;
    });
}

void UIActivityIndicatorView::stopAnimating() {
    animating_ = false;
    timer_.cancel();
    if (hidesWhenStopped_) {
        setHidden(true);
    }
}

CGSize UIActivityIndicatorView::intrinsicContentSize() const {
    return {side(), side()};
}

void UIActivityIndicatorView::drawRect(cairo_t* context, CGRect bounds) {
    CGFloat radius = side() / 2;
    CGFloat width = side() / 12;
    cairo_translate(context, bounds.midX(), bounds.midY());
    cairo_set_line_width(context, width);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // The spoke at the phase is opaque; those behind it fade out.
        int behind = (phase_ - spoke + kSpokes) % kSpokes;
        // The opacity falls from 1 at the bright spoke to 0.25 at the one just ahead of it; with
        // phase 3, spoke 5 is 10 behind and gets about 0.32.
        CGFloat opacity = 1.0 - 0.75 * behind / (kSpokes - 1);
        // Spoke 0 points straight up; later spokes follow clockwise in the flipped y axis.
        double angle = 2 * std::numbers::pi * spoke / kSpokes - std::numbers::pi / 2;
        double dx = std::cos(angle);
        double dy = std::sin(angle);
        cairo_move_to(context, dx * radius * 0.5, dy * radius * 0.5);
        // Ending half a line width short of the radius keeps the round cap inside the side.
        cairo_line_to(context, dx * (radius - width / 2), dy * (radius - width / 2));
        color_.setSource(context, opacity);
        cairo_stroke(context);
    }
}

} // namespace vantrel::uikit
