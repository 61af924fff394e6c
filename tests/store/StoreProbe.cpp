// A second process for the store tests: what a later run of the app reads, and
// how the stores fail in an environment the test process cannot enter itself
// (libsecret and GIO keep their session bus for the life of a process).
// Exit codes: 0 done, 2 foundation::Error (message on stderr), 3 nothing stored.

#include "platform/foundation/Error.h"
#include "platform/store/SecureStore.h"
#include "platform/store/SettingsStore.h"

#include <libsecret/secret.h>

#include <iostream>
#include <optional>
#include <string>

using namespace vantrel;

namespace {

int print(const std::optional<std::string>& value) {
    if (!value) {
        return 3;
    }
    std::cout << *value;
    return 0;
}

// Locks the default collection the way a screen lock would.
int lockKeyring() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    SecretCollection* collection =
        service ? secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
                                                   nullptr, &error)
                : nullptr;
    GList* objects = collection ? g_list_append(nullptr, collection) : nullptr;
    bool locked = objects && secret_service_lock_sync(service, objects, nullptr, nullptr, &error) > 0;
    if (!locked) {
        std::cerr << "cannot lock the keyring: " << (error ? error->message : "nothing locked") << '\n';
    }
    g_list_free_full(objects, g_object_unref);
    g_clear_object(&service);
    g_clear_error(&error);
    return locked ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "settings-get" && argc == 3) {
            return print(store::SettingsStore::standard().get(argv[2]));
        }
        if (command == "secure-get" && argc == 3) {
            return print(store::SecureStore::get(argv[2]));
        }
        if (command == "secure-set" && argc == 4) {
            store::SecureStore::set(argv[2], argv[3]);
            return 0;
        }
        if (command == "secure-remove" && argc == 3) {
            store::SecureStore::remove(argv[2]);
            return 0;
        }
        if (command == "lock-keyring" && argc == 2) {
            return lockKeyring();
        }
    } catch (const foundation::Error& error) {
        std::cerr << error.category() << ": " << error.what() << '\n';
        return 2;
    }
    std::cerr << "usage: store_probe settings-get KEY | secure-get KEY | secure-set KEY VALUE |"
                 " secure-remove KEY | lock-keyring\n";
    return 64;
}
