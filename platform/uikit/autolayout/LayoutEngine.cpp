#include "platform/uikit/autolayout/LayoutEngine.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/uikit/DeviceProfile.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/autolayout/NSLayoutConstraint.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <typeinfo>
#include <utility>

namespace vantrel::uikit {
namespace {

using layout::Constraint;
using layout::Expression;
using layout::Priority;
using layout::Relation;
using layout::Variable;

// A frame never shows the solver's rounding noise.
double snap(double value) {
    return std::round(value * 1e6) / 1e6;
}

// Writing frames, re-measuring and moving guides settle within a few rounds
// (a label of several lines takes two); a system that keeps moving stops here
// and goes on at the next pass.
constexpr int kMaxRounds = 8;

const UIView* topOf(const UIView* view) {
    while (view->superview()) {
        view = view->superview();
    }
    return view;
}

} // namespace

LayoutEngine& LayoutEngine::shared() {
    // Never destroyed: views that outlive the statics still tell it they go.
    static LayoutEngine* engine = new LayoutEngine;
    return *engine;
}

LayoutEngine::LayoutEngine() = default;

// --- Constraints

void LayoutEngine::activate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) {
        if (!constraint) {
            foundation::raiseError("NSLayoutConstraint", "cannot activate a null constraint");
        }
        if (constraint->active_) {
            continue;
        }
        const UIView* first = constraint->first_.view();
        const UIView* second = constraint->second_ ? constraint->second_->view() : first;
        if (!first || !second) {
            foundation::raiseError("NSLayoutConstraint", "cannot activate " + constraint->description() +
                                                             ": a view it names no longer exists");
        }
        if (topOf(first) != topOf(second)) {
            foundation::raiseError("NSLayoutConstraint", "cannot activate " + constraint->description() +
                                                             ": its views have no common ancestor");
        }
    }
    for (const auto& constraint : constraints) {
        if (constraint->active_) {
            continue;
        }
        UIView& firstView = *constraint->first_.view();
        LayoutNode& first = join(firstView);
        LayoutNode* second = constraint->second_ ? &join(*constraint->second_->view()) : nullptr;
        if (constraint->first_.guide()) {
            ensureGuide(first);
        }
        if (second && constraint->second_->guide()) {
            ensureGuide(*second);
        }
        Expression rhs = second ? expressionOf(*constraint->second_, *second) + constraint->constant_
                                : Expression(constraint->constant_);
        Constraint solved(expressionOf(constraint->first_, first), Relation::equal, rhs, constraint->priority_,
                          describer(*constraint));
        constraint->solved_ = solved;
        if (!solved.finite()) {
            reportNotFinite(solved);
            constraint->solved_.reset();
            continue;
        }
        if (!enforce([&] { return solver_.addConstraint(solved); }, firstView, constraint.get())) {
            breakConstraint(*constraint);
        }
        constraint->active_ = true;
        constraint->firstNode_ = &first;
        constraint->secondNode_ = second;
        first.constraints.push_back(constraint);
        if (second && second != &first) {
            second->constraints.push_back(constraint);
        }
        needsLayout(firstView);
        pending_ = true;
    }
}

void LayoutEngine::deactivate(NSLayoutConstraint& constraint) {
    if (!constraint.active_) {
        return;
    }
    // The nodes may hold the last reference.
    auto keep = constraint.shared_from_this();
    if (constraint.standIn_) {
        solver_.removeConstraint(*constraint.standIn_);
        std::erase(broken_, &constraint);
        constraint.standIn_.reset();
    } else {
        solver_.removeConstraint(*constraint.solved_);
    }
    detach(constraint);
    if (UIView* view = constraint.firstItem()) {
        needsLayout(*view);
    }
    pending_ = true;
}

void LayoutEngine::detach(NSLayoutConstraint& constraint) {
    auto same = [&](const std::shared_ptr<NSLayoutConstraint>& held) { return held.get() == &constraint; };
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
    const Constraint& solved = *constraint.solved_;
    if (!std::isfinite(constraint.constant_)) {
        reportNotFinite(solved, constraint.constant_);
    } else if (constraint.standIn_) {
        // A broken one is tried again at the next pass.
        solver_.setConstant(solved, constraint.constant_);
        solver_.setConstant(*constraint.standIn_, constraint.constant_);
    } else if (!enforce([&] { return solver_.setConstant(solved, constraint.constant_); },
                        *constraint.firstItem(), &constraint)) {
        demote(constraint);
        solver_.setConstant(solved, constraint.constant_);
        solver_.setConstant(*constraint.standIn_, constraint.constant_);
        reportBroken(constraint);
    }
    pending_ = true;
    if (UIView* view = constraint.firstItem()) {
        needsLayout(*view);
    }
}

