#pragma once

#include "platform/foundation/Task.h"
#include "platform/net/CookieContainer.h"
#include "platform/net/HttpResponse.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

typedef struct _SoupSession SoupSession;

namespace vantrel::net {

// The HTTP client: one libsoup session, the cookies of one container in both
// directions, and default headers that stay on the client for every later
// request. Redirects are followed and TLS certificates are always verified.
// Operations complete on the main thread; every failure (refused, DNS, TLS,
// time-out, read) surfaces as foundation::Error where the task is awaited.
class HttpClient {
public:
    static constexpr std::chrono::seconds DefaultTimeout{100};
    static constexpr std::size_t DefaultMaxBodyBytes = 32u * 1024u * 1024u;

    explicit HttpClient(std::shared_ptr<CookieContainer> cookies);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const std::shared_ptr<CookieContainer>& cookies() const { return cookies_; }

    // "Authorization: <scheme>" or "Authorization: <scheme> <parameter>",
    // sent with every request from now on until replaced.
    void setAuthorization(const std::string& scheme, const std::optional<std::string>& parameter);
    std::optional<std::string> authorization() const { return authorization_; }

    void setTimeout(std::chrono::seconds timeout);
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }

    foundation::Task<std::shared_ptr<HttpResponse>> get(const std::string& address);
    // POST with an empty body.
    foundation::Task<std::shared_ptr<HttpResponse>> post(const std::string& address);
    // POST of a text body, sent as "<mediaType>; charset=<encoding>" in that encoding.
    foundation::Task<std::shared_ptr<HttpResponse>> postText(const std::string& address,
                                                             const std::string& body,
                                                             const std::string& encoding,
                                                             const std::string& mediaType);

private:
    // A request body: its bytes as sent and its Content-Type.
    struct Content {
        std::string bytes;
        std::optional<std::string> type;
    };

    foundation::Task<std::shared_ptr<HttpResponse>> send(const char* method, std::string address,
                                                         std::optional<Content> content);

    std::shared_ptr<CookieContainer> cookies_;
    SoupSession* session_;
    std::optional<std::string> authorization_;
    std::size_t maxBodyBytes_ = DefaultMaxBodyBytes;
};

} // namespace vantrel::net
