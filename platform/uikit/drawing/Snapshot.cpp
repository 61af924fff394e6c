/*
 * Holds a drawn picture as a Cairo image surface whose pixel memory is a PixelBuffer attached to
 * the surface, so the memory is freed only when the surface's last reference goes. The size is
 * given in pixels, or in points times the scale rounded up. blur changes the bytes in place. draw
 * stretches the picture over a rectangle, pixelAt reads one pixel back without premultiplication,
 * and writePng saves it. A move leaves the source without a surface, which the size, pixel, blur
 * and draw methods treat as no picture.
 */
#include "platform/uikit/drawing/Snapshot.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/drawing/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace vantrel::uikit {

// Rounds up so a part pixel still gets one: 10.3 points at scale 2 is 20.6, so 21 pixels.
Snapshot::Snapshot(CGSize size, CGFloat scale)
    : Snapshot(static_cast<int>(std::ceil(size.width * scale)), static_cast<int>(std::ceil(size.height * scale)),
               scale) {}

Snapshot::Snapshot(int pixelWidth, int pixelHeight, CGFloat scale, bool opaque) : scale_(scale) {
    // A negative size becomes an empty picture instead of an error.
    int width = std::max(0, pixelWidth);
    int height = std::max(0, pixelHeight);
    auto cannot = [&] {
        foundation::raiseError("Snapshot", "cannot make a picture of " + std::to_string(width) + " x " +
                                               std::to_string(height) + " pixels");
    };
    // A negative stride means Cairo cannot take an ARGB32 row this wide.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride < 0) {
        cannot();
    }
    // Sized by bytesFor with the same stride, so every row the surface addresses lies inside the
    // buffer.
    auto pixels = std::make_unique<PixelBuffer>(bytesFor(width, height));
    // Both formats take four bytes a pixel (see bytesFor).
    surface_ = cairo_image_surface_create_for_data(pixels->data(), opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                   width, height, stride);
    // The pixels live as long as the surface, which a pattern may hold past
    // the picture.
    static cairo_user_data_key_t pixelsKey;
    // Until the user data is attached, the unique_ptr still owns the buffer, so destroying the
    // surface here does not free it.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface_, &pixelsKey, pixels.get(),
                                    [](void* buffer) { delete static_cast<PixelBuffer*>(buffer); }) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        cannot();
    }
    // From here the surface's destroy callback frees the buffer; releasing without deleting keeps
    // it from being freed twice.
    pixels.release();
}

Snapshot::Snapshot(Snapshot&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), scale_(other.scale_) {}

Snapshot& Snapshot::operator=(Snapshot&& other) noexcept {
    // Without this check a self-move would destroy the surface it then keeps.
    if (this != &other) {
        if (surface_) {
            cairo_surface_destroy(surface_);
        }
        surface_ = std::exchange(other.surface_, nullptr);
        scale_ = other.scale_;
    }
    return *this;
}

Snapshot::~Snapshot() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

