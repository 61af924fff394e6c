#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/runtime/ClassRegistry.h"

#include <memory>
#include <string_view>

namespace vantrel::webkit {

// WebKit's place in the class registry: the protocol WKNavigationDelegate and
// the native classes of the objects a web view hands its delegate (WKWebView,
// WKNavigation, NSError, NSURLAuthenticationChallenge, NSURLProtectionSpace,
// NSURLCredential), registered once into the shared registry after UIKit's.
// The app asks for registry() before it registers a class that adopts the
// protocol, and before it seals the registry.
class WebKitClasses {
public:
    static runtime::ClassRegistry& registry();

    // A platform object made here, paired with a native object of the class,
    // so that it can be handed across the selector boundary.
    template <class T> static std::shared_ptr<T> make(std::unique_ptr<T> object, std::string_view className) {
        return registry().adopt(std::move(object), className);
    }

private:
    static void registerInto(runtime::ClassRegistry& registry);
};

} // namespace vantrel::webkit
