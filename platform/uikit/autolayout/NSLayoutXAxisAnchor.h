#pragma once

#include "platform/uikit/autolayout/NSLayoutAnchor.h"

namespace vantrel::uikit {

struct HorizontalAxis;

// A horizontal position: leading, trailing or centre X.
using NSLayoutXAxisAnchor = NSLayoutAxisAnchor<HorizontalAxis>;

} // namespace vantrel::uikit
