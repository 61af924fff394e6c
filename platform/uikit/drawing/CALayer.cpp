#include "platform/uikit/drawing/CALayer.h"

#include "platform/uikit/UIView.h"
#include "platform/uikit/drawing/LayerContents.h"

#include <utility>

namespace vantrel::uikit {
namespace {

// One sequence for every layer, so that a version never recurs: what the
// renderer kept of a view that has gone cannot match one that took its place.
std::uint64_t nextVersion() {
    static std::uint64_t last = 0;
    return ++last;
}

} // namespace

CALayer::CALayer(UIView& view) : view_(view) {
    ownVersion_ = treeVersion_ = placementVersion_ = nextVersion();
}

CALayer::~CALayer() = default;

void CALayer::contentsChanged() {
    ownVersion_ = treeVersion_ = nextVersion();
    ancestorsChanged();
}

void CALayer::placementChanged() {
    placementVersion_ = nextVersion();
    ancestorsChanged();
}

void CALayer::ancestorsChanged() {
    for (UIView* ancestor = view_.superview(); ancestor; ancestor = ancestor->superview()) {
        ancestor->layer().treeVersion_ = nextVersion();
    }
}

void CALayer::releaseContents() {
    contents_.reset();
}

void CALayer::setCornerRadius(CGFloat radius) {
    cornerRadius_ = radius;
    view_.setNeedsDisplay();
}

void CALayer::setBorderWidth(CGFloat width) {
    borderWidth_ = width;
    view_.setNeedsDisplay();
}

void CALayer::setBorderColor(UIColor color) {
    borderColor_ = std::move(color);
    view_.setNeedsDisplay();
}

void CALayer::setMasksToBounds(bool masks) {
    masksToBounds_ = masks;
    view_.setNeedsDisplay();
}

} // namespace vantrel::uikit
