#include "platform/uikit/autolayout/LayoutPass.h"

#include "platform/uikit/UIView.h"
#include "platform/uikit/autolayout/LayoutConflicts.h"
#include "platform/uikit/autolayout/LayoutEngine.h"
#include "platform/uikit/autolayout/LayoutGuides.h"

#include <cmath>
#include <string>

namespace vantrel::uikit {
namespace {

using layout::Constraint;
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

} // namespace

void LayoutPass::own(const LayoutNode::Rect& rect, LayoutNode& node) {
    for (const Variable* variable : {&rect.left, &rect.top, &rect.width, &rect.height}) {
        owners_[variable->identity()] = &node;
    }
}

void LayoutPass::disown(const LayoutNode::Rect& rect) {
    for (const Variable* variable : {&rect.left, &rect.top, &rect.width, &rect.height}) {
        owners_.erase(variable->identity());
    }
}

void LayoutPass::forget(LayoutNode& node) {
    std::erase(staleIntrinsic_, &node);
    std::erase(queued_, &node);
}

void LayoutPass::queue(LayoutNode& node) {
    if (!node.queued) {
        node.queued = true;
        queued_.push_back(&node);
    }
}

void LayoutPass::remeasure(LayoutNode& node) {
    node.intrinsicStale = true;
    staleIntrinsic_.push_back(&node);
}

void LayoutPass::run() {
    if (!pending_) {
        return;
    }
    bool guidesWaiting = false;
    for (int round = 0; round < kMaxRounds; ++round) {
        pending_ = false;
        conflicts_.retryBroken();
        std::vector<LayoutNode*> stale;
        stale.swap(staleIntrinsic_);
        for (LayoutNode* node : stale) {
            if (node->intrinsicStale) {
                refreshIntrinsicSize(*node);
            }
        }
        queueChanged();
        if (queued_.empty()) {
            // The safe area is where the views stand, so the guides move once
            // the frames have settled. Read from frames the solver has since
            // moved on from (a window just turned), they would conflict with
            // the views' own edges for a round.
            guidesWaiting = guides_.refresh();
            queueChanged();
            if (queued_.empty()) {
                break;
            }
        }
        writeFrames();
    }
    // A guide left waiting moves at the pass that follows its view's placing.
    pending_ = guidesWaiting;
}

void LayoutPass::refreshIntrinsicSize(LayoutNode& node) {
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
                        LayoutConflicts::reportNotFinite(node.intrinsic[at], length);
                    }
                }
            }
        }
        return;
    }
    conflicts_.removeOwn(node.intrinsic);
    std::string name = LayoutEngine::describe(view);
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
            LayoutConflicts::reportNotFinite(constraint);
        }
    }
}

void LayoutPass::queueChanged() {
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

void LayoutPass::writeFrames() {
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
        // A frame handed back as it was set, but for rounding noise (a frame
        // set by its owner, in no constraint's control), stays as it is:
        // written, it would end an animation moving the view with a jump.
        const CGRect& set = view.frame_;
        if (CGRect{snap(set.minX()), snap(set.minY()), snap(set.width()), snap(set.height())} != frame) {
            writing_ = true;
            view.setFrame(frame);
            writing_ = false;
        }
        // A label of several lines is as tall as its lines at its new width.
        if (widthChanged && !node->intrinsic.empty() && !node->intrinsicStale) {
            remeasure(*node);
        }
    }
}

double LayoutPass::value(const layout::Variable& variable) const {
    return solver_.value(variable);
}

} // namespace vantrel::uikit
