#pragma once

#include "platform/store/SettingsStore.h"

#include <string>

namespace vantrel::core {

// The six connection values kept between launches: the password in the
// secure store, the other five in the app's settings file. Nothing is cached;
// every read asks the store and every write goes to it at once, save the one
// password read a launch may start ahead of the login form.
class AppSettings {
public:
    AppSettings() = delete;

    static inline const std::string Default;

    // The key-value store, asked for afresh on every access.
    static store::SettingsStore Store();

    static std::string Login();
    static void SetLogin(const std::string& value);
    // Reads as Default when the keyring cannot be used; writing then raises
    // foundation::Error (category "secure-store").
    static std::string Password();
    static void SetPassword(const std::string& value);
    // Starts reading the password from the keyring on a worker thread; the
    // next Password() takes that answer, unless SetPassword() came first.
    static void PrefetchPassword();
    static std::string Server();
    static void SetServer(const std::string& value);
    static std::string ServerSuffixA();
    static void SetServerSuffixA(const std::string& value);
    static std::string ServerSuffixB();
    static void SetServerSuffixB(const std::string& value);
    static std::string Protocol();
    static void SetProtocol(const std::string& value);
};

} // namespace vantrel::core
