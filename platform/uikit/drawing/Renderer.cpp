#include "platform/uikit/drawing/Renderer.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace vantrel::uikit {

void Renderer::roundedRectPath(cairo_t* context, CGRect rect, CGFloat radius) {
    // Not std::clamp, whose bounds would cross for a rectangle of negative
    // size (a border line inside a view smaller than the line).
    radius = std::max<CGFloat>(0, std::min({radius, rect.width() / 2, rect.height() / 2}));
    cairo_new_path(context);
    if (radius <= 0) {
        cairo_rectangle(context, rect.minX(), rect.minY(), rect.width(), rect.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    cairo_arc(context, rect.maxX() - radius, rect.minY() + radius, radius, -quarter, 0);
    cairo_arc(context, rect.maxX() - radius, rect.maxY() - radius, radius, 0, quarter);
    cairo_arc(context, rect.minX() + radius, rect.maxY() - radius, radius, quarter, 2 * quarter);
    cairo_arc(context, rect.minX() + radius, rect.minY() + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(context);
}

// Which layer is being drawn, and which one the walk has reached.
struct Renderer::Layering {
    std::span<UIView* const> contentViews;
    std::size_t wanted = 0;
    std::size_t reached = 0;

    bool drawing() const { return reached == wanted; }
    bool past() const { return reached > wanted; }
};

CGRect Renderer::snapToPixels(cairo_t* context, CGRect rect) {
    double left = rect.minX();
    double top = rect.minY();
    double right = rect.maxX();
    double bottom = rect.maxY();
    cairo_user_to_device(context, &left, &top);
    cairo_user_to_device(context, &right, &bottom);
    left = std::round(left);
    top = std::round(top);
    right = std::round(right);
    bottom = std::round(bottom);
    cairo_device_to_user(context, &left, &top);
    cairo_device_to_user(context, &right, &bottom);
    return {left, top, right - left, bottom - top};
}

void Renderer::drawView(cairo_t* context, UIView& view) {
    draw(context, view, nullptr);
}

void Renderer::drawLayer(cairo_t* context, UIView& view, std::span<UIView* const> contentViews, std::size_t layer) {
    Layering layering{contentViews, layer};
    draw(context, view, &layering);
}

void Renderer::draw(cairo_t* context, UIView& view, Layering* layering) {
    if (layering && layering->past()) {
        return;
    }
    if (!view.superview()) {
        if (auto* window = dynamic_cast<UIWindow*>(&view)) {
            window->didDraw();
        }
    }
    CGFloat alpha = view.presentationAlpha();
    if (view.isHidden() || alpha <= 0) {
        return;
    }
    // Drawn as shown at this moment: in the middle of an animation, between
    // where it started and the model's values.
    CGRect frame = snapToPixels(context, view.presentationFrame());
    CGRect bounds{view.bounds().origin, frame.size};
    CGRect area{0, 0, frame.width(), frame.height()};
    bool hasArea = area.width() > 0 && area.height() > 0;
    const CALayer& layer = view.layer();
    if (view.clipsToBounds() && !hasArea) {
        return;
    }

    cairo_save(context);
    cairo_translate(context, frame.minX(), frame.minY());
    bool group = alpha < 1;
    if (group) {
        cairo_push_group(context);
    }

    bool drawing = !layering || layering->drawing();
    if (std::optional<UIColor> background = view.presentationBackgroundColor(); drawing && hasArea && background) {
        roundedRectPath(context, area, layer.cornerRadius());
        background->setSource(context);
        cairo_fill(context);
    }

    cairo_save(context);
    if (view.clipsToBounds()) {
        roundedRectPath(context, area, layer.cornerRadius());
        cairo_clip(context);
    }
    // Content and subviews are in the view's own coordinates, whose bounds
    // origin is the top left of what the view shows.
    cairo_translate(context, -bounds.minX(), -bounds.minY());
    if (drawing) {
        cairo_save(context);
        view.drawRect(context, bounds);
        cairo_restore(context);
    }
    if (layering && layering->reached < layering->contentViews.size() &&
        layering->contentViews[layering->reached] == &view) {
        ++layering->reached;
    }
    for (const auto& subview : view.subviews()) {
        draw(context, *subview, layering);
    }
    cairo_restore(context);

    CGFloat borderWidth = std::min(layer.borderWidth(), std::min(area.width(), area.height()) / 2);
    if ((!layering || layering->drawing()) && hasArea && borderWidth > 0) {
        // The border lies inside the bounds, over everything the view holds.
        CGFloat half = borderWidth / 2;
        roundedRectPath(context, {half, half, area.width() - borderWidth, area.height() - borderWidth},
                        layer.cornerRadius() - half);
        layer.borderColor().setSource(context);
        cairo_set_line_width(context, borderWidth);
        cairo_stroke(context);
    }

    if (group) {
        cairo_pop_group_to_source(context);
        cairo_paint_with_alpha(context, alpha);
    }
    cairo_restore(context);
}

Snapshot Renderer::snapshotView(UIView& view, CGFloat scale) {
    view.layoutIfNeeded();
    CGRect frame = view.frame();
    Snapshot snapshot(frame.size, scale);
    cairo_t* context = cairo_create(snapshot.surface());
    cairo_scale(context, scale, scale);
    cairo_translate(context, -frame.minX(), -frame.minY());
    drawView(context, view);
    cairo_status_t status = cairo_status(context);
    cairo_destroy(context);
    if (status != CAIRO_STATUS_SUCCESS) {
        foundation::raiseError("Renderer", std::string("drawing failed: ") + cairo_status_to_string(status));
    }
    return snapshot;
}

Snapshot Renderer::snapshotView(UIView& view) {
    return snapshotView(view, UIScreen::mainScreen().scale());
}

Snapshot Renderer::snapshotKeyWindow() {
    auto window = UIApplication::sharedApplication().keyWindow();
    if (!window) {
        foundation::raiseError("Renderer", "there is no key window to draw");
    }
    return snapshotView(*window);
}

} // namespace vantrel::uikit
