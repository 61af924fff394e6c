/*
 * Turns GLib and libsoup failures into exception pointers whose messages name only the endpoint.
 * The wording depends on the kind of error and on whether the request or the body read failed.
 */
#include "platform/net/TransferError.h"

#include "platform/foundation/Error.h"
#include "platform/net/Address.h"

#include <gio/gio.h>

namespace vantrel::net {

std::exception_ptr TransferError::fromGError(const GError* error, GUri* uri, Stage stage) {
    std::string endpoint = Address::endpoint(uri);
    // Used only for time-outs and unmatched errors; the other cases have wording of their own.
    std::string what = stage == Stage::Request ? "request to " + endpoint
                                               : "reading the response from " + endpoint;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED)) {
        return make("connection refused by " + endpoint);
    }
    // Every resolver error gets the same wording, naming only the host.
    if (error->domain == G_RESOLVER_ERROR) {
        return make(std::string("cannot resolve the host name ") + g_uri_get_host(uri));
    }
    if (error->domain == G_TLS_ERROR) {
        return make("TLS failure with " + endpoint + ": " + error->message);
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
        return make(what + " timed out");
    }
    return make(what + " failed: " + error->message);
}

std::exception_ptr TransferError::make(std::string message) {
    // Throwing and catching yields an exception_ptr that a TaskCompletionSource can store.
    try {
        foundation::raiseError("net", std::move(message));
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace vantrel::net
