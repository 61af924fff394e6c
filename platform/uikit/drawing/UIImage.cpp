#include "platform/uikit/drawing/UIImage.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/LazyLibrary.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel::uikit {
namespace {

foundation::LazyLibrary& vectorDecoder() {
    // Never destroyed: images released as the program ends still call it.
    static auto* library = new foundation::LazyLibrary("librsvg-2.so.2", "the SVG decoder", "UIImage");
    return *library;
}

} // namespace

#define RSVG_CALL(function) LAZY_CALL(vectorDecoder(), function)

// The decoded picture: a PNG's pixels or an SVG's document, which is drawn
// from its vectors at whatever size in device pixels it is shown.
struct UIImage::Picture {
    cairo_surface_t* pixels = nullptr;
    RsvgHandle* document = nullptr;
    CGSize size;

    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() {
        settle();
        for (auto& raster : rasters) {
            cairo_surface_destroy(raster.surface);
        }
        if (pixels) {
            cairo_surface_destroy(pixels);
        }
        if (document) {
            g_object_unref(document);
        }
    }

    static std::shared_ptr<const Picture> load(const std::filesystem::path& path);
    // Pictures of one file are decoded once while any image holds them.
    static std::shared_ptr<const Picture> cached(const std::filesystem::path& path);
    // Loads the files on a worker thread; the first ask of each through
    // cached() takes what it loaded.
    static void readAhead(std::vector<std::filesystem::path> paths);

    // The whole picture stretched over the rectangle, at the opacity.
    void paint(cairo_t* context, CGRect rect, CGFloat opacity = 1) const {
        if (size.width <= 0 || size.height <= 0 || rect.width() <= 0 || rect.height() <= 0) {
            return;
        }
        if (cairo_surface_t* raster = rasterFor(context, rect)) {
            if (raster == pixels) {
                cairo_save(context);
                resample(context, rect, opacity);
                cairo_restore(context);
                return;
            }
            cairo_save(context);
            stretchOver(context, raster, rect);
            cairo_set_source_surface(context, raster, 0, 0);
            cairo_paint_with_alpha(context, opacity);
            cairo_restore(context);
            return;
        }
        if (opacity >= 1) {
            renderVectors(context, rect);
            return;
        }
        cairo_push_group(context);
        renderVectors(context, rect);
        cairo_pop_group_to_source(context);
        cairo_paint_with_alpha(context, opacity);
    }

    // The picture's coverage stretched over the rectangle, filled with the
    // context's source.
    void mask(cairo_t* context, CGRect rect) const {
        if (size.width <= 0 || size.height <= 0 || rect.width() <= 0 || rect.height() <= 0) {
            return;
        }
        cairo_surface_t* raster = rasterFor(context, rect);
        if (!raster) {
            cairo_push_group(context);
            renderVectors(context, rect);
            cairo_pattern_t* coverage = cairo_pop_group(context);
            cairo_mask(context, coverage);
            cairo_pattern_destroy(coverage);
            return;
        }
        cairo_save(context);
        stretchOver(context, raster, rect);
        cairo_mask_surface(context, raster, 0, 0);
        cairo_restore(context);
    }

    // The size in device pixels a rectangle is drawn at, scaled (and
    // flipped) by these factors.
    static std::pair<long, long> pixelSize(CGRect rect, double xScale, double yScale) {
        return {std::lround(std::abs(rect.width() * xScale)), std::lround(std::abs(rect.height() * yScale))};
    }

    // Whether a worker may make the pixels of that size ahead: an SVG drawn
    // at a size the cache keeps, not kept yet, and no other size of it being
    // made (a document is not safe to draw from two threads at once).
    bool mayPrepare(std::pair<long, long> size) const {
        const auto [width, height] = size;
        return document && width >= 1 && height >= 1 && width * height <= kMaxRasterPixels && preparing.empty() &&
               std::none_of(rasters.begin(), rasters.end(),
                            [&](const Raster& raster) { return raster.width == width && raster.height == height; });
    }

