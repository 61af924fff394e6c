#include "platform/display/NativeWidgetLayers.h"

#include "platform/display/Display.h"
#include "platform/display/Guarded.h"
#include "platform/display/LayerCache.h"
#include "platform/display/NativeWidgetRegistry.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vantrel::display {
namespace {

using uikit::CGFloat;
using uikit::CGPoint;
using uikit::CGRect;
using uikit::UIView;

// The rectangle in whole points of the window, its edges rounded as the
// renderer rounds the views' edges, so that a widget meets its owner's drawing.
cairo_rectangle_int_t covering(const CGRect& rect) {
    int left = static_cast<int>(std::lround(rect.minX()));
    int top = static_cast<int>(std::lround(rect.minY()));
    return {left, top, static_cast<int>(std::lround(rect.maxX())) - left,
            static_cast<int>(std::lround(rect.maxY())) - top};
}

// A widget's owner as the tree shows it now.
struct ShownOwner {
    UIView* owner;
    GtkWidget* widget;
    CGRect frame;    // window coordinates
    CGRect visible;  // the frame within the clipping ancestors
    CGFloat alpha;   // with the ancestors'
};

// The tree in drawing order, skipping what the renderer skips, so that the
// owners found are those whose content the renderer's layers stack around.
class Walk {
public:
    explicit Walk(std::unordered_map<const UIView*, GtkWidget*> owners) : owners_(std::move(owners)) {}

    void visit(UIView& view, CGPoint contentOrigin, const CGRect& clip, CGFloat alpha) {
        CGFloat ownAlpha = view.presentationAlpha();
        if (view.isHidden() || ownAlpha <= 0) {
            return;
        }
        CGRect frame = view.presentationFrame();
        if (view.clipsToBounds() && frame.isEmpty()) {
            return;
        }
        CGRect rect = frame.offsetBy(contentOrigin.x, contentOrigin.y);
        CGRect visible = rect.intersection(clip);
        if (auto owner = owners_.find(&view); owner != owners_.end() && !visible.isEmpty()) {
            found_.push_back({&view, owner->second, rect, visible, alpha * ownAlpha});
        }
        CGRect childClip = view.clipsToBounds() ? clip.intersection(rect) : clip;
        CGPoint origin{rect.minX() - view.bounds().minX(), rect.minY() - view.bounds().minY()};
        for (const auto& subview : view.subviews()) {
            visit(*subview, origin, childClip, alpha * ownAlpha);
        }
    }

    std::vector<ShownOwner>& found() { return found_; }

private:
    std::unordered_map<const UIView*, GtkWidget*> owners_;
    std::vector<ShownOwner> found_;
};

} // namespace

struct NativeWidgetLayers::Slot {
    NativeWidgetLayers* layers = nullptr;
    GtkWidget* widget = nullptr;  // referenced
    UIView* owner = nullptr;      // while shown
    GtkWidget* holder = nullptr;  // an overlay child across the window
    GtkWidget* clip = nullptr;    // a window of the visible part, holding the widget
    GtkWidget* above = nullptr;   // an overlay child across the window
    std::size_t layer = 0;
    LayerCache cache;
    cairo_rectangle_int_t clipArea{};
    cairo_rectangle_int_t widgetArea{};
    bool shown = false;
};

NativeWidgetLayers::NativeWidgetLayers(GtkOverlay* overlay, uikit::UIWindow& window)
    : overlay_(overlay), window_(window) {}

NativeWidgetLayers::~NativeWidgetLayers() {
    while (!slots_.empty()) {
        removeSlot(slots_.size() - 1);
    }
}

NativeWidgetLayers::Slot& NativeWidgetLayers::slotFor(GtkWidget* widget) {
    for (auto& slot : slots_) {
        if (slot->widget == widget) {
            return *slot;
        }
    }
    auto slot = std::make_unique<Slot>();
    slot->layers = this;
    // Held here too: the registry may let go first.
    slot->widget = GTK_WIDGET(g_object_ref(widget));
    // The holder's window across the overlay takes input only where the
    // widget does (its input shape); GDK's pass-through windows misplace
    // children that do not sit at their origin.
    slot->holder = gtk_fixed_new();
    gtk_overlay_add_overlay(overlay_, slot->holder);
    // A layout's size does not grow with its child, so it clips the widget.
    slot->clip = gtk_layout_new(nullptr, nullptr);
    // Realised only once the window is mapped; its slot is shaped on the frame after.
    g_signal_connect(slot->clip, "realize", G_CALLBACK(+[](GtkWidget*, gpointer) { Display::requestFrames(); }),
                     nullptr);
    gtk_fixed_put(GTK_FIXED(slot->holder), slot->clip, 0, 0);
    slot->above = gtk_drawing_area_new();
    gtk_widget_set_has_window(slot->above, FALSE);
    g_signal_connect(slot->above, "draw", G_CALLBACK(&NativeWidgetLayers::drawLayer), slot.get());
    gtk_overlay_add_overlay(overlay_, slot->above);
    gtk_overlay_set_overlay_pass_through(overlay_, slot->above, TRUE);
    slots_.push_back(std::move(slot));
    return *slots_.back();
}

void NativeWidgetLayers::removeSlot(std::size_t index) {
    Slot& slot = *slots_[index];
    if (gtk_widget_get_parent(slot.widget) == slot.clip) {
        gtk_container_remove(GTK_CONTAINER(slot.clip), slot.widget);
    }
    gtk_widget_destroy(slot.holder);
    gtk_widget_destroy(slot.above);
    g_object_unref(slot.widget);
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index));
}

