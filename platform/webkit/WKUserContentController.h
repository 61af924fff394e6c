#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/webkit/WKUserScript.h"

#include <memory>
#include <vector>

typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace vantrel::webkit {

// The user scripts of the web views made with it. A script added later reaches
// the pages those views load from then on. Main thread only.
class WKUserContentController : public foundation::NSObject {
public:
    WKUserContentController();
    ~WKUserContentController() override;

    // Raises an Error (category "argument") for a null script.
    void addUserScript(std::shared_ptr<WKUserScript> userScript);
    void removeAllUserScripts();
    const std::vector<std::shared_ptr<WKUserScript>>& userScripts() const { return userScripts_; }

    // The engine's side, which web views are made with; null once disposed.
    WebKitUserContentManager* contentManager() const { return manager_; }

    void dispose() override;

private:
    WebKitUserContentManager* manager_;
    std::vector<std::shared_ptr<WKUserScript>> userScripts_;
};

} // namespace vantrel::webkit