layout::Expression LayoutEngine::expressionOf(const NSLayoutAnchor& anchor, LayoutNode& node) const {
    const LayoutNode::Rect& rect = anchor.guide() ? *node.guide : *node.frame;
    switch (anchor.attribute()) {
    case NSLayoutAttribute::Top: return rect.top;
    case NSLayoutAttribute::Bottom: return Expression(rect.top) + rect.height;
    case NSLayoutAttribute::Leading: return rect.left;
    case NSLayoutAttribute::Trailing: return Expression(rect.left) + rect.width;
    case NSLayoutAttribute::CenterX: return Expression(rect.left) + Expression(rect.width) * 0.5;
    case NSLayoutAttribute::CenterY: return Expression(rect.top) + Expression(rect.height) * 0.5;
    case NSLayoutAttribute::Width: return rect.width;
    case NSLayoutAttribute::Height: return rect.height;
    }
    return {};
}

// --- Nodes

LayoutNode& LayoutEngine::node(UIView& view) {
    if (!view.layoutNode_) {
        view.layoutNode_ = std::make_unique<LayoutNode>(view, view.weak_from_this());
    }
    return *view.layoutNode_;
}

LayoutNode& LayoutEngine::join(UIView& view) {
    LayoutNode& node = this->node(view);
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
    anchor(node);
    if (!view.translatesAutoresizingMaskIntoConstraints_) {
        node.intrinsicStale = true;
        staleIntrinsic_.push_back(&node);
    }
    // Its frame is written at the next pass, whether or not the solution
    // moved it from zero.
    queue(node);
    pending_ = true;
    return node;
}

void LayoutEngine::leave(LayoutNode& node) {
    for (const auto& constraint : std::vector(node.constraints)) {
        deactivate(*constraint);
    }
    removeAll(node.anchoring);
    removeAll(node.intrinsic);
    removeAll(node.guideConstraints);
    for (const auto& rect : {node.frame, node.guide}) {
        if (rect) {
            for (const Variable* variable : {&rect->left, &rect->top, &rect->width, &rect->height}) {
                owners_.erase(variable->identity());
            }
        }
    }
    std::erase(guides_, &node);
    std::erase(staleIntrinsic_, &node);
    std::erase(queued_, &node);
    node.joined = false;
    node.frame.reset();
    node.guide.reset();
    node.intrinsicSize = {-1, -1};
    node.written.reset();
    node.queued = false;
}

LayoutNode::Rect LayoutEngine::makeRect(LayoutNode& node, const std::string& name) {
    LayoutNode::Rect rect{Variable(name + ".left"), Variable(name + ".top"), Variable(name + ".width"),
                          Variable(name + ".height")};
    for (const Variable* variable : {&rect.left, &rect.top, &rect.width, &rect.height}) {
        owners_[variable->identity()] = &node;
    }
    return rect;
}

void LayoutEngine::removeAll(std::vector<layout::Constraint>& constraints) {
    for (const Constraint& constraint : constraints) {
        solver_.removeConstraint(constraint);
    }
    constraints.clear();
}

// --- Autoresizing

LayoutNode::AxisRule LayoutEngine::axisRule(CGFloat position, CGFloat length, CGFloat superviewLength,
                                            bool flexibleLeading, bool flexibleLength, bool flexibleTrailing) {
    LayoutNode::AxisRule rule{position, length, superviewLength};
    const double parts[] = {position, length, superviewLength - position - length};
    const bool flexible[] = {flexibleLeading, flexibleLength, flexibleTrailing};
    double total = 0;
    int count = 0;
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
        return total > 0 ? std::max(parts[part], 0.0) / total : 1.0 / count;
    };
    rule.marginShare = share(0);
    rule.sizeShare = share(1);
    return rule;
}

