#pragma once

#include "core/Text.h"
#include "core/ViewModelBase.h"
#include "platform/foundation/Task.h"

#include <string>

namespace vantrel::core {

// The login screen's view model: the one door through which connection values
// enter the app, and the one place where a sign-in happens.
class GatewayVM : public ViewModelBase {
public:
    GatewayVM() = default;

    // The token of the last completed sign-in; none before the first one and
    // after one that brought no result.
    Text Token;

    // Keeps the six values (settings first, then the running connection), unchanged.
    // Without a usable keyring the password is not kept, and an alert says so
    // once a run; the other five are kept and all six make the connection.
    void Configure(const std::string& server, const std::string& login, const std::string& password,
                   const std::string& suffixA, const std::string& suffixB, const std::string& protocol);

    // The kept values, read from the stores at each call.
    std::string Login() const;
    std::string Password() const;
    std::string Server() const;
    std::string ServerSuffixA() const;
    std::string ServerSuffixB() const;
    std::string Protocol() const;

    // Starts a sign-in and returns at its first wait. The outcome arrives
    // through Token, NetworkContext::CurrentLogin and the Changed callback.
    foundation::Task<void> LoginAsync();

    void Cleanup() override { ViewModelBase::Cleanup(); }
};

} // namespace vantrel::core
