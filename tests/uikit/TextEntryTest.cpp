/*
 * Tests for UITextField in a window fixture: focus and the keyboard notices, tap routing, secure
 * entry, the caret, editing commands, and the return key. KeyboardLog observes the default
 * notification center for as long as it lives and records each show and hide notice in order.
 * samePixels and inkedPixels compare the renderer's snapshots, and addField adds a field with a
 * 16-point system font to the root view. Each test focuses a field, then drives it through the
 * window or the event helpers, and checks the field's text, the first responder, the pasteboard,
 * the pixels or the logged notices.
 */
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/drawing/NSStringDrawing.h"
#include "platform/uikit/drawing/Renderer.h"
#include "platform/uikit/input/UIKeyboard.h"
#include "platform/uikit/input/UIPasteboard.h"
#include "platform/uikit/input/UITapGestureRecognizer.h"
#include "platform/uikit/testing/EventSynthesis.h"
#include "tests/uikit/DrawSupport.h"
#include "tests/uikit/WindowFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace vantrel::uikit;
using vantrel::foundation::NSNotificationCenter;

namespace {

// The keyboard notifications posted while it lives, in order.
class KeyboardLog {
public:
    // Both observers capture this, so the destructor must remove them before the log goes away.
    KeyboardLog() {
        auto& center = NSNotificationCenter::defaultCenter();
        // The notification's name and payload arguments are ignored; only the order of the notices
        // is recorded.
        show_ = center.addObserver(UIKeyboardWillShowNotification, [this](auto&, auto&) { posts.push_back("show"); });
        hide_ = center.addObserver(UIKeyboardWillHideNotification, [this](auto&, auto&) { posts.push_back("hide"); });
    }
    ~KeyboardLog() {
        NSNotificationCenter::defaultCenter().removeObserver(show_);
        NSNotificationCenter::defaultCenter().removeObserver(hide_);
    }

    std::vector<std::string> posts;

private:
    NSNotificationCenter::ObserverToken show_;
    NSNotificationCenter::ObserverToken hide_;
};

// Sizes are compared first so the pixel loop never reads past the smaller snapshot; any differing
// pixel returns false at once.
bool samePixels(const Snapshot& a, const Snapshot& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) {
        return false;
    }
    for (int y = 0; y < a.pixelHeight(); ++y) {
        for (int x = 0; x < a.pixelWidth(); ++x) {
            if (!(a.pixelAt(x, y) == b.pixelAt(x, y))) {
                return false;
            }
        }
    }
    return true;
}

// Counts pixels with nonzero alpha; a positive count shows that text was really drawn, so a match
// with an equally blank reference image proves nothing by itself.
int inkedPixels(const Snapshot& snapshot) {
    int inked = 0;
    for (int y = 0; y < snapshot.pixelHeight(); ++y) {
        for (int x = 0; x < snapshot.pixelWidth(); ++x) {
            inked += snapshot.pixelAt(x, y).alpha > 0 ? 1 : 0;
        }
    }
    return inked;
}

class TextEntryTest : public WindowFixture {
protected:
    // Every field gets the same font, so fields with equal text draw equal pixels and can be
    // compared by snapshot.
    std::shared_ptr<UITextField> addField(CGRect frame) {
        auto field = std::make_shared<UITextField>(frame);
        field->setFont(UIFont::systemFontOfSize(16));
        root->view()->addSubview(field);
        return field;
    }

    // A point inside the view, in window coordinates.
    static CGPoint inWindow(const UIView& view, CGPoint point) { return view.convertPointToView(point, nullptr); }
};

TEST_F(TextEntryTest, KeyboardShowsOnEachFocusAndHidesWhenTheLastFieldResigns) {
    KeyboardLog keyboard;
    auto form = std::make_shared<UIView>(CGRect(0, 0, 300, 200));
    root->view()->addSubview(form);
    auto a = std::make_shared<UITextField>(CGRect(10, 10, 200, 30));
    auto b = std::make_shared<UITextField>(CGRect(10, 60, 200, 30));
    form->addSubview(a);
    form->addSubview(b);

    EXPECT_EQ(window->firstResponder(), nullptr);
    // A second becomeFirstResponder on the focused field returns true but posts no second show.
    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(a->becomeFirstResponder());  // already: nothing posted again
    EXPECT_EQ(keyboard.posts, (std::vector<std::string>{"show"}));

    ASSERT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), b.get());
    // Moving focus from one field to another posts a new show with no hide between them.
    EXPECT_EQ(keyboard.posts, (std::vector<std::string>{"show", "show"}));

    EXPECT_TRUE(a->resignFirstResponder());  // not the first responder: no effect
    EXPECT_TRUE(b->isFirstResponder());
    EXPECT_TRUE(b->resignFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_EQ(keyboard.posts, (std::vector<std::string>{"show", "show", "hide"}));

    // Views that take no typing, or are outside a window, cannot take the focus.
    EXPECT_FALSE(form->becomeFirstResponder());
    EXPECT_FALSE(std::make_shared<UITextField>()->becomeFirstResponder());

    // A field that leaves the window, with a view around it, gives the focus up.
    ASSERT_TRUE(a->becomeFirstResponder());
    // Removing an ancestor of the focused field resigns it and posts a hide.
    form->removeFromSuperview();
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_EQ(keyboard.posts, (std::vector<std::string>{"show", "show", "hide", "show", "hide"}));
}

