#pragma once

#include <string_view>

namespace vantrel::uikit {

// What a view that takes typing offers the keyboard. A first responder with
// it makes the keyboard show (see UIWindow).
class UIKeyInput {
public:
    virtual ~UIKeyInput() = default;

    virtual bool hasText() const = 0;
    // Characters typed at the insertion point, UTF-8; a line break is a press
    // of the return key.
    virtual void insertText(std::string_view text) = 0;
    // The character before the insertion point goes; nothing at the start.
    virtual void deleteBackward() = 0;
};

} // namespace vantrel::uikit