void NativeWidgetLayers::place() {
    ++version_;
    std::unordered_map<const UIView*, GtkWidget*> owners;
    for (const auto& attachment : NativeWidgetRegistry::attachments()) {
        auto owner = attachment.owner.lock();
        if (owner && owner->window() == &window_) {
            owners.emplace(owner.get(), attachment.widget);
        }
    }
    Walk walk(std::move(owners));
    CGRect everywhere{-1e9, -1e9, 2e9, 2e9};
    walk.visit(window_, {0, 0}, everywhere, 1);

    for (auto& slot : slots_) {
        slot->shown = false;
    }
    shownOwners_.clear();
    for (ShownOwner& found : walk.found()) {
        Slot& slot = slotFor(found.widget);
        slot.shown = true;
        slot.owner = found.owner;
        slot.layer = shownOwners_.size() + 1;
        shownOwners_.push_back(found.owner);
        if (GtkWidget* parent = gtk_widget_get_parent(slot.widget); parent != slot.clip) {
            // From another window's slot, or newly attached.
            if (parent) {
                gtk_container_remove(GTK_CONTAINER(parent), slot.widget);
            }
            gtk_layout_put(GTK_LAYOUT(slot.clip), slot.widget, 0, 0);
            slot.widgetArea = {};
        }
        cairo_rectangle_int_t clipArea = covering(found.visible);
        cairo_rectangle_int_t frame = covering(found.frame);
        cairo_rectangle_int_t widgetArea{frame.x - clipArea.x, frame.y - clipArea.y, frame.width, frame.height};
        if (clipArea.x != slot.clipArea.x || clipArea.y != slot.clipArea.y || clipArea.width != slot.clipArea.width ||
            clipArea.height != slot.clipArea.height) {
            gtk_fixed_move(GTK_FIXED(slot.holder), slot.clip, clipArea.x, clipArea.y);
            gtk_widget_set_size_request(slot.clip, clipArea.width, clipArea.height);
            slot.clipArea = clipArea;
        }
        if (widgetArea.x != slot.widgetArea.x || widgetArea.y != slot.widgetArea.y ||
            widgetArea.width != slot.widgetArea.width || widgetArea.height != slot.widgetArea.height) {
            gtk_layout_move(GTK_LAYOUT(slot.clip), slot.widget, widgetArea.x, widgetArea.y);
            gtk_layout_set_size(GTK_LAYOUT(slot.clip), static_cast<guint>(std::max(0, widgetArea.x + widgetArea.width)),
                                static_cast<guint>(std::max(0, widgetArea.y + widgetArea.height)));
            gtk_widget_set_size_request(slot.widget, widgetArea.width, widgetArea.height);
            slot.widgetArea = widgetArea;
        }
        gtk_widget_set_opacity(slot.clip, found.alpha);
        gtk_widget_show(slot.widget);
        gtk_widget_show_all(slot.holder);
        gtk_widget_show(slot.above);
        if (GdkWindow* window = gtk_widget_get_parent_window(slot.holder); window && gtk_widget_get_realized(slot.clip)) {
            // Where the toolkit's own hit test lands on the owner, so that
            // the page and the views above it never both, or neither, take a
            // touch.
            cairo_region_t* input = cairo_region_create();
            for (const CGRect& part : window_.touchAreaOf(*found.owner)) {
                cairo_rectangle_int_t area = covering(part);
                cairo_region_union_rectangle(input, &area);
            }
            gdk_window_input_shape_combine_region(window, input, 0, 0);
            cairo_region_destroy(input);
        }
        gtk_widget_queue_draw(slot.above);
    }

    for (std::size_t index = slots_.size(); index-- > 0;) {
        Slot& slot = *slots_[index];
        bool attached = std::any_of(NativeWidgetRegistry::attachments().begin(),
                                    NativeWidgetRegistry::attachments().end(),
                                    [&](const auto& attachment) { return attachment.widget == slot.widget; });
        GtkWidget* parent = attached ? gtk_widget_get_parent(slot.widget) : nullptr;
        if (!attached || (parent && parent != slot.clip)) {
            removeSlot(index);
        } else if (!slot.shown) {
            gtk_widget_hide(slot.holder);
            gtk_widget_hide(slot.above);
        }
    }
    restack();
}

void NativeWidgetLayers::restack() {
    // Shown slots in drawing order, then the rest as they were.
    std::vector<Slot*> order;
    for (UIView* owner : shownOwners_) {
        for (auto& slot : slots_) {
            if (slot->shown && slot->owner == owner) {
                order.push_back(slot.get());
                break;
            }
        }
    }
    for (auto& slot : slots_) {
        if (!slot->shown) {
            order.push_back(slot.get());
        }
    }
    bool inOrder = true;
    for (std::size_t index = 0; index < order.size(); ++index) {
        inOrder = inOrder && order[index] == slots_[index].get();
    }
    if (inOrder) {
        return;
    }
    std::stable_sort(slots_.begin(), slots_.end(), [&](const auto& a, const auto& b) {
        return std::find(order.begin(), order.end(), a.get()) < std::find(order.begin(), order.end(), b.get());
    });
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        gtk_overlay_reorder_overlay(overlay_, slots_[index]->holder, static_cast<int>(2 * index));
        gtk_overlay_reorder_overlay(overlay_, slots_[index]->above, static_cast<int>(2 * index + 1));
    }
}

gboolean NativeWidgetLayers::drawLayer(GtkWidget* area, cairo_t* context, gpointer data) {
    auto* slot = static_cast<Slot*>(data);
    if (slot->shown) {
        NativeWidgetLayers& layers = *slot->layers;
        slot->cache.paint(context, area, layers.version_, [&](cairo_t* layer) {
            guarded([&] { uikit::Renderer::drawLayer(layer, layers.window_, layers.shownOwners_, slot->layer); });
        });
    }
    return FALSE;
}

} // namespace vantrel::display
