#pragma once

#include "platform/runtime/NativeClass.h"
#include "platform/runtime/NativeObject.h"
#include "platform/runtime/NativeProtocol.h"
#include "platform/runtime/NativeRef.h"
#include "platform/runtime/Value.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::runtime {

// The native classes and protocols the platform and the app register, and
// the platform's way to the app's objects: making them by class name, and
// sending them selectors.
//
// Registration happens at start-up and ends with seal(), before the run loop
// runs; from then on the classes never change. The registry starts with the
// root class NSObject; every other class names a registered superclass. A
// registry outlives the native objects of its classes. Main thread only.
class ClassRegistry {
public:
    using ExceptionHook = std::function<void(const std::exception_ptr& error)>;

    ClassRegistry();
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;
    ~ClassRegistry();

    // The process's registry, which the platform and the app register into.
    static ClassRegistry& shared();

    // --- Registration. Each raises an Error once sealed, for a name taken
    // already, for an unknown superclass, and (for a class) when it adopts a
    // registered protocol without answering one of its required selectors.
    const NativeProtocol& registerProtocol(NativeProtocol protocol);
    const NativeClass& registerClass(NativeClass nativeClass);
    void seal() { sealed_ = true; }
    bool isSealed() const { return sealed_; }

    // Null for a name not registered.
    const NativeClass* lookup(std::string_view className) const;
    const NativeProtocol* lookupProtocol(std::string_view name) const;

    // --- Objects. Each raises an Error for a class name not registered.
    // A native object with no app object yet, as the platform makes the
    // objects it hands over later (cells, controllers from interface files).
    NativeRef alloc(std::string_view className);
    // `init` by name: a native object paired with a new app object (see
    // NativeClass::makeApp), or the class's refusal raised.
    NativeRef create(std::string_view className);
    // The pair made when the app makes an object itself: the returned pointer
    // owns the app object, whose new native object is of the named class.
    // Only paired app objects can cross the selector boundary as objects.
    template <class T>
    std::shared_ptr<T> adopt(std::unique_ptr<T> app, std::string_view className) {
        const NativeClass& nativeClass = classNamed(className);
        std::shared_ptr<T> shared = NativeObject::manage(std::move(app));
        NativeRef native(new NativeObject(nativeClass));
        native->pair(shared);
        return shared;
    }

    // --- Messages. The receiver's class (or a superclass) must answer the
    // selector with a signature the arguments fit; otherwise the call raises
    // an Error to the caller. From there on the selector boundary holds:
    // making the receiver's app object, converting the arguments, the
    // operation and converting its result back. An exception escaping that
    // goes to the exception hook and the caller gets nothing.
    Value send(NativeObject& receiver, std::string_view selector, const std::vector<Value>& arguments = {});
    // An optional question: asked only when the delegate answers it; nothing
    // (nullopt) for a nil delegate, one that does not answer the selector, or
    // an operation that failed at the boundary.
    std::optional<Value> ask(NativeObject* delegate, std::string_view selector,
                             const std::vector<Value>& arguments = {});

    // Receives what escapes an operation at the selector boundary; by default
    // the process's unhandled-error event.
    void setExceptionHook(ExceptionHook hook) { exceptionHook_ = std::move(hook); }

private:
    const NativeClass& classNamed(std::string_view className) const;
    void checkOpen(const std::string& what) const;
    std::optional<Value> dispatch(NativeObject& receiver, const Method& method, const std::vector<Value>& arguments);

    std::map<std::string, std::unique_ptr<NativeClass>, std::less<>> classes_;
    std::map<std::string, NativeProtocol, std::less<>> protocols_;
    bool sealed_ = false;
    ExceptionHook exceptionHook_;
};

} // namespace vantrel::runtime
