#include "core/GatewayVM.h"

#include "app/dialogs/Dialogs.h"
#include "core/AppSettings.h"
#include "core/ConnectionInfo.h"
#include "core/NetworkContext.h"
#include "core/CredentialsRequest.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"

namespace vantrel::core {
namespace {

bool toldPasswordNotKept = false;

// A desktop without a keyring, or with a locked one, must not stop the
// sign-in: the password is then not kept (and never written anywhere else),
// and the user hears of it once a run.
void keepPassword(const std::string& password) {
    try {
        AppSettings::SetPassword(password);
    } catch (const foundation::Error& error) {
        if (error.category() != "secure-store") {
            throw;
        }
        foundation::DiagnosticLog::write(error.what());
        if (!toldPasswordNotKept) {
            toldPasswordNotKept = true;
            ui::Dialogs::ShowAlert(std::string(ui::constants::AlertTitle),
                                   std::string(constants::PasswordNotKeptMessage),
                                   std::string(ui::constants::AlertButtonText), nullptr);
        }
    }
}

} // namespace

void GatewayVM::Configure(const std::string& server, const std::string& login, const std::string& password,
                          const std::string& suffixA, const std::string& suffixB, const std::string& protocol) {
    AppSettings::SetLogin(login);
    keepPassword(password);
    AppSettings::SetServer(server);
    AppSettings::SetServerSuffixA(suffixA);
    AppSettings::SetServerSuffixB(suffixB);
    AppSettings::SetProtocol(protocol);

    ConnectionInfo::SetLogin(login);
    ConnectionInfo::SetPassword(password);
    ConnectionInfo::SetServer(server);
    ConnectionInfo::SetServerSuffixA(suffixA);
    ConnectionInfo::SetServerSuffixB(suffixB);
    ConnectionInfo::SetProtocol(protocol);
}

std::string GatewayVM::Login() const { return AppSettings::Login(); }
std::string GatewayVM::Password() const { return AppSettings::Password(); }
std::string GatewayVM::Server() const { return AppSettings::Server(); }
std::string GatewayVM::ServerSuffixA() const { return AppSettings::ServerSuffixA(); }
std::string GatewayVM::ServerSuffixB() const { return AppSettings::ServerSuffixB(); }
std::string GatewayVM::Protocol() const { return AppSettings::Protocol(); }

foundation::Task<void> GatewayVM::LoginAsync() {
    // The sign-in may finish after its screen has gone; the view model stays alive until then.
    auto keepAlive = weak_from_this().lock();
    RaiseBusy();
    CredentialsRequest request;
    std::shared_ptr<LoginResult> result = co_await request.ExecuteAsync();
    Token = result ? result->Token : std::nullopt;
    NetworkContext::SetCurrentLogin(result);
    RaiseChanged();
}

} // namespace vantrel::core