// On a desktop the window is typed into from a physical keyboard: nothing
// covers it, so focus moves and typing go on without a keyboard notice.
TEST_F(TextEntryTest, ADesktopWindowPostsNoKeyboardNotices) {
    // Set before the log and the fields exist, so no focus change in this test happens with the
    // on-screen keyboard.
    environment.setOnScreenKeyboard(false);
    KeyboardLog keyboard;
    auto a = std::make_shared<UITextField>(CGRect(10, 10, 200, 30));
    auto b = std::make_shared<UITextField>(CGRect(10, 60, 200, 30));
    root->view()->addSubview(a);
    root->view()->addSubview(b);

    ASSERT_TRUE(a->becomeFirstResponder());
    ASSERT_TRUE(b->becomeFirstResponder());
    // insertText goes to the first responder, which by now is b.
    EXPECT_TRUE(window->insertText("typed"));
    EXPECT_EQ(b->text(), "typed");
    EXPECT_TRUE(b->resignFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_TRUE(keyboard.posts.empty());
}

TEST_F(TextEntryTest, TapFocusesTheFieldAndTheEyeAboveItTogglesInstead) {
    auto field = addField({20, 100, 200, 30});
    field->setSecureTextEntry(true);
    // The picture over the right end of the field that shows the text.
    auto eye = std::make_shared<UIView>(CGRect(190, 105, 30, 20));
    eye->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        [&](UIGestureRecognizer&) { field->setSecureTextEntry(!field->isSecureTextEntry()); }));
    root->view()->addSubview(eye);

    // The eye's tap recognizer takes the tap, so secure entry toggles off while the field stays
    // unfocused.
    EXPECT_TRUE(tapAt(*window, inWindow(*eye, {15, 10})));
    EXPECT_FALSE(field->isSecureTextEntry());
    EXPECT_EQ(window->firstResponder(), nullptr);

    EXPECT_TRUE(tapAt(*window, inWindow(*field, {20, 15})));
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextEntryTest, SecureEntryDrawsBulletsAndTogglesLiveKeepingTheText) {
    CGRect frame{0, 0, 200, 30};
    auto field = addField(frame);
    field->setText("pass word");
    field->setSecureTextEntry(true);
    // Nine characters, nine bullets, drawn in clear by a plain field.
    auto bullets = addField(frame);
    // Nine bullet characters, one per character of "pass word", including the space.
    bullets->setText("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    auto clear = addField(frame);
    clear->setText("pass word");

    // Scale 2 renders at twice the point size, so small glyph differences show up in the
    // comparison.
    Snapshot hidden = Renderer::snapshotView(*field, 2);
    EXPECT_TRUE(samePixels(hidden, Renderer::snapshotView(*bullets, 2)));
    EXPECT_EQ(field->displayedText(), bullets->text());

    field->setSecureTextEntry(false);
    Snapshot shown = Renderer::snapshotView(*field, 2);
    EXPECT_TRUE(samePixels(shown, Renderer::snapshotView(*clear, 2)));
    EXPECT_FALSE(samePixels(shown, hidden));
    EXPECT_GT(inkedPixels(shown), 0);
    EXPECT_EQ(field->text(), "pass word");

    field->setSecureTextEntry(true);
    // Turning secure entry back on gives the same pixels as before, so toggling changes only the
    // display.
    EXPECT_TRUE(samePixels(Renderer::snapshotView(*field, 2), hidden));
    EXPECT_EQ(field->text(), "pass word");

    // A password is never copied out, nor cut.
    UIPasteboard::generalPasteboard().setString("before");
    ASSERT_TRUE(field->becomeFirstResponder());
    // copy and cut still return true as handled commands, yet the pasteboard and the text stay
    // unchanged.
    EXPECT_TRUE(window->copy());
    EXPECT_TRUE(window->cut());
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "before");
    EXPECT_EQ(field->text(), "pass word");
    // The general pasteboard is shared across tests, so it is emptied here before the next test
    // runs.
    UIPasteboard::generalPasteboard().setString(std::nullopt);
}

