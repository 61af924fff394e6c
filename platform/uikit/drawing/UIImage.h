#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIEdgeInsets.h"
#include "platform/uikit/drawing/UIColor.h"

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::uikit {

enum class UIImageRenderingMode : int {
    // Drawn as the picture is, as always-original.
    Automatic = 0,
    AlwaysOriginal = 1,
    // Only the picture's coverage counts: it is drawn in the tint colour.
    AlwaysTemplate = 2,
};

// A picture: a PNG or an SVG of the application's bundle, or the empty image.
// Immutable; the variants with another rendering mode or alignment insets are
// new images over the same picture. Sizes are in points, one point per PNG
// pixel or per SVG pixel. Made with std::make_shared. Main thread.
class UIImage : public foundation::NSObject {
public:
    // The empty image: zero size, draws nothing.
    UIImage();
    ~UIImage() override;

    // The bundle picture of that name, with or without its extension (.png,
    // then .svg, is tried); none when the bundle has no such picture or it
    // cannot be decoded. Each call gives a new image; images of one file
    // share the decoded picture while any of them lives.
    static std::shared_ptr<UIImage> imageNamed(std::string_view name);
    // The picture in a PNG or SVG file; none when it cannot be read.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::filesystem::path& path);

    // Where imageNamed looks: $VANTREL_RESOURCES when set, else the pictures
    // of an installed program (share/vantrel beside its bin folder), else the
    // source tree's resources folder (a program run from its build folder).
    static std::filesystem::path bundleDirectory();

    // Reads and decodes the bundle pictures of these names (as imageNamed
    // takes them) on a worker thread, opening the SVG decoder's library on
    // the way, for a first screen that shows them while the window is still
    // starting. imageNamed takes each from there, waiting for one still being
    // read. Any thread.
    static void preload(const std::vector<std::string_view>& names);

    CGSize size() const;
    // The name it was loaded by; empty for other images.
    const std::string& name() const { return name_; }

    UIImageRenderingMode renderingMode() const { return renderingMode_; }
    std::shared_ptr<UIImage> imageWithRenderingMode(UIImageRenderingMode mode) const;

    // The alignment rectangle is the picture's rectangle inset by these
    // insets; negative insets make it larger than the picture.
    const UIEdgeInsets& alignmentRectInsets() const { return alignmentRectInsets_; }
    std::shared_ptr<UIImage> imageWithAlignmentRectInsets(UIEdgeInsets insets) const;

    // The same picture, rendering mode and insets.
    bool isEqual(const UIImage& other) const;

    // Draws the picture stretched so that its alignment rectangle fills the
    // rectangle (with insets of -5 the picture stays 5 points inside it), at
    // the opacity. A template image is drawn as a mask filled with the tint
    // colour.
    void drawInRect(cairo_t* context, CGRect rect, const UIColor& tint, CGFloat opacity = 1) const;

    // Makes ahead, on a worker thread, the pixels a later drawInRect of this
    // rectangle at this scale (device pixels per point) takes, when the
    // picture is drawn from its vectors: a first frame whose sizes are known
    // before its window is up need not make them. A draw waits for pixels
    // still being made.
    void prepareToDrawInRect(CGRect rect, CGFloat scale) const;

    // A pattern that repeats the picture at its size in user space from the
    // user-space origin, rendered at the context's pixel scale, its alpha
    // scaled by the opacity. The caller owns it (cairo_pattern_destroy).
    cairo_pattern_t* createPattern(cairo_t* context, CGFloat opacity = 1) const;

private:
    struct Picture;

    UIImage(std::shared_ptr<const Picture> picture, std::string name);
    std::shared_ptr<UIImage> copy() const;
    // Where the picture is drawn for a rectangle: its alignment rectangle
    // fills it.
    CGRect pictureRect(CGRect rect) const;

    std::shared_ptr<const Picture> picture_;
    std::string name_;
    UIImageRenderingMode renderingMode_ = UIImageRenderingMode::Automatic;
    UIEdgeInsets alignmentRectInsets_;
};

} // namespace vantrel::uikit
