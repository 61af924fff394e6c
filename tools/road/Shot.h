#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::road {

// A point of the window, in its own pixels (the window's top left is 0, 0).
struct Point {
    int x = 0;
    int y = 0;
};

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One picture of the window as the X server shows it.
class Shot {
public:
    Shot() = default;
    Shot(int width, int height, std::vector<std::uint32_t> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }

    // 0xRRGGBB; black outside the picture.
    std::uint32_t at(Point point) const;

    // How many pixels of the box are close to the colour (each channel within the tolerance).
    int count(Box box, std::uint32_t colour, int tolerance = 24) const;
    // How many pixels of the box differ from the same pixels of the other shot.
    int differences(const Shot& other, Box box, int tolerance = 24) const;
    // Pixels of the box brighter than the level in every channel.
    int bright(Box box, int level = 200) const;

    void save(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

bool close(std::uint32_t a, std::uint32_t b, int tolerance);

} // namespace vantrel::road
