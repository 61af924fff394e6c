/*
 * Keeps the process-wide list of attached widgets, each with a weak pointer to its owning view.
 * attach either takes a new reference or moves an existing entry to a new owner. detach drops both
 * the entry and its reference. Both mark the owners' hosted-content flag and request frames.
 * attachments first drops entries whose owner has gone, so isShown and the windows' layers see
 * only live owners.
 */
#include "platform/display/NativeWidgetHost.h"

#include "platform/display/Display.h"
#include "platform/display/NativeWidgetRegistry.h"
#include "platform/foundation/Error.h"
#include "platform/uikit/UIView.h"

#include <algorithm>

namespace vantrel::display {
namespace {

std::vector<NativeWidgetAttachment>& attached() {
    static std::vector<NativeWidgetAttachment> list;
    return list;
}

// Out of whichever slot holds it, then no longer ours.
void release(GtkWidget* widget) {
    if (GtkWidget* parent = gtk_widget_get_parent(widget)) {
        gtk_container_remove(GTK_CONTAINER(parent), widget);
    }
    // Drops the one reference the list took in attach.
    g_object_unref(widget);
}

} // namespace

void NativeWidgetHost::attach(uikit::UIView& owner, GtkWidget* widget) {
    if (!widget) {
        foundation::raiseError("NativeWidgetHost", "cannot attach a null widget");
    }
    std::weak_ptr<uikit::UIView> weak = owner.weak_from_this();
    if (weak.expired()) {
        foundation::raiseError("NativeWidgetHost", "the owner of a widget must be held by a std::shared_ptr");
    }
    auto& list = attached();
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.widget == widget; });
    // Same widget again: the entry keeps its single reference and only the owner changes. The
    // former owner stops showing hosted content.
    if (found != list.end()) {
        if (auto former = found->owner.lock()) {
            former->setShowsHostedContent(false);
        }
        found->owner = std::move(weak);
    } else {
        // g_object_ref_sink claims a floating reference or adds one, so the list holds its own
        // either way.
        list.push_back({GTK_WIDGET(g_object_ref_sink(widget)), std::move(weak)});
    }
    owner.setShowsHostedContent(true);
    Display::requestFrames();
}

void NativeWidgetHost::detach(GtkWidget* widget) {
    auto& list = attached();
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.widget == widget; });
    if (found == list.end()) {
        return;
    }
    if (auto owner = found->owner.lock()) {
        owner->setShowsHostedContent(false);
    }
    list.erase(found);
    release(widget);
    Display::requestFrames();
}

bool NativeWidgetHost::isShown(GtkWidget* widget) {
    // Read through the registry so that entries with expired owners are dropped first.
    const auto& list = NativeWidgetRegistry::attachments();
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.widget == widget; }) &&
           gtk_widget_is_drawable(widget);
}

const std::vector<NativeWidgetAttachment>& NativeWidgetRegistry::attachments() {
    auto& list = attached();
    for (auto it = list.begin(); it != list.end();) {
        if (it->owner.expired()) {
            GtkWidget* widget = it->widget;
            // erase returns the next position, so the walk stays valid while removing.
            it = list.erase(it);
            release(widget);
        } else {
            ++it;
        }
    }
    return list;
}

} // namespace vantrel::display
