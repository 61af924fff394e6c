#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIEdgeInsets.h"
#include "platform/uikit/autolayout/LayoutNode.h"
#include "platform/uikit/autolayout/solver/Solver.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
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
// until told otherwise) is held where its frame puts it by four required
// equations, which follow its superview's size as the mask says; setting its
// frame moves them. The top view of a tree is held at its frame the same way.
// A view that does not is placed by its constraints alone, and its intrinsic
// content size asks for its size at lower priorities: compression resistance
// 750 (no smaller) and content hugging 250 (no larger).
//
// Each layout pass writes the frames of the views whose unknowns moved (and
// of their subviews, measured from them), then asks the views whose width
// changed for their intrinsic size again (a label of several lines grows as
// tall as its lines at that width) and brings controllers' root views' guides
// in line with where the views now stand, solving and writing again until
// nothing changes.
//
// When required constraints cannot all hold, the engine's own equations
// (autoresizing frames, margins guides) hold and the newest app constraint
// whose breaking settles it is broken: kept at priority 999, with one line
// naming it on the diagnostic log, and tried again at each pass until the
// conflict is gone. Main thread only.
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

    // Writes the frames of the views the solution moved (see above).
    void applyPendingLayout();

    // --- Margins and the safe area.
    // 8 points on each side; a controller's root view has none at the top
    // and bottom and 16 at the sides (20 on a tablet).
    static UIEdgeInsets defaultLayoutMargins(const UIView& view);
    // A controller's root view: how far it reaches into what the screen
    // keeps clear at each edge of the window (UIScreen::safeAreaInsets). Any
    // other view: none.
    static UIEdgeInsets safeAreaInsets(const UIView& view);
    // How far the layout-margins guide lies inside the view's bounds.
    static UIEdgeInsets marginsGuideInsets(const UIView& view);

    // The rule by which an autoresizing view follows its superview's length
    // along one axis, from where it stands now.
    static LayoutNode::AxisRule axisRule(CGFloat position, CGFloat length, CGFloat superviewLength,
                                         bool flexibleLeading, bool flexibleLength, bool flexibleTrailing);

    // "<UILabel 0x5581c0>".
    static std::string describe(const UIView& view);

private:
    LayoutEngine();

    LayoutNode& join(UIView& view);
    void leave(LayoutNode& node);
    LayoutNode::Rect makeRect(LayoutNode& node, const std::string& name);
    void anchor(LayoutNode& node);
    // False when the frame holds the view where it was.
    bool moveAnchoring(LayoutNode& node);
    void removeAll(std::vector<layout::Constraint>& constraints);
    void ensureGuide(LayoutNode& node);
    void refreshGuides();
    void refreshIntrinsicSize(LayoutNode& node);
    layout::Expression expressionOf(const NSLayoutAnchor& anchor, LayoutNode& node) const;
    void detach(NSLayoutConstraint& constraint);
    void deactivateReachingOut(UIView& view);
    void queue(LayoutNode& node);
    void queueChanged();
    void writeFrames();
    void needsLayout(UIView& view);
    double value(const layout::Variable& variable) const;

    // Conflicts (see above).
    static layout::Constraint::Describer describer(const NSLayoutConstraint& constraint);
    // Runs the attempt (an add or a constant change of a required equation)
    // and, while it fails, breaks app constraints by the rule; false when
    // only the incoming app constraint, or nothing, can give way.
    bool enforce(const std::function<bool()>& attempt, UIView& in, NSLayoutConstraint* incoming);
    // The active, unbroken, required app constraints of the view's tree.
    std::vector<NSLayoutConstraint*> breakable(UIView& in);
    // Takes the constraint out of the solver in favour of its stand-in at 999.
    void demote(NSLayoutConstraint& constraint);
    void standIn(NSLayoutConstraint& constraint);
    // Back at its own priority when it can hold; false otherwise.
    bool restore(NSLayoutConstraint& constraint);
    // A constraint not yet in the solver goes in broken.
    void breakConstraint(NSLayoutConstraint& constraint);
    static void reportBroken(const NSLayoutConstraint& constraint);
    static void reportBroken(const std::string& description);
    static void reportNotFinite(const layout::Constraint& constraint);
    static void reportNotFinite(const layout::Constraint& constraint, double constant);
    void retryBroken();
    // The engine's own equations: when only they disagree, the newest is
    // kept at priority 999 (with the same line as a broken app constraint).
    void addOwn(layout::Constraint& constraint, UIView& view);
    void setOwnConstant(layout::Constraint& constraint, double constant, UIView& view);
    void giveWay(layout::Constraint& constraint);

    layout::Solver solver_;
    // Every unknown's node.
    std::unordered_map<const void*, LayoutNode*> owners_;
    std::vector<LayoutNode*> guides_;
    std::vector<LayoutNode*> staleIntrinsic_;
    std::vector<LayoutNode*> queued_;
    // Broken app constraints, while active.
    std::vector<NSLayoutConstraint*> broken_;
    bool writing_ = false;
    bool pending_ = false;
};

} // namespace vantrel::uikit
