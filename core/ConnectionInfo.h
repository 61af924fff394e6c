#pragma once

#include "core/CoreConstants.h"
#include "core/CoreEnvironment.h"
#include "core/Text.h"

#include <string>

namespace vantrel::core {

// The six values of the running connection, in memory only (the
// CoreEnvironment's). Unset until the first sign-in attempt of the run; never
// cleared afterwards.
class ConnectionInfo {
public:
    ConnectionInfo() = delete;

    static constexpr std::string_view SuffixPrefix = constants::SuffixPrefix;

    static Text Login() { return values().login; }
    static void SetLogin(Text value) { values().login = std::move(value); }
    static Text Password() { return values().password; }
    static void SetPassword(Text value) { values().password = std::move(value); }
    static Text Server() { return values().server; }
    static void SetServer(Text value) { values().server = std::move(value); }
    static Text Protocol() { return values().protocol; }
    static void SetProtocol(Text value) { values().protocol = std::move(value); }

    // The suffix getters read through the suffix rule; the setters keep the
    // value as given, so the prefix is never doubled. Suffix A serves the
    // server requests, suffix B the page addresses.
    static std::string ServerSuffixA() { return ApplySuffixRule(values().suffixA); }
    static void SetServerSuffixA(Text value) { values().suffixA = std::move(value); }
    static std::string ServerSuffixB() { return ApplySuffixRule(values().suffixB); }
    static void SetServerSuffixB(Text value) { values().suffixB = std::move(value); }

    // The suffixes by role.
    static std::string ApiSuffix() { return ServerSuffixA(); }
    static std::string PageSuffix() { return ServerSuffixB(); }

private:
    static ConnectionValues& values() { return CoreEnvironment::current().connection; }

    // Empty (exactly) stays empty; anything else gets the prefix. An unset
    // suffix reads as empty: nothing reads one before the first sign-in attempt.
    static std::string ApplySuffixRule(const Text& stored) {
        if (!stored || stored->empty()) {
            return std::string();
        }
        return std::string(SuffixPrefix) + *stored;
    }
};

} // namespace vantrel::core
