#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/drawing/UIColor.h"

#include <cstdint>
#include <memory>

namespace vantrel::uikit {

class LayerContents;
class UIView;

// The drawing properties a view keeps beside its colours: rounded corners, a
// border drawn inside the bounds over the content and the subviews, and
// whether the rounded bounds clip what the view contains. Owned by its view,
// which each change asks to be drawn again. It also holds what the renderer
// keeps of the view's drawing between frames, and the versions that tell
// whether that still shows the view.
class CALayer {
public:
    explicit CALayer(UIView& view);
    ~CALayer();
    CALayer(const CALayer&) = delete;
    CALayer& operator=(const CALayer&) = delete;

    CGFloat cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(CGFloat radius);

    CGFloat borderWidth() const { return borderWidth_; }
    void setBorderWidth(CGFloat width);
    // Opaque black until set.
    const UIColor& borderColor() const { return borderColor_; }
    void setBorderColor(UIColor color);

    // The view's clipsToBounds.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);

    // Versions, unique across views, that move on when something the view
    // draws changes: `ownVersion` with what the view itself draws in its
    // bounds (background, content, border, what they scroll), `treeVersion`
    // with that or anything drawn by the views inside it, `placementVersion`
    // with how it is laid on its superview (frame, alpha, hidden).
    std::uint64_t ownVersion() const { return ownVersion_; }
    std::uint64_t treeVersion() const { return treeVersion_; }
    std::uint64_t placementVersion() const { return placementVersion_; }
    // What the view draws changed: its own versions move on, and the tree
    // versions of the views it is inside.
    void contentsChanged();
    // It is laid on its superview differently: its placement moves on, and
    // the tree versions of the views it is inside.
    void placementChanged();

    // What the renderer keeps of the view's drawing; none until it keeps something.
    std::unique_ptr<LayerContents>& contents() { return contents_; }
    void releaseContents();

private:
    void ancestorsChanged();

    UIView& view_;
    std::uint64_t ownVersion_;
    std::uint64_t treeVersion_;
    std::uint64_t placementVersion_;
    std::unique_ptr<LayerContents> contents_;
    CGFloat cornerRadius_ = 0;
    CGFloat borderWidth_ = 0;
    UIColor borderColor_ = UIColor::blackColor();
    bool masksToBounds_ = false;
};

} // namespace vantrel::uikit
