#pragma once

#include "platform/foundation/Task.h"

#include <map>
#include <memory>
#include <string>

typedef struct _SoupMessage SoupMessage;
typedef struct _GInputStream GInputStream;
typedef struct _GUri GUri;

namespace vantrel::net {

// A response whose headers have arrived; the body is read separately, so a
// caller can act on the headers (and on the cookies they set) first.
class HttpResponse {
public:
    // Takes references of its own to the message, its body stream and the
    // address that was asked for. Errors name that address's endpoint, never
    // one that a redirect chose: the server's text stays out of every message.
    HttpResponse(SoupMessage* message, GInputStream* body, GUri* requested, std::size_t maxBodyBytes);
    ~HttpResponse();
    HttpResponse(const HttpResponse&) = delete;
    HttpResponse& operator=(const HttpResponse&) = delete;

    int status() const;
    std::string reason() const;
    // The first value of a response header, or the empty text.
    std::string header(const std::string& name) const;

    // Reads the whole body as text without blocking the main thread: the
    // loop runs between the pieces, and a conversion runs on a worker. A body
    // larger than the client's cap fails like a read failure. A body whose
    // Content-Type names a charset other than UTF-8 is converted to UTF-8.
    // The body can be read once.
    foundation::Task<std::string> readAsText();

private:
    // The message and its body stream, shared with a read in flight, which
    // may outlive the response.
    struct Body;

    std::shared_ptr<Body> body_;
    std::size_t maxBodyBytes_;
};

} // namespace vantrel::net
