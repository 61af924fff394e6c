#include "platform/display/DisplayWindow.h"

#include "platform/display/Display.h"
#include "platform/display/Guarded.h"
#include "platform/display/KeyboardInput.h"
#include "platform/display/LayerCache.h"
#include "platform/display/NativeWidgetLayers.h"
#include "platform/foundation/Error.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantrel::display {
namespace {

using uikit::CGPoint;

// How far one notch of a wheel scrolls, in points; touchpads give fractions.
constexpr double kScrollStep = 48;
// Layout passes in one frame before the rest waits for the next: a layout
// that asks for itself again without end must not hold the frame.
constexpr int kLayoutPassesAFrame = 4;

// The device orientation a quarter turn to the left (-1) or right (+1) of
// the current one, through portrait: the interface turns no further than a
// landscape on either side.
uikit::UIDeviceOrientation turned(uikit::UIDeviceOrientation from, int quarterTurns) {
    using uikit::UIDeviceOrientation;
    int position = from == UIDeviceOrientation::LandscapeLeft ? -1 : from == UIDeviceOrientation::LandscapeRight ? 1 : 0;
    switch (std::clamp(position + quarterTurns, -1, 1)) {
    case -1: return UIDeviceOrientation::LandscapeLeft;
    case 1: return UIDeviceOrientation::LandscapeRight;
    default: return UIDeviceOrientation::Portrait;
    }
}

void firstFramePainted(GdkFrameClock* clock, gpointer) {
    g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(&firstFramePainted), nullptr);
    Display::firstFrameShown();
}

} // namespace

