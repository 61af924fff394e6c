#pragma once

#include "platform/uikit/UIView.h"
#include "platform/uikit/drawing/Snapshot.h"
#include "platform/uikit/drawing/UIColor.h"
#include "tests/support/TempHome.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

// A plain view filled with the colour, as test trees are built of.
inline std::shared_ptr<vantrel::uikit::UIView> coloured(vantrel::uikit::CGRect frame, vantrel::uikit::UIColor color) {
    auto view = std::make_shared<vantrel::uikit::UIView>(frame);
    view->setBackgroundColor(color);
    return view;
}

// A bundle folder of the test's own, in place of the application's resources
// for the life of the object.
class TempBundle {
public:
    TempBundle() : directory_(home_.root() / "bundle") {
        std::filesystem::create_directories(directory_);
        if (const char* saved = std::getenv("VANTREL_RESOURCES")) {
            saved_ = saved;
        }
        setenv("VANTREL_RESOURCES", directory_.c_str(), 1);
    }
    ~TempBundle() {
        if (saved_) {
            setenv("VANTREL_RESOURCES", saved_->c_str(), 1);
        } else {
            unsetenv("VANTREL_RESOURCES");
        }
    }

    const std::filesystem::path& directory() const { return directory_; }

    // A PNG of one colour, in pixels.
    void addPng(const std::string& fileName, int width, int height, double red, double green, double blue) const {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* context = cairo_create(surface);
        cairo_set_source_rgb(context, red, green, blue);
        cairo_paint(context);
        cairo_destroy(context);
        cairo_surface_write_to_png(surface, (directory_ / fileName).c_str());
        cairo_surface_destroy(surface);
    }

    void addFile(const std::string& fileName, const std::string& contents) const {
        std::ofstream(directory_ / fileName) << contents;
    }

private:
    vantrel::testing::TempHome home_;
    std::filesystem::path directory_;
    std::optional<std::string> saved_;
};

// Whether a pixel is the colour within a tolerance per channel (0...255), so
// that samples survive antialiasing rounding but not a wrong colour.
inline ::testing::AssertionResult pixelIs(const vantrel::uikit::Snapshot::Pixel& pixel, int red, int green, int blue,
                                          int alpha = 255, int tolerance = 3) {
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(pixel.red, red) && near(pixel.green, green) && near(pixel.blue, blue) && near(pixel.alpha, alpha)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel is (" << int(pixel.red) << ", " << int(pixel.green) << ", "
                                         << int(pixel.blue) << ", " << int(pixel.alpha) << "), expected (" << red
                                         << ", " << green << ", " << blue << ", " << alpha << ")";
}

inline ::testing::AssertionResult pixelIs(const vantrel::uikit::Snapshot::Pixel& pixel,
                                          const vantrel::uikit::UIColor& color, int tolerance = 3) {
    return pixelIs(pixel, int(color.red() * 255 + 0.5), int(color.green() * 255 + 0.5), int(color.blue() * 255 + 0.5),
                   int(color.alpha() * 255 + 0.5), tolerance);
}
