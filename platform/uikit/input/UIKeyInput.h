#pragma once

#include <string_view>

namespace vantrel::uikit {

// Where a press of an arrow key or of home/end puts the insertion point.
enum class UITextMovement {
    Backward,
    Forward,
    ToBeginning,
    ToEnd,
};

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

    // The other editing keys and the edit menu, for a view that offers them.
    // The character after the insertion point goes.
    virtual void deleteForward() {}
    virtual void moveInsertionPoint(UITextMovement /*movement*/) {}
    virtual void copy() {}
    virtual void cut() {}
    virtual void paste() {}
};

} // namespace vantrel::uikit
