#pragma once

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/drawing/UIFont.h"
#include "platform/uikit/input/UIKeyInput.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::uikit {

enum class UIReturnKeyType : int {
    Default = 0,
    Go = 1,
    Google = 2,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Yahoo = 8,
    Done = 9,
};

enum class UITextBorderStyle : int {
    None = 0,
    Line = 1,
    Bezel = 2,
    RoundedRect = 3,
};

// One line of editable text. A touch that ends on the field makes it the first
// responder; then typing (UIKeyInput, through the window) edits its text at
// the insertion point, which moves by whole characters as the user sees them.
// The text is kept exactly as typed or set, never trimmed. While secure, one
// bullet per character is drawn instead, and the text itself stays as it is.
// User edits, not setText, report UIControlEvents::EditingChanged.
class UITextField : public UIControl, public UIKeyInput {
public:
    using ShouldReturn = std::function<bool(UITextField& field)>;

    UITextField();
    explicit UITextField(CGRect frame);

    const std::string& text() const { return text_; }
    // Puts the insertion point after the text. Raises an Error for text that
    // is not UTF-8.
    void setText(std::string text);
    // Drawn in grey while the text is empty; none until set.
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> placeholder) {
        placeholder_ = std::move(placeholder);
        setNeedsDisplay();
    }
    // The system font of 17 points until set.
    const UIFont& font() const { return font_; }
    void setFont(UIFont font) {
        font_ = std::move(font);
        setNeedsDisplay();
    }
    // Black until set.
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(UIColor color) {
        textColor_ = std::move(color);
        setNeedsDisplay();
    }
    // None until set: no frame is drawn around the text.
    UITextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(UITextBorderStyle style) {
        borderStyle_ = style;
        setNeedsDisplay();
    }
    // Off until set; takes effect on the next drawing.
    bool isSecureTextEntry() const { return secureTextEntry_; }
    void setSecureTextEntry(bool secure) {
        secureTextEntry_ = secure;
        setNeedsDisplay();
    }
    // The caption of the keyboard's return key; Default until set.
    UIReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }
    // Asked each time the return key is pressed while the field takes the
    // typing; the field itself does nothing more on return.
    const ShouldReturn& shouldReturn() const { return shouldReturn_; }
    void setShouldReturn(ShouldReturn handler) { shouldReturn_ = std::move(handler); }

    // --- Editing: what the keyboard and the edit menu do.
    // A byte offset in text(), between two characters.
    std::size_t insertionPoint() const { return insertionPoint_; }
    void moveInsertionPoint(UITextMovement movement) override;
    // Inserts the pasteboard's text at the insertion point, its line breaks
    // made spaces; nothing when the pasteboard holds none.
    void paste() override;
    // The field has no selection: copy and cut take its whole text, and a
    // secure field gives none away.
    void copy() override;
    void cut() override;
    // The text as drawn: the text, or one bullet per character while secure.
    std::string displayedText() const;

    bool hasText() const override { return !text_.empty(); }
    // Raises an Error for text that is not UTF-8.
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    void deleteForward() override;

    bool canBecomeFirstResponder() const override { return true; }
    bool touchesEnded(CGPoint point) override;

    // Where the text is drawn within the bounds: inside the border, if any.
    CGRect textRectForBounds(CGRect bounds) const;
    void drawRect(cairo_t* context, CGRect bounds) override;

private:
    void insertLine(std::string_view text);
    void editingChanged();

    std::string text_;
    std::size_t insertionPoint_ = 0;
    std::optional<std::string> placeholder_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::blackColor();
    UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
    bool secureTextEntry_ = false;
    UIReturnKeyType returnKeyType_ = UIReturnKeyType::Default;
    ShouldReturn shouldReturn_;
};

} // namespace vantrel::uikit
