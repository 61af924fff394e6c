#pragma once

#include "platform/foundation/Timer.h"
#include "platform/uikit/UIView.h"

namespace vantrel::uikit {

enum class UIActivityIndicatorViewStyle : int {
    WhiteLarge = 0,  // 37 points, white
    White = 1,       // 20 points, white
    Gray = 2,        // 20 points, grey
};

// A spinner: twelve spokes around the centre of the bounds, drawn at the
// style's size, the brightest spoke moving round while it animates. A new
// indicator is stopped, and hidden as long as it hides when stopped.
class UIActivityIndicatorView : public UIView {
public:
    explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);

    UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    // The style's colour until set.
    const UIColor& color() const { return color_; }
    void setColor(UIColor color) {
        color_ = std::move(color);
        setNeedsDisplay();
    }

    // On until set. Turning it on while stopped hides the indicator, turning
    // it off shows it.
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    // Starting shows the indicator; stopping hides it when it hides when stopped.
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Which spoke is brightest, 0...11; advanced by a timer while animating.
    int phase() const { return phase_; }

    // The style's square.
    CGSize intrinsicContentSize() const override;

    void drawRect(cairo_t* context, CGRect bounds) override;

private:
    CGFloat side() const;

    UIActivityIndicatorViewStyle style_;
    UIColor color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
    int phase_ = 0;
    foundation::Timer timer_;
};

} // namespace vantrel::uikit
