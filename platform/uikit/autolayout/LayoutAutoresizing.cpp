/*
 * Turns a view's frame and autoresizing mask into one rule per axis: where it stands, how long it
 * is, the superview length it was measured against, and the shares of any change in that length
 * that go to its leading margin and to its length. anchor builds four required equations from
 * those rules and adds them through LayoutConflicts. move runs after the frame is set and only
 * moves their constants while the shares stay the same; otherwise it anchors again. resizeSubviews
 * applies the same shares straight to the frames of subviews the engine has not joined.
 */
#include "platform/uikit/autolayout/LayoutAutoresizing.h"

#include "platform/uikit/UIView.h"
#include "platform/uikit/autolayout/LayoutConflicts.h"
#include "platform/uikit/autolayout/LayoutEngine.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

namespace vantrel::uikit {
namespace {

using layout::Expression;
using layout::Priority;
using layout::Relation;
using layout::Variable;

// The rules of both axes against a superview of the size.
std::pair<LayoutNode::AxisRule, LayoutNode::AxisRule> rulesAgainst(const UIView& view, CGSize superviewSize) {
    // The same mask and frame give the same rules, which is what move compares against the stored
    // ones.
    UIViewAutoresizing mask = view.autoresizingMask();
    CGRect frame = view.frame();
    return {LayoutAutoresizing::axisRule(frame.minX(), frame.width(), superviewSize.width,
                                         mask & UIViewAutoresizing::FlexibleLeftMargin,
                                         mask & UIViewAutoresizing::FlexibleWidth,
                                         mask & UIViewAutoresizing::FlexibleRightMargin),
            LayoutAutoresizing::axisRule(frame.minY(), frame.height(), superviewSize.height,
                                         mask & UIViewAutoresizing::FlexibleTopMargin,
                                         mask & UIViewAutoresizing::FlexibleHeight,
                                         mask & UIViewAutoresizing::FlexibleBottomMargin)};
}

// With this constant, position = superview position + marginShare × superview length + constant
// gives back the margin while the superview length equals the reference. Example: margin 10, share
// 0.25, reference 200 gives a constant of -40; at a superview length of 240 the position is 10 +
// 60 - 40 = 30.
double positionConstant(const LayoutNode::AxisRule& rule) {
    return rule.margin - rule.marginShare * rule.reference;
}

// Like positionConstant: at the reference length the equation gives back the frame's own length.
double lengthConstant(const LayoutNode::AxisRule& rule) {
    return rule.size - rule.sizeShare * rule.reference;
}

// The rules that hold an autoresizing view where its frame puts it: against
// its superview's size as its mask says, or where it stands at the top of its
// tree.
std::pair<LayoutNode::AxisRule, LayoutNode::AxisRule> rulesOf(const UIView& view) {
    CGRect frame = view.frame();
    if (const UIView* superview = view.superview()) {
        return rulesAgainst(view, superview->frame().size);
    }
    // A view without a superview is held at its frame: the superview length is left out and the
    // shares keep whatever the rule defaults to.
    return {{frame.minX(), frame.width()}, {frame.minY(), frame.height()}};
}

// Only the shares are coefficients of the superview's length; the other fields end up in
// constants.
bool sameShares(const LayoutNode::AxisRule& a, const LayoutNode::AxisRule& b) {
    return a.marginShare == b.marginShare && a.sizeShare == b.sizeShare;
}

} // namespace

LayoutNode::AxisRule LayoutAutoresizing::axisRule(CGFloat position, CGFloat length, CGFloat superviewLength,
                                                  bool flexibleLeading, bool flexibleLength, bool flexibleTrailing) {
    LayoutNode::AxisRule rule{position, length, superviewLength};
    // The three parts of the axis are the leading margin, the length and the trailing margin. A
    // view that overhangs its superview gets a negative trailing part, which counts as 0 below.
    const double parts[] = {position, length, superviewLength - position - length};
    const bool flexible[] = {flexibleLeading, flexibleLength, flexibleTrailing};
    double total = 0;
    int count = 0;
    // The trailing part takes what remains after the two returned shares. Example: position 10,
    // length 80, superview 200, flexible leading and trailing margins: the parts are 10, 80 and
    // 110, so the total is 120, marginShare is 10/120 and sizeShare is 0.
    for (int part = 0; part < 3; ++part) {
        if (flexible[part]) {
            total += std::max(parts[part], 0.0);
            ++count;
        }
    }
    auto share = [&](int part) {
        if (!flexible[part]) {
            return 0.0;
        }
        // When every flexible part is 0 or less, the flexible parts split the change evenly: with
        // two flexible parts each gets 0.5. When nothing is flexible, count stays 0 but this
        // branch is never reached.
        return total > 0 ? std::max(parts[part], 0.0) / total : 1.0 / count;
    };
    rule.marginShare = share(0);
    rule.sizeShare = share(1);
    return rule;
}

void LayoutAutoresizing::anchor(LayoutNode& node) {
    // The old equations go first, so anchoring again never leaves two sets in the solver. A view
    // that stops translating its mask keeps none.
    conflicts_.removeOwn(node.anchoring);
    UIView& view = node.view;
    if (!view.translatesAutoresizingMaskIntoConstraints_) {
        return;
    }
    UIView* superview = view.superview_;
    const LayoutNode::Rect& rect = *node.frame;
    // Each equation is named after the view and its side, for the diagnostic log.
    std::string name = LayoutEngine::describe(view) + "'s frame";
    auto hold = [&](const Variable& variable, const Expression& expression, const char* part) {
        node.anchoring.emplace_back(variable, Relation::equal, expression, Priority::required,
                                    name + " (" + part + ")");
    };
    // These rules are stored so that move can later tell whether only the constants changed.
    std::tie(node.horizontal, node.vertical) = rulesOf(view);
    if (!superview) {
        // The top view of a tree stays at its frame.
        hold(rect.left, positionConstant(node.horizontal), "left");
        hold(rect.top, positionConstant(node.vertical), "top");
        hold(rect.width, lengthConstant(node.horizontal), "width");
        hold(rect.height, lengthConstant(node.vertical), "height");
    } else {
        // The superview must already be joined here, since this reads its node's rectangle; join
        // and viewDidMoveToSuperview join it first.
        const LayoutNode::Rect& outer = *superview->layoutNode_->frame;
        // A share of the superview's length only where the mask stretches.
        auto share = [](const Variable& superLength, double share) {
            // An empty expression keeps the superview's length out of equations whose share is 0.
            return share != 0 ? Expression(superLength) * share : Expression();
        };
        auto position = [&](const LayoutNode::AxisRule& rule, const Variable& superPosition,
                            const Variable& superLength) {
            return Expression(superPosition) + share(superLength, rule.marginShare) + positionConstant(rule);
        };
        auto length = [&](const LayoutNode::AxisRule& rule, const Variable& superLength) {
            return share(superLength, rule.sizeShare) + lengthConstant(rule);
        };
        hold(rect.left, position(node.horizontal, outer.left, outer.width), "left");
        hold(rect.top, position(node.vertical, outer.top, outer.height), "top");
        hold(rect.width, length(node.horizontal, outer.width), "width");
        hold(rect.height, length(node.vertical, outer.height), "height");
    }
    // All four equations are built before any is added, and each goes through addOwn, so a
    // conflict breaks app constraints or is given way by the newest of these.
    for (layout::Constraint& constraint : node.anchoring) {
        conflicts_.addOwn(constraint, view);
    }
}

bool LayoutAutoresizing::move(LayoutNode& node) {
    auto [horizontal, vertical] = rulesOf(node.view);
    // Four equations with the same rules mean the frame puts the view where the equations already
    // hold it.
    if (node.anchoring.size() == 4 && horizontal == node.horizontal && vertical == node.vertical) {
        return false;
    }
    // Fewer than four equations happens after a view stopped translating its mask. Different
    // shares change the coefficients of the superview's length, which setConstant cannot change,
    // so the equations are rebuilt.
    if (node.anchoring.size() != 4 || !sameShares(horizontal, node.horizontal) ||
        !sameShares(vertical, node.vertical)) {
        anchor(node);
        return true;
    }
    // Only the constants move: the solver re-solves from where it stands.
    node.horizontal = horizontal;
    node.vertical = vertical;
    // The indices follow the order in which anchor adds the equations: left, top, width, height.
    conflicts_.setOwnConstant(node.anchoring[0], positionConstant(horizontal), node.view);
    conflicts_.setOwnConstant(node.anchoring[1], positionConstant(vertical), node.view);
    conflicts_.setOwnConstant(node.anchoring[2], lengthConstant(horizontal), node.view);
    conflicts_.setOwnConstant(node.anchoring[3], lengthConstant(vertical), node.view);
    return true;
}

void LayoutAutoresizing::resizeSubviews(UIView& view, CGSize oldSize) {
    CGSize size = view.frame_.size;
    // An unchanged size leaves every subview where it is, even when the origin moved.
    if (size == oldSize) {
        return;
    }
    CGFloat dw = size.width - oldSize.width;
    CGFloat dh = size.height - oldSize.height;
    for (const auto& subview : view.subviews_) {
        // Joined subviews are skipped because their anchoring equations already follow this view's
        // size through the solver.
        if (!subview->translatesAutoresizingMaskIntoConstraints_ ||
            subview->autoresizingMask_ == UIViewAutoresizing::None ||
            (subview->layoutNode_ && subview->layoutNode_->joined)) {
            continue;
        }
        // The rules are taken against the old size, so the shares describe where the subview stood
        // before the change. The size change is then spread by those shares: with dw 40 and
        // marginShare 0.25 the subview moves 10 to the right.
        auto [horizontal, vertical] = rulesAgainst(*subview, oldSize);
        CGRect frame = subview->frame_;
        subview->setFrame({frame.minX() + horizontal.marginShare * dw, frame.minY() + vertical.marginShare * dh,
                           frame.width() + horizontal.sizeShare * dw, frame.height() + vertical.sizeShare * dh});
    }
}

} // namespace vantrel::uikit
