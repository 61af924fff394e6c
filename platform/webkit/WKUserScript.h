#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/foundation/URLOrigin.h"

#include <optional>
#include <string>

namespace vantrel::webkit {

enum class WKUserScriptInjectionTime : int {
    // Before anything of the document exists, so before the page's own scripts.
    AtDocumentStart = 0,
    // Once the document has been parsed.
    AtDocumentEnd = 1,
};

// A script the web view runs in the pages it loads. Immutable.
class WKUserScript : public foundation::NSObject {
public:
    // forMainFrameOnly false puts it into every frame, cross-origin ones too.
    WKUserScript(std::string source, WKUserScriptInjectionTime injectionTime, bool forMainFrameOnly)
        : source_(std::move(source)), injectionTime_(injectionTime), forMainFrameOnly_(forMainFrameOnly) {}
    // Runs only in documents of that origin, whatever frame they are in and
    // however they were reached; other documents get nothing of it. The
    // source then runs as a block, so its let and const stay inside it.
    WKUserScript(std::string source, WKUserScriptInjectionTime injectionTime, bool forMainFrameOnly,
                 foundation::URLOrigin onlyOrigin)
        : source_(std::move(source)), injectionTime_(injectionTime), forMainFrameOnly_(forMainFrameOnly),
          onlyOrigin_(std::move(onlyOrigin)) {}

    const std::string& source() const { return source_; }
    WKUserScriptInjectionTime injectionTime() const { return injectionTime_; }
    bool isForMainFrameOnly() const { return forMainFrameOnly_; }
    const std::optional<foundation::URLOrigin>& onlyOrigin() const { return onlyOrigin_; }

private:
    std::string source_;
    WKUserScriptInjectionTime injectionTime_;
    bool forMainFrameOnly_;
    std::optional<foundation::URLOrigin> onlyOrigin_;
};

} // namespace vantrel::webkit