DisplayWindow::DisplayWindow(std::shared_ptr<uikit::UIWindow> window) : window_(std::move(window)) {
    uikit::CGSize size = window_->bounds().size;
    allocated_ = size;
    // Laid out at its first size now, so that the pictures its first frame
    // draws are made on workers while GTK makes the window.
    window_->layoutIfNeeded();
    uikit::Renderer::prepareToDraw(*window_, gdk_window_get_scale_factor(gdk_get_default_root_window()));
    gtkWindow_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    const char* name = g_get_application_name();
    gtk_window_set_title(GTK_WINDOW(gtkWindow_), name ? name : "");
    gtk_window_set_default_size(GTK_WINDOW(gtkWindow_), static_cast<int>(std::lround(size.width)),
                                static_cast<int>(std::lround(size.height)));
    overlay_ = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(gtkWindow_), overlay_);
    canvas_ = gtk_drawing_area_new();
    gtk_widget_set_can_focus(canvas_, TRUE);
    gtk_widget_add_events(canvas_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_BUTTON1_MOTION_MASK |
                                       GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                       GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    gtk_container_add(GTK_CONTAINER(overlay_), canvas_);

    g_signal_connect(canvas_, "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(canvas_, "realize", G_CALLBACK(onRealize), this);
    g_signal_connect(canvas_, "size-allocate", G_CALLBACK(onSizeAllocate), this);
    g_signal_connect(canvas_, "button-press-event", G_CALLBACK(onButton), this);
    g_signal_connect(canvas_, "button-release-event", G_CALLBACK(onButton), this);
    g_signal_connect(canvas_, "motion-notify-event", G_CALLBACK(onMotion), this);
    g_signal_connect(canvas_, "scroll-event", G_CALLBACK(onScroll), this);
    g_signal_connect(canvas_, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(canvas_, "key-release-event", G_CALLBACK(onKey), this);
    g_signal_connect(canvas_, "focus-in-event", G_CALLBACK(onFocus), this);
    g_signal_connect(canvas_, "focus-out-event", G_CALLBACK(onFocus), this);
    g_signal_connect(canvas_, "grab-broken-event", G_CALLBACK(onGrabBroken), this);
    g_signal_connect(gtkWindow_, "delete-event", G_CALLBACK(onDelete), this);

    layers_ = std::make_unique<NativeWidgetLayers>(GTK_OVERLAY(overlay_), *window_);
    canvasCache_ = std::make_unique<LayerCache>();
    keyboard_ = std::make_unique<KeyboardInput>(canvas_, *window_);
    window_->setHost(this);

    gtk_widget_show_all(gtkWindow_);
    gtk_widget_grab_focus(canvas_);
}

DisplayWindow::~DisplayWindow() {
    window_->setHost(nullptr);
    if (frameClock_ && updateHandler_) {
        g_signal_handler_disconnect(frameClock_, updateHandler_);
    }
    g_signal_handlers_disconnect_by_data(canvas_, this);
    g_signal_handlers_disconnect_by_data(gtkWindow_, this);
    layers_.reset();
    gtk_widget_destroy(gtkWindow_);
    keyboard_.reset();
}

void DisplayWindow::requestFrame() {
    if (updating_ || framePending_) {
        return;
    }
    framePending_ = true;
    if (frameClock_) {
        gdk_frame_clock_request_phase(frameClock_, GDK_FRAME_CLOCK_PHASE_UPDATE);
    }
}

void DisplayWindow::scheduleLayout() {
    if (updating_) {
        layoutPending_ = true;
        return;
    }
    requestFrame();
}

void DisplayWindow::requestAnimationFrame() {
    animationFramePending_ = true;
    if (frameClock_) {
        gdk_frame_clock_request_phase(frameClock_, GDK_FRAME_CLOCK_PHASE_UPDATE);
    }
}

void DisplayWindow::animationStarted() {
    uikit::Renderer::keepMovingViews(*window_, gtk_widget_get_scale_factor(canvas_), layers_->contentViews());
}

void DisplayWindow::firstResponderChanged(uikit::UIView*) {
    keyboard_->responderChanged();
}

void DisplayWindow::onRealize(GtkWidget* widget, DisplayWindow* self) {
    self->frameClock_ = gtk_widget_get_frame_clock(widget);
    self->updateHandler_ = g_signal_connect(self->frameClock_, "update", G_CALLBACK(onUpdate), self);
    self->keyboard_->realized();
    gdk_frame_clock_request_phase(self->frameClock_, GDK_FRAME_CLOCK_PHASE_UPDATE);
}

void DisplayWindow::onUpdate(GdkFrameClock*, DisplayWindow* self) {
    if (self->framePending_ || self->animationFramePending_) {
        guarded([self] { self->update(); });
        // A layout that kept asking, or was asked after the placement, gets the next frame.
        if (std::exchange(self->layoutPending_, false)) {
            self->requestFrame();
        }
    }
}

void DisplayWindow::update() {
    framePending_ = false;
    updating_ = true;
    struct Done {
        bool& updating;
        ~Done() { updating = false; }
    } done{updating_};
    if (std::exchange(animationFramePending_, false)) {
        // Asks for the next frame while animations still run.
        window_->animationFrame();
    }
    followWindowSize();
    // Layout first, so that the widgets follow the frames this frame shows. A
    // pass may ask for another, for views it has already left (a frame it set
    // resizes them): passes run until the tree is settled.
    for (int pass = 0; pass < kLayoutPassesAFrame; ++pass) {
        layoutPending_ = false;
        window_->layoutIfNeeded();
        if (!layoutPending_) {
            break;
        }
    }
    layers_->place();
    keyboard_->caretMoved();
    gtk_widget_queue_draw(canvas_);
}

gboolean DisplayWindow::onDraw(GtkWidget* widget, cairo_t* context, DisplayWindow* self) {
    bool drawn = self->canvasCache_->paint(context, widget, self->layers_->version(), [self](cairo_t* layer) {
        // What lies outside every view is the screen's black.
        cairo_set_source_rgb(layer, 0, 0, 0);
        cairo_paint(layer);
        guarded([&] { uikit::Renderer::drawLayer(layer, *self->window_, self->layers_->contentViews(), 0); });
    });
    if (drawn && self->framesDrawn_++ == 0 && self->frameClock_) {
        // The frame is on the screen once GTK has flushed it, after the paint.
        g_signal_connect(self->frameClock_, "after-paint", G_CALLBACK(firstFramePainted), nullptr);
    }
    return TRUE;
}

void DisplayWindow::onSizeAllocate(GtkWidget*, GdkRectangle* allocation, DisplayWindow* self) {
    guarded([&] { self->resized(allocation->width, allocation->height); });
}

void DisplayWindow::resized(int width, int height) {
    uikit::CGSize size{static_cast<double>(width), static_cast<double>(height)};
    if (size == allocated_) {
        return;
    }
    // The window was resized from outside (the user, or the window manager
    // granting another size than asked): the screen takes its size.
    allocated_ = size;
    if (window_->bounds().size != size) {
        window_->screenSizeChanged(size);
    }
    requestFrame();
}

void DisplayWindow::followWindowSize() {
    uikit::CGSize size = window_->bounds().size;
    if (size != allocated_) {
        // The toolkit changed the window's size itself (a rotation).
        gtk_window_resize(GTK_WINDOW(gtkWindow_), static_cast<int>(std::lround(size.width)),
                          static_cast<int>(std::lround(size.height)));
    }
}

uikit::Snapshot DisplayWindow::screenshot() const {
    int scale = gtk_widget_get_scale_factor(overlay_);
    uikit::Snapshot shot(window_->bounds().size, scale);
    cairo_t* context = cairo_create(shot.surface());
    cairo_scale(context, scale, scale);
    gtk_widget_draw(overlay_, context);
    cairo_status_t status = cairo_status(context);
    cairo_destroy(context);
    if (status != CAIRO_STATUS_SUCCESS) {
        foundation::raiseError("DisplayWindow", std::string("screenshot failed: ") + cairo_status_to_string(status));
    }
    return shot;
}

// --- Input

gboolean DisplayWindow::onButton(GtkWidget* widget, GdkEventButton* event, DisplayWindow* self) {
    if (event->button != GDK_BUTTON_PRIMARY) {
        return FALSE;
    }
    CGPoint point{event->x, event->y};
    if (event->type == GDK_BUTTON_PRESS) {
        gtk_widget_grab_focus(widget);
        self->touching_ = true;
        guarded([&] { self->window_->touchBegan(point); });
    } else if (event->type == GDK_BUTTON_RELEASE && self->touching_) {
        self->touching_ = false;
        guarded([&] { self->window_->touchEnded(point); });
    }
    // Double and triple presses are the single presses already delivered.
    return TRUE;
}

gboolean DisplayWindow::onMotion(GtkWidget*, GdkEventMotion* event, DisplayWindow* self) {
    if (self->touching_) {
        guarded([&] { self->window_->touchMoved({event->x, event->y}); });
    }
    return TRUE;
}

gboolean DisplayWindow::onScroll(GtkWidget*, GdkEventScroll* event, DisplayWindow* self) {
    double dx = 0;
    double dy = 0;
    switch (event->direction) {
    case GDK_SCROLL_UP: dy = -1; break;
    case GDK_SCROLL_DOWN: dy = 1; break;
    case GDK_SCROLL_LEFT: dx = -1; break;
    case GDK_SCROLL_RIGHT: dx = 1; break;
    case GDK_SCROLL_SMOOTH: gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy); break;
    }
    guarded([&] { self->window_->scrollAt({event->x, event->y}, {dx * kScrollStep, dy * kScrollStep}); });
    return TRUE;
}

gboolean DisplayWindow::onKey(GtkWidget*, GdkEventKey* event, DisplayWindow* self) {
    if (event->type == GDK_KEY_PRESS) {
        return guarded([&] { return self->keyPressed(event); }, false);
    }
    return self->keyboard_->keyReleased(event);
}

bool DisplayWindow::keyPressed(GdkEventKey* event) {
    GdkModifierType modifiers = static_cast<GdkModifierType>(event->state & gtk_accelerator_get_default_mod_mask());
    if (modifiers == GDK_CONTROL_MASK && (event->keyval == GDK_KEY_Left || event->keyval == GDK_KEY_Right)) {
        rotate(event->keyval == GDK_KEY_Left ? -1 : 1);
        return true;
    }
    return keyboard_->keyPressed(event);
}

void DisplayWindow::rotate(int quarterTurns) {
    window_->rotateDevice(turned(uikit::UIDevice::currentDevice().orientation(), quarterTurns));
}

gboolean DisplayWindow::onFocus(GtkWidget*, GdkEventFocus* event, DisplayWindow* self) {
    self->keyboard_->focusChanged(event->in);
    return FALSE;
}

gboolean DisplayWindow::onGrabBroken(GtkWidget*, GdkEvent*, DisplayWindow* self) {
    if (std::exchange(self->touching_, false)) {
        guarded([&] { self->window_->touchCancelled(); });
    }
    return FALSE;
}

gboolean DisplayWindow::onDelete(GtkWidget*, GdkEvent*, DisplayWindow*) {
    // The application ends its loop; the display closes its windows after.
    guarded([] { uikit::UIApplication::sharedApplication().terminate(); });
    return TRUE;
}

} // namespace vantrel::display
