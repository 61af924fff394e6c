/*
 * Declares a class by chained builders that each return the class itself. Lookups then walk the
 * superclass_ chain, which stays null until a ClassRegistry links it, so before registration only
 * the class's own protocols and methods are found. makeApp and makeAroundNative pick, along the
 * same chain, how an app object is made for a native object.
 */
#include "platform/runtime/NativeClass.h"

#include "platform/foundation/Error.h"

#include <algorithm>

namespace vantrel::runtime {

NativeClass::NativeClass(std::string name, std::string superclassName)
    : name_(std::move(name)), superclassName_(std::move(superclassName)) {}

NativeClass& NativeClass::adopt(std::string protocol) {
    protocols_.push_back(std::move(protocol));
    return *this;
}

NativeClass& NativeClass::property(std::string name, std::string type, std::string attributes) {
    properties_.push_back({std::move(name), std::move(type), std::move(attributes)});
    return *this;
}

// Clearing init_ here, like init() clearing the refusal, means the later of the two calls wins.
NativeClass& NativeClass::refuseInit(std::string message) {
    initRefusal_ = std::move(message);
    init_ = nullptr;
    return *this;
}

NativeClass& NativeClass::addMethod(Method method) {
    std::string selector = method.selector();
    // A selector exported twice by the same class raises, and the first method stays; the same
    // selector in a subclass overrides.
    if (!methods_.emplace(selector, std::move(method)).second) {
        foundation::raiseError("runtime", name_ + " exports " + selector + " twice");
    }
    return *this;
}

bool NativeClass::conformsToProtocol(std::string_view protocol) const {
    for (const NativeClass* c = this; c; c = c->superclass_) {
        if (std::ranges::find(c->protocols_, protocol) != c->protocols_.end()) {
            return true;
        }
    }
    return false;
}

const Method* NativeClass::findMethod(std::string_view selector) const {
    for (const NativeClass* c = this; c; c = c->superclass_) {
        if (auto found = c->methods_.find(selector); found != c->methods_.end()) {
            return &found->second;
        }
    }
    return nullptr;
}

std::shared_ptr<foundation::NSObject> NativeClass::makeApp(NativeObject& native) const {
    // A class's own init always wins, even over a refusal declared further up.
    if (init_) {
        return init_();
    }
    // The walk stops at the first class with an init. For example, with C below B below A, if B
    // refuses and A has an init, creating a C raises B's message; with no refusal, A's init is not
    // used and the object is made around the native object.
    for (const NativeClass* c = this; c && !c->init_; c = c->superclass_) {
        if (c->initRefusal_) {
            foundation::raiseError("runtime", *c->initRefusal_);
        }
    }
    return makeAroundNative(native);
}

std::shared_ptr<foundation::NSObject> NativeClass::makeAroundNative(NativeObject& native) const {
    for (const NativeClass* c = this; c; c = c->superclass_) {
        if (c->initAroundNative_) {
            return c->initAroundNative_(native);
        }
    }
    foundation::raiseError("runtime", "no app object can be made around a native " + name_ +
                                          ": no class up to it has a constructor taking the native object");
}

} // namespace vantrel::runtime