namespace {

LayoutNode::AxisRule horizontalRule(const UIView& view, CGSize superviewSize) {
    UIViewAutoresizing mask = view.autoresizingMask();
    CGRect frame = view.frame();
    return LayoutEngine::axisRule(frame.minX(), frame.width(), superviewSize.width,
                                  mask & UIViewAutoresizing::FlexibleLeftMargin,
                                  mask & UIViewAutoresizing::FlexibleWidth,
                                  mask & UIViewAutoresizing::FlexibleRightMargin);
}

LayoutNode::AxisRule verticalRule(const UIView& view, CGSize superviewSize) {
    UIViewAutoresizing mask = view.autoresizingMask();
    CGRect frame = view.frame();
    return LayoutEngine::axisRule(frame.minY(), frame.height(), superviewSize.height,
                                  mask & UIViewAutoresizing::FlexibleTopMargin,
                                  mask & UIViewAutoresizing::FlexibleHeight,
                                  mask & UIViewAutoresizing::FlexibleBottomMargin);
}

double positionConstant(const LayoutNode::AxisRule& rule) {
    return rule.margin - rule.marginShare * rule.reference;
}

double lengthConstant(const LayoutNode::AxisRule& rule) {
    return rule.size - rule.sizeShare * rule.reference;
}

// The rules that hold an autoresizing view where its frame puts it: against
// its superview's size as its mask says, or where it stands at the top of its
// tree.
std::pair<LayoutNode::AxisRule, LayoutNode::AxisRule> rulesOf(const UIView& view) {
    CGRect frame = view.frame();
    if (const UIView* superview = view.superview()) {
        return {horizontalRule(view, superview->frame().size), verticalRule(view, superview->frame().size)};
    }
    return {{frame.minX(), frame.width()}, {frame.minY(), frame.height()}};
}

bool sameShares(const LayoutNode::AxisRule& a, const LayoutNode::AxisRule& b) {
    return a.marginShare == b.marginShare && a.sizeShare == b.sizeShare;
}

// What a margins guide's left, top, width and height add to its view's.
std::array<double, 4> guideConstants(const UIEdgeInsets& insets) {
    return {insets.left, insets.top, -(insets.left + insets.right), -(insets.top + insets.bottom)};
}

} // namespace

