#pragma once

#include "platform/uikit/autolayout/NSLayoutAnchor.h"

namespace vantrel::uikit {

struct VerticalAxis;

// A vertical position: top, bottom or centre Y.
using NSLayoutYAxisAnchor = NSLayoutAxisAnchor<VerticalAxis>;

} // namespace vantrel::uikit