TEST_F(TextEntryTest, CaretIsDrawnAtTheInsertionPointWhileFocused) {
    auto field = addField({0, 0, 200, 30});
    field->setTintColor(UIColor::redColor());
    field->setText("ab");
    // The caret is expected just past the text's measured width, at mid height of the 30-point
    // field.
    CGFloat textEnd = sizeWithAttributes("ab", {field->font(), {}}).width;
    CGPoint afterText{textEnd + 1, 15};
    CGPoint atStart{1, 15};

    // No caret is drawn before the field is focused, so the tint color must not appear at the
    // sample point.
    EXPECT_FALSE(pixelIs(Renderer::snapshotView(*field, 2).pixelAtPoint(afterText), UIColor::redColor()));
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(pixelIs(Renderer::snapshotView(*field, 2).pixelAtPoint(afterText), UIColor::redColor()));

    // The caret follows the insertion point: after the move it is at x 1 and gone from the end.
    field->moveInsertionPoint(UITextMovement::ToBeginning);
    Snapshot moved = Renderer::snapshotView(*field, 2);
    EXPECT_TRUE(pixelIs(moved.pixelAtPoint(atStart), UIColor::redColor()));
    EXPECT_FALSE(pixelIs(moved.pixelAtPoint(afterText), UIColor::redColor()));
}

// One user action on the focused field.
struct Edit {
    enum Kind { Type, Backspace, Delete, Left, Right, Home, End, Copy, Cut, Paste } kind;
    std::string text = {};
};

struct EditCase {
    const char* name;
    std::string initial;
    std::optional<std::string> pasteboard;
    std::vector<Edit> edits;
    std::string expected;
    // Each typeText call counts as one change whatever its length, and edits that change nothing
    // count none: in "nothing beyond the ends" only the two typings count.
    int changes;  // editing-changed events
    // What the pasteboard holds after, when the edits copy.
    std::optional<std::string> copied = {};
};