void LayoutEngine::anchor(LayoutNode& node) {
    removeAll(node.anchoring);
    UIView& view = node.view;
    if (!view.translatesAutoresizingMaskIntoConstraints_) {
        return;
    }
    UIView* superview = view.superview_;
    const LayoutNode::Rect& rect = *node.frame;
    std::string name = describe(view) + "'s frame";
    auto hold = [&](const Variable& variable, const Expression& expression, const char* part) {
        node.anchoring.emplace_back(variable, Relation::equal, expression, Priority::required,
                                    name + " (" + part + ")");
    };
    std::tie(node.horizontal, node.vertical) = rulesOf(view);
    if (!superview) {
        // The top view of a tree stays at its frame.
        hold(rect.left, positionConstant(node.horizontal), "left");
        hold(rect.top, positionConstant(node.vertical), "top");
        hold(rect.width, lengthConstant(node.horizontal), "width");
        hold(rect.height, lengthConstant(node.vertical), "height");
    } else {
        const LayoutNode::Rect& outer = *superview->layoutNode_->frame;
        // A share of the superview's length only where the mask stretches.
        auto share = [](const Variable& superLength, double share) {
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
    for (Constraint& constraint : node.anchoring) {
        addOwn(constraint, view);
    }
}

bool LayoutEngine::moveAnchoring(LayoutNode& node) {
    auto [horizontal, vertical] = rulesOf(node.view);
    if (node.anchoring.size() == 4 && horizontal == node.horizontal && vertical == node.vertical) {
        return false;
    }
    if (node.anchoring.size() != 4 || !sameShares(horizontal, node.horizontal) ||
        !sameShares(vertical, node.vertical)) {
        anchor(node);
        return true;
    }
    // Only the constants move: the solver re-solves from where it stands.
    node.horizontal = horizontal;
    node.vertical = vertical;
    setOwnConstant(node.anchoring[0], positionConstant(horizontal), node.view);
    setOwnConstant(node.anchoring[1], positionConstant(vertical), node.view);
    setOwnConstant(node.anchoring[2], lengthConstant(horizontal), node.view);
    setOwnConstant(node.anchoring[3], lengthConstant(vertical), node.view);
    return true;
}

// --- Views

void LayoutEngine::viewWillLeaveSuperview(UIView& view) {
    LayoutNode* node = view.layoutNode_.get();
    if (!node || !node->joined) {
        return;
    }
    deactivateReachingOut(view);
}

void LayoutEngine::deactivateReachingOut(UIView& view) {
    // Constraints that reach out of the subtree cannot hold once it is apart.
    std::vector<std::shared_ptr<NSLayoutConstraint>> reaching;
    std::vector<UIView*> pending{&view};
    while (!pending.empty()) {
        UIView* inside = pending.back();
        pending.pop_back();
        for (const auto& constraint : inside->layoutNode_->constraints) {
            LayoutNode* other = constraint->firstNode_ == inside->layoutNode_.get() ? constraint->secondNode_
                                                                                    : constraint->firstNode_;
            if (other && !other->view.isDescendantOfView(&view)) {
                reaching.push_back(constraint);
            }
        }
        for (const auto& subview : inside->subviews_) {
            if (subview->layoutNode_ && subview->layoutNode_->joined) {
                pending.push_back(subview.get());
            }
        }
    }
    for (const auto& constraint : reaching) {
        deactivate(*constraint);
    }
    pending_ = true;
}

void LayoutEngine::viewDidMoveToSuperview(UIView& view) {
    LayoutNode* node = view.layoutNode_.get();
    if (!node || !node->joined) {
        return;
    }
    if (view.superview_) {
        join(*view.superview_);
    }
    anchor(*node);
    queue(*node);
    pending_ = true;
    needsLayout(view);
}

void LayoutEngine::viewWillBeDestroyed(UIView& view) {
    LayoutNode* node = view.layoutNode_.get();
    if (!node || !node->joined) {
        return;
    }
    // Its subviews, already without a superview, each head a tree now.
    for (const auto& subview : view.subviews_) {
        if (subview->layoutNode_ && subview->layoutNode_->joined) {
            deactivateReachingOut(*subview);
            anchor(*subview->layoutNode_);
        }
    }
    leave(*node);
}

void LayoutEngine::frameDidChange(UIView& view, CGSize oldSize) {
    CGSize size = view.frame_.size;
    if (size != oldSize) {
        CGFloat dw = size.width - oldSize.width;
        CGFloat dh = size.height - oldSize.height;
        for (const auto& subview : view.subviews_) {
            if (!subview->translatesAutoresizingMaskIntoConstraints_ ||
                subview->autoresizingMask_ == UIViewAutoresizing::None ||
                (subview->layoutNode_ && subview->layoutNode_->joined)) {
                continue;
            }
            LayoutNode::AxisRule horizontal = horizontalRule(*subview, oldSize);
            LayoutNode::AxisRule vertical = verticalRule(*subview, oldSize);
            CGRect frame = subview->frame_;
            subview->setFrame({frame.minX() + horizontal.marginShare * dw, frame.minY() + vertical.marginShare * dh,
                               frame.width() + horizontal.sizeShare * dw, frame.height() + vertical.sizeShare * dh});
        }
    }
    LayoutNode* node = view.layoutNode_.get();
    if (writing_ || !node || !node->joined || (node->written && *node->written == view.frame_)) {
        return;
    }
    if (view.translatesAutoresizingMaskIntoConstraints_) {
        if (!moveAnchoring(*node)) {
            return;
        }
    } else {
        // Its constraints place it: the next pass puts it back.
        node->written.reset();
        queue(*node);
    }
    pending_ = true;
    needsLayout(view);
}

void LayoutEngine::autoresizingDidChange(UIView& view) {
    LayoutNode* node = view.layoutNode_.get();
    if (!node || !node->joined) {
        return;
    }
    anchor(*node);
    node->intrinsicStale = true;
    staleIntrinsic_.push_back(node);
    queue(*node);
    pending_ = true;
    needsLayout(view);
}

void LayoutEngine::intrinsicContentSizeDidChange(UIView& view) {
    LayoutNode* node = view.layoutNode_.get();
    if (!node || !node->joined || node->intrinsicStale) {
        return;
    }
    node->intrinsicStale = true;
    staleIntrinsic_.push_back(node);
    pending_ = true;
}

void LayoutEngine::layoutMarginsDidChange(UIView& view) {
    if (view.layoutNode_ && view.layoutNode_->guide) {
        pending_ = true;
        view.setNeedsLayout();
    }
}

void LayoutEngine::refreshIntrinsicSize(LayoutNode& node) {
    node.intrinsicStale = false;
    if (!node.joined) {
        return;
    }
    UIView& view = node.view;
    CGSize size{-1, -1};
    if (!view.translatesAutoresizingMaskIntoConstraints_) {
        size = view.intrinsicContentSize();
        size.width = size.width < 0 ? -1 : size.width;
        size.height = size.height < 0 ? -1 : size.height;
    }
    if (size == node.intrinsicSize) {
        return;
    }
    bool sameShape = (size.width < 0) == (node.intrinsicSize.width < 0) &&
                     (size.height < 0) == (node.intrinsicSize.height < 0);
    node.intrinsicSize = size;
    pending_ = true;
    if (sameShape) {
        // Both preferences of each dimension move together.
        std::size_t at = 0;
        for (CGFloat length : {size.width, size.height}) {
            if (length >= 0) {
                for (int bound = 0; bound < 2; ++bound, ++at) {
                    if (!solver_.setConstant(node.intrinsic[at], length)) {
                        reportNotFinite(node.intrinsic[at], length);
                    }
                }
            }
        }
        return;
    }
    removeAll(node.intrinsic);
    std::string name = describe(view);
    auto prefer = [&](const Variable& variable, CGFloat length, const char* dimension) {
        node.intrinsic.emplace_back(variable, Relation::greaterOrEqual, length, Priority::high,
                                    name + "." + dimension + " >= its intrinsic " + dimension);
        node.intrinsic.emplace_back(variable, Relation::lessOrEqual, length, Priority::low,
                                    name + "." + dimension + " <= its intrinsic " + dimension);
    };
    if (size.width >= 0) {
        prefer(node.frame->width, size.width, "width");
    }
    if (size.height >= 0) {
        prefer(node.frame->height, size.height, "height");
    }
    for (const Constraint& constraint : node.intrinsic) {
        if (!solver_.addConstraint(constraint)) {
            reportNotFinite(constraint);
        }
    }
}

// --- Margins and the safe area

UIEdgeInsets LayoutEngine::defaultLayoutMargins(const UIView& view) {
    if (view.viewController_) {
        CGFloat side = DeviceProfile::current().idiom == UIUserInterfaceIdiom::Pad ? 20 : 16;
        return {0, side, 0, side};
    }
    return {8, 8, 8, 8};
}

UIEdgeInsets LayoutEngine::safeAreaInsets(const UIView& view) {
    UIWindow* window = view.window();
    if (!view.viewController_ || !window || window == &view) {
        return {};
    }
    const UIEdgeInsets screen = UIScreen::mainScreen().safeAreaInsets();
    CGRect area = window->bounds();
    CGRect inWindow = view.convertRectToView(view.bounds(), nullptr);
    CGFloat width = std::max(inWindow.width(), 0.0);
    CGFloat height = std::max(inWindow.height(), 0.0);
    return {std::clamp(area.minY() + screen.top - inWindow.minY(), 0.0, height),
            std::clamp(area.minX() + screen.left - inWindow.minX(), 0.0, width),
            std::clamp(inWindow.maxY() - (area.maxY() - screen.bottom), 0.0, height),
            std::clamp(inWindow.maxX() - (area.maxX() - screen.right), 0.0, width)};
}

UIEdgeInsets LayoutEngine::marginsGuideInsets(const UIView& view) {
    UIEdgeInsets margins = view.layoutMargins();
    UIEdgeInsets safe = safeAreaInsets(view);
    return {margins.top + safe.top, margins.left + safe.left, margins.bottom + safe.bottom,
            margins.right + safe.right};
}

void LayoutEngine::ensureGuide(LayoutNode& node) {
    if (node.guide) {
        return;
    }
    std::string name = describe(node.view) + ".layoutMarginsGuide";
    node.guide = makeRect(node, name);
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
        Constraint(guide.width, Relation::equal, Expression(frame.width) + constants[2], Priority::required,
                   name + ".width"),
        Constraint(guide.height, Relation::equal, Expression(frame.height) + constants[3], Priority::required,
                   name + ".height"),
    };
    for (Constraint& constraint : node.guideConstraints) {
        addOwn(constraint, node.view);
    }
    guides_.push_back(&node);
}

void LayoutEngine::refreshGuides() {
    for (LayoutNode* node : guides_) {
        UIEdgeInsets insets = marginsGuideInsets(node->view);
        if (insets == node->guideInsets) {
            continue;
        }
        node->guideInsets = insets;
        const auto constants = guideConstants(insets);
        for (std::size_t part = 0; part < constants.size(); ++part) {
            setOwnConstant(node->guideConstraints[part], constants[part], node->view);
        }
    }
}

// --- Conflicts. The engine's own equations (frames held by autoresizing,
// margins guides) always hold. When the required equations cannot all hold,
// the newest app constraint (the one made last) whose breaking lets the rest
// hold is broken: the same one whatever the order of activation or of the
// changes that led there. It stays in at priority 999 and is tried again at
// each pass until it holds.

Constraint::Describer LayoutEngine::describer(const NSLayoutConstraint& constraint) {
    // Named as it stands when a line is written: its constant may have
    // changed since.
    return [weak = std::weak_ptr(constraint.shared_from_this())] {
        auto named = weak.lock();
        return named ? named->description() : std::string("<gone constraint>");
    };
}

bool LayoutEngine::enforce(const std::function<bool()>& attempt, UIView& in, NSLayoutConstraint* incoming) {
    if (attempt()) {
        return true;
    }
    std::vector<NSLayoutConstraint*> candidates = breakable(in);
    if (incoming && !incoming->active_) {
        candidates.push_back(incoming);
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const NSLayoutConstraint* a, const NSLayoutConstraint* b) { return a->sequence_ > b->sequence_; });
    for (NSLayoutConstraint* candidate : candidates) {
        if (candidate == incoming) {
            // The caller breaks it.
            return false;
        }
        demote(*candidate);
        if (attempt()) {
            reportBroken(*candidate);
            return true;
        }
        restore(*candidate);
    }
    return false;
}

