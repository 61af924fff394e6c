/*
 * Connects one window's first responder to a GTK input method and to the system clipboard. A key
 * press with exactly Ctrl and C, X or V goes through the window's cut, copy or paste and the
 * shared pasteboard. Every other press goes to the input method first, and only keys it declines
 * reach the editing-key switch. Text the input method commits reaches the window through onCommit.
 * realized gives the context its client window, and responderChanged and caretMoved keep its
 * candidate position on the responder.
 */
#include "platform/display/KeyboardInput.h"

#include "platform/display/Guarded.h"
#include "platform/uikit/input/UIPasteboard.h"
#include "platform/uikit/UIWindow.h"

#include <cmath>
#include <memory>

namespace vantrel::display {
namespace {

GtkClipboard* systemClipboard(GtkWidget* widget) {
    return gtk_widget_get_clipboard(widget, GDK_SELECTION_CLIPBOARD);
}

} // namespace

KeyboardInput::KeyboardInput(GtkWidget* widget, uikit::UIWindow& window)
    : widget_(widget), window_(window), context_(gtk_im_multicontext_new()) {
    g_signal_connect(context_, "commit", G_CALLBACK(onCommit), this);
}

KeyboardInput::~KeyboardInput() {
    // Disconnected first, so no commit can reach this object while the context is being released.
    g_signal_handlers_disconnect_by_data(context_, this);
    gtk_im_context_set_client_window(context_, nullptr);
    g_object_unref(context_);
}

void KeyboardInput::realized() {
    gtk_im_context_set_client_window(context_, gtk_widget_get_window(widget_));
}

void KeyboardInput::focusChanged(bool focused) {
    if (focused) {
        gtk_im_context_focus_in(context_);
    } else {
        gtk_im_context_focus_out(context_);
    }
}

void KeyboardInput::responderChanged() {
    // Whatever was being composed was meant for the former one.
    gtk_im_context_reset(context_);
    caretMoved();
}

void KeyboardInput::caretMoved() {
    uikit::UIView* responder = window_.firstResponder();
    if (!responder) {
        return;
    }
    // The responder's whole bounds stand in for the caret, converted with no target view. Each
    // value is rounded separately, so an x of 10.5 becomes 11.
    uikit::CGRect rect = responder->convertRectToView(responder->bounds(), nullptr);
    GdkRectangle area{static_cast<int>(std::lround(rect.minX())), static_cast<int>(std::lround(rect.minY())),
                      static_cast<int>(std::lround(rect.width())), static_cast<int>(std::lround(rect.height()))};
    gtk_im_context_set_cursor_location(context_, &area);
}

void KeyboardInput::onCommit(GtkIMContext*, const char* text, KeyboardInput* self) {
    // Runs from a GTK signal in C, so guarded keeps any error from unwinding through it.
    guarded([&] { self->window_.insertText(text); });
}

bool KeyboardInput::keyReleased(GdkEventKey* event) {
    return gtk_im_context_filter_keypress(context_, event);
}

bool KeyboardInput::keyPressed(GdkEventKey* event) {
    // Only the accelerator modifiers count, so Caps Lock or Num Lock do not stop Ctrl+C.
    // Ctrl+Shift+C gives a different mask and falls through to the input method.
    GdkModifierType modifiers = static_cast<GdkModifierType>(event->state & gtk_accelerator_get_default_mod_mask());
    if (modifiers == GDK_CONTROL_MASK) {
        // Lowered so that the keys still match when Caps Lock is on.
        switch (gdk_keyval_to_lower(event->keyval)) {
        case GDK_KEY_c:
        case GDK_KEY_x: {
            bool cut = gdk_keyval_to_lower(event->keyval) == GDK_KEY_x;
            // The system clipboard is set only when the window reports it took something, and an
            // absent pasteboard string becomes an empty one. Either way the key counts as taken.
            if (cut ? window_.cut() : window_.copy()) {
                const auto& copied = uikit::UIPasteboard::generalPasteboard().string();
                gtk_clipboard_set_text(systemClipboard(widget_), copied ? copied->c_str() : "", -1);
            }
            return true;
        }
        case GDK_KEY_v: {
            // The clipboard answers later; the window may be gone by then.
            auto* target = new std::weak_ptr<uikit::UIView>(window_.weak_from_this());
            gtk_clipboard_request_text(
                systemClipboard(widget_),
                [](GtkClipboard*, const char* text, gpointer data) {
                    // Takes ownership of the heap weak pointer, so it is freed whether or not the
                    // window still lives.
                    std::unique_ptr<std::weak_ptr<uikit::UIView>> target(
                        static_cast<std::weak_ptr<uikit::UIView>*>(data));
                    // weak_from_this yields a UIView pointer, so it is cast back to UIWindow. A
                    // null text pastes nothing.
                    auto window = std::static_pointer_cast<uikit::UIWindow>(target->lock());
                    if (window && text) {
                        // The system text replaces the shared pasteboard's string before the
                        // window's paste runs.
                        uikit::UIPasteboard::generalPasteboard().setString(std::string(text));
                        guarded([&] { window->paste(); });
                    }
                },
                target);
            return true;
        }
        default: break;
        }
    }
    // The input method sees every key first: it may be composing.
    if (gtk_im_context_filter_keypress(context_, event)) {
        return true;
    }
    // These are keys the input method declined. Each returns what the window reports, so a key the
    // responder cannot use is left to GTK.
    switch (event->keyval) {
    case GDK_KEY_BackSpace: return window_.deleteBackward();
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete: return window_.deleteForward();
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: return window_.moveInsertionPoint(uikit::UITextMovement::Backward);
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: return window_.moveInsertionPoint(uikit::UITextMovement::Forward);
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
    // Up and Down move to the beginning and the end, just as Home and End do.
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return window_.moveInsertionPoint(uikit::UITextMovement::ToBeginning);
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return window_.moveInsertionPoint(uikit::UITextMovement::ToEnd);
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return window_.pressReturnKey();
    default: return false;
    }
}

} // namespace vantrel::display
