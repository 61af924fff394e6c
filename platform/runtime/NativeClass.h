#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/runtime/Method.h"
#include "platform/runtime/NativeObject.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::runtime {

// A property a class exports: its name, its type (a native class name) and
// its attributes as declared ("strong,nonatomic", "nonatomic,assign").
struct NativeProperty {
    std::string name;
    std::string type;
    std::string attributes;
};

// A native class: its name, its superclass, what it adopts and exports, and
// how its app objects are made. It is declared as a value and then handed to
// a ClassRegistry, which links it to its superclass and keeps it unchanged
// from then on; the registry gives out only const access.
class NativeClass {
public:
    NativeClass(std::string name, std::string superclassName);

    // --- Declaration.
    NativeClass& adopt(std::string protocol);
    NativeClass& property(std::string name, std::string type, std::string attributes);
    // See Method for the forms an operation may take.
    template <class F>
    NativeClass& method(std::string selector, F operation) {
        return addMethod(Method::of(std::move(selector), std::move(operation)));
    }
    // `init` runs the app class's parameterless constructor: make() returns a
    // fresh std::unique_ptr to the app object.
    template <class F>
    NativeClass& init(F make) {
        init_ = [make = std::move(make)]() -> std::shared_ptr<foundation::NSObject> {
            return NativeObject::manage(make());
        };
        initRefusal_.reset();
        return *this;
    }
    // `init` raises an Error with this message instead.
    NativeClass& refuseInit(std::string message);
    // The constructor with the native handle: make(native) returns a fresh
    // std::unique_ptr to an app object that stands for the given native object.
    template <class F>
    NativeClass& initAroundNative(F make) {
        initAroundNative_ = [make = std::move(make)](NativeObject& native) -> std::shared_ptr<foundation::NSObject> {
            return NativeObject::manage(make(native));
        };
        return *this;
    }

    // --- Reading. Questions about the class include its superclasses.
    const std::string& name() const { return name_; }
    const std::string& superclassName() const { return superclassName_; }
    const NativeClass* superclass() const { return superclass_; }
    const std::vector<std::string>& protocols() const { return protocols_; }
    const std::vector<NativeProperty>& properties() const { return properties_; }

    bool conformsToProtocol(std::string_view protocol) const;
    bool respondsToSelector(std::string_view selector) const { return findMethod(selector) != nullptr; }
    // The nearest class's method for the selector; null when none answers it.
    const Method* findMethod(std::string_view selector) const;

private:
    friend class ClassRegistry;
    friend class NativeObject;

    // `init` for a native object of this class: the class's own
    // parameterless constructor; else a refusal inherited from the nearest
    // superclass that declares one (raised as an Error) before any superclass
    // that exports an init; else, since a superclass's constructor cannot make
    // this class's app object, the app object made around the native object.
    std::shared_ptr<foundation::NSObject> makeApp(NativeObject& native) const;
    // The nearest class's constructor with the native handle; raises an Error
    // when no class up to the root has one.
    std::shared_ptr<foundation::NSObject> makeAroundNative(NativeObject& native) const;

    NativeClass& addMethod(Method method);

    std::string name_;
    std::string superclassName_;
    const NativeClass* superclass_ = nullptr;
    std::vector<std::string> protocols_;
    std::vector<NativeProperty> properties_;
    std::map<std::string, Method, std::less<>> methods_;
    std::function<std::shared_ptr<foundation::NSObject>()> init_;
    std::optional<std::string> initRefusal_;
    std::function<std::shared_ptr<foundation::NSObject>(NativeObject&)> initAroundNative_;
};

} // namespace vantrel::runtime
