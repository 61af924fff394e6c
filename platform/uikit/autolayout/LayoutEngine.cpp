/*
 * The process-wide engine behind NSLayoutConstraint. It turns activated constraints into equations
 * over a rectangle of solver variables per view, and keeps each view's LayoutNode joined while
 * anything needs it. It follows view events: moving between superviews, destruction, and changes
 * of frame, mask, intrinsic size and margins. Equations reach the solver through conflicts_.
 * autoresizing_ holds translated frames, pass_ owns the variables, queues the nodes whose frames
 * must be written and runs the pass, and guides_ holds the margins guides. Joining a view always
 * joins its superviews first. Most changes end by marking the view, or its superview, as needing
 * layout and scheduling a pass.
 */
#include "platform/uikit/autolayout/LayoutEngine.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/autolayout/NSLayoutConstraint.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace vantrel::uikit {

using layout::Constraint;
using layout::Expression;
using layout::Relation;
using layout::Variable;

LayoutEngine& LayoutEngine::shared() {
    // Never destroyed: views that outlive the statics still tell it they go.
    static LayoutEngine* engine = new LayoutEngine;
    return *engine;
}

LayoutEngine::LayoutEngine() = default;

// --- Constraints

void LayoutEngine::activate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
    // Every constraint is checked in this first loop before any of them is activated.
    for (const auto& constraint : constraints) {
        if (!constraint) {
            foundation::raiseError("NSLayoutConstraint", "cannot activate a null constraint");
        }
        if (constraint->active_) {
            continue;
        }
        UIView* first = constraint->first_.view();
        // A constraint with one item is checked against that view alone.
        UIView* second = constraint->second_ ? constraint->second_->view() : first;
        if (!first || !second) {
            foundation::raiseError("NSLayoutConstraint", "cannot activate " + constraint->description() +
                                                             ": a view it names no longer exists");
        }
        // Views in different trees share no solver variables, so they cannot be constrained
        // together.
        if (&first->top() != &second->top()) {
            foundation::raiseError("NSLayoutConstraint", "cannot activate " + constraint->description() +
                                                             ": its views have no common ancestor");
        }
    }
    for (const auto& constraint : constraints) {
        if (constraint->active_) {
            continue;
        }
        UIView& firstView = *constraint->first_.view();
        // Joining the first view also joins all of its superviews.
        LayoutNode& first = join(firstView);
        LayoutNode* second = constraint->second_ ? &join(*constraint->second_->view()) : nullptr;
        if (constraint->first_.guide()) {
            ensureGuide(first);
        }
        if (second && constraint->second_->guide()) {
            ensureGuide(*second);
        }
        // Each constraint becomes first = second + constant, or first = constant with one item.
        // Example: a.width == b.width + 10 gives a.width = b.width + 10.
        Expression rhs = second ? expressionOf(*constraint->second_, *second) + constraint->constant_
                                : Expression(constraint->constant_);
        constraint->solved_ = Constraint(expressionOf(constraint->first_, first), Relation::equal, rhs,
                                         constraint->priority_, LayoutConflicts::describer(*constraint));
        // A constraint that is not finite is logged and left inactive, without a node.
        if (!constraint->solved_->finite()) {
            LayoutConflicts::reportNotFinite(*constraint->solved_);
            constraint->solved_.reset();
            continue;
        }
        // Added before active_ is set, so that enforce treats it as the incoming constraint.
        conflicts_.add(*constraint, firstView);
        constraint->active_ = true;
        constraint->firstNode_ = &first;
        constraint->secondNode_ = second;
        first.constraints.push_back(constraint);
        // A constraint between two anchors of one view is listed once.
        if (second && second != &first) {
            second->constraints.push_back(constraint);
        }
        needsLayout(firstView);
        pass_.schedule();
    }
}

void LayoutEngine::deactivate(NSLayoutConstraint& constraint) {
    if (!constraint.active_) {
        return;
    }
    // The nodes may hold the last reference.
    auto keep = constraint.shared_from_this();
    // remove reads solved_ and standIn_, so it must run before detach resets them.
    conflicts_.remove(constraint);
    detach(constraint);
    if (UIView* view = constraint.firstItem()) {
        needsLayout(*view);
    }
    pass_.schedule();
}

void LayoutEngine::detach(NSLayoutConstraint& constraint) {
    auto same = [&](const std::shared_ptr<NSLayoutConstraint>& held) { return held.get() == &constraint; };
    // A constraint with one item has no second node, which is skipped.
    for (LayoutNode* node : {constraint.firstNode_, constraint.secondNode_}) {
        if (node) {
            std::erase_if(node->constraints, same);
        }
    }
    constraint.solved_.reset();
    constraint.active_ = false;
    constraint.firstNode_ = nullptr;
    constraint.secondNode_ = nullptr;
}

