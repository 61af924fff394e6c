#include "platform/uikit/lists/ReuseQueue.h"

namespace vantrel::uikit::detail {

std::shared_ptr<foundation::NSObject> makeAroundNewNative(runtime::ClassRegistry& registry,
                                                          const std::string& className) {
    // Once paired, the app object holds its native object; the view's owner
    // then decides how long both live.
    runtime::NativeRef native = registry.alloc(className);
    return native->appObject();
}

} // namespace vantrel::uikit::detail
