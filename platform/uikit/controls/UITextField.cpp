/*
 * Implements the one-line text field. Edits change text_ and insertionPoint_ together, stepping
 * between the byte offsets that TextLayout::insertionStops reports. User edits end in
 * editingChanged, which asks for a redraw and sends EditingChanged, while setText and caret moves
 * only redraw. setText, insertText and paste check their text as UTF-8 before storing it. drawRect
 * draws the border, then clips to textRectForBounds and draws the placeholder or displayedText,
 * sliding the text left so the caret stays visible.
 */
#include "platform/uikit/controls/UITextField.h"

#include "platform/foundation/Error.h"
#include "platform/uikit/drawing/GraphicsContext.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/drawing/TextLayout.h"
#include "platform/uikit/input/UIPasteboard.h"

#include <glib.h>

#include <algorithm>
#include <vector>

namespace vantrel::uikit {
namespace {

constexpr const char* kBullet = "\u2022";
constexpr CGFloat kCaretWidth = 2;
// Between a drawn border and the text.
constexpr CGFloat kBorderInset = 7;
constexpr CGFloat kRoundedRectRadius = 5;

const UIColor kPlaceholderColor = UIColor::colorWithRed(0, 0, 0.1, 0.22);
const UIColor kBorderColor = UIColor::colorWithWhite(0.2, 1);
const UIColor kRoundedRectBorderColor = UIColor::colorWithWhite(0.8, 1);

// Raises an Error before any change is made, so a rejected text leaves the field as it was.
void requireUtf8(std::string_view text) {
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        foundation::raiseError("UITextField", "text is not UTF-8");
    }
}

// One clipped line, so that a measured width matches where the text is drawn, which the caret
// position in drawRect relies on.
TextLayout::Options oneLine() {
    TextLayout::Options options;
    options.numberOfLines = 1;
    options.lineBreakMode = NSLineBreakMode::ByClipping;
    return options;
}

std::string bullets(std::size_t count) {
    std::string shown;
    for (std::size_t index = 0; index < count; ++index) {
        shown += kBullet;
    }
    return shown;
}

} // namespace

UITextField::UITextField() : UITextField(CGRect{}) {}

UITextField::UITextField(CGRect frame) : UIControl(frame) {}

void UITextField::setText(std::string text) {
    requireUtf8(text);
    text_ = std::move(text);
    // The old insertion point may lie beyond the new text, so it is reset to the end.
    insertionPoint_ = text_.size();
    setNeedsDisplay();
}

std::string UITextField::displayedText() const {
    // There is one more stop than bullets drawn: three stops give two bullets.
    return secureTextEntry_ ? bullets(TextLayout::insertionStops(text_).size() - 1) : text_;
}

// --- Editing

void UITextField::insertText(std::string_view text) {
    // The whole text is checked before the first piece goes in, so a bad text inserts nothing. It
    // is split at each newline, which is never stored: "ab\ncd" inserts "ab", asks shouldReturn
    // once, then inserts "cd".
    requireUtf8(text);
    // A should-return handler may drop the last other reference to the field.
    auto keep = weak_from_this().lock();
    std::size_t start = 0;
    while (true) {
        std::size_t lineEnd = text.find('\n', start);
        insertLine(text.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start));
        if (lineEnd == std::string_view::npos) {
            return;
        }
        if (shouldReturn_) {
            // A copy is called, so a handler that replaces shouldReturn_ does not destroy the
            // function it is running in.
            auto handler = shouldReturn_;
            handler(*this);
        }
        start = lineEnd + 1;
    }
}

void UITextField::insertLine(std::string_view text) {
    // An empty piece, as between two newlines, reports no change.
    if (text.empty()) {
        return;
    }
    text_.insert(insertionPoint_, text);
    insertionPoint_ += text.size();
    editingChanged();
}

void UITextField::deleteBackward() {
    auto stops = TextLayout::insertionStops(text_);
    // lower_bound finds the first stop at or past the caret, and the stop before it starts the
    // character to delete. With a one-byte then a two-byte character, stops are {0, 1, 3}: a caret
    // at 3 erases bytes 1 to 3 and moves to 1.
    auto before = std::lower_bound(stops.begin(), stops.end(), insertionPoint_);
    if (before == stops.begin()) {
        return;
    }
    std::size_t from = *std::prev(before);
    text_.erase(from, insertionPoint_ - from);
    insertionPoint_ = from;
    editingChanged();
}

void UITextField::deleteForward() {
    auto stops = TextLayout::insertionStops(text_);
    // upper_bound finds the first stop past the caret. The character up to it is erased, and the
    // caret keeps its offset.
    auto after = std::upper_bound(stops.begin(), stops.end(), insertionPoint_);
    if (after == stops.end()) {
        return;
    }
    text_.erase(insertionPoint_, *after - insertionPoint_);
    editingChanged();
}

