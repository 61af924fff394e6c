// A second process for the store tests: what a later run of the app reads, and
// how the stores fail in an environment the test process cannot enter itself
// (libsecret and GIO keep their session bus for the life of a process).
// Exit codes: 0 done, 2 foundation::Error (message on stderr), 3 nothing stored.

#include "platform/foundation/Error.h"
#include "platform/store/BuildSettings.h"
#include "platform/store/SecureStore.h"
#include "platform/store/SettingsStore.h"

#include <libsecret/secret.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

// Takes the comma-separated settings out of the environment as the app's
// start does, then prints "name=value" for each asked one, "child: VAR=..."
// for each VANTREL_ variable a child process still inherits and "self: VAR=..."
// for each one with a value that /proc still shows in this process's own
// environment.
int takeBuildSettings(const std::string& taken, const std::vector<std::string>& asked) {
    std::vector<std::string> names;
    std::istringstream list(taken);
    for (std::string name; std::getline(list, name, ',');) {
        names.push_back(name);
    }
    const std::vector<std::string_view> views(names.begin(), names.end());
    store::BuildSettings::takeFromEnvironment(views);
    for (const auto& name : asked) {
        const std::string value = store::BuildSettings::get(name);
        std::cout << name << "=" << value << '\n';
    }
    gchar* out = nullptr;
    if (!g_spawn_command_line_sync("env", &out, nullptr, nullptr, nullptr)) {
        return 1;
    }
    std::istringstream child(out);
    g_free(out);
    const auto ours = [](const std::string& entry) {
        return entry.starts_with("VANTREL_") && !entry.starts_with("VANTREL_TEST_");
    };
    for (std::string line; std::getline(child, line);) {
        if (ours(line)) {
            std::cout << "child: " << line << '\n';
        }
    }
    std::ifstream environ("/proc/self/environ");
    std::set<std::string> shown;
    for (std::string entry; std::getline(environ, entry, '\0');) {
        if (ours(entry) && !entry.ends_with("=")) {
            shown.insert(entry);
        }
    }
    for (const auto& entry : shown) {
        std::cout << "self: " << entry << '\n';
    }
    return 0;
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
        if (command == "take-build-settings" && argc >= 3) {
            return takeBuildSettings(argv[2], std::vector<std::string>(argv + 3, argv + argc));
        }
        if (command == "lock-keyring" && argc == 2) {
            return lockKeyring();
        }
    } catch (const foundation::Error& error) {
        std::cerr << error.category() << ": " << error.what() << '\n';
        return 2;
    }
    std::cerr << "usage: store_probe settings-get KEY | secure-get KEY | secure-set KEY VALUE |"
                 " secure-remove KEY | take-build-settings NAME,... [NAME...] | lock-keyring\n";
    return 64;
}
