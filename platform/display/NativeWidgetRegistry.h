#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <vector>

namespace vantrel::uikit {
class UIView;
}

namespace vantrel::display {

// Every widget attached through NativeWidgetHost, with its owner: what the
// windows' layers place. Main thread.
struct NativeWidgetAttachment {
    // Referenced while attached.
    GtkWidget* widget = nullptr;
    std::weak_ptr<uikit::UIView> owner;
};

class NativeWidgetRegistry {
public:
    // Attachments whose owner has gone are dropped (and their widgets let go)
    // before the list is returned.
    static const std::vector<NativeWidgetAttachment>& attachments();
};

} // namespace vantrel::display
