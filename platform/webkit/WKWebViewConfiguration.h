#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/webkit/WKUserContentController.h"
#include "platform/webkit/WKWebsiteDataStore.h"

#include <memory>

namespace vantrel::webkit {

// What a web view is made with; read once, when the view is made, so later
// changes reach only views made after them.
class WKWebViewConfiguration : public foundation::NSObject {
public:
    // A new empty user content controller and the default data store.
    WKWebViewConfiguration();

    const std::shared_ptr<WKUserContentController>& userContentController() const { return userContentController_; }
    // Each raises an Error (category "argument") for null.
    void setUserContentController(std::shared_ptr<WKUserContentController> controller);
    const std::shared_ptr<WKWebsiteDataStore>& websiteDataStore() const { return websiteDataStore_; }
    void setWebsiteDataStore(std::shared_ptr<WKWebsiteDataStore> store);

private:
    std::shared_ptr<WKUserContentController> userContentController_;
    std::shared_ptr<WKWebsiteDataStore> websiteDataStore_;
};

} // namespace vantrel::webkit
