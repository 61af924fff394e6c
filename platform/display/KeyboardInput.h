#pragma once

#include <gtk/gtk.h>

namespace vantrel::uikit {
class UIWindow;
}

namespace vantrel::display {

// The keyboard of one window, for its first responder: text through an input
// method (so composed and non-Latin text arrive whole), the editing keys
// (Backspace, Delete, arrows, Home, End, Return) and Ctrl+C, Ctrl+X and
// Ctrl+V through the system clipboard. Main thread.
class KeyboardInput {
public:
    KeyboardInput(GtkWidget* widget, uikit::UIWindow& window);
    ~KeyboardInput();
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;

    // Whether the key was taken.
    bool keyPressed(GdkEventKey* event);
    bool keyReleased(GdkEventKey* event);
    void focusChanged(bool focused);
    // The widget has its window now.
    void realized();
    // Tells the input method where the caret is, for its candidate list.
    void caretMoved();
    void responderChanged();

private:
    static void onCommit(GtkIMContext* context, const char* text, KeyboardInput* self);

    GtkWidget* widget_;
    uikit::UIWindow& window_;
    GtkIMContext* context_;
};

} // namespace vantrel::display
