#include "core/TitleOrder.h"

#include <glib.h>

namespace vantrel::core {

TitleKey::TitleKey(const Text& title) {
    if (title) {
        present_ = true;
        gchar* key = g_utf8_collate_key(title->c_str(), static_cast<gssize>(title->size()));
        collated_ = key;
        g_free(key);
    }
}

} // namespace vantrel::core
