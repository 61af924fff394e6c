/*
 * Sends HTTP requests through one libsoup session and turns each completion into a task result.
 * send builds a SoupMessage from the address and copies the client's Authorization value and any
 * body onto it. It then hands a heap PendingSend to soup_session_send_async. onSent, called back
 * by the session, takes ownership of that PendingSend and either fails the task with a
 * TransferError or wraps the message and its body stream in an HttpResponse. get, post and
 * postText only choose the method and the body. The body is read later through HttpResponse, under
 * the cap the client held when the request was sent.
 */
#include "platform/net/HttpClient.h"

#include "platform/foundation/Error.h"
#include "platform/net/Address.h"
#include "platform/net/TextEncoding.h"
#include "platform/net/SoupLibrary.h"
#include "platform/net/TransferError.h"

#include <libsoup/soup.h>

namespace vantrel::net {
namespace {

// Everything a completion needs, owned from send until onSent deletes it; the destructor releases
// the message and requested-address references it holds.
struct PendingSend {
    foundation::TaskCompletionSource<std::shared_ptr<HttpResponse>> done;
    SoupMessage* message;
    // The address asked for: after a redirect the message holds one that the
    // server chose, which no error may quote.
    GUri* requested;
    // Copied from the client at send time, so a later setMaxBodyBytes leaves the cap of a request
    // already in flight unchanged.
    std::size_t maxBodyBytes;

    ~PendingSend() {
        g_object_unref(message);
        g_uri_unref(requested);
    }
};

void onSent(GObject* source, GAsyncResult* result, gpointer data) {
    // Taking ownership at once means every return path frees the PendingSend and its references.
    std::unique_ptr<PendingSend> send(static_cast<PendingSend*>(data));
    GError* error = nullptr;
    GInputStream* body = SOUP_CALL(soup_session_send_finish)(reinterpret_cast<SoupSession*>(source), result, &error);
    if (!body) {
        // The failure is stored in the task rather than thrown, so it surfaces where the request
        // is awaited.
        send->done.setException(TransferError::fromGError(error, send->requested, TransferError::Stage::Request));
        g_error_free(error);
        return;
    }
    // HttpResponse takes references of its own, so the reference to the stream that send_finish
    // returned is dropped right after.
    auto response = std::make_shared<HttpResponse>(send->message, body, send->requested, send->maxBodyBytes);
    g_object_unref(body);
    send->done.setResult(std::move(response));
}

} // namespace

HttpClient::HttpClient(std::shared_ptr<CookieContainer> cookies)
    : cookies_(std::move(cookies)), session_(SOUP_CALL(soup_session_new)()) {
    // Everything else stays at libsoup's defaults: redirects followed and
    // certificates checked against the system's trust store.
    SOUP_CALL(soup_session_add_feature)(session_, reinterpret_cast<SoupSessionFeature*>(cookies_->jar()));
    // The session gets a time-out at once: DefaultTimeout, 100 seconds.
    setTimeout(DefaultTimeout);
}

HttpClient::~HttpClient() {
    // A send in flight holds the session until it completes.
    g_object_unref(session_);
}

void HttpClient::setAuthorization(const std::string& scheme, const std::optional<std::string>& parameter) {
    // For example, scheme "Bearer" with parameter "abc" gives "Bearer abc"; without a parameter
    // the scheme alone is sent.
    std::string value = parameter ? scheme + " " + *parameter : scheme;
    // A CR or LF would let the value end the header line and start another, so such a value is
    // refused before it is stored.
    if (value.find_first_of("\r\n") != std::string::npos) {
        foundation::raiseError("net", "an Authorization header cannot hold a line break");
    }
    authorization_ = std::move(value);
}

void HttpClient::setTimeout(std::chrono::seconds timeout) {
    // The session takes whole seconds as a guint; for libsoup, zero means no time-out.
    SOUP_CALL(soup_session_set_timeout)(session_, static_cast<guint>(timeout.count()));
}

foundation::Task<std::shared_ptr<HttpResponse>> HttpClient::get(const std::string& address) {
    return send("GET", address, std::nullopt);
}

foundation::Task<std::shared_ptr<HttpResponse>> HttpClient::post(const std::string& address) {
    // An empty Content, with no type, still attaches a zero-length body, unlike get, which passes
    // no content at all.
    return send("POST", address, Content{});
}

foundation::Task<std::shared_ptr<HttpResponse>> HttpClient::postText(const std::string& address,
                                                                     const std::string& body,
                                                                     const std::string& encoding,
                                                                     const std::string& mediaType) {
    // Converted inside the task, so a text that the encoding cannot hold
    // fails where the request is awaited, like every other failure.
    Content content;
    content.bytes = TextEncoding::convert(body, encoding, "UTF-8", "cannot send the text as " + encoding);
    content.type = mediaType + "; charset=" + encoding;
    auto response = send("POST", address, std::move(content));
    co_return co_await response;
}

foundation::Task<std::shared_ptr<HttpResponse>> HttpClient::send(const char* method, std::string address,
                                                                 std::optional<Content> content) {
    // Like the conversion in postText, these checks run inside the task, so a malformed or
    // non-HTTP address fails where the request is awaited.
    Address target(address);
    if (!target.isHttp()) {
        foundation::raiseError("net", "only http and https addresses can be requested");
    }
    SoupMessage* message = SOUP_CALL(soup_message_new_from_uri)(method, target.uri());
    if (authorization_) {
        SoupMessageHeaders* headers = SOUP_CALL(soup_message_get_request_headers)(message);
        // The header is replaced, not appended, so each request carries just the client's one
        // Authorization value.
        SOUP_CALL(soup_message_headers_replace)(headers, "Authorization", authorization_->c_str());
    }
    if (content) {
        // The bytes are copied into a GBytes, so the Content may go away once the body is set.
        GBytes* bytes = g_bytes_new(content->bytes.data(), content->bytes.size());
        SOUP_CALL(soup_message_set_request_body_from_bytes)(message, content->type ? content->type->c_str() : nullptr,
                                                            bytes);
        g_bytes_unref(bytes);
    }
    // maxBodyBytes_ is read now, and the requested URI gets a reference of its own, which the
    // PendingSend destructor releases.
    auto* pending = new PendingSend{{}, message, g_uri_ref(target.uri()), maxBodyBytes_};
    // The task is taken before the send starts, because onSent deletes pending and it could not be
    // reached afterwards.
    auto response = pending->done.task();
    // No cancellable is passed, so the send runs until it completes, fails or times out.
    SOUP_CALL(soup_session_send_async)(session_, message, G_PRIORITY_DEFAULT, nullptr, onSent, pending);
    co_return co_await response;
}

} // namespace vantrel::net
