/*
 * Registers WebKit's protocol and classes into UIKit's shared class registry, once, on the first
 * call to registry(). It also turns a block that arrives from the script side into a C++ challenge
 * completion handler. That handler passes the disposition on as an integer and the credential as a
 * native object; a credential without a native side is first replaced by an adopted copy.
 */
#include "platform/webkit/WebKitClasses.h"

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLCredential.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/webkit/WKNavigationDelegate.h"

namespace vantrel::webkit {

using runtime::ClassRegistry;
using runtime::NativeClass;
using runtime::NativeProtocol;

ClassRegistry& WebKitClasses::registry() {
    // The lambda runs once, under C++ static initialisation. UIKit's registry() is called before
    // registerInto, so whatever it registers is already in place when WebKit's classes name UIView
    // and NSObject as their parents.
    static ClassRegistry& shared = []() -> ClassRegistry& {
        ClassRegistry& registry = uikit::UIKitClasses::registry();
        registerInto(registry);
        return registry;
    }();
    return shared;
}

void WebKitClasses::registerInto(ClassRegistry& registry) {
    namespace selector = WKNavigationDelegateSelector;
    registry.registerProtocol(NativeProtocol(WKNavigationDelegateProtocol, {},
                                             {selector::DidStartProvisionalNavigation, selector::DidFinishNavigation,
                                              selector::DidFailNavigation, selector::DidFailProvisionalNavigation,
                                              selector::DidReceiveAuthenticationChallenge}));

    registry.registerClass(NativeClass("WKWebView", "UIView"));
    registry.registerClass(NativeClass("WKNavigation", "NSObject"));
    // Foundation's objects that cross to a delegate, unless registered before.
    for (const char* name : {"NSError", "NSURLAuthenticationChallenge", "NSURLProtectionSpace", "NSURLCredential"}) {
        if (!registry.lookup(name)) {
            registry.registerClass(NativeClass(name, "NSObject"));
        }
    }
}

} // namespace vantrel::webkit

namespace vantrel::runtime::detail {

using foundation::NSURLCredential;
using foundation::NSURLSessionAuthChallengeDisposition;

webkit::WKAuthenticationChallengeCompletionHandler
Marshal<webkit::WKAuthenticationChallengeCompletionHandler>::in(const Value& value, std::string_view, std::size_t) {
    // A None value gives an empty std::function, so the caller holds no handler at all rather than
    // one that does nothing.
    if (value.isNone()) {
        return {};
    }
    return [block = value.asBlock()](NSURLSessionAuthChallengeDisposition disposition,
                                     std::shared_ptr<NSURLCredential> credential) {
        Value object;
        if (credential) {
            // The app makes credentials as plain objects; an immutable copy
            // with a native side stands for one that has none.
            NativeObject* native = NativeObject::of(*credential);
            if (!native) {
                credential = webkit::WebKitClasses::make(std::make_unique<NSURLCredential>(credential->user(),
                                                                                           credential->password(),
                                                                                           credential->persistence()),
                                                         "NSURLCredential");
                native = NativeObject::of(*credential);
            }
            object = Value(native);
        }
        // The disposition crosses as a plain int, and object stays None when no credential was
        // given.
        block({Value(static_cast<int>(disposition)), object});
    };
}

} // namespace vantrel::runtime::detail
