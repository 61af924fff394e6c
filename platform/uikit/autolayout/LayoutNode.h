#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIEdgeInsets.h"
#include "platform/uikit/autolayout/UILayoutGuide.h"
#include "platform/uikit/autolayout/solver/Constraint.h"
#include "platform/uikit/autolayout/solver/Variable.h"

#include <memory>
#include <optional>
#include <vector>

namespace vantrel::uikit {

class NSLayoutConstraint;
class UIView;

// What the layout engine keeps for one view (see LayoutEngine). Made on first
// use of the view's guide or when the view joins the engine; the view owns it.
class LayoutNode {
public:
    // A rectangle's unknowns in layout coordinates.
    struct Rect {
        layout::Variable left;
        layout::Variable top;
        layout::Variable width;
        layout::Variable height;
    };

    // How an autoresizing view's frame follows its superview along one axis:
    // position = superview's position + margin + marginShare·(superview's
    // length − reference), length = size + sizeShare·(… − reference).
    struct AxisRule {
        double margin = 0;
        double size = 0;
        double reference = 0;
        double marginShare = 0;
        double sizeShare = 0;

        friend bool operator==(const AxisRule&, const AxisRule&) = default;
    };

    LayoutNode(UIView& view, std::weak_ptr<UIView> owner) : view(view), marginsGuide(std::move(owner)) {}

    UIView& view;
    UILayoutGuide marginsGuide;

    // The rest only while the view is in the engine.
    bool joined = false;
    std::optional<Rect> frame;
    // The active constraints that name the view or its guide; they are kept
    // alive here.
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;

    // The frame as its autoresizing mask holds it (an autoresizing view), or
    // the rectangle itself (a view at the top of its tree): four required
    // equations, left, top, width, height.
    std::vector<layout::Constraint> anchoring;
    AxisRule horizontal;
    AxisRule vertical;

    // Content hugging and compression resistance for the intrinsic size.
    std::vector<layout::Constraint> intrinsic;
    CGSize intrinsicSize{-1, -1};
    bool intrinsicStale = false;

    // The guide's rectangle and its four equations, once a constraint uses it.
    std::optional<Rect> guide;
    std::vector<layout::Constraint> guideConstraints;
    UIEdgeInsets guideInsets;

    // The frame the engine last gave the view; a frame set by others since is
    // put back at the next pass.
    std::optional<CGRect> written;
    // Waiting for its frame to be written in the current pass.
    bool queued = false;
};

} // namespace vantrel::uikit