    // Makes the raster of that size on a worker; the picture stays alive
    // until it is made. Main thread, as are all draws.
    static void prepare(const std::shared_ptr<const Picture>& picture, std::pair<long, long> size) {
        std::promise<cairo_surface_t*> made;
        picture->preparing.emplace(size, made.get_future());
        // Detached, holding the picture: a program that ends while it draws
        // must not wait for it.
        std::thread([picture, size, made = std::move(made)]() mutable {
            made.set_value(picture->makeRaster(size.first, size.second));
        }).detach();
    }

private:
    using Loading = std::shared_future<std::shared_ptr<const Picture>>;

    // Files being loaded ahead, each until its first ask, by cache key.
    struct ReadAhead {
        std::mutex mutex;
        std::map<std::string, Loading> files;
    };
    static ReadAhead& readAheads() {
        // Never destroyed: its worker may still be loading as the program ends.
        static auto* ahead = new ReadAhead;
        return *ahead;
    }
    static std::optional<Loading> takeReadAhead(const std::string& key) {
        ReadAhead& ahead = readAheads();
        std::lock_guard lock(ahead.mutex);
        auto found = ahead.files.find(key);
        if (found == ahead.files.end()) {
            return std::nullopt;
        }
        Loading loading = std::move(found->second);
        ahead.files.erase(found);
        return loading;
    }
    static std::string keyFor(const std::filesystem::path& path) { return path.lexically_normal().string(); }

    // The picture made once at one size in device pixels: an SVG drawn from
    // its vectors, or a PNG resampled. Either costs tens of milliseconds for
    // a window-sized picture, so each frame that shows it at the same size
    // reuses the pixels.
    struct Raster {
        int width;
        int height;
        cairo_surface_t* surface;
    };
    // Two sizes cover a turn of the device and back; a picture drawn larger
    // than the limit is drawn from its vectors each time.
    static constexpr std::size_t kMaxRasters = 2;
    static constexpr long kMaxRasterPixels = 4096L * 4096L;
    mutable std::vector<Raster> rasters;
    // Rasters being made on a worker, by size; the document is drawn by one
    // thread at a time, so every draw first takes them (settle).
    mutable std::map<std::pair<long, long>, std::future<cairo_surface_t*>> preparing;

    void keep(int width, int height, cairo_surface_t* surface) const {
        if (rasters.size() == kMaxRasters) {
            cairo_surface_destroy(rasters.back().surface);
            rasters.pop_back();
        }
        rasters.insert(rasters.begin(), {width, height, surface});
    }

    void settle() const {
        for (auto& [size, made] : preparing) {
            keep(static_cast<int>(size.first), static_cast<int>(size.second), made.get());
        }
        preparing.clear();
    }

    // The picture drawn once at that size in device pixels.
    cairo_surface_t* makeRaster(long width, long height) const {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
        cairo_t* rasterContext = cairo_create(surface);
        const CGRect whole{0, 0, static_cast<CGFloat>(width), static_cast<CGFloat>(height)};
        if (pixels) {
            resample(rasterContext, whole);
        } else {
            renderVectors(rasterContext, whole);
        }
        cairo_destroy(rasterContext);
        return surface;
    }

    // User space in which the raster's pixels cover the rectangle. A raster
    // made for the rectangle has its size in device pixels: it is laid pixel
    // on pixel from a whole device pixel, so that it is copied, not resampled.
    void stretchOver(cairo_t* context, cairo_surface_t* raster, CGRect rect) const {
        if (raster != pixels) {
            double x = rect.minX();
            double y = rect.minY();
            cairo_user_to_device(context, &x, &y);
            cairo_matrix_t matrix;
            cairo_get_matrix(context, &matrix);
            cairo_identity_matrix(context);
            cairo_translate(context, std::round(x), std::round(y));
            cairo_scale(context, matrix.xx < 0 ? -1 : 1, matrix.yy < 0 ? -1 : 1);
            return;
        }
        cairo_translate(context, rect.minX(), rect.minY());
        cairo_scale(context, rect.width() / cairo_image_surface_get_width(raster),
                    rect.height() / cairo_image_surface_get_height(raster));
    }

