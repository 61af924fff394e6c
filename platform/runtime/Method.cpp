/*
 * Provides the raising helpers that the Marshal conversions call, plus Method's construction and
 * argument check. Every failure raises a runtime Error naming the selector and, for arguments,
 * their 1-based position. checkArguments is meant to run before invoke, so that conversion only
 * meets values of the declared kinds.
 */
#include "platform/runtime/Method.h"

#include "platform/foundation/Error.h"
#include "platform/runtime/NativeObject.h"

#include <limits>

namespace vantrel::runtime {
namespace detail {

void raiseArgumentError(std::string_view selector, std::size_t index, const std::string& problem) {
    // The index is 0-based, so index 0 is reported as "argument 1".
    foundation::raiseError("runtime", "argument " + std::to_string(index + 1) + " of " + std::string(selector) +
                                          ": " + problem);
}

int narrowInteger(std::int64_t value, std::string_view selector, std::size_t index) {
    // For example, 2147483648 is one past the int maximum and raises, while 2147483647 passes
    // unchanged.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        raiseArgumentError(selector, index, "the NSInteger " + std::to_string(value) + " does not fit an int");
    }
    return static_cast<int>(value);
}

void raiseReceiverError(std::string_view selector) {
    foundation::raiseError("runtime", "the app object cannot take " + std::string(selector) +
                                          ": it is not of the type the operation was exported for");
}

std::shared_ptr<foundation::NSObject> appObjectOf(const Value& value) {
    // Nil becomes a null app object; otherwise the app object comes from the native object the
    // value holds.
    return value.isNone() ? nullptr : value.asObject()->appObject();
}

// A null result crosses back as nil; a non-null app object without a native side cannot be handed
// over and raises.
Value nativeValueOf(const foundation::NSObject* app, std::string_view selector) {
    if (!app) {
        return Value();
    }
    NativeObject* native = NativeObject::of(*app);
    if (!native) {
        foundation::raiseError("runtime", "the object that " + std::string(selector) +
                                              " returned has no native side to hand over");
    }
    return Value(native);
}

} // namespace detail

Method::Method(std::string selector, Value::Kind resultKind, std::vector<Value::Kind> argumentKinds, Invoke invoke)
    : selector_(std::move(selector)),
      resultKind_(resultKind),
      argumentKinds_(std::move(argumentKinds)),
      invoke_(std::move(invoke)) {}

void Method::checkArguments(const std::vector<Value>& arguments) const {
    if (arguments.size() != argumentKinds_.size()) {
        foundation::raiseError("runtime", selector_ + " takes " + std::to_string(argumentKinds_.size()) +
                                              " arguments, not " + std::to_string(arguments.size()));
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        Value::Kind wanted = argumentKinds_[i];
        Value::Kind given = arguments[i].kind();
        // Nil is accepted only where an object or a block is wanted; for example, nil given for an
        // Integer raises "expected ... given ...".
        bool nilFits = given == Value::Kind::None &&
                       (wanted == Value::Kind::Object || wanted == Value::Kind::Block);
        if (given != wanted && !nilFits) {
            detail::raiseArgumentError(selector_, i, std::string("expected ") + Value::kindName(wanted) + ", given " +
                                                         Value::kindName(given));
        }
    }
}

} // namespace vantrel::runtime
