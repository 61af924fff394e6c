#include "platform/uikit/drawing/Snapshot.h"

#include "platform/foundation/Error.h"

#include <cmath>
#include <utility>

namespace vantrel::uikit {

Snapshot::Snapshot(CGSize size, CGFloat scale) : scale_(scale) {
    int width = std::max(0, static_cast<int>(std::ceil(size.width * scale)));
    int height = std::max(0, static_cast<int>(std::ceil(size.height * scale)));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        foundation::raiseError("Snapshot", "cannot make a picture of " + std::to_string(width) + " x " +
                                               std::to_string(height) + " pixels");
    }
}

Snapshot::Snapshot(Snapshot&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), scale_(other.scale_) {}

Snapshot& Snapshot::operator=(Snapshot&& other) noexcept {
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

int Snapshot::pixelWidth() const {
    return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}

int Snapshot::pixelHeight() const {
    return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}

Snapshot::Pixel Snapshot::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) {
        return {};
    }
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    // Native-endian ARGB, premultiplied by alpha.
    std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
    auto alpha = static_cast<std::uint8_t>(value >> 24);
    auto channel = [alpha](std::uint32_t premultiplied) {
        return static_cast<std::uint8_t>(alpha == 0 ? 0 : (premultiplied * 255 + alpha / 2) / alpha);
    };
    return {channel((value >> 16) & 0xff), channel((value >> 8) & 0xff), channel(value & 0xff), alpha};
}

Snapshot::Pixel Snapshot::pixelAtPoint(CGPoint point) const {
    return pixelAt(static_cast<int>(std::floor(point.x * scale_)), static_cast<int>(std::floor(point.y * scale_)));
}

void Snapshot::writePng(const std::filesystem::path& path) const {
    cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        foundation::raiseError("Snapshot", "cannot write " + path.string() + ": " + cairo_status_to_string(status));
    }
}

} // namespace vantrel::uikit
