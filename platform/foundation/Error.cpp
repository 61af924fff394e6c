/*
 * Builds, throws and converts the Error type. raise stamps a demangled backtrace into the error
 * before throwing it, raiseError builds one and hands it to raise, and fromException turns any
 * caught exception back into an Error.
 */
#include "platform/foundation/Error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <sstream>
#include <typeinfo>

namespace vantrel::foundation {
namespace {

std::string demangle(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // When demangling fails (a status other than 0, such as for a name that is not mangled), the
    // name is kept as given; free accepts the null returned in that case.
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    return result;
}

// backtrace_symbols gives "binary(mangled+0x1f) [0xaddr]"; the mangled part is
// what a reader needs, so it is demangled in place.
std::string readableFrame(const char* frame) {
    std::string text = frame;
    auto open = text.find('(');
    auto plus = text.find('+', open == std::string::npos ? 0 : open);
    // A frame is kept unchanged when it has no parentheses, has no offset, or has nothing between
    // the parenthesis and the '+', as for an address with no symbol.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) {
        return text;
    }
    std::string mangled = text.substr(open + 1, plus - open - 1);
    return text.substr(0, open + 1) + demangle(mangled.c_str()) + text.substr(plus);
}

std::string captureStack(int skip) {
    void* frames[64];
    int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::ostringstream out;
    // Starting at skip leaves out the capturing frames themselves. If the symbols could not be
    // produced, each frame shows as a question mark.
    for (int i = skip; i < count; ++i) {
        out << "  at " << (symbols ? readableFrame(symbols[i]) : std::string("?"));
        if (i + 1 < count) {
            out << '\n';
        }
    }
    std::free(symbols);
    return out.str();
}

} // namespace

Error::Error(std::optional<std::string> message, std::shared_ptr<const Error> inner,
             std::string category)
    : category_(std::move(category)), message_(std::move(message)), inner_(std::move(inner)) {}

const char* Error::what() const noexcept {
    return message_ ? message_->c_str() : category_.c_str();
}

void Error::raise(Error error) {
    // Skipping 2 drops the frames of captureStack and raise themselves, so the trace begins at
    // whoever called raise.
    error.stackTrace_ = captureStack(2);
    throw error;
}

Error Error::fromCurrentException() {
    return fromException(std::current_exception());
}

Error Error::fromException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& own) {
        return own;
    } catch (const std::exception& other) {
        // Other standard exceptions keep their text as the message and their demangled dynamic
        // type as the category.
        return Error(std::string(other.what()), nullptr, demangle(typeid(other).name()));
    } catch (...) {
        return Error(std::nullopt, nullptr, "unknown exception");
    }
}

void raiseError(std::string category, std::string message, std::shared_ptr<const Error> inner) {
    Error error(std::move(message), std::move(inner), std::move(category));
    Error::raise(std::move(error));
}

} // namespace vantrel::foundation
