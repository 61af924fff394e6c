#pragma once

#include "platform/uikit/CGGeometry.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace vantrel::uikit {

// A drawn picture in pixels: what the renderer made of a view at a scale.
// Owns its Cairo image surface; movable, not copyable.
class Snapshot {
public:
    // One pixel, not premultiplied, 0...255.
    struct Pixel {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        std::uint8_t alpha = 0;

        friend bool operator==(const Pixel&, const Pixel&) = default;
    };

    // A transparent picture of the size in points at the scale (pixels per point).
    Snapshot(CGSize size, CGFloat scale);
    // A transparent picture of the size in pixels; an opaque one has no
    // alpha (it starts black), for what is drawn over an opaque fill of the
    // whole picture: it is laid down for about half of what a picture with
    // alpha costs, the more so when it is faded in or out.
    Snapshot(int pixelWidth, int pixelHeight, CGFloat scale, bool opaque = false);
    Snapshot(Snapshot&& other) noexcept;
    Snapshot& operator=(Snapshot&& other) noexcept;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot();

    // The bytes of the pixels of a picture of the size in pixels.
    static std::size_t bytesFor(int pixelWidth, int pixelHeight);

    int pixelWidth() const;
    int pixelHeight() const;
    CGFloat scale() const { return scale_; }

    // The pixel at a pixel position; transparent outside the picture, of
    // full alpha inside an opaque one.
    Pixel pixelAt(int x, int y) const;
    // The pixel under a point, in points from the picture's top left.
    Pixel pixelAtPoint(CGPoint point) const;

    // Raises an Error when the file cannot be written.
    void writePng(const std::filesystem::path& path) const;

    cairo_surface_t* surface() const { return surface_; }

    // Blurs the picture in place, about as far as the radius (points) reaches.
    void blur(CGFloat radius);
    // Paints the picture stretched over the rectangle of the context; its
    // edge pixels reach the rectangle's edges (an opaque picture stays so).
    void draw(cairo_t* context, CGRect rect) const;

private:
    cairo_surface_t* surface_ = nullptr;
    CGFloat scale_ = 1;
};

} // namespace vantrel::uikit
