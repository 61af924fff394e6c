#include "platform/uikit/drawing/PixelBuffer.h"
#include "platform/uikit/drawing/Snapshot.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

using namespace vantrel::uikit;

namespace {

bool allZero(const PixelBuffer& buffer, std::size_t bytes) {
    return std::all_of(buffer.data(), buffer.data() + bytes, [](unsigned char byte) { return byte == 0; });
}

void fill(Snapshot& picture, double red, double green, double blue) {
    cairo_t* context = cairo_create(picture.surface());
    cairo_set_source_rgb(context, red, green, blue);
    cairo_paint(context);
    cairo_destroy(context);
    cairo_surface_flush(picture.surface());
}

} // namespace

// Memory comes zeroed, from the heap or kept from a picture that went, the
// sizes of a window's picture among them, and twice in a row, so that the
// second of each size may take what the first let go of.
TEST(PictureMemoryTest, BuffersComeZeroedWhetherNewOrKept) {
    const std::size_t sizes[] = {1, 4096, (std::size_t{2} << 20) - 4, std::size_t{2} << 20, 1536 * 4 * 2008,
                                 1536 * 4 * 2048, 1536 * 4 * 2048, 1024 * 4 * 768};
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t bytes : sizes) {
            PixelBuffer buffer(bytes);
            ASSERT_NE(buffer.data(), nullptr) << bytes;
            EXPECT_TRUE(allZero(buffer, bytes)) << bytes << " bytes, pass " << pass;
            std::memset(buffer.data(), 0xab, bytes);
        }
    }
    // Made ready on a worker: still zeroed when taken, whenever that is.
    PixelBuffer::keepReady(1536 * 4 * 2048);
    PixelBuffer ready(1536 * 4 * 2048);
    EXPECT_TRUE(allZero(ready, 1536 * 4 * 2048));
}

TEST(PictureMemoryTest, MovedBufferKeepsItsMemoryAndLeavesNone) {
    PixelBuffer first(std::size_t{3} << 20);
    unsigned char* memory = first.data();
    PixelBuffer second(std::move(first));
    EXPECT_EQ(second.data(), memory);
    EXPECT_EQ(first.data(), nullptr);
    PixelBuffer third(16);
    third = std::move(second);
    EXPECT_EQ(third.data(), memory);
}

// A surface held past its picture (a pattern still drawing from it) keeps its
// pixels: the memory is not handed to the next picture meanwhile.
TEST(PictureMemoryTest, ASurfaceHeldPastItsPictureKeepsItsPixels) {
    const int sides[][2] = {{4, 4}, {1536, 2048}};
    for (const auto& side : sides) {
        cairo_surface_t* held = nullptr;
        {
            Snapshot red(side[0], side[1], 1);
            fill(red, 1, 0, 0);
            held = cairo_surface_reference(red.surface());
        }
        Snapshot blue(side[0], side[1], 1);
        fill(blue, 0, 0, 1);
        ASSERT_EQ(cairo_surface_status(held), CAIRO_STATUS_SUCCESS);
        const auto* pixel = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(held));
        EXPECT_EQ(pixel[0], 0xffff0000u) << side[0] << " x " << side[1];
        cairo_surface_destroy(held);
    }
}

TEST(PictureMemoryTest, PicturesOfNoAreaAreEmpty) {
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 5}}) {
        Snapshot picture(width, height, 2);
        EXPECT_EQ(picture.pixelWidth(), std::max(0, width));
        EXPECT_EQ(picture.pixelHeight(), std::max(0, height));
        EXPECT_EQ(picture.pixelAt(0, 0), Snapshot::Pixel{});
    }
}
