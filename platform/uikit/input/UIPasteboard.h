#pragma once

#include "platform/foundation/NSObject.h"

#include <optional>
#include <string>
#include <utility>

namespace vantrel::uikit {

// The process's pasteboard: the text that a paste inserts. Tests set it as a
// user would by copying. Main thread.
class UIPasteboard : public foundation::NSObject {
public:
    static UIPasteboard& generalPasteboard();

    // None until something is copied.
    const std::optional<std::string>& string() const { return string_; }
    void setString(std::optional<std::string> string) { string_ = std::move(string); }

private:
    UIPasteboard() = default;

    std::optional<std::string> string_;
};

} // namespace vantrel::uikit
