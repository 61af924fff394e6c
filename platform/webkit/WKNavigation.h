#pragma once

#include "platform/foundation/NSObject.h"

namespace vantrel::webkit {

// One navigation of a web view, from its provisional start to its finish or
// failure; the delegate's questions about it carry the same object. A load
// the app asks for gets the object that loadRequest returned; one the page
// starts (a link, a form, a script) gets a new one.
class WKNavigation : public foundation::NSObject {};

} // namespace vantrel::webkit