std::vector<NSLayoutConstraint*> LayoutEngine::breakable(UIView& in) {
    std::vector<NSLayoutConstraint*> found;
    std::vector<UIView*> pending{const_cast<UIView*>(topOf(&in))};
    while (!pending.empty()) {
        UIView* view = pending.back();
        pending.pop_back();
        LayoutNode* node = view->layoutNode_.get();
        if (!node || !node->joined) {
            continue;
        }
        for (const auto& constraint : node->constraints) {
            // Each once: from the node of its first view.
            if (constraint->firstNode_ == node && !constraint->standIn_ &&
                constraint->priority_ >= UILayoutPriorityRequired) {
                found.push_back(constraint.get());
            }
        }
        for (const auto& subview : view->subviews_) {
            pending.push_back(subview.get());
        }
    }
    return found;
}

void LayoutEngine::demote(NSLayoutConstraint& constraint) {
    solver_.removeConstraint(*constraint.solved_);
    standIn(constraint);
}

void LayoutEngine::standIn(NSLayoutConstraint& constraint) {
    constraint.standIn_.emplace(constraint.solved_->expression(), Relation::equal, Expression(), Priority::broken,
                                describer(constraint));
    solver_.addConstraint(*constraint.standIn_);
    broken_.push_back(&constraint);
}

