#pragma once

#include <exception>
#include <string>

typedef struct _GError GError;
typedef struct _GUri GUri;

namespace vantrel::net {

// The errors of a transfer, category "net". They name the endpoint that
// failed ("connection refused by 127.0.0.1:8080"), never the full address,
// whose query may carry a password.
class TransferError {
public:
    enum class Stage { Request, Body };

    // A failure that GLib or libsoup reported while talking to the endpoint of `uri`.
    static std::exception_ptr fromGError(const GError* error, GUri* uri, Stage stage);

    // The error raised (so it carries the stack) and caught, ready for a task.
    static std::exception_ptr make(std::string message);
};

} // namespace vantrel::net
