#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/runtime/Value.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantrel::runtime {

namespace detail {

[[noreturn]] void raiseArgumentError(std::string_view selector, std::size_t index, const std::string& problem);
int narrowInteger(std::int64_t value, std::string_view selector, std::size_t index);
[[noreturn]] void raiseReceiverError(std::string_view selector);
std::shared_ptr<foundation::NSObject> appObjectOf(const Value& value);
Value nativeValueOf(const foundation::NSObject* app, std::string_view selector);

// How one app-side type crosses the boundary: its kind on the native side,
// the conversion of an argument in and of a result out.
template <class T>
struct Marshal;

template <>
struct Marshal<bool> {
    static constexpr Value::Kind kind = Value::Kind::Bool;
    static bool in(const Value& value, std::string_view, std::size_t) { return value.asBool(); }
    static Value out(bool value, std::string_view) { return Value(value); }
};

// NSInteger is 64 bits wide; the app works with int, so it is narrowed with a check.
template <>
struct Marshal<int> {
    static constexpr Value::Kind kind = Value::Kind::Integer;
    static int in(const Value& value, std::string_view selector, std::size_t index) {
        return narrowInteger(value.asInteger(), selector, index);
    }
    static Value out(int value, std::string_view) { return Value(value); }
};

template <>
struct Marshal<double> {
    static constexpr Value::Kind kind = Value::Kind::Double;
    static double in(const Value& value, std::string_view, std::size_t) { return value.asDouble(); }
    static Value out(double value, std::string_view) { return Value(value); }
};

template <>
struct Marshal<std::string> {
    static constexpr Value::Kind kind = Value::Kind::String;
    static std::string in(const Value& value, std::string_view, std::size_t) { return value.asString(); }
    static Value out(std::string value, std::string_view) { return Value(std::move(value)); }
};

template <>
struct Marshal<Size> {
    static constexpr Value::Kind kind = Value::Kind::Size;
    static Size in(const Value& value, std::string_view, std::size_t) { return value.asSize(); }
    static Value out(Size value, std::string_view) { return Value(value); }
};

// A nil block arrives as an empty callable.
template <>
struct Marshal<Value::Block> {
    static constexpr Value::Kind kind = Value::Kind::Block;
    static Value::Block in(const Value& value, std::string_view, std::size_t) {
        return value.isNone() ? Value::Block() : value.asBlock();
    }
    static Value out(Value::Block value, std::string_view) { return Value(std::move(value)); }
};

template <>
struct Marshal<foundation::NSIndexPath> {
    static constexpr Value::Kind kind = Value::Kind::IndexPath;
    static foundation::NSIndexPath in(const Value& value, std::string_view, std::size_t) { return value.asIndexPath(); }
    static Value out(foundation::NSIndexPath value, std::string_view) { return Value(value); }
};

// A native object arrives as the app object that stands for it (made around
// it when there is none yet); nil arrives as null. T may also be an interface
// the app object implements.
template <class T>
struct Marshal<std::shared_ptr<T>> {
    static constexpr Value::Kind kind = Value::Kind::Object;
    static std::shared_ptr<T> in(const Value& value, std::string_view selector, std::size_t index) {
        auto app = appObjectOf(value);
        if (!app) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(app);
        if (!typed) {
            raiseArgumentError(selector, index, "the object is not of the type the operation takes");
        }
        return typed;
    }
    static Value out(const std::shared_ptr<T>& app, std::string_view selector) {
        return nativeValueOf(dynamic_cast<const foundation::NSObject*>(app.get()), selector);
    }
};

template <class T>
using MarshalOf = Marshal<std::remove_cvref_t<T>>;

template <class R>
constexpr Value::Kind resultKind() {
    if constexpr (std::is_void_v<R>) {
        return Value::Kind::None;
    } else {
        return MarshalOf<R>::kind;
    }
}

template <class Self>
Self& receiverAs(foundation::NSObject& receiver, std::string_view selector) {
    auto* typed = dynamic_cast<Self*>(&receiver);
    if (!typed) {
        raiseReceiverError(selector);
    }
    return *typed;
}

template <class R, class Self, class... A, std::size_t... I>
Value call(const std::function<R(Self&, A...)>& operation, foundation::NSObject& receiver,
           const std::vector<Value>& arguments, std::string_view selector, std::index_sequence<I...>) {
    Self& self = receiverAs<Self>(receiver, selector);
    if constexpr (std::is_void_v<R>) {
        operation(self, MarshalOf<A>::in(arguments[I], selector, I)...);
        return Value();
    } else {
        return MarshalOf<R>::out(operation(self, MarshalOf<A>::in(arguments[I], selector, I)...), selector);
    }
}

} // namespace detail

// An exported selector: its typed signature and the app operation it reaches.
// Made from a member function or from a callable whose first parameter is the
// receiver (Self&, where Self is the app class or an interface it implements,
// so that one native class can serve every instantiation of a generic class);
// the other parameters and the result are bool (BOOL), int (NSInteger),
// double, std::string, Size, Value::Block, NSIndexPath, or std::shared_ptr to an app
// object type (a native object), and the result may be void.
class Method {
public:
    using Invoke = std::function<Value(foundation::NSObject& receiver, const std::vector<Value>& arguments)>;

    Method(std::string selector, Value::Kind resultKind, std::vector<Value::Kind> argumentKinds, Invoke invoke);

    template <class F>
    static Method of(std::string selector, F operation) {
        return typed(std::move(selector), std::function{std::move(operation)});
    }
    template <class R, class Self, class... A>
    static Method of(std::string selector, R (Self::*operation)(A...)) {
        return typed(std::move(selector), std::function<R(Self&, A...)>([operation](Self& self, A... arguments) {
                         return (self.*operation)(std::forward<A>(arguments)...);
                     }));
    }
    template <class R, class Self, class... A>
    static Method of(std::string selector, R (Self::*operation)(A...) const) {
        return typed(std::move(selector),
                     std::function<R(const Self&, A...)>([operation](const Self& self, A... arguments) {
                         return (self.*operation)(std::forward<A>(arguments)...);
                     }));
    }

    const std::string& selector() const { return selector_; }
    Value::Kind resultKind() const { return resultKind_; }
    const std::vector<Value::Kind>& argumentKinds() const { return argumentKinds_; }

    // Raises an Error when the arguments do not fit the signature: a wrong
    // count, or a value of another kind (nil fits an object or a block).
    void checkArguments(const std::vector<Value>& arguments) const;
    // Converts the arguments, runs the operation and converts its result;
    // whatever the conversion or the operation raises passes through.
    Value invoke(foundation::NSObject& receiver, const std::vector<Value>& arguments) const {
        return invoke_(receiver, arguments);
    }

private:
    template <class R, class Self, class... A>
    static Method typed(std::string selector, std::function<R(Self&, A...)> operation) {
        std::string name = selector;
        Invoke invoke = [operation = std::move(operation), name](foundation::NSObject& receiver,
                                                                  const std::vector<Value>& arguments) {
            return detail::call(operation, receiver, arguments, name, std::index_sequence_for<A...>{});
        };
        return Method(std::move(selector), detail::resultKind<R>(), {detail::MarshalOf<A>::kind...},
                      std::move(invoke));
    }

    std::string selector_;
    Value::Kind resultKind_;
    std::vector<Value::Kind> argumentKinds_;
    Invoke invoke_;
};

} // namespace vantrel::runtime