bool LayoutEngine::restore(NSLayoutConstraint& constraint) {
    solver_.removeConstraint(*constraint.standIn_);
    if (!solver_.addConstraint(*constraint.solved_)) {
        // Below required it always holds.
        solver_.addConstraint(*constraint.standIn_);
        return false;
    }
    constraint.standIn_.reset();
    std::erase(broken_, &constraint);
    return true;
}

void LayoutEngine::breakConstraint(NSLayoutConstraint& constraint) {
    standIn(constraint);
    reportBroken(constraint);
}

void LayoutEngine::reportBroken(const NSLayoutConstraint& constraint) {
    reportBroken(constraint.description());
}

void LayoutEngine::reportBroken(const std::string& description) {
    foundation::DiagnosticLog::write("Layout: required constraint " + description +
                                     " conflicts with the constraints in force; it is broken (kept at priority "
                                     "999) while the conflict lasts");
}

void LayoutEngine::reportNotFinite(const Constraint& constraint) {
    foundation::DiagnosticLog::write("Layout: constraint " + constraint.debugDescription() +
                                     " has a number that is not finite or a priority not above 0; it is not added");
}

void LayoutEngine::reportNotFinite(const Constraint& constraint, double constant) {
    foundation::DiagnosticLog::write("Layout: constant " + std::to_string(constant) + " for constraint " +
                                     constraint.debugDescription() +
                                     " is not a finite number; the constraint keeps its constant");
}

