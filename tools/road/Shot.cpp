/*
 * Holds a picture of a window as packed RGB pixels in rows, where red is in bits 16 to 23, green
 * in bits 8 to 15 and blue in bits 0 to 7. Its tests count the pixels in a box that are near a
 * colour, that differ from another picture or that are bright, and save writes the picture to a
 * PNG through cairo.
 */
#include "tools/road/Shot.h"

#include "platform/foundation/Error.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

namespace vantrel::road {

// Each of the three 8-bit channels must lie within the tolerance, and the top byte is ignored:
// 0x5fa2dd and 0x60a0e0 are close at a tolerance of 3.
bool close(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) {
            return false;
        }
    }
    return true;
}

std::uint32_t Shot::at(Point point) const {
    // A point outside the picture reads as 0 (black), so probes that fall off the edge never match
    // a bright colour.
    if (point.x < 0 || point.y < 0 || point.x >= width_ || point.y >= height_) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(point.y) * width_ + point.x];
}

namespace {

template <typename Test>
int countIn(const Shot& shot, Box box, Test test) {
    int found = 0;
    // The box is clipped to the picture, so only its overlap is counted, and a box wholly outside
    // counts 0.
    for (int y = std::max(0, box.y); y < std::min(shot.height(), box.y + box.height); ++y) {
        for (int x = std::max(0, box.x); x < std::min(shot.width(), box.x + box.width); ++x) {
            found += test(Point{x, y}) ? 1 : 0;
        }
    }
    return found;
}

} // namespace

int Shot::count(Box box, std::uint32_t colour, int tolerance) const {
    return countIn(*this, box, [&](Point p) { return close(at(p), colour, tolerance); });
}

int Shot::differences(const Shot& other, Box box, int tolerance) const {
    // A pixel that lies outside the other picture reads there as black.
    return countIn(*this, box, [&](Point p) { return !close(at(p), other.at(p), tolerance); });
}

int Shot::bright(Box box, int level) const {
    return countIn(*this, box, [&](Point p) {
        std::uint32_t c = at(p);
        return static_cast<int>(c >> 16 & 0xff) > level && static_cast<int>(c >> 8 & 0xff) > level &&
               static_cast<int>(c & 0xff) > level;
    });
}

void Shot::save(const std::string& path) const {
    // The image is written as RGB24, whose 32-bit pixels use the same layout as the picture's.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row, because cairo's stride may be longer than four bytes per pixel times the
    // width. Writing directly into cairo's data is bracketed by cairo_surface_flush and
    // cairo_surface_mark_dirty.
    for (int y = 0; y < height_; ++y) {
        std::copy_n(pixels_.data() + static_cast<std::size_t>(y) * width_, width_,
                    reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride));
    }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    // The surface is destroyed before the status is checked, so a failed write does not leave it
    // behind.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        foundation::raiseError("Road", "cannot write " + path + ": " + cairo_status_to_string(status));
    }
}

} // namespace vantrel::road