void LayoutEngine::constantChanged(NSLayoutConstraint& constraint) {
    if (!constraint.active_) {
        return;
    }
    conflicts_.constantChanged(constraint);
    pass_.schedule();
    if (UIView* view = constraint.firstItem()) {
        needsLayout(*view);
    }
}

layout::Expression LayoutEngine::expressionOf(const NSLayoutAnchor& anchor, LayoutNode& node) const {
    // A guide anchor needs ensureGuide to have run on the node, since guide is dereferenced here.
    const LayoutNode::Rect& rect = anchor.guide() ? *node.guide : *node.frame;
    switch (anchor.attribute()) {
    case NSLayoutAttribute::Top: return rect.top;
    case NSLayoutAttribute::Bottom: return Expression(rect.top) + rect.height;
    case NSLayoutAttribute::Leading: return rect.left;
    case NSLayoutAttribute::Trailing: return Expression(rect.left) + rect.width;
    // The centre is the left edge plus half the width.
    case NSLayoutAttribute::CenterX: return Expression(rect.left) + Expression(rect.width) * 0.5;
    case NSLayoutAttribute::CenterY: return Expression(rect.top) + Expression(rect.height) * 0.5;
    case NSLayoutAttribute::Width: return rect.width;
    case NSLayoutAttribute::Height: return rect.height;
    }
    // Reached only by an attribute value outside the enum; it gives an empty expression.
    return {};
}

// --- Nodes

LayoutNode& LayoutEngine::node(UIView& view) {
    // The node is made lazily and starts unjoined; it stays with the view after leave.
    if (!view.layoutNode_) {
        view.layoutNode_ = std::make_unique<LayoutNode>(view, view.weak_from_this());
    }
    return *view.layoutNode_;
}

LayoutNode* LayoutEngine::joined(const UIView& view) {
    LayoutNode* node = view.layoutNode_.get();
    return node && node->joined ? node : nullptr;
}

LayoutNode& LayoutEngine::join(UIView& view) {
    LayoutNode& node = this->node(view);
    // Joining again is a no-op, so ancestors stop the recursion once they are joined.
    if (node.joined) {
        return node;
    }
    // A frame is measured from the superview's origin, which the engine must
    // know first.
    if (view.superview_) {
        join(*view.superview_);
    }
    node.joined = true;
    node.frame = makeRect(node, describe(view));
    // Anchoring reads the superview's rectangle, which the recursive join above made.
    autoresizing_.anchor(node);
    if (!view.translatesAutoresizingMaskIntoConstraints_) {
        // A view placed by constraints gets measured, presumably for its intrinsic size.
        pass_.remeasure(node);
    }
    // Its frame is written at the next pass, whether or not the solution
    // moved it from zero.
    pass_.queue(node);
    pass_.schedule();
    return node;
}

void LayoutEngine::leave(LayoutNode& node) {
    // The list is copied because deactivate erases from node.constraints.
    for (const auto& constraint : std::vector(node.constraints)) {
        deactivate(*constraint);
    }
    conflicts_.removeOwn(node.anchoring);
    conflicts_.removeOwn(node.intrinsic);
    conflicts_.removeOwn(node.guideConstraints);
    // The variables stop belonging to the pass before the node forgets them.
    for (const auto& rect : {node.frame, node.guide}) {
        if (rect) {
            pass_.disown(*rect);
        }
    }
    guides_.forget(node);
    pass_.forget(node);
    node.joined = false;
    node.frame.reset();
    node.guide.reset();
    // The fields go back to an unjoined node's state, so a later join starts fresh.
    node.intrinsicSize = {-1, -1};
    node.written.reset();
    node.queued = false;
}

LayoutNode::Rect LayoutEngine::makeRect(LayoutNode& node, const std::string& name) {
    // Variables are named after the view, for example the view's description followed by ".left".
    LayoutNode::Rect rect{Variable(name + ".left"), Variable(name + ".top"), Variable(name + ".width"),
                          Variable(name + ".height")};
    pass_.own(rect, node);
    return rect;
}

void LayoutEngine::ensureGuide(LayoutNode& node) {
    // Each node gets one guide rectangle, made on the first guide anchor.
    if (node.guide) {
        return;
    }
    std::string name = describe(node.view) + ".layoutMarginsGuide";
    node.guide = makeRect(node, name);
    guides_.hold(node, name);
}

// --- Views

void LayoutEngine::viewWillLeaveSuperview(UIView& view) {
    // This runs before the removal, while the subtree is still under its old superview.
    if (joined(view)) {
        deactivateReachingOut(view);
    }
}