void LayoutEngine::retryBroken() {
    if (broken_.empty()) {
        return;
    }
    // The oldest first: of two that cannot both hold, the newer stays broken.
    std::vector<NSLayoutConstraint*> broken = broken_;
    std::sort(broken.begin(), broken.end(),
              [](const NSLayoutConstraint* a, const NSLayoutConstraint* b) { return a->sequence_ < b->sequence_; });
    for (NSLayoutConstraint* constraint : broken) {
        restore(*constraint);
    }
}

void LayoutEngine::addOwn(Constraint& constraint, UIView& view) {
    if (!constraint.finite()) {
        reportNotFinite(constraint);
    } else if (!enforce([&] { return solver_.addConstraint(constraint); }, view, nullptr)) {
        giveWay(constraint);
    }
}

void LayoutEngine::setOwnConstant(Constraint& constraint, double constant, UIView& view) {
    if (!std::isfinite(constant)) {
        reportNotFinite(constraint, constant);
    } else if (!enforce([&] { return solver_.setConstant(constraint, constant); }, view, nullptr)) {
        solver_.removeConstraint(constraint);
        solver_.setConstant(constraint, constant);
        giveWay(constraint);
    }
}

void LayoutEngine::giveWay(Constraint& constraint) {
    // Only the engine's own equations disagree: the newest gives way, below
    // required for as long as it is in.
    std::string description = constraint.debugDescription();
    constraint = Constraint(constraint.expression(), Relation::equal, Expression(), Priority::broken, description);
    solver_.addConstraint(constraint);
    reportBroken(description);
}

// --- The layout pass

void LayoutEngine::applyPendingLayout() {
    if (!pending_) {
        return;
    }
    for (int round = 0; round < kMaxRounds; ++round) {
        pending_ = false;
        refreshGuides();
        retryBroken();
        std::vector<LayoutNode*> stale;
        stale.swap(staleIntrinsic_);
        for (LayoutNode* node : stale) {
            if (node->intrinsicStale) {
                refreshIntrinsicSize(*node);
            }
        }
        queueChanged();
        if (queued_.empty()) {
            break;
        }
        writeFrames();
    }
    pending_ = false;
}

void LayoutEngine::queue(LayoutNode& node) {
    if (!node.queued) {
        node.queued = true;
        queued_.push_back(&node);
    }
}

void LayoutEngine::queueChanged() {
    for (const Variable& variable : solver_.takeChangedVariables()) {
        auto owner = owners_.find(variable.identity());
        if (owner == owners_.end()) {
            continue;
        }
        LayoutNode& node = *owner->second;
        queue(node);
        // The subviews' frames are measured from its origin.
        for (const auto& subview : node.view.subviews_) {
            if (subview->layoutNode_ && subview->layoutNode_->joined) {
                queue(*subview->layoutNode_);
            }
        }
    }
}

void LayoutEngine::writeFrames() {
    std::vector<LayoutNode*> nodes;
    nodes.swap(queued_);
    for (LayoutNode* node : nodes) {
        node->queued = false;
        UIView& view = node->view;
        const LayoutNode::Rect& rect = *node->frame;
        double left = value(rect.left);
        double top = value(rect.top);
        if (UIView* superview = view.superview_) {
            left -= value(superview->layoutNode_->frame->left);
            top -= value(superview->layoutNode_->frame->top);
        }
        CGRect frame{snap(left), snap(top), snap(value(rect.width)), snap(value(rect.height))};
        bool widthChanged = !node->written || node->written->width() != frame.width();
        node->written = frame;
        if (view.frame_ != frame) {
            writing_ = true;
            view.setFrame(frame);
            writing_ = false;
        }
        // A label of several lines is as tall as its lines at its new width.
        if (widthChanged && !node->intrinsic.empty() && !node->intrinsicStale) {
            node->intrinsicStale = true;
            staleIntrinsic_.push_back(node);
        }
    }
}

void LayoutEngine::needsLayout(UIView& view) {
    (view.superview_ ? *view.superview_ : view).setNeedsLayout();
}

double LayoutEngine::value(const layout::Variable& variable) const {
    return solver_.value(variable);
}

// --- Descriptions

std::string LayoutEngine::describe(const UIView& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Without its namespaces.
    std::size_t template_ = name.find('<');
    std::size_t colons = name.rfind("::", template_);
    if (colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    char address[32];
    std::snprintf(address, sizeof address, " %p>", static_cast<const void*>(&view));
    return "<" + name + address;
}

} // namespace vantrel::uikit