TEST_F(TextEntryTest, EditingGivesTheExactText) {
    const std::vector<EditCase> cases = {
        {"spaces are kept", "", {}, {{Edit::Type, "  a b  "}}, "  a b  ", 1},
        {"typing at a moved point", "", {}, {{Edit::Type, "abc"}, {Edit::Left}, {Edit::Left}, {Edit::Type, "X"}},
         "aXbc", 2},
        {"home and end", "abc", {}, {{Edit::Home}, {Edit::Type, "Z"}, {Edit::End}, {Edit::Backspace}}, "Zab", 2},
        {"nothing beyond the ends", "ab", {},
         {{Edit::Right}, {Edit::Type, "c"}, {Edit::Home}, {Edit::Backspace}, {Edit::Left}, {Edit::Type, "_"}},
         "_abc", 2},
        {"a letter of two code points goes as one", "ae\u0301b", {}, {{Edit::Left}, {Edit::Backspace}}, "ab", 1},
        {"a letter of two bytes goes as one", "x\u00f1", {}, {{Edit::Backspace}}, "x", 1},
        {"deleting everything", "ab", {}, {{Edit::Backspace}, {Edit::Backspace}, {Edit::Backspace}, {Edit::Type, "c"}},
         "c", 3},
        {"paste at the point, line breaks as spaces", "ac", " b\r\nb\n", {{Edit::Left}, {Edit::Paste}}, "a b b c", 1},
        {"paste with nothing copied", "ab", std::nullopt, {{Edit::Paste}}, "ab", 0},
        {"delete takes the letter after the point", "ae\u0301b", {}, {{Edit::Home}, {Edit::Delete}, {Edit::Delete},
         {Edit::Delete}, {Edit::Delete}}, "", 3},
        {"copy takes the whole text", "host", {}, {{Edit::Copy}, {Edit::End}, {Edit::Paste}}, "hosthost", 1, "host"},
        {"cut takes it away", "host", "old", {{Edit::Cut}, {Edit::Type, "x"}, {Edit::Paste}}, "xhost", 3, "host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new field and removes it at the end; removing it resigns its focus, so
        // the next case focuses its own field.
        auto field = addField({0, 0, 200, 30});
        int changes = 0;
        field->addTarget([&](UIControl&) { ++changes; }, UIControlEvents::EditingChanged);
        field->setText(c.initial);
        // Setting nullopt empties the pasteboard, which the "paste with nothing copied" case
        // needs.
        UIPasteboard::generalPasteboard().setString(c.pasteboard);
        ASSERT_TRUE(field->becomeFirstResponder());
        for (const auto& edit : c.edits) {
            switch (edit.kind) {
            case Edit::Type: ASSERT_TRUE(typeText(*window, edit.text)); break;
            case Edit::Backspace: ASSERT_TRUE(pressBackspace(*window)); break;
            case Edit::Delete: ASSERT_TRUE(window->deleteForward()); break;
            case Edit::Left: ASSERT_TRUE(window->moveInsertionPoint(UITextMovement::Backward)); break;
            case Edit::Right: ASSERT_TRUE(window->moveInsertionPoint(UITextMovement::Forward)); break;
            case Edit::Home: ASSERT_TRUE(window->moveInsertionPoint(UITextMovement::ToBeginning)); break;
            case Edit::End: ASSERT_TRUE(window->moveInsertionPoint(UITextMovement::ToEnd)); break;
            case Edit::Copy: ASSERT_TRUE(window->copy()); break;
            case Edit::Cut: ASSERT_TRUE(window->cut()); break;
            case Edit::Paste: ASSERT_TRUE(window->paste()); break;
            }
        }
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(changes, c.changes);
        if (c.copied) {
            EXPECT_EQ(UIPasteboard::generalPasteboard().string(), c.copied);
        }
        field->removeFromSuperview();
    }
    UIPasteboard::generalPasteboard().setString(std::nullopt);
}

TEST_F(TextEntryTest, ReturnAsksTheFieldAndTypingFollowsTheFocus) {
    KeyboardLog keyboard;
    auto server = addField({0, 0, 200, 30});
    auto login = addField({0, 40, 200, 30});
    auto password = addField({0, 80, 200, 30});
    password->setSecureTextEntry(true);
    password->setReturnKeyType(UIReturnKeyType::Done);
    std::vector<UITextField*> asked;
    // The inner handler keeps next by value and asked by reference; it moves the focus itself and
    // returns true.
    auto moveTo = [&](std::shared_ptr<UITextField> next) {
        return [&asked, next](UITextField& field) {
            asked.push_back(&field);
            next->becomeFirstResponder();
            return true;
        };
    };
    server->setShouldReturn(moveTo(login));
    login->setShouldReturn(moveTo(password));
    password->setShouldReturn([&](UITextField& field) {
        asked.push_back(&field);
        field.resignFirstResponder();
        return true;
    });

    EXPECT_EQ(server->returnKeyType(), UIReturnKeyType::Default);
    EXPECT_EQ(static_cast<int>(password->returnKeyType()), 9);
    // With no first responder the return key is not handled and returns false.
    EXPECT_FALSE(pressReturn(*window));  // no first responder
    ASSERT_TRUE(tapAt(*window, inWindow(*server, {10, 15})));
    // Each newline acts as return: it goes to the focused field's handler, which moves the focus,
    // and it is not inserted; the text after it goes to the next field, with its spaces kept.
    EXPECT_TRUE(typeText(*window, "host\n  user \n"));
    EXPECT_TRUE(typeText("secret"));
    EXPECT_TRUE(pressReturn());

    EXPECT_EQ(server->text(), "host");
    EXPECT_EQ(login->text(), "  user ");
    EXPECT_EQ(password->text(), "secret");
    EXPECT_EQ(asked, (std::vector<UITextField*>{server.get(), login.get(), password.get()}));
    EXPECT_EQ(window->firstResponder(), nullptr);
    // One show for each field that took the focus, and one hide when the password field resigned.
    EXPECT_EQ(keyboard.posts, (std::vector<std::string>{"show", "show", "show", "hide"}));
    // With no first responder, typing and backspace are not handled and return false.
    EXPECT_FALSE(typeText(*window, "x"));
    EXPECT_FALSE(pressBackspace());

    // Without a handler, return changes neither the text nor the focus.
    auto plain = addField({0, 120, 200, 30});
    ASSERT_TRUE(plain->becomeFirstResponder());
    // Without a handler, return still drops the newline from the text but keeps the focus.
    EXPECT_TRUE(typeText(*window, "a\nb"));
    EXPECT_EQ(plain->text(), "ab");
    EXPECT_TRUE(plain->isFirstResponder());
}

} // namespace