void LayoutEngine::deactivateReachingOut(UIView& view) {
    // Constraints that reach out of the subtree cannot hold once it is apart.
    std::vector<std::shared_ptr<NSLayoutConstraint>> reaching;
    std::vector<UIView*> pending{&view};
    while (!pending.empty()) {
        UIView* inside = pending.back();
        pending.pop_back();
        // Only joined views are pushed, so layoutNode_ exists for each one.
        for (const auto& constraint : inside->layoutNode_->constraints) {
            LayoutNode* other = constraint->firstNode_ == inside->layoutNode_.get() ? constraint->secondNode_
                                                                                    : constraint->firstNode_;
            // A constraint with one item has no other node and stays active.
            if (other && !other->view.isDescendantOfView(&view)) {
                reaching.push_back(constraint);
            }
        }
        for (const auto& subview : inside->subviews_) {
            if (joined(*subview)) {
                pending.push_back(subview.get());
            }
        }
    }
    // Constraints are collected first and deactivated after the walk, because deactivating changes
    // the nodes' lists.
    for (const auto& constraint : reaching) {
        deactivate(*constraint);
    }
    pass_.schedule();
}

void LayoutEngine::viewDidMoveToSuperview(UIView& view) {
    LayoutNode* node = joined(view);
    if (!node) {
        return;
    }
    // The new superview is joined so that anchor can hold the view against its rectangle.
    if (view.superview_) {
        join(*view.superview_);
    }
    autoresizing_.anchor(*node);
    pass_.queue(*node);
    pass_.schedule();
    needsLayout(view);
}

void LayoutEngine::viewWillBeDestroyed(UIView& view) {
    LayoutNode* node = joined(view);
    if (!node) {
        return;
    }
    // Its subviews, already without a superview, each head a tree now; but
    // one held by nothing else goes with it, and its own destruction lets go
    // of its constraints: held in place for that moment, it would cost a
    // whole tree's constraints added to the solver only to be taken out.
    for (const auto& subview : view.subviews_) {
        // A subview held only by this view's list goes with it, and its own destruction drops its
        // constraints.
        if (subview.use_count() == 1) {
            continue;
        }
        if (LayoutNode* inside = joined(*subview)) {
            deactivateReachingOut(*subview);
            // The subview has no superview by now, so anchor holds it at its frame as the top of
            // its own tree.
            autoresizing_.anchor(*inside);
        }
    }
    leave(*node);
}

void LayoutEngine::frameDidChange(UIView& view, CGSize oldSize) {
    // Subviews outside the engine follow even when this view is not joined.
    LayoutAutoresizing::resizeSubviews(view, oldSize);
    LayoutNode* node = joined(view);
    // A frame written by the pass itself, or equal to the one it last wrote, needs nothing from
    // the engine.
    if (pass_.writing() || !node || (node->written && *node->written == view.frame_)) {
        return;
    }
    if (view.translatesAutoresizingMaskIntoConstraints_) {
        // false means the anchoring equations already hold the view at this frame.
        if (!autoresizing_.move(*node)) {
            return;
        }
    } else {
        // Its constraints place it: the next pass puts it back.
        node->written.reset();
        pass_.queue(*node);
    }
    pass_.schedule();
    needsLayout(view);
}

void LayoutEngine::autoresizingDidChange(UIView& view) {
    LayoutNode* node = joined(view);
    if (!node) {
        return;
    }
    // anchor drops the equations when the view stopped translating its mask and rebuilds them when
    // it still does.
    autoresizing_.anchor(*node);
    pass_.remeasure(*node);
    pass_.queue(*node);
    pass_.schedule();
    needsLayout(view);
}

void LayoutEngine::intrinsicContentSizeDidChange(UIView& view) {
    LayoutNode* node = joined(view);
    // A node already waiting for remeasurement is not queued again.
    if (!node || node->intrinsicStale) {
        return;
    }
    pass_.remeasure(*node);
    pass_.schedule();
}

void LayoutEngine::layoutMarginsDidChange(UIView& view) {
    // Only a view whose margins guide is in use needs a pass; this call never joins a view.
    if (view.layoutNode_ && view.layoutNode_->guide) {
        pass_.schedule();
        view.setNeedsLayout();
    }
}

void LayoutEngine::applyPendingLayout() {
    pass_.run();
}

void LayoutEngine::needsLayout(UIView& view) {
    (view.superview_ ? *view.superview_ : view).setNeedsLayout();
}

std::string LayoutEngine::describe(const UIView& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the mangled name is used.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Without its namespaces.
    std::size_t template_ = name.find('<');
    // The search for "::" stops at the first '<', so template arguments keep their namespaces. For
    // example, "vantrel::uikit::UILabel" becomes "UILabel".
    std::size_t colons = name.rfind("::", template_);
    if (colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    char address[32];
    // The result is "<", the type name, a space, the view's pointer and ">".
    std::snprintf(address, sizeof address, " %p>", static_cast<const void*>(&view));
    return "<" + name + address;
}

} // namespace vantrel::uikit