void UITextField::moveInsertionPoint(UITextMovement movement) {
    switch (movement) {
    case UITextMovement::ToBeginning:
        insertionPoint_ = 0;
        break;
    case UITextMovement::ToEnd:
        insertionPoint_ = text_.size();
        break;
    case UITextMovement::Backward: {
        auto stops = TextLayout::insertionStops(text_);
        auto before = std::lower_bound(stops.begin(), stops.end(), insertionPoint_);
        if (before != stops.begin()) {
            insertionPoint_ = *std::prev(before);
        }
        break;
    }
    case UITextMovement::Forward: {
        auto stops = TextLayout::insertionStops(text_);
        auto after = std::upper_bound(stops.begin(), stops.end(), insertionPoint_);
        if (after != stops.end()) {
            insertionPoint_ = *after;
        }
        break;
    }
    }
    // The caret is drawn at the insertion point.
    setNeedsDisplay();
}

void UITextField::paste() {
    const auto& copied = UIPasteboard::generalPasteboard().string();
    if (!copied) {
        return;
    }
    // One line: each line break, of whichever convention, becomes one space.
    std::string line;
    for (std::size_t index = 0; index < copied->size(); ++index) {
        char character = (*copied)[index];
        // A "\r\n" pair keeps only its '\n', so "a\r\nb" and "a\rb" both become "a b".
        if (character == '\r' && index + 1 < copied->size() && (*copied)[index + 1] == '\n') {
            continue;
        }
        line += character == '\n' || character == '\r' ? ' ' : character;
    }
    requireUtf8(line);
    insertLine(line);
}

void UITextField::copy() {
    // An empty or secure field leaves the pasteboard as it was.
    if (!secureTextEntry_ && !text_.empty()) {
        UIPasteboard::generalPasteboard().setString(text_);
    }
}

void UITextField::cut() {
    if (secureTextEntry_ || text_.empty()) {
        return;
    }
    copy();
    text_.clear();
    // The insertion point must stay within the now empty text.
    insertionPoint_ = 0;
    editingChanged();
}

void UITextField::editingChanged() {
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEvents::EditingChanged);
}

// --- Touches

bool UITextField::touchesEnded(CGPoint point) {
    // A touch that the control sees end inside it gives the field the focus.
    if (!UIControl::touchesEnded(point)) {
        return false;
    }
    becomeFirstResponder();
    return true;
}

// --- Drawing

CGRect UITextField::textRectForBounds(CGRect bounds) const {
    if (borderStyle_ == UITextBorderStyle::None) {
        return bounds;
    }
    // The inset is at most half the width, so the text box never has a negative width: a
    // 10-point-wide field gets an inset of 5 and a box 0 wide.
    CGFloat inset = std::min(kBorderInset, bounds.width() / 2);
    return {bounds.minX() + inset, bounds.minY(), bounds.width() - 2 * inset, bounds.height()};
}

void UITextField::drawRect(GraphicsContext& context, CGRect bounds) {
    if (borderStyle_ != UITextBorderStyle::None) {
        // A one-point line just inside the bounds.
        CGRect line{bounds.minX() + 0.5, bounds.minY() + 0.5, bounds.width() - 1, bounds.height() - 1};
        bool rounded = borderStyle_ == UITextBorderStyle::RoundedRect;
        context.strokeRoundedRect(line, rounded ? kRoundedRectRadius : 0, 1,
                                  rounded ? kRoundedRectBorderColor : kBorderColor);
    }

    CGRect box = textRectForBounds(bounds);
    context.saveGState();
    context.clipToRect(box);

    CGFloat lineHeight = font_.lineHeight();
    CGFloat top = box.minY() + (box.height() - lineHeight) / 2;
    bool editing = isFirstResponder();
    std::string shown = displayedText();
    // Measured as it is drawn: the shown text up to the insertion point.
    CGFloat caretX = 0;
    if (editing) {
        // insertionPoint_ is a byte offset in text_, not in the bullets, so the prefix is taken
        // from text_ and then turned into bullets.
        std::string before = text_.substr(0, insertionPoint_);
        if (secureTextEntry_) {
            before = bullets(TextLayout::insertionStops(before).size() - 1);
        }
        caretX = TextLayout(before, font_, oneLine()).size().width;
    }
    // A text longer than the box slides left to keep the caret in sight.
    CGFloat shift = std::max<CGFloat>(0, caretX + kCaretWidth - box.width());

    if (text_.empty() && placeholder_) {
        // The placeholder is only shown while text_ is empty, so it is drawn without the shift.
        context.drawText(TextLayout(*placeholder_, font_, oneLine()), {box.minX(), top}, kPlaceholderColor);
    } else {
        context.drawText(TextLayout(shown, font_, oneLine()), {box.minX() - shift, top}, textColor_);
    }
    if (editing) {
        context.fillRect({box.minX() + caretX - shift, top, kCaretWidth, lineHeight}, tintColor());
    }
    context.restoreGState();
}

} // namespace vantrel::uikit
