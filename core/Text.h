#pragma once

#include <optional>
#include <string>

namespace vantrel::core {

// A text that may be absent. Absent and the empty text are different values,
// and the system relies on the difference (an absent menu code loads the top
// level, an empty one loads nothing).
using Text = std::optional<std::string>;

// The text itself, or the empty text when absent: what a format placeholder receives.
inline std::string TextOrEmpty(const Text& text) {
    return text.value_or(std::string());
}

} // namespace vantrel::core
