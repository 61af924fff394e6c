/*
 * Keeps a single pasteboard, made on first use and kept for the process.
 */
#include "platform/uikit/input/UIPasteboard.h"

namespace vantrel::uikit {

UIPasteboard& UIPasteboard::generalPasteboard() {
    static UIPasteboard pasteboard;
    return pasteboard;
}

} // namespace vantrel::uikit
