#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/uikit/CGGeometry.h"

namespace vantrel::uikit {

// The one screen, as the current device profile describes it. Read anew on
// every call, so a profile chosen by a test takes effect at once.
class UIScreen : public foundation::NSObject {
public:
    static UIScreen& mainScreen();

    // Points, portrait, origin at zero.
    CGRect bounds() const;
    CGFloat scale() const;
    // Pixels, portrait.
    CGRect nativeBounds() const;

private:
    UIScreen() = default;
};

} // namespace vantrel::uikit