    // The PNG's pixels stretched over the rectangle, filtered.
    void resample(cairo_t* context, CGRect rect, CGFloat opacity = 1) const {
        stretchOver(context, pixels, rect);
        cairo_set_source_surface(context, pixels, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(context, opacity);
    }

    void renderVectors(cairo_t* context, CGRect rect) const {
        cairo_save(context);
        cairo_translate(context, rect.minX(), rect.minY());
        cairo_scale(context, rect.width() / size.width, rect.height() / size.height);
        // The viewport has the document's own size, so the scale above
        // stretches it instead of the document keeping its aspect.
        RsvgRectangle viewport{0, 0, size.width, size.height};
        GError* error = nullptr;
        if (!RSVG_CALL(rsvg_handle_render_document)(document, context, &viewport, &error)) {
            foundation::DiagnosticLog::write(std::string("UIImage: cannot draw an SVG picture: ") +
                                             (error ? error->message : "unknown error"));
            g_clear_error(&error);
        }
        cairo_restore(context);
    }

    // The pixels to draw the rectangle with: the picture made once at the
    // rectangle's size in device pixels; else the PNG's own, resampled as
    // drawn, or none for an SVG, drawn from its vectors. A picture drawn
    // rotated or sheared, too large to keep, or a PNG at its own size is not
    // made again.
    cairo_surface_t* rasterFor(cairo_t* context, CGRect rect) const {
        settle();
        cairo_matrix_t matrix;
        cairo_get_matrix(context, &matrix);
        if (matrix.xy != 0 || matrix.yx != 0) {
            return pixels;
        }
        const auto [width, height] = pixelSize(rect, matrix.xx, matrix.yy);
        if (width < 1 || height < 1 || width * height > kMaxRasterPixels ||
            (pixels && width == cairo_image_surface_get_width(pixels) &&
             height == cairo_image_surface_get_height(pixels))) {
            return pixels;
        }
        for (auto raster = rasters.begin(); raster != rasters.end(); ++raster) {
            if (raster->width == width && raster->height == height) {
                std::rotate(rasters.begin(), raster, raster + 1);
                return rasters.front().surface;
            }
        }
        keep(static_cast<int>(width), static_cast<int>(height), makeRaster(width, height));
        return rasters.front().surface;
    }
};

namespace {

bool hasExtension(const std::filesystem::path& path, std::string_view extension) {
    auto found = path.extension().string();
    if (found.size() != extension.size()) {
        return false;
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(found[i])) != extension[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<const UIImage::Picture> UIImage::Picture::load(const std::filesystem::path& path) {
    auto picture = std::make_shared<Picture>();
    if (hasExtension(path, ".svg")) {
        GError* error = nullptr;
        try {
            picture->document = RSVG_CALL(rsvg_handle_new_from_file)(path.c_str(), &error);
        } catch (const foundation::Error& missing) {
            foundation::DiagnosticLog::write("UIImage: cannot read " + path.string() + ": " + missing.what());
            return nullptr;
        }
        if (!picture->document) {
            foundation::DiagnosticLog::write("UIImage: cannot read " + path.string() + ": " +
                                             (error ? error->message : "unknown error"));
            g_clear_error(&error);
            return nullptr;
        }
        RSVG_CALL(rsvg_handle_set_dpi)(picture->document, 96);
        gdouble width = 0;
        gdouble height = 0;
        if (!RSVG_CALL(rsvg_handle_get_intrinsic_size_in_pixels)(picture->document, &width, &height)) {
            // No width and height of its own: the view box gives the size.
            gboolean hasViewBox = FALSE;
            RsvgRectangle viewBox{};
            RSVG_CALL(rsvg_handle_get_intrinsic_dimensions)(picture->document, nullptr, nullptr, nullptr, nullptr,
                                                            &hasViewBox, &viewBox);
            if (hasViewBox) {
                width = viewBox.width;
                height = viewBox.height;
            }
        }
        picture->size = {width, height};
    } else {
        picture->pixels = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(picture->pixels) != CAIRO_STATUS_SUCCESS) {
            foundation::DiagnosticLog::write("UIImage: cannot decode " + path.string() + " as PNG (" +
                                             cairo_status_to_string(cairo_surface_status(picture->pixels)) + ")");
            return nullptr;
        }
        picture->size = {static_cast<CGFloat>(cairo_image_surface_get_width(picture->pixels)),
                         static_cast<CGFloat>(cairo_image_surface_get_height(picture->pixels))};
    }
    return picture;
}

std::shared_ptr<const UIImage::Picture> UIImage::Picture::cached(const std::filesystem::path& path) {
    static std::map<std::string, std::weak_ptr<const Picture>> cache;
    std::string key = keyFor(path);
    if (auto found = cache.find(key); found != cache.end()) {
        if (auto picture = found->second.lock()) {
            return picture;
        }
    }
    std::optional<Loading> ahead = takeReadAhead(key);
    auto picture = ahead ? ahead->get() : load(path);
    if (picture) {
        cache[key] = picture;
    } else {
        cache.erase(key);
    }
    return picture;
}

void UIImage::Picture::readAhead(std::vector<std::filesystem::path> paths) {
    std::vector<std::pair<std::filesystem::path, std::promise<std::shared_ptr<const Picture>>>> loads;
    {
        ReadAhead& ahead = readAheads();
        std::lock_guard lock(ahead.mutex);
        for (auto& path : paths) {
            std::promise<std::shared_ptr<const Picture>> loaded;
            ahead.files[keyFor(path)] = loaded.get_future().share();
            loads.emplace_back(std::move(path), std::move(loaded));
        }
    }
    // Detached: a program that ends while it loads must not wait for it.
    std::thread([loads = std::move(loads)]() mutable {
        for (auto& [path, loaded] : loads) {
            try {
                loaded.set_value(load(path));
            } catch (...) {
                loaded.set_exception(std::current_exception());
            }
        }
    }).detach();
}

namespace {

bool isFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The bundle's file of a picture name, with or without its extension (.png,
// then .svg); empty when there is none or the name leaves the bundle.
std::filesystem::path bundleFile(std::string_view name) {
    std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute()) {
        return {};
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return {};
        }
    }
    std::filesystem::path base = UIImage::bundleDirectory() / relative;
    std::vector<std::filesystem::path> candidates;
    if (hasExtension(relative, ".png") || hasExtension(relative, ".svg")) {
        candidates.push_back(base);
    } else {
        candidates.push_back(std::filesystem::path(base.string() + ".png"));
        candidates.push_back(std::filesystem::path(base.string() + ".svg"));
    }
    for (auto& candidate : candidates) {
        // A file that went away is not found even while its picture is cached.
        if (isFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

constexpr std::size_t kRecentBundlePictures = 16;

} // namespace

UIImage::UIImage() = default;

UIImage::UIImage(std::shared_ptr<const Picture> picture, std::string name)
    : picture_(std::move(picture)), name_(std::move(name)) {}

UIImage::~UIImage() = default;

std::shared_ptr<UIImage> UIImage::imageNamed(std::string_view name) {
    std::filesystem::path file = bundleFile(name);
    if (file.empty()) {
        return nullptr;
    }
    auto picture = Picture::cached(file);
    if (!picture) {
        return nullptr;
    }
    // The bundle's pictures read lately stay read, with what they were drawn
    // at: a list shows the same few icons in every row, and one that appears
    // after the last list using them went would read and decode them again.
    static std::deque<std::shared_ptr<const Picture>> recent;
    std::erase(recent, picture);
    recent.push_front(picture);
    if (recent.size() > kRecentBundlePictures) {
        recent.pop_back();
    }
    return std::shared_ptr<UIImage>(new UIImage(std::move(picture), std::string(name)));
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::filesystem::path& path) {
    if (!isFile(path)) {
        return nullptr;
    }
    auto picture = Picture::cached(path);
    return picture ? std::shared_ptr<UIImage>(new UIImage(std::move(picture), {})) : nullptr;
}

void UIImage::preload(const std::vector<std::string_view>& names) {
    std::vector<std::filesystem::path> files;
    for (std::string_view name : names) {
        if (std::filesystem::path file = bundleFile(name); !file.empty()) {
            files.push_back(std::move(file));
        }
    }
    Picture::readAhead(std::move(files));
}

std::filesystem::path UIImage::bundleDirectory() {
    if (const char* configured = std::getenv("VANTREL_RESOURCES"); configured && *configured) {
        return configured;
    }
    // Where the program runs from does not change while it runs; asking the
    // system at each picture cost a list of many rows milliseconds.
    static const std::filesystem::path beside = [] {
        std::error_code error;
        auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            auto installed = (executable.parent_path() / VANTREL_INSTALLED_RESOURCES).lexically_normal();
            if (std::filesystem::is_directory(installed, error)) {
                return installed;
            }
        }
        return std::filesystem::path(VANTREL_SOURCE_RESOURCES);
    }();
    return beside;
}

CGSize UIImage::size() const {
    return picture_ ? picture_->size : CGSize{};
}

std::shared_ptr<UIImage> UIImage::copy() const {
    auto image = std::shared_ptr<UIImage>(new UIImage(picture_, name_));
    image->renderingMode_ = renderingMode_;
    image->alignmentRectInsets_ = alignmentRectInsets_;
    return image;
}

std::shared_ptr<UIImage> UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const {
    auto image = copy();
    image->renderingMode_ = mode;
    return image;
}

std::shared_ptr<UIImage> UIImage::imageWithAlignmentRectInsets(UIEdgeInsets insets) const {
    auto image = copy();
    image->alignmentRectInsets_ = insets;
    return image;
}

bool UIImage::isEqual(const UIImage& other) const {
    return picture_ == other.picture_ && renderingMode_ == other.renderingMode_ &&
           alignmentRectInsets_ == other.alignmentRectInsets_;
}

CGRect UIImage::pictureRect(CGRect rect) const {
    return UIEdgeInsetsInsetRect(rect, -alignmentRectInsets_);
}

void UIImage::prepareToDrawInRect(CGRect rect, CGFloat scale) const {
    if (!picture_) {
        return;
    }
    const auto size = Picture::pixelSize(pictureRect(rect), scale, scale);
    if (picture_->mayPrepare(size)) {
        Picture::prepare(picture_, size);
    }
}

void UIImage::drawInRect(cairo_t* context, CGRect rect, const UIColor& tint, CGFloat opacity) const {
    if (!picture_) {
        return;
    }
    CGRect pictureRect = this->pictureRect(rect);
    // A drawing may reach beyond its own canvas; the picture keeps to its
    // rectangle, which also keeps any offscreen group as small as the picture.
    cairo_save(context);
    cairo_rectangle(context, pictureRect.minX(), pictureRect.minY(), pictureRect.width(), pictureRect.height());
    cairo_clip(context);
    if (renderingMode_ != UIImageRenderingMode::AlwaysTemplate) {
        picture_->paint(context, pictureRect, opacity);
        cairo_restore(context);
        return;
    }
    tint.setSource(context, opacity);
    picture_->mask(context, pictureRect);
    cairo_restore(context);
}

cairo_pattern_t* UIImage::createPattern(cairo_t* context, CGFloat opacity) const {
    CGSize tile = size();
    if (tile.width <= 0 || tile.height <= 0) {
        return cairo_pattern_create_rgba(0, 0, 0, 0);
    }
    double dx = 1;
    double dy = 0;
    cairo_user_to_device_distance(context, &dx, &dy);
    double scale = std::max(std::hypot(dx, dy), 1e-3);
    int width = std::max(1, static_cast<int>(std::ceil(tile.width * scale)));
    int height = std::max(1, static_cast<int>(std::ceil(tile.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* tileContext = cairo_create(surface);
    cairo_scale(tileContext, width / tile.width, height / tile.height);
    picture_->paint(tileContext, {0, 0, tile.width, tile.height});
    if (opacity < 1) {
        // Keeps the tile where it is painted, scaled by the opacity.
        cairo_set_operator(tileContext, CAIRO_OPERATOR_DEST_IN);
        cairo_paint_with_alpha(tileContext, opacity);
    }
    cairo_destroy(tileContext);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, width / tile.width, height / tile.height);
    cairo_pattern_set_matrix(pattern, &matrix);
    return pattern;
}

} // namespace vantrel::uikit
