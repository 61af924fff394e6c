#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/autolayout/LayoutNode.h"

namespace vantrel::uikit {

class LayoutConflicts;
class UIView;

// How a view that translates its autoresizing mask into constraints is held
// where its frame puts it: four required equations, which follow its
// superview's size as the mask says; setting its frame moves them. The top
// view of a tree is held at its frame the same way. A subview the engine does
// not place is resized by the same rule when its superview's size changes.
class LayoutAutoresizing {
public:
    explicit LayoutAutoresizing(LayoutConflicts& conflicts) : conflicts_(conflicts) {}

    // The rule by which an autoresizing view follows its superview's length
    // along one axis, from where it stands now.
    static LayoutNode::AxisRule axisRule(CGFloat position, CGFloat length, CGFloat superviewLength,
                                         bool flexibleLeading, bool flexibleLength, bool flexibleTrailing);

    // Holds the joined view's frame by its mask (none when it does not
    // translate it); its superview is joined.
    void anchor(LayoutNode& node);
    // After its frame was set: false when the frame holds the view where it
    // was.
    bool move(LayoutNode& node);
    // The view's size changed from the old one: its autoresizing subviews
    // outside the engine follow.
    static void resizeSubviews(UIView& view, CGSize oldSize);

private:
    LayoutConflicts& conflicts_;
};

} // namespace vantrel::uikit
