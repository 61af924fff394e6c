/*
 * Null objects, empty references and empty blocks become the None kind, and each as...() accessor
 * goes through expect(), which raises a runtime Error naming the wanted and the actual kind.
 */
#include "platform/runtime/Value.h"

#include "platform/foundation/Error.h"

namespace vantrel::runtime {

Value::Value(NativeObject* object) {
    // A null pointer leaves value_ as monostate, so kind() is None rather than an Object holding
    // nothing.
    if (object) {
        value_ = NativeRef(object);
    }
}

Value::Value(NativeRef object) {
    if (object) {
        value_ = std::move(object);
    }
}

Value::Value(Block block) {
    if (block) {
        value_ = std::move(block);
    }
}

template <class T>
const T& Value::expect(Kind wanted) const {
    // kind() is the variant's index, so passing this check means the std::get below cannot throw.
    if (kind() != wanted) {
        foundation::raiseError("runtime", std::string("expected ") + kindName(wanted) + " but the value is " +
                                              kindName(kind()));
    }
    return std::get<T>(value_);
}

bool Value::asBool() const { return expect<bool>(Kind::Bool); }
std::int64_t Value::asInteger() const { return expect<std::int64_t>(Kind::Integer); }
double Value::asDouble() const { return expect<double>(Kind::Double); }
const std::string& Value::asString() const { return expect<std::string>(Kind::String); }
runtime::Size Value::asSize() const { return expect<runtime::Size>(Kind::Size); }
// The pointer is not retained: it stays valid while this Value's reference, or another owner,
// holds the object.
NativeObject* Value::asObject() const { return expect<NativeRef>(Kind::Object).get(); }
const Value::Block& Value::asBlock() const { return expect<Block>(Kind::Block); }
foundation::NSIndexPath Value::asIndexPath() const { return expect<foundation::NSIndexPath>(Kind::IndexPath); }

const char* Value::kindName(Kind kind) {
    switch (kind) {
    case Kind::None: return "nothing";
    case Kind::Bool: return "a BOOL";
    case Kind::Integer: return "an NSInteger";
    case Kind::Double: return "a double";
    case Kind::String: return "a string";
    case Kind::Size: return "a size";
    case Kind::Object: return "an object";
    case Kind::Block: return "a block";
    case Kind::IndexPath: return "an index path";
    }
    return "an unknown kind";
}

} // namespace vantrel::runtime