namespace {

// One pass of a box blur along a line of premultiplied pixels: each channel
// becomes the mean of the window around it, edges repeated.
void blurLine(std::uint8_t* first, int count, int step, int radius, std::vector<std::uint8_t>& line) {
    // The line is copied first so that every window reads the original values while the pixels are
    // overwritten.
    line.resize(static_cast<std::size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        std::copy_n(first + static_cast<std::ptrdiff_t>(i) * step, 4, line.begin() + i * 4);
    }
    int window = 2 * radius + 1;
    for (int channel = 0; channel < 4; ++channel) {
        // Clamping repeats the edge pixels: with radius 2, pixel 0's window reads pixel 0 three
        // times.
        auto at = [&](int i) { return static_cast<int>(line[std::clamp(i, 0, count - 1) * 4 + channel]); };
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            sum += at(i);
        }
        for (int i = 0; i < count; ++i) {
            first[static_cast<std::ptrdiff_t>(i) * step + channel] = static_cast<std::uint8_t>(sum / window);
            // Slides the window: the pixel entering on the right is added and the one leaving on
            // the left is taken away. The mean truncates.
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

} // namespace

void Snapshot::blur(CGFloat radius) {
    // Each of the three passes reaches about a third of the radius: 6 points at scale 2 is 4
    // pixels a pass. A result of zero pixels leaves the picture as it is.
    int pixels = static_cast<int>(std::lround(radius * scale_ / 3));
    if (!surface_ || pixels <= 0) {
        return;
    }
    // Pending drawing must reach memory before the bytes are read. mark_dirty afterwards tells
    // Cairo the bytes changed.
    cairo_surface_flush(surface_);
    std::uint8_t* data = cairo_image_surface_get_data(surface_);
    int width = pixelWidth();
    int height = pixelHeight();
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<std::uint8_t> line;
    // Three box passes each way come close to a Gaussian.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            blurLine(data + static_cast<std::ptrdiff_t>(y) * stride, width, 4, pixels, line);
        }
        for (int x = 0; x < width; ++x) {
            // Columns step a whole row, so each call walks down one column of pixels.
            blurLine(data + static_cast<std::ptrdiff_t>(x) * 4, height, stride, pixels, line);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

void Snapshot::draw(cairo_t* context, CGRect rect) const {
    // An empty picture or rectangle returns here, which also keeps the scale below from dividing
    // by zero.
    if (!surface_ || pixelWidth() == 0 || pixelHeight() == 0 || rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    cairo_save(context);
    cairo_rectangle(context, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(context);
    cairo_translate(context, rect.minX(), rect.minY());
    // Maps the pixel grid onto the rectangle: 200 pixels over 100 points gives a scale of 0.5.
    cairo_scale(context, rect.width() / pixelWidth(), rect.height() / pixelHeight());
    cairo_set_source_surface(context, surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
    // Filtered against nothing beyond its edges, a stretched picture would
    // fade out along them.
    cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
    cairo_paint(context);
    cairo_restore(context);
}

std::size_t Snapshot::bytesFor(int pixelWidth, int pixelHeight) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, std::max(0, pixelWidth));
    // 0 when the width is too large for Cairo.
    return stride < 0 ? 0 : static_cast<std::size_t>(stride) * static_cast<std::size_t>(std::max(0, pixelHeight));
}

int Snapshot::pixelWidth() const {
    return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}

int Snapshot::pixelHeight() const {
    return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}

Snapshot::Pixel Snapshot::pixelAt(int x, int y) const {
    // Outside the picture, the result is a transparent zero pixel.
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) {
        return {};
    }
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    // Native-endian ARGB, premultiplied by alpha; without alpha, the top byte is unused.
    std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
    auto alpha = cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_RGB24 ? std::uint8_t{255}
                                                                                 : static_cast<std::uint8_t>(value >> 24);
    auto channel = [alpha](std::uint32_t premultiplied) {
        // Undoes premultiplication, rounded: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha
        // 0 gives 0.
        return static_cast<std::uint8_t>(alpha == 0 ? 0 : (premultiplied * 255 + alpha / 2) / alpha);
    };
    return {channel((value >> 16) & 0xff), channel((value >> 8) & 0xff), channel(value & 0xff), alpha};
}

Snapshot::Pixel Snapshot::pixelAtPoint(CGPoint point) const {
    // Floors, so 1.5 points at scale 2 is pixel 3, and a negative point falls outside the picture.
    return pixelAt(static_cast<int>(std::floor(point.x * scale_)), static_cast<int>(std::floor(point.y * scale_)));
}

void Snapshot::writePng(const std::filesystem::path& path) const {
    cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    // The error names the path and Cairo's own status text.
    if (status != CAIRO_STATUS_SUCCESS) {
        foundation::raiseError("Snapshot", "cannot write " + path.string() + ": " + cairo_status_to_string(status));
    }
}

} // namespace vantrel::uikit
