/*
 * Computes a view's layout margins and safe-area insets, and keeps each layout-margins guide's
 * rectangle tied to its view's frame by four required equations. hold builds those equations from
 * the current insets, registers them with LayoutConflicts as the view's own, and lists the node.
 * refresh later rereads the insets of each listed node and moves only the constants that changed,
 * skipping any node whose ancestor is still due for layoutSubviews. forget drops a node from that
 * list without touching its equations.
 */
#include "platform/uikit/autolayout/LayoutGuides.h"

#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/autolayout/LayoutConflicts.h"
#include "platform/uikit/autolayout/LayoutNode.h"

#include <algorithm>
#include <array>

namespace vantrel::uikit {
namespace {

using layout::Constraint;
using layout::Expression;
using layout::Priority;
using layout::Relation;

// What a margins guide's left, top, right and bottom edges add to its view's.
// Held edge by edge: a change of one inset moves one edge, so a view pinned to
// the guide's bottom and to its own bottom edge meets no conflict while the top
// inset changes before the bottom one does.
std::array<double, 4> guideConstants(const UIEdgeInsets& insets) {
    // Right and bottom are negated because they pull the guide's far edges inward: insets of 8 on
    // each side give {8, 8, -8, -8}, so the guide's right edge is the frame's right edge minus 8.
    return {insets.left, insets.top, -insets.right, -insets.bottom};
}

} // namespace

UIEdgeInsets LayoutGuides::defaultLayoutMargins(const UIView& view) {
    if (view.viewController_) {
        CGFloat side = DeviceProfile::current().idiom == UIUserInterfaceIdiom::Pad ? 20 : 16;
        return {0, side, 0, side};
    }
    return {8, 8, 8, 8};
}

UIEdgeInsets LayoutGuides::safeAreaInsets(const UIView& view) {
    UIWindow* window = view.window();
    // A view without a controller, a view outside a window, and the window itself all get zero
    // insets.
    if (!view.viewController_ || !window || window == &view) {
        return {};
    }
    const UIEdgeInsets screen = UIScreen::mainScreen().safeAreaInsets();
    CGRect area = window->bounds();
    CGRect inWindow = view.convertRectToView(view.bounds(), nullptr);
    // Floored at zero so that std::clamp never gets a lower bound above its upper one.
    CGFloat width = std::max(inWindow.width(), 0.0);
    CGFloat height = std::max(inWindow.height(), 0.0);
    // Each edge is how far the view reaches past the window's edge moved in by the screen's inset,
    // kept within the view's size. With the window's top at 0, a screen top inset of 47 and the
    // view's top at 0, top is 47; a view whose top sits at 100 gets 0.
    return {std::clamp(area.minY() + screen.top - inWindow.minY(), 0.0, height),
            std::clamp(area.minX() + screen.left - inWindow.minX(), 0.0, width),
            std::clamp(inWindow.maxY() - (area.maxY() - screen.bottom), 0.0, height),
            std::clamp(inWindow.maxX() - (area.maxX() - screen.right), 0.0, width)};
}

UIEdgeInsets LayoutGuides::marginsGuideInsets(const UIView& view) {
    UIEdgeInsets margins = view.layoutMargins();
    UIEdgeInsets safe = safeAreaInsets(view);
    return {margins.top + safe.top, margins.left + safe.left, margins.bottom + safe.bottom,
            margins.right + safe.right};
}

void LayoutGuides::hold(LayoutNode& node, const std::string& name) {
    UIEdgeInsets insets = marginsGuideInsets(node.view);
    node.guideInsets = insets;
    const LayoutNode::Rect& guide = *node.guide;
    const LayoutNode::Rect& frame = *node.frame;
    const auto constants = guideConstants(insets);
    node.guideConstraints = {
        Constraint(guide.left, Relation::equal, Expression(frame.left) + constants[0], Priority::required,
                   name + ".left"),
        Constraint(guide.top, Relation::equal, Expression(frame.top) + constants[1], Priority::required,
                   name + ".top"),
        Constraint(guide.left + guide.width, Relation::equal, frame.left + frame.width + constants[2],
                   Priority::required, name + ".right"),
        Constraint(guide.top + guide.height, Relation::equal, frame.top + frame.height + constants[3],
                   Priority::required, name + ".bottom"),
    };
    for (Constraint& constraint : node.guideConstraints) {
        conflicts_.addOwn(constraint, node.view);
    }
    guides_.push_back(&node);
}

void LayoutGuides::forget(LayoutNode& node) {
    std::erase(guides_, &node);
}

bool LayoutGuides::aboutToBePlaced(const UIView& view) {
    for (const UIView* ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        if (ancestor->needsLayout_) {
            return true;
        }
    }
    return false;
}

bool LayoutGuides::refresh() {
    bool waiting = false;
    for (LayoutNode* node : guides_) {
        if (aboutToBePlaced(node->view)) {
            waiting = true;
            continue;
        }
        UIEdgeInsets insets = marginsGuideInsets(node->view);
        // Unchanged insets leave the solver untouched.
        if (insets == node->guideInsets) {
            continue;
        }
        node->guideInsets = insets;
        const auto constants = guideConstants(insets);
        // The index order matches the left, top, right, bottom order in which hold built
        // guideConstraints.
        for (std::size_t part = 0; part < constants.size(); ++part) {
            conflicts_.setOwnConstant(node->guideConstraints[part], constants[part], node->view);
        }
    }
    return waiting;
}

} // namespace vantrel::uikit
