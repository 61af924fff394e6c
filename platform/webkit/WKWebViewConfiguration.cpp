/*
 * Builds a configuration from a fresh user content controller and the process's shared default
 * data store, and keeps both fields non-null: each setter raises before it assigns, so a rejected
 * null leaves the earlier value in place.
 */
#include "platform/webkit/WKWebViewConfiguration.h"

#include "platform/foundation/Error.h"

namespace vantrel::webkit {

WKWebViewConfiguration::WKWebViewConfiguration()
    : userContentController_(std::make_shared<WKUserContentController>()),
      websiteDataStore_(WKWebsiteDataStore::defaultDataStore()) {}

void WKWebViewConfiguration::setUserContentController(std::shared_ptr<WKUserContentController> controller) {
    if (!controller) {
        foundation::raiseError("argument", "a web view needs a user content controller");
    }
    userContentController_ = std::move(controller);
}

void WKWebViewConfiguration::setWebsiteDataStore(std::shared_ptr<WKWebsiteDataStore> store) {
    if (!store) {
        foundation::raiseError("argument", "a web view needs a website data store");
    }
    websiteDataStore_ = std::move(store);
}

} // namespace vantrel::webkit
