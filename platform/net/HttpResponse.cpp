/*
 * Gives access to a received response's status, reason and headers, and reads its body as text.
 * The message, body stream and requested address live in a shared Body, and readAsText copies that
 * Body before its first suspension, so a read outlives the response. Reading loops over readChunk,
 * each call starting one asynchronous read that onRead completes, until an empty piece marks the
 * end or the total passes the cap. The text is returned as is when the declared charset is empty
 * or UTF-8; otherwise a worker thread converts it.
 */
#include "platform/net/HttpResponse.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/net/Address.h"
#include "platform/net/TextEncoding.h"
#include "platform/net/SoupLibrary.h"
#include "platform/net/TransferError.h"

#include <libsoup/soup.h>

namespace vantrel::net {
namespace {

// The largest piece asked for in one read: 64 KiB.
constexpr std::size_t ChunkBytes = 64 * 1024;

struct PendingRead {
    foundation::TaskCompletionSource<std::string> done;
    GUri* requested;
};

void onRead(GObject* source, GAsyncResult* result, gpointer data) {
    // Owned here so it is freed on both paths; requested is borrowed from the Body, which the read
    // in flight keeps alive.
    std::unique_ptr<PendingRead> read(static_cast<PendingRead*>(data));
    GError* error = nullptr;
    GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
    if (!bytes) {
        read->done.setException(TransferError::fromGError(error, read->requested, TransferError::Stage::Body));
        g_error_free(error);
        return;
    }
    gsize size = 0;
    auto* start = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    // A zero-length GBytes may give a null data pointer, so an empty chunk is built from the
    // literal instead.
    std::string chunk(start ? start : "", size);
    g_bytes_unref(bytes);
    // An empty result means end of stream, which the loop in readAsText relies on.
    read->done.setResult(std::move(chunk));
}

// The next piece of the body; empty at its end.
foundation::Task<std::string> readChunk(GInputStream* stream, GUri* requested, std::size_t count) {
    auto* read = new PendingRead{{}, requested};
    auto task = read->done.task();
    g_input_stream_read_bytes_async(stream, count, G_PRIORITY_DEFAULT, nullptr, onRead, read);
    return task;
}

std::string declaredCharset(SoupMessage* message) {
    GHashTable* parameters = nullptr;
    SoupMessageHeaders* headers = SOUP_CALL(soup_message_get_response_headers)(message);
    // Only the parameters table is wanted; with no Content-Type it stays null, and isUtf8 treats
    // the empty charset as UTF-8.
    SOUP_CALL(soup_message_headers_get_content_type)(headers, &parameters);
    if (!parameters) {
        return {};
    }
    auto* charset = static_cast<const char*>(g_hash_table_lookup(parameters, "charset"));
    // Copied before the table is destroyed, because the lookup points into it.
    std::string result = charset ? charset : "";
    g_hash_table_destroy(parameters);
    return result;
}

bool isUtf8(const std::string& charset) {
    // Case is ignored, so "UTF-8", "utf-8" and "Utf8" all skip conversion, and so does a missing
    // charset.
    return charset.empty() || g_ascii_strcasecmp(charset.c_str(), "utf-8") == 0 ||
           g_ascii_strcasecmp(charset.c_str(), "utf8") == 0;
}

} // namespace

struct HttpResponse::Body {
    SoupMessage* message;
    GInputStream* stream;
    GUri* requested;
    // Set by the first readAsText; a second call raises instead of reading a stream that is
    // already consumed.
    bool readStarted = false;

    Body(SoupMessage* message, GInputStream* stream, GUri* requested)
        : message(g_object_ref(message)), stream(G_INPUT_STREAM(g_object_ref(stream))),
          requested(g_uri_ref(requested)) {}
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    // Closing a body that was not read to its end drops the connection
    // rather than draining it, so this never waits on the network.
    ~Body() {
        g_object_unref(stream);
        g_object_unref(message);
        g_uri_unref(requested);
    }
};

// The Body constructor takes references of its own, so the caller keeps and releases its own
// references.
HttpResponse::HttpResponse(SoupMessage* message, GInputStream* body, GUri* requested, std::size_t maxBodyBytes)
    : body_(std::make_shared<Body>(message, body, requested)), maxBodyBytes_(maxBodyBytes) {}

HttpResponse::~HttpResponse() = default;

int HttpResponse::status() const {
    return static_cast<int>(SOUP_CALL(soup_message_get_status)(body_->message));
}

std::string HttpResponse::reason() const {
    const char* reason = SOUP_CALL(soup_message_get_reason_phrase)(body_->message);
    return reason ? reason : "";
}

std::string HttpResponse::header(const std::string& name) const {
    SoupMessageHeadersIter iter;
    SOUP_CALL(soup_message_headers_iter_init)(&iter, SOUP_CALL(soup_message_get_response_headers)(body_->message));
    const char* headerName = nullptr;
    const char* value = nullptr;
    // Names are compared without case; the first match is returned and later repeats are ignored.
    while (SOUP_CALL(soup_message_headers_iter_next)(&iter, &headerName, &value)) {
        if (g_ascii_strcasecmp(headerName, name.c_str()) == 0) {
            return value;
        }
    }
    return {};
}

foundation::Task<std::string> HttpResponse::readAsText() {
    // Only locals from here on: the response may be dropped while its body is read.
    std::shared_ptr<Body> body = body_;
    const std::size_t cap = maxBodyBytes_;
    if (body->readStarted) {
        foundation::raiseError("net", "the response body has already been read");
    }
    body->readStarted = true;

    // Worked out once, from the asked-for address, for the error messages below.
    const std::string endpoint = Address::endpoint(body->requested);
    std::string bytes;
    for (;;) {
        // One byte past the cap is all it takes to know the body is too large.
        std::size_t room = cap - bytes.size();
        // With a cap of 100000 and 65536 bytes read, room is 34464, so 34465 bytes are asked for;
        // receiving them all brings the total to 100001 and raises. With a cap of zero, one byte
        // is asked for.
        std::size_t want = room >= ChunkBytes ? ChunkBytes : room + 1;
        std::string chunk = co_await readChunk(body->stream, body->requested, want);
        if (chunk.empty()) {
            break;
        }
        bytes += chunk;
        // This raises inside the task, so the failure reaches the awaiting caller, and the rest of
        // the body is left unread.
        if (bytes.size() > cap) {
            foundation::raiseError("net", "the response from " + endpoint + " is larger than " + std::to_string(cap) +
                                              " bytes");
        }
    }
    // Read after the body, from the response headers the message already holds.
    std::string charset = declaredCharset(body->message);
    if (isUtf8(charset)) {
        co_return std::move(bytes);
    }
    // Converting megabytes takes a while: a worker does it. The charset's name
    // is the server's text, so it stays out of the message.
    auto text = std::make_shared<std::string>(std::move(bytes));
    auto converted = foundation::WorkerPool::runAsync([text, charset, endpoint] {
        return TextEncoding::convert(*text, "UTF-8", charset,
                                     "the response from " + endpoint +
                                         " is not readable in the character set it declares");
    });
    // A conversion error, worded without the charset's name, propagates through this await.
    co_return co_await converted;
}

} // namespace vantrel::net
