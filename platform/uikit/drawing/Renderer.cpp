#include "platform/uikit/drawing/Renderer.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/ViewAnimation.h"
#include "platform/uikit/drawing/GraphicsContext.h"
#include "platform/uikit/drawing/LayerContents.h"
#include "platform/uikit/drawing/PixelBuffer.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace vantrel::uikit {

void Renderer::roundedRectPath(cairo_t* context, CGRect rect, CGFloat radius) {
    // Not std::clamp, whose bounds would cross for a rectangle of negative
    // size (a border line inside a view smaller than the line).
    radius = std::max<CGFloat>(0, std::min({radius, rect.width() / 2, rect.height() / 2}));
    cairo_new_path(context);
    if (radius <= 0) {
        cairo_rectangle(context, rect.minX(), rect.minY(), rect.width(), rect.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    cairo_arc(context, rect.maxX() - radius, rect.minY() + radius, radius, -quarter, 0);
    cairo_arc(context, rect.maxX() - radius, rect.maxY() - radius, radius, 0, quarter);
    cairo_arc(context, rect.minX() + radius, rect.maxY() - radius, radius, quarter, 2 * quarter);
    cairo_arc(context, rect.minX() + radius, rect.minY() + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(context);
}

namespace {

// A kept picture larger than this is not worth its memory.
constexpr long kMaxKeptPixels = 4096L * 4096L;

bool encloses(CGRect outer, CGRect inner) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

// Device pixels per point of the context; views are drawn unrotated.
double pixelScale(cairo_t* context) {
    double dx = 1;
    double dy = 0;
    cairo_user_to_device_distance(context, &dx, &dy);
    return std::hypot(dx, dy);
}

LayerContents::Drawn drawnNow(const UIView& view, CGSize size, double scale) {
    const CALayer& layer = view.layer();
    LayerContents::Drawn drawn{layer.ownVersion(), layer.treeVersion(), layer.placementVersion(),
                               static_cast<int>(std::lround(size.width * scale)),
                               static_cast<int>(std::lround(size.height * scale)),
                               {}};
    drawn.subviews.reserve(view.subviews().size());
    for (const auto& subview : view.subviews()) {
        drawn.subviews.push_back({subview.get(), subview->layer().treeVersion(), subview->layer().placementVersion()});
    }
    return drawn;
}

// A picture no larger than what the context shows: a view far taller than
// the screen (a row of a very long text) would cost more to keep than the
// part of it that shows costs to draw.
bool worthKeeping(cairo_t* context, const LayerContents::Drawn& drawn) {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    cairo_clip_extents(context, &left, &top, &right, &bottom);
    double width = right - left;
    double height = bottom - top;
    cairo_user_to_device_distance(context, &width, &height);
    const long pixels = static_cast<long>(drawn.pixelWidth) * drawn.pixelHeight;
    return drawn.pixelWidth > 0 && drawn.pixelHeight > 0 && pixels <= kMaxKeptPixels &&
           pixels <= std::lround(std::abs(width * height));
}

// Whether an animation moves the view or one within it.
bool holdsMoving(const UIView& view) {
    if (view.isHidden()) {
        return false;
    }
    return view.isMovedByAnimation() || std::any_of(view.subviews().begin(), view.subviews().end(),
                                                    [](const auto& subview) { return holdsMoving(*subview); });
}

// Whether one of the view's first subviews shows: only then is a picture of
// what lies beneath the rest worth its making. A background alone costs
// about as much to fill as its picture to lay down, and a picture of it
// would be made again each time a row resized as a menu slides.
bool showsBeneath(const UIView& view, std::size_t subviews) {
    const auto& below = view.subviews();
    return std::any_of(below.begin(), below.begin() + static_cast<std::ptrdiff_t>(std::min(subviews, below.size())),
                       [](const auto& subview) { return !subview->isHidden() && subview->presentationAlpha() > 0; });
}

// Whether the view's background covers its whole area in an opaque colour.
bool fillsOpaquely(const UIView& view) {
    std::optional<UIColor> background = view.presentationBackgroundColor();
    return background && !background->patternImage() && background->alpha() >= 1 && view.layer().cornerRadius() <= 0;
}

// A picture of the view's drawn size at the context's scale, drawn by
// `draw` with its top left at the origin. Over the view's opaque background
// or content, it keeps no alpha: what is drawn over opaque pixels stays opaque.
Snapshot picture(const UIView& view, const LayerContents::Drawn& drawn, double scale,
                 const std::function<void(cairo_t*)>& draw) {
    Snapshot made(drawn.pixelWidth, drawn.pixelHeight, scale, fillsOpaquely(view) || view.drawsOpaquely());
    cairo_t* context = cairo_create(made.surface());
    cairo_scale(context, scale, scale);
    draw(context);
    cairo_destroy(context);
    return made;
}

// The picture pixel on pixel with its top left at the origin, which lies on
// a whole device pixel (frames are snapped).
void lay(cairo_t* context, const Snapshot& picture, double scale, CGFloat alpha) {
    cairo_save(context);
    cairo_scale(context, 1 / scale, 1 / scale);
    cairo_set_source_surface(context, picture.surface(), 0, 0);
    cairo_paint_with_alpha(context, alpha);
    cairo_restore(context);
}

LayerContents& contentsOf(UIView& view) {
    auto& contents = view.layer().contents();
    if (!contents) {
        contents = std::make_unique<LayerContents>();
    }
    return *contents;
}

} // namespace

// What one walk of a tree draws: the whole tree, or one layer of it between
// views whose content something else shows (see drawLayer); and whether it
// may make pictures to keep.
struct Renderer::Pass {
    std::span<UIView* const> contentViews;
    std::size_t wanted = 0;
    std::size_t reached = 0;
    bool layered = false;
    // Off while a picture is being made: what is drawn into it is kept with it.
    bool keeping = true;
    // Only making the pictures of moving views, ahead of the frames.
    bool preparing = false;
    // A frame of the screen, not a picture taken of a window.
    bool onScreen = true;

    bool drawing() const { return !layered || reached == wanted; }
    bool past() const { return layered && reached > wanted; }
    // Whether the view shows one of the contents something else draws.
    bool holdsContent(const UIView& view) const {
        return std::any_of(contentViews.begin(), contentViews.end(),
                           [&](const UIView* content) { return content->isDescendantOfView(&view); });
    }
    bool mayKeep(const UIView& view) const { return drawing() && !holdsContent(view); }
    // The same walk, making no pictures: what it draws goes into one.
    Pass making() const { return {contentViews, wanted, reached, layered, false, false, onScreen}; }
    void passed(const UIView& view) {
        if (layered && reached < contentViews.size() && contentViews[reached] == &view) {
            ++reached;
        }
    }
};

// A subview whose opaque fill hides the whole area hides what lies beneath
// it there: the view's own background, and when nothing may show outside
// the area, its content and the subviews before it.
struct Renderer::Cover {
    std::size_t firstSubview = 0;
    bool covered = false;
};

// What a frame draws of a view next to what the last one drew.
struct Renderer::Change {
    double scale;
    LayerContents::Drawn now;
    std::optional<LayerContents::Drawn> before;
};

CGRect Renderer::snapToPixels(cairo_t* context, CGRect rect) {
    double left = rect.minX();
    double top = rect.minY();
    double right = rect.maxX();
    double bottom = rect.maxY();
    cairo_user_to_device(context, &left, &top);
    cairo_user_to_device(context, &right, &bottom);
    left = std::round(left);
    top = std::round(top);
    right = std::round(right);
    bottom = std::round(bottom);
    cairo_device_to_user(context, &left, &top);
    cairo_device_to_user(context, &right, &bottom);
    return {left, top, right - left, bottom - top};
}

bool Renderer::hidesOpaquely(cairo_t* context, const UIView& view, CGRect area) {
    return !view.isHidden() && view.presentationAlpha() >= 1 && fillsOpaquely(view) &&
           encloses(snapToPixels(context, view.presentationFrame()), area);
}

void Renderer::drawView(cairo_t* context, UIView& view) {
    Pass pass;
    draw(context, view, pass);
}

void Renderer::drawLayer(cairo_t* context, UIView& view, std::span<UIView* const> contentViews, std::size_t layer) {
    Pass pass{contentViews, layer, 0, true};
    draw(context, view, pass);
}

void Renderer::draw(cairo_t* context, UIView& view, Pass& pass) {
    if (pass.past()) {
        return;
    }
    if (!view.superview() && !pass.preparing) {
        if (auto* window = dynamic_cast<UIWindow*>(&view)) {
            window->didDraw();
            // What an animation of the window keeps of it takes memory made
            // ready between animations, not pages the system hands out
            // during a frame.
            if (pass.onScreen) {
                const double scale = pixelScale(context);
                PixelBuffer::keepReady(Snapshot::bytesFor(static_cast<int>(std::lround(view.frame().width() * scale)),
                                                          static_cast<int>(std::lround(view.frame().height() * scale))));
            }
        }
    }
    CGFloat alpha = view.presentationAlpha();
    // A view fading in is kept before it shows.
    if (view.isHidden() || (alpha <= 0 && !(pass.preparing && view.isMovedByAnimation()))) {
        return;
    }
    // Drawn as shown at this moment: in the middle of an animation, between
    // where it started and the model's values.
    CGRect frame = snapToPixels(context, view.presentationFrame());
    bool hasArea = frame.width() > 0 && frame.height() > 0;
    if (view.clipsToBounds() && !hasArea) {
        return;
    }
    cairo_save(context);
    cairo_translate(context, frame.minX(), frame.minY());
    LayerContents& kept = contentsOf(view);
    const double scale = pixelScale(context);
    Change change{scale, drawnNow(view, frame.size, scale), std::nullopt};
    if (pass.preparing) {
        keepWhenMoving(context, view, frame.size, change, pass);
        cairo_restore(context);
        return;
    }
    change.before = std::exchange(kept.last, change.now);
    if (!layWhole(context, view, frame.size, alpha, change, pass)) {
        CGFloat borderWidth = std::min(view.layer().borderWidth(), std::min(frame.width(), frame.height()) / 2);
        bool onePicture = view.drawsOnePicture() && view.subviews().empty() && borderWidth <= 0 &&
                          !view.presentationBackgroundColor();
        bool group = alpha < 1 && !onePicture;
        if (group) {
            cairo_push_group(context);
        }
        drawInside(context, view, frame.size, group ? 1 : alpha, change, pass);
        if (group) {
            cairo_pop_group_to_source(context);
            cairo_paint_with_alpha(context, alpha);
        }
    }
    cairo_restore(context);
}

bool Renderer::layWhole(cairo_t* context, UIView& view, CGSize size, CGFloat alpha, const Change& change,
                        Pass& pass) {
    if (!pass.mayKeep(view)) {
        return false;
    }
    LayerContents& kept = contentsOf(view);
    if (!kept.whole || !kept.wholeFrom.sameTree(change.now) || kept.whole->scale() != change.scale) {
        kept.whole.reset();
        // Kept once it is drawn the same a second time, and only while it
        // moves or holds views: a lone view in place costs about as much to
        // lay down as to draw.
        bool moves = view.isMovedByAnimation() || (change.before && change.before->placement != change.now.placement);
        bool worth = moves || !view.subviews().empty();
        if (!pass.keeping || !worth || !change.before || !change.before->sameTree(change.now) ||
            !worthKeeping(context, change.now)) {
            return false;
        }
        Pass inside = pass.making();
        kept.whole = picture(view, change.now, change.scale,
                             [&](cairo_t* layer) { drawInside(layer, view, size, 1, change, inside); });
        kept.wholeFrom = change.now;
    }
    lay(context, *kept.whole, change.scale, alpha);
    return true;
}

void Renderer::keepMovingViews(UIView& window, CGFloat scale, std::span<UIView* const> contentViews) {
    // Draws nothing, but clips as the screen does: a picture is kept only
    // when no larger than what shows (see worthKeeping).
    CGRect bounds = window.bounds();
    cairo_rectangle_t screen{0, 0, std::ceil(bounds.width() * scale), std::ceil(bounds.height() * scale)};
    cairo_surface_t* nowhere = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &screen);
    cairo_t* context = cairo_create(nowhere);
    cairo_scale(context, scale, scale);
    cairo_translate(context, -window.frame().minX(), -window.frame().minY());
    Pass pass;
    pass.contentViews = contentViews;
    pass.preparing = true;
    draw(context, window, pass);
    cairo_destroy(context);
    cairo_surface_destroy(nowhere);
}

void Renderer::prepareToDraw(const UIView& root, CGFloat scale) {
    if (root.isHidden()) {
        return;
    }
    root.prepareToDraw(scale);
    for (const auto& subview : root.subviews()) {
        prepareToDraw(*subview, scale);
    }
}

void Renderer::keepWhenMoving(cairo_t* context, UIView& view, CGSize size, const Change& change, Pass& pass) {
    LayerContents& kept = contentsOf(view);
    // A view the animation resizes, or changes within, is drawn anew each frame.
    const auto& subviews = view.subviews();
    bool stays = view.presentationFrame().size == view.frame().size &&
                 std::none_of(subviews.begin(), subviews.end(), [](const auto& subview) { return holdsMoving(*subview); });
    if (view.isMovedByAnimation() && stays && pass.mayKeep(view) && worthKeeping(context, change.now)) {
        if (!kept.whole || !kept.wholeFrom.sameTree(change.now) || kept.whole->scale() != change.scale) {
            kept.whole.reset();
            Pass inside = pass.making();
            kept.whole = picture(view, change.now, change.scale,
                                 [&](cairo_t* layer) { drawInside(layer, view, size, 1, change, inside); });
            kept.wholeFrom = change.now;
        }
        kept.last = change.now;
        return;
    }
    // What lies beneath the first subview that moves, or holds one that
    // does, stays as it is while they move: the frames lay it down whole.
    auto moving = std::find_if(subviews.begin(), subviews.end(), [](const auto& subview) { return holdsMoving(*subview); });
    const auto same = static_cast<std::size_t>(moving - subviews.begin());
    bool hasArea = size.width > 0 && size.height > 0;
    if (moving != subviews.end() && showsBeneath(view, same) && hasArea && pass.mayKeep(view) && worthKeeping(context, change.now) &&
        !coverOf(context, view, {view.bounds().origin, size}).covered) {
        kept.beneath.reset();
        keepBeneath(view, size, change, same, pass);
    }
    cairo_save(context);
    clipToBounds(context, view, size);
    drawSubviews(context, view, same, subviews.size(), pass);
    cairo_restore(context);
}

void Renderer::drawInside(cairo_t* context, UIView& view, CGSize size, CGFloat opacity, const Change& change,
                          Pass& pass) {
    CGRect bounds{view.bounds().origin, size};
    bool hasArea = size.width > 0 && size.height > 0;
    Cover cover = pass.layered || !hasArea ? Cover{} : coverOf(context, view, bounds);
    std::optional<std::size_t> next;
    if (!cover.covered && hasArea) {
        next = layBeneath(context, view, size, change, pass);
    }
    if (!next && pass.drawing() && hasArea && !cover.covered) {
        drawBackground(context, view, size);
    }
    cairo_save(context);
    clipToBounds(context, view, size);
    if (!next) {
        // A view with no area has no content to show: its drawing would
        // only lay its text out a letter a line (a label squeezed to nothing
        // as a menu closes). Its subviews may still show.
        if (pass.drawing() && hasArea && !(cover.covered && view.clipsToBounds())) {
            drawContent(context, view, size, opacity);
        }
        pass.passed(view);
    }
    drawSubviews(context, view, next.value_or(cover.firstSubview), view.subviews().size(), pass);
    cairo_restore(context);
    if (pass.drawing() && hasArea) {
        drawBorder(context, view, size);
    }
}

std::optional<std::size_t> Renderer::layBeneath(cairo_t* context, UIView& view, CGSize size, const Change& change,
                                                Pass& pass) {
    if (view.subviews().empty() || !pass.mayKeep(view)) {
        return std::nullopt;
    }
    LayerContents& kept = contentsOf(view);
    const LayerContents::Drawn& now = change.now;
    const LayerContents::Drawn& from = kept.beneathFrom;
    if (kept.beneath && kept.beneath->scale() == change.scale && from.sameOwn(now) &&
        from.subviews.size() < now.subviews.size() &&
        std::equal(from.subviews.begin(), from.subviews.end(), now.subviews.begin())) {
        lay(context, *kept.beneath, change.scale, 1);
        return from.subviews.size();
    }
    kept.beneath.reset();
    if (!pass.keeping || !change.before || !change.before->sameOwn(now) || !worthKeeping(context, now)) {
        return std::nullopt;
    }
    // The subviews drawn the same as last frame, up to the first that changed.
    const auto& before = change.before->subviews;
    auto changed = std::mismatch(now.subviews.begin(), now.subviews.end(), before.begin(), before.end()).first;
    std::size_t same = static_cast<std::size_t>(changed - now.subviews.begin());
    // Nothing beneath that is drawn the same, or nothing changed: the view
    // is then laid down whole.
    if (!showsBeneath(view, same) || same == now.subviews.size()) {
        return std::nullopt;
    }
    keepBeneath(view, size, change, same, pass);
    lay(context, *kept.beneath, change.scale, 1);
    return same;
}

void Renderer::keepBeneath(UIView& view, CGSize size, const Change& change, std::size_t same, const Pass& pass) {
    LayerContents& kept = contentsOf(view);
    Pass inside = pass.making();
    kept.beneath = picture(view, change.now, change.scale, [&](cairo_t* picture) {
        drawBackground(picture, view, size);
        cairo_save(picture);
        clipToBounds(picture, view, size);
        drawContent(picture, view, size, 1);
        drawSubviews(picture, view, 0, same, inside);
        cairo_restore(picture);
    });
    kept.beneathFrom = change.now;
    kept.beneathFrom.subviews.resize(same);
}

void Renderer::clipToBounds(cairo_t* context, const UIView& view, CGSize size) {
    if (view.clipsToBounds()) {
        roundedRectPath(context, {{0, 0}, size}, view.layer().cornerRadius());
        cairo_clip(context);
    }
    // Content and subviews are in the view's own coordinates, whose bounds
    // origin is the top left of what the view shows.
    cairo_translate(context, -view.bounds().minX(), -view.bounds().minY());
}

void Renderer::drawBackground(cairo_t* context, const UIView& view, CGSize size) {
    if (std::optional<UIColor> background = view.presentationBackgroundColor()) {
        roundedRectPath(context, {{0, 0}, size}, view.layer().cornerRadius());
        background->setSource(context);
        cairo_fill(context);
    }
}

void Renderer::drawContent(cairo_t* context, UIView& view, CGSize size, CGFloat opacity) {
    cairo_save(context);
    GraphicsContext graphics(context, opacity);
    view.drawRect(graphics, {view.bounds().origin, size});
    cairo_restore(context);
}

void Renderer::drawSubviews(cairo_t* context, UIView& view, std::size_t from, std::size_t end, Pass& pass) {
    const auto& subviews = view.subviews();
    for (std::size_t i = from; i < end && i < subviews.size(); ++i) {
        draw(context, *subviews[i], pass);
    }
}

void Renderer::drawBorder(cairo_t* context, const UIView& view, CGSize size) {
    const CALayer& layer = view.layer();
    CGFloat borderWidth = std::min(layer.borderWidth(), std::min(size.width, size.height) / 2);
    if (borderWidth <= 0) {
        return;
    }
    // The border lies inside the bounds, over everything the view holds.
    CGFloat half = borderWidth / 2;
    roundedRectPath(context, {half, half, size.width - borderWidth, size.height - borderWidth},
                    layer.cornerRadius() - half);
    layer.borderColor().setSource(context);
    cairo_set_line_width(context, borderWidth);
    cairo_stroke(context);
}

Renderer::Cover Renderer::coverOf(cairo_t* context, const UIView& view, CGRect bounds) {
    // Frames are compared in device pixels, as they are drawn.
    const auto& subviews = view.subviews();
    Cover cover;
    cairo_save(context);
    cairo_translate(context, -bounds.minX(), -bounds.minY());
    CGRect shown = snapToPixels(context, bounds);
    for (std::size_t i = subviews.size(); i-- > 0;) {
        if (hidesOpaquely(context, *subviews[i], shown)) {
            cover = {i, true};
            break;
        }
    }
    if (cover.covered && !view.clipsToBounds()) {
        CGRect area = snapToPixels(context, subviews[cover.firstSubview]->presentationFrame());
        std::size_t hiddenBelow = cover.firstSubview;
        // Only a subview kept to its own frame cannot show beside the cover.
        for (cover.firstSubview = 0; cover.firstSubview < hiddenBelow; ++cover.firstSubview) {
            const UIView& below = *subviews[cover.firstSubview];
            if (!below.clipsToBounds() || !encloses(area, snapToPixels(context, below.presentationFrame()))) {
                break;
            }
        }
    }
    cairo_restore(context);
    return cover;
}

Snapshot Renderer::snapshotView(UIView& view, CGFloat scale) {
    // Drawn apart from a display's frames, which each mark what running
    // animations show at that moment as changed: so is it here, or a picture
    // kept of an animated view would show an earlier moment.
    ViewAnimation::tick();
    view.layoutIfNeeded();
    CGRect frame = view.frame();
    Snapshot snapshot(frame.size, scale);
    cairo_t* context = cairo_create(snapshot.surface());
    cairo_scale(context, scale, scale);
    cairo_translate(context, -frame.minX(), -frame.minY());
    Pass pass;
    pass.onScreen = false;
    draw(context, view, pass);
    cairo_status_t status = cairo_status(context);
    cairo_destroy(context);
    if (status != CAIRO_STATUS_SUCCESS) {
        foundation::raiseError("Renderer", std::string("drawing failed: ") + cairo_status_to_string(status));
    }
    return snapshot;
}

Snapshot Renderer::snapshotView(UIView& view) {
    return snapshotView(view, UIScreen::mainScreen().scale());
}

Snapshot Renderer::snapshotKeyWindow() {
    auto window = UIApplication::sharedApplication().keyWindow();
    if (!window) {
        foundation::raiseError("Renderer", "there is no key window to draw");
    }
    return snapshotView(*window);
}

} // namespace vantrel::uikit

