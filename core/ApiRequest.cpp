#include "core/ApiRequest.h"

#include "app/AppConstants.h"
#include "app/Dialogs.h"
#include "core/CoreConstants.h"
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

namespace {

// The deepest nesting of lists and objects, found without parsing: a value
// nested a hundred thousand times would otherwise be built, and later copied
// or freed, one level at a time. Brackets inside strings do not count.
void requireNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                foundation::raiseError("json", "the answer is nested deeper than " + std::to_string(limit) +
                                                   " levels");
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

} // namespace

nlohmann::json ParseBody(const std::string& body) {
    requireNestingWithin(body, constants::MaxAnswerNesting);
    try {
        return nlohmann::json::parse(body);
    } catch (const nlohmann::json::parse_error& error) {
        foundation::raiseError("json", "the answer is not JSON (stops at byte " + std::to_string(error.byte) + ")");
    }
}

template <>
std::shared_ptr<LoginResult> Convert<LoginResult>(nlohmann::json&& json) {
    auto result = std::make_shared<LoginResult>();
    from_json(json, *result);
    return result;
}

template <>
std::shared_ptr<EntryList> Convert<EntryList>(nlohmann::json&& json) {
    return std::make_shared<EntryList>(ReadEntryList(std::move(json)));
}

template <>
std::shared_ptr<nlohmann::json> Convert<nlohmann::json>(nlohmann::json&& json) {
    return std::make_shared<nlohmann::json>(std::move(json));
}

} // namespace vantrel::core::detail
