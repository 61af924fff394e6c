#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::foundation {

// The one error type of the system. Standard-library and library errors are
// wrapped into it where they cross into our code, so every report and every
// log line sees the same shape: a category, an optional message, the stack
// where it was raised (absent for an error that was never thrown) and the
// error that caused it.
class Error : public std::exception {
public:
    explicit Error(std::optional<std::string> message,
                   std::shared_ptr<const Error> inner = nullptr,
                   std::string category = "Error");

    const std::string& category() const { return category_; }
    const std::optional<std::string>& message() const { return message_; }
    const std::optional<std::string>& stackTrace() const { return stackTrace_; }
    const std::shared_ptr<const Error>& inner() const { return inner_; }

    const char* what() const noexcept override;

    // Captures the caller's stack into the error and throws it.
    [[noreturn]] static void raise(Error error);

    // Turns whatever is in flight inside a catch block into an Error:
    // an Error stays as it is, anything else is wrapped with its type and text.
    static Error fromCurrentException();
    static Error fromException(const std::exception_ptr& error);

private:
    std::string category_;
    std::optional<std::string> message_;
    std::optional<std::string> stackTrace_;
    std::shared_ptr<const Error> inner_;
};

// Shorthand for the common case of raising a fresh error.
[[noreturn]] void raiseError(std::string category, std::string message,
                             std::shared_ptr<const Error> inner = nullptr);

} // namespace vantrel::foundation
