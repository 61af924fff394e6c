#include "core/ApiRequest.h"

#include "app/dialogs/Dialogs.h"
#include "core/CoreConstants.h"
#include "core/JsonMembers.h"
#include "core/NetworkContext.h"
#include "platform/reporting/ReportingClient.h"

namespace vantrel::core::detail {
namespace {

enum class SendingForm { EmptyPost, TextPost, AuthorizedGet };

struct TextContent {
    std::string body;
    std::string encoding;
    std::string mediaType;
};

bool addressMatches(const std::string& address, std::string_view formText) {
    return address.find(formText) != std::string::npos;
}

net::Cookie formTwoCookie() {
    net::Cookie cookie;
    cookie.name = constants::FormTwoCookieName;
    cookie.value = NetworkContext::BaseAddress();
    cookie.path = constants::InitialCookiePath;
    cookie.domain = constants::FormTwoCookieDomain;
    return cookie;
}

} // namespace

void WarnWhenOffline() {
    if (!NetworkContext::IsConnected()) {
        ui::Dialogs::ShowOfflineAlert();
    }
}

foundation::Task<std::string> SendAndReadAsync(const IApiRequest& request) {
    // Built for every request; only the text POST sends it.
    TextContent content{std::string(constants::FormTwoBody), std::string(constants::FormTwoEncoding),
                        std::string(constants::FormTwoMediaType)};

    SendingForm form = SendingForm::AuthorizedGet;
    if (addressMatches(request.Url(), constants::FormOneText)) {
        form = SendingForm::EmptyPost;
    } else if (addressMatches(request.Url(), constants::FormTwoText)) {
        form = SendingForm::TextPost;
    }

    net::HttpClient& client = NetworkContext::Client();
    std::shared_ptr<net::HttpResponse> response;
    switch (form) {
    case SendingForm::EmptyPost:
        response = co_await client.post(request.Url());
        break;
    case SendingForm::TextPost:
        NetworkContext::Cookies()->add(formTwoCookie());
        response = co_await client.postText(request.Url(), content.body, content.encoding, content.mediaType);
        break;
    case SendingForm::AuthorizedGet: {
        const auto& login = NetworkContext::CurrentLogin();
        if (!login) {
            foundation::raiseError("request", "no sign-in result to authorise the request with");
        }
        // The header stays on the shared client for every later request.
        client.setAuthorization(std::string(constants::AuthorizationScheme), login->Token);
        response = co_await client.get(request.Url());
        break;
    }
    }

    // The last cookie of the shared name that applies to the address wins.
    for (const auto& cookie : NetworkContext::Cookies()->cookiesFor(request.Url())) {
        if (cookie.name == constants::SharedCookieName) {
            NetworkContext::SetSharedCookie(cookie);
        }
    }

    // The status is not looked at: whatever body arrives is converted.
    co_return co_await response->readAsText();
}

void ReportFailure(const foundation::Error& error) {
    ui::Dialogs::ShowAlert(std::string(ui::constants::AlertTitle), std::string(constants::RequestFailedMessage),
                           std::string(ui::constants::AlertButtonText), nullptr);
    reporting::ReportingClient::trackError(error, {}, {});
}

template <>
std::shared_ptr<LoginResult> Convert<LoginResult>(const std::string& body) {
    auto result = std::make_shared<LoginResult>();
    from_json(ParseAnswer(body), *result);
    return result;
}

// A navigation answer may list thousands of entries: it is read by a parser
// of its own, straight into records.
template <>
std::shared_ptr<EntryList> Convert<EntryList>(const std::string& body) {
    return std::make_shared<EntryList>(ReadEntryList(body));
}

template <>
std::shared_ptr<nlohmann::json> Convert<nlohmann::json>(const std::string& body) {
    return std::make_shared<nlohmann::json>(ParseAnswer(body));
}

} // namespace vantrel::core::detail
