#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/WindowHost.h"
#include "platform/uikit/drawing/Snapshot.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>

namespace vantrel::uikit {
class UIWindow;
}

namespace vantrel::display {

class KeyboardInput;
class LayerCache;
class NativeWidgetLayers;

// One UIWindow on the screen, in a GTK window of its size in points, titled
// with the application's name, scaled by the screen's scale factor. It draws
// the view tree only when something changed: a view asked for display, an
// animation frame is due, the window was resized or exposed; an idle window
// does nothing. Pointer, scroll and key input go to the UIWindow's entry
// points, as the test API drives them. Ctrl+Left and Ctrl+Right turn the
// device a quarter to the left or right (portrait to landscape and back);
// closing the window terminates the application. Made by Display. Main
// thread.
class DisplayWindow : public uikit::WindowHost {
public:
    explicit DisplayWindow(std::shared_ptr<uikit::UIWindow> window);
    ~DisplayWindow() override;
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    uikit::UIWindow& window() const { return *window_; }
    GtkWindow* gtkWindow() const { return GTK_WINDOW(gtkWindow_); }

    // The window's content as last laid out: the drawn views and the native
    // widgets between them, at the window's scale factor.
    uikit::Snapshot screenshot() const;
    // Frames in which the view tree was drawn so far (not those that only
    // repainted a native widget); tests and tools wait for the count to move.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Lays out, places native widgets and paints on the next frame.
    void requestFrame();

    // --- WindowHost: all of it happens at the next frame.
    void scheduleLayout() override;
    void setNeedsDisplay(std::optional<uikit::CGRect>) override { requestFrame(); }
    void requestAnimationFrame() override;
    void animationStarted() override;
    void firstResponderChanged(uikit::UIView* responder) override;

private:
    void update();
    void resized(int width, int height);
    void followWindowSize();
    bool keyPressed(GdkEventKey* event);
    void rotate(int quarterTurns);

    static gboolean onDraw(GtkWidget* widget, cairo_t* context, DisplayWindow* self);
    static void onUpdate(GdkFrameClock* clock, DisplayWindow* self);
    static void onRealize(GtkWidget* widget, DisplayWindow* self);
    static void onSizeAllocate(GtkWidget* widget, GdkRectangle* allocation, DisplayWindow* self);
    static gboolean onButton(GtkWidget* widget, GdkEventButton* event, DisplayWindow* self);
    static gboolean onMotion(GtkWidget* widget, GdkEventMotion* event, DisplayWindow* self);
    static gboolean onScroll(GtkWidget* widget, GdkEventScroll* event, DisplayWindow* self);
    static gboolean onKey(GtkWidget* widget, GdkEventKey* event, DisplayWindow* self);
    static gboolean onFocus(GtkWidget* widget, GdkEventFocus* event, DisplayWindow* self);
    static gboolean onDelete(GtkWidget* widget, GdkEvent* event, DisplayWindow* self);
    static gboolean onGrabBroken(GtkWidget* widget, GdkEvent* event, DisplayWindow* self);

    std::shared_ptr<uikit::UIWindow> window_;
    GtkWidget* gtkWindow_ = nullptr;
    GtkWidget* overlay_ = nullptr;
    // Draws layer 0 of the tree and takes the window's own input.
    GtkWidget* canvas_ = nullptr;
    GdkFrameClock* frameClock_ = nullptr;
    gulong updateHandler_ = 0;
    bool framePending_ = false;
    bool animationFramePending_ = false;
    // Inside the frame's update: what is asked now is painted by this frame,
    // but a layout asked now needs another pass.
    bool updating_ = false;
    bool layoutPending_ = false;
    bool touching_ = false;
    // The size GTK last gave the window's content, in points.
    uikit::CGSize allocated_;
    std::uint64_t framesDrawn_ = 0;
    std::unique_ptr<NativeWidgetLayers> layers_;
    std::unique_ptr<LayerCache> canvasCache_;
    std::unique_ptr<KeyboardInput> keyboard_;
};

} // namespace vantrel::display
