#pragma once

#include "platform/foundation/NSIndexPath.h"
#include "platform/runtime/NativeRef.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace vantrel::runtime {

// A size passed by value across the selector boundary (the platform's CGSize).
struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// One argument or result as it crosses the selector boundary on the native
// side: nothing, a BOOL, an NSInteger, a double, text, a size, a native
// object, a block or an index path (the lists' places, passed by value). An object value owns a reference to its native object
// for as long as it exists, so a returned object outlives the app's own
// temporaries. A nil object is the empty value.
class Value {
public:
    enum class Kind { None, Bool, Integer, Double, String, Size, Object, Block, IndexPath };
    using Block = std::function<Value(const std::vector<Value>& arguments)>;

    Value() = default;
    // Only a real bool is a BOOL: pointers and numbers do not slip in.
    template <std::same_as<bool> B>
    Value(B value) : value_(value) {}
    Value(int value) : value_(std::int64_t{value}) {}
    Value(std::int64_t value) : value_(value) {}
    Value(double value) : value_(value) {}
    Value(const char* text) : value_(std::string(text)) {}
    Value(std::string text) : value_(std::move(text)) {}
    Value(runtime::Size size) : value_(size) {}
    // A null object (or an empty reference) gives the empty value.
    Value(NativeObject* object);
    Value(NativeRef object);
    Value(Block block);
    Value(foundation::NSIndexPath indexPath) : value_(indexPath) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNone() const { return kind() == Kind::None; }

    // Each raises an Error when the value is of another kind.
    bool asBool() const;
    std::int64_t asInteger() const;
    double asDouble() const;
    const std::string& asString() const;
    runtime::Size asSize() const;
    NativeObject* asObject() const;
    const Block& asBlock() const;
    foundation::NSIndexPath asIndexPath() const;

    static const char* kindName(Kind kind);

private:
    template <class T>
    const T& expect(Kind kind) const;

    // Alternatives in the order of Kind.
    std::variant<std::monostate, bool, std::int64_t, double, std::string, runtime::Size, NativeRef, Block,
                 foundation::NSIndexPath>
        value_;
};

} // namespace vantrel::runtime
