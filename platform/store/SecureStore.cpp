#include "platform/store/SecureStore.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/LazyLibrary.h"

#include <libsecret/secret.h>

#include <memory>

namespace vantrel::store {
namespace {

// Opened with the first ask, on whichever thread asks: the kept password is
// read on a worker at start, and nothing else needs the library (nor the
// cryptography it brings) before a sign-in.
foundation::LazyLibrary& secretLibrary() {
    // Never destroyed: a worker may still ask as the program ends.
    static auto* library =
        new foundation::LazyLibrary("libsecret-1.so.0", "the Secret Service library", "secure-store");
    return *library;
}

#define SECRET_CALL(function) LAZY_CALL(secretLibrary(), function)

SecretItem* asItem(gpointer object) {
    return G_TYPE_CHECK_INSTANCE_CAST(object, SECRET_CALL(secret_item_get_type)(), SecretItem);
}

struct ValueRelease {
    void operator()(SecretValue* value) const { SECRET_CALL(secret_value_unref)(value); }
};
using Value = std::unique_ptr<SecretValue, ValueRelease>;

const SecretSchema* schema() {
    static const SecretSchema value = [] {
        SecretSchema schema{};
        schema.name = "org.vantrel.Credential";
        schema.flags = SECRET_SCHEMA_NONE;
        schema.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return schema;
    }();
    return &value;
}

// What a user can act on: no service, a locked keyring, or whatever the
// service said. libsecret reports a refused unlock prompt as a plain failure
// without an error, so no error at all means the keyring stayed locked.
[[noreturn]] void fail(const std::string& doing, const GError* error) {
    std::string cause;
    if (!error || g_error_matches(error, SECRET_CALL(secret_error_get_quark)(), SECRET_ERROR_IS_LOCKED)) {
        cause = "the keyring is locked";
    } else if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
               g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
        cause = std::string("no Secret Service is running on the session bus (") + error->message + ")";
    } else {
        cause = error->message;
    }
    foundation::raiseError("secure-store", doing + ": " + cause);
}

SecretService* connect(const std::string& doing) {
    g_autoptr(GError) error = nullptr;
    // Asked first so that a missing session bus is told apart from other failures.
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        foundation::raiseError("secure-store",
                               doing + ": no Secret Service is running on the session bus (no session bus: " +
                                   error->message + ")");
    }
    SecretService* service = SECRET_CALL(secret_service_get_sync)(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) {
        fail(doing, error);
    }
    return service;
}

GHashTable* attributesFor(const std::string& key) {
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("key"), const_cast<char*>(key.c_str()));
    return attributes;
}

// The items stored under the key, unlocked when the service allows it. An item
// still locked afterwards means the unlock prompt was refused or impossible.
GList* unlockedItems(SecretService* service, const std::string& key, const std::string& doing) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GHashTable) attributes = attributesFor(key);
    auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS);
    GList* items = SECRET_CALL(secret_service_search_sync)(service, schema(), attributes, flags, nullptr, &error);
    if (error) {
        fail(doing, error);
    }
    for (GList* entry = items; entry; entry = entry->next) {
        if (SECRET_CALL(secret_item_get_locked)(asItem(entry->data))) {
            g_list_free_full(items, g_object_unref);
            fail(doing, nullptr);
        }
    }
    return items;
}

std::string quoted(const std::string& key) {
    return "\"" + key + "\"";
}

} // namespace

std::optional<std::string> SecureStore::get(const std::string& key) {
    std::string doing = "cannot read " + quoted(key) + " from the keyring";
    g_autoptr(SecretService) service = connect(doing);
    g_autolist(SecretItem) items = unlockedItems(service, key, doing);
    if (!items) {
        return std::nullopt;
    }
    Value value(SECRET_CALL(secret_item_get_secret)(asItem(items->data)));
    if (!value) {
        foundation::raiseError("secure-store", doing + ": the Secret Service returned no secret");
    }
    gsize length = 0;
    const char* data = SECRET_CALL(secret_value_get)(value.get(), &length);
    return std::string(data, length);
}

void SecureStore::set(const std::string& key, const std::string& value) {
    std::string doing = "cannot store " + quoted(key) + " in the keyring";
    g_autoptr(SecretService) service = connect(doing);
    g_autoptr(GHashTable) attributes = attributesFor(key);
    Value secret(SECRET_CALL(secret_value_new)(value.data(), static_cast<gssize>(value.size()), "text/plain"));
    std::string label = "Vantrel credential " + quoted(key);
    g_autoptr(GError) error = nullptr;
    // Replaces an item stored earlier under the same key.
    if (!SECRET_CALL(secret_service_store_sync)(service, schema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                label.c_str(), secret.get(), nullptr, &error)) {
        fail(doing, error);
    }
}

void SecureStore::remove(const std::string& key) {
    std::string doing = "cannot remove " + quoted(key) + " from the keyring";
    g_autoptr(SecretService) service = connect(doing);
    g_autolist(SecretItem) items = unlockedItems(service, key, doing);
    for (GList* entry = items; entry; entry = entry->next) {
        g_autoptr(GError) error = nullptr;
        if (!SECRET_CALL(secret_item_delete_sync)(asItem(entry->data), nullptr, &error)) {
            fail(doing, error);
        }
    }
}

} // namespace vantrel::store
