/*
 * Keeps the native classes and protocols by name and routes messages to app objects. Registration
 * raises on a sealed registry, a taken name, an unknown superclass or a missing required selector.
 * alloc and create make NativeObjects by class name. send and ask both end in dispatch, which
 * checks the arguments, keeps the receiver alive during the call and hands any escaping exception
 * to the hook.
 */
#include "platform/runtime/ClassRegistry.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/runtime/NativeObject.h"

namespace vantrel::runtime {

// NSObject is inserted directly, bypassing registerClass; its empty superclass name would fail the
// superclass check there.
ClassRegistry::ClassRegistry() : exceptionHook_(&foundation::UnhandledErrors::raise) {
    classes_.emplace("NSObject", std::make_unique<NativeClass>("NSObject", ""));
    // Disposing an app object lets go of its native side, whoever disposes it.
    foundation::NSObject::setDisposeHook(&NativeObject::releaseAppReference);
}

ClassRegistry::~ClassRegistry() = default;

ClassRegistry& ClassRegistry::shared() {
    // Never destroyed, so that it outlives native objects that statics keep.
    static auto* registry = new ClassRegistry();
    return *registry;
}

// Registration is refused only after seal(); before that it always passes.
void ClassRegistry::checkOpen(const std::string& what) const {
    if (sealed_) {
        foundation::raiseError("runtime", "cannot register " + what + ": registration closed when the application "
                                                                      "started");
    }
}

const NativeProtocol& ClassRegistry::registerProtocol(NativeProtocol protocol) {
    checkOpen("the protocol " + protocol.name());
    // The name is copied first because the protocol itself is moved into the map; on a duplicate,
    // emplace leaves the earlier protocol in place.
    std::string name = protocol.name();
    auto [entry, added] = protocols_.emplace(name, std::move(protocol));
    if (!added) {
        foundation::raiseError("runtime", "the protocol " + name + " is registered already");
    }
    return entry->second;
}

const NativeClass& ClassRegistry::registerClass(NativeClass nativeClass) {
    // This reference into nativeClass is valid only until nativeClass is moved onto the heap,
    // which is why the map key is taken from registered.name() instead.
    const std::string& name = nativeClass.name();
    checkOpen("the class " + name);
    if (classes_.contains(name)) {
        foundation::raiseError("runtime", "the class " + name + " is registered already");
    }
    // The superclass is linked before the protocol check so that respondsToSelector also finds
    // methods inherited from it.
    nativeClass.superclass_ = lookup(nativeClass.superclassName());
    if (!nativeClass.superclass_) {
        foundation::raiseError("runtime", "the superclass " + nativeClass.superclassName() + " of " + name +
                                              " is not registered");
    }
    for (const std::string& adopted : nativeClass.protocols()) {
        const NativeProtocol* protocol = lookupProtocol(adopted);
        // An adopted protocol that is not registered is skipped, so none of its requirements are
        // checked.
        if (!protocol) {
            continue;
        }
        for (const std::string& selector : protocol->required()) {
            if (!nativeClass.respondsToSelector(selector)) {
                foundation::raiseError("runtime", name + " adopts " + adopted + " but does not answer its required " +
                                                      selector);
            }
        }
    }
    // The class is kept on the heap, so the returned reference and the superclass_ links of later
    // subclasses point at a fixed object.
    auto stored = std::make_unique<NativeClass>(std::move(nativeClass));
    const NativeClass& registered = *stored;
    classes_.emplace(registered.name(), std::move(stored));
    return registered;
}

const NativeClass* ClassRegistry::lookup(std::string_view className) const {
    auto found = classes_.find(className);
    return found == classes_.end() ? nullptr : found->second.get();
}

const NativeProtocol* ClassRegistry::lookupProtocol(std::string_view name) const {
    auto found = protocols_.find(name);
    return found == protocols_.end() ? nullptr : &found->second;
}

const NativeClass& ClassRegistry::classNamed(std::string_view className) const {
    const NativeClass* found = lookup(className);
    if (!found) {
        foundation::raiseError("runtime", "no native class is registered as " + std::string(className));
    }
    return *found;
}

NativeRef ClassRegistry::alloc(std::string_view className) {
    return NativeRef(new NativeObject(classNamed(className)));
}

NativeRef ClassRegistry::create(std::string_view className) {
    NativeRef native = alloc(className);
    // makeApp gets the native object so that a class without its own init can build the app object
    // around it; a refusal raises from here.
    native->pair(native->nativeClass().makeApp(*native));
    return native;
}

Value ClassRegistry::send(NativeObject& receiver, std::string_view selector, const std::vector<Value>& arguments) {
    const Method* method = receiver.nativeClass().findMethod(selector);
    if (!method) {
        foundation::raiseError("runtime", "a " + receiver.nativeClass().name() + " does not respond to " +
                                              std::string(selector));
    }
    // A failed operation yields an empty Value, the same Value a void operation returns.
    return dispatch(receiver, *method, arguments).value_or(Value());
}

std::optional<Value> ClassRegistry::ask(NativeObject* delegate, std::string_view selector,
                                        const std::vector<Value>& arguments) {
    // A nil delegate and a missing selector both end in nullopt without any call.
    const Method* method = delegate ? delegate->nativeClass().findMethod(selector) : nullptr;
    if (!method) {
        return std::nullopt;
    }
    return dispatch(*delegate, *method, arguments);
}

std::optional<Value> ClassRegistry::dispatch(NativeObject& receiver, const Method& method,
                                             const std::vector<Value>& arguments) {
    // Argument checks run outside the try, so a wrong count or kind raises to the caller rather
    // than reaching the hook.
    method.checkArguments(arguments);
    // The receiver lives through its own operation, even if that releases it.
    NativeRef keep(&receiver);
    try {
        return method.invoke(*receiver.appObject(), arguments);
    } catch (...) {
        // Everything is caught, including Errors from argument conversion such as an NSInteger
        // that does not fit an int.
        exceptionHook_(std::current_exception());
        return std::nullopt;
    }
}

} // namespace vantrel::runtime
