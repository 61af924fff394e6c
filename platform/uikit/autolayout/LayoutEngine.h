#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/autolayout/LayoutAutoresizing.h"
#include "platform/uikit/autolayout/LayoutConflicts.h"
#include "platform/uikit/autolayout/LayoutGuides.h"
#include "platform/uikit/autolayout/LayoutNode.h"
#include "platform/uikit/autolayout/LayoutPass.h"
#include "platform/uikit/autolayout/solver/Solver.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel::uikit {

class NSLayoutAnchor;
class NSLayoutConstraint;
class UIView;

// Turns the views' constraints into frames. One solver serves every view tree
// of the main thread: trees share no unknowns, so each is its own block of the
// system and costs nothing to the others, and a subtree built apart (a
// screen's root view before it is shown, a cell) joins a window, or leaves
// it, without its constraints moving anywhere.
//
// A view joins the engine when an active constraint names it, and with it all
// its ancestors. Its unknowns are its left, top, width and height in layout
// coordinates: those of the top of its tree, with every bounds origin (scroll
// offset) taken as zero. So constraints between views of different branches
// are plain equations, and a frame is its rectangle less its superview's
// origin. A scroll view's subviews tied to its edges or centre are placed
// against its frame as if it were not scrolled: their frames are in content
// coordinates and they scroll with the content, whose size the app sets.
//
// A view that translates its autoresizing mask into constraints (all views
// until told otherwise) is held by its frame (see LayoutAutoresizing). A view
// that does not is placed by its constraints alone, and its intrinsic content
// size asks for its size at lower priorities: compression resistance 750 (no
// smaller) and content hugging 250 (no larger). What gives way when required
// constraints cannot all hold is LayoutConflicts' decision; the frames are
// written by LayoutPass. Main thread only.
class LayoutEngine {
public:
    static LayoutEngine& shared();

    // --- Constraints (see NSLayoutConstraint).
    void activate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    void deactivate(NSLayoutConstraint& constraint);
    void constantChanged(NSLayoutConstraint& constraint);

    // --- Views, told by UIView.
    LayoutNode& node(UIView& view);
    void viewWillLeaveSuperview(UIView& view);
    void viewDidMoveToSuperview(UIView& view);
    void viewWillBeDestroyed(UIView& view);
    // Also resizes the autoresizing subviews outside the engine.
    void frameDidChange(UIView& view, CGSize oldSize);
    // Its translation of the autoresizing mask, or the mask, changed.
    void autoresizingDidChange(UIView& view);
    void intrinsicContentSizeDidChange(UIView& view);
    void layoutMarginsDidChange(UIView& view);

    // Writes the frames of the views the solution moved (see LayoutPass).
    void applyPendingLayout();

    // "<UILabel 0x5581c0>".
    static std::string describe(const UIView& view);

private:
    LayoutEngine();

    // The view's node while the view is in the engine.
    static LayoutNode* joined(const UIView& view);
    LayoutNode& join(UIView& view);
    void leave(LayoutNode& node);
    LayoutNode::Rect makeRect(LayoutNode& node, const std::string& name);
    void ensureGuide(LayoutNode& node);
    layout::Expression expressionOf(const NSLayoutAnchor& anchor, LayoutNode& node) const;
    void detach(NSLayoutConstraint& constraint);
    void deactivateReachingOut(UIView& view);
    void needsLayout(UIView& view);

    layout::Solver solver_;
    LayoutConflicts conflicts_{solver_};
    LayoutAutoresizing autoresizing_{conflicts_};
    LayoutGuides guides_{conflicts_};
    LayoutPass pass_{solver_, conflicts_, guides_};
};

} // namespace vantrel::uikit
