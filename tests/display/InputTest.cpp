/*
 * Drives a shown window with real pointer and keyboard input through the fixture's `input` and
 * checks that buttons, gesture recognisers, scroll views and text fields react to it. Each test
 * builds views under the root view and waits one `nextFrame` so they are laid out and on screen
 * before any input is sent. After each piece of input, `settle` runs the loop until the expected
 * state appears, because input is only sent and takes effect later. The clipboard test reads and
 * writes the GTK clipboard directly, so copy, cut and paste are checked against the system
 * clipboard.
 */
#include "DisplayFixture.h"

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/drawing/UIColor.h"
#include "platform/uikit/input/UIPasteboard.h"
#include "platform/uikit/input/UISwipeGestureRecognizer.h"
#include "platform/uikit/lists/UIScrollView.h"

#include <gtest/gtest.h>

#include <string>

using namespace vantrel::uikit;

namespace {

class InputTest : public DisplayFixture {
protected:
    // Creates a text field at the given frame inside the root view and returns it, so the test
    // keeps a handle to read its text and focus.
    std::shared_ptr<UITextField> addField(CGRect frame) {
        auto field = std::make_shared<UITextField>(frame);
        root->view()->addSubview(field);
        return field;
    }
};

TEST_F(InputTest, PointerPressesAreTouchesForButtonsRecognisersAndScrollViews) {
    auto button = std::make_shared<UIButton>(CGRect{20, 40, 120, 44});
    int pressed = 0;
    button->addTarget([&](UIControl&) { ++pressed; }, UIControlEvents::TouchUpInside);
    root->view()->addSubview(button);
    int swipes = 0;
    root->view()->addGestureRecognizer(
        std::make_shared<UISwipeGestureRecognizer>([&](UIGestureRecognizer&) { ++swipes; }));
    auto scroll = std::make_shared<UIScrollView>(CGRect{0, 300, 375, 300});
    scroll->setContentSize({375, 2000});
    root->view()->addSubview(scroll);
    // One frame first, so hit-testing sees the button, the recogniser and the scroll view in place
    // before the click arrives.
    ASSERT_TRUE(nextFrame());

    input->click({80, 60});
    ASSERT_TRUE(settle([&] { return pressed == 1; }));
    // This drag is almost horizontal (220 points across, 5 down) and starts at y 200, below the
    // button (y 40 to 84) and above the scroll view (from y 300), so it can only be taken as a
    // swipe on the root view.
    input->drag({40, 200}, {260, 205});
    ASSERT_TRUE(settle([&] { return swipes == 1; }));
    // The swipe must not also count as a tap on the button.
    EXPECT_EQ(pressed, 1);

    // Dragged up, the content follows the pointer from where the drag began.
    input->moveTo({180, 550});
    input->press();
    input->moveTo({180, 520});
    ASSERT_TRUE(settle([&] { return scroll->isDragging(); }));
    input->moveTo({180, 400});
    input->release();
    ASSERT_TRUE(settle([&] { return !scroll->isDragging(); }));
    CGFloat dragged = scroll->contentOffset().y;
    // The pointer was pressed at 550 and was at 520 when dragging was recognised, then released at
    // 400; only the 520 to 400 stretch moves the content, so the offset is 120 and not 150.
    EXPECT_EQ(dragged, 120);

    // The wheel scrolls the scroll view under the pointer, and only it.
    input->wheel({180, 450}, 3);
    // Three notches down at y 450, which is inside the scroll view's frame (y 300 to 600), must
    // raise the offset above the dragged value.
    ASSERT_TRUE(settle([&] { return scroll->contentOffset().y > dragged; }));
    // y 100 lies above the scroll view, so these three notches must leave it alone; the single
    // notch up then has to bring the offset below the three-notch bound while it stays above
    // `dragged`.
    input->wheel({180, 100}, 3);
    input->wheel({180, 450}, -1);
    ASSERT_TRUE(settle([&] { return scroll->contentOffset().y < dragged + 3 * 48; }));
    EXPECT_GT(scroll->contentOffset().y, dragged);
}

TEST_F(InputTest, KeysTypeIntoTheFocusedFieldThroughTheInputMethod) {
    auto field = addField({20, 100, 300, 40});
    auto other = addField({20, 200, 300, 40});
    int returns = 0;
    field->setShouldReturn([&](UITextField&) {
        ++returns;
        return true;
    });
    ASSERT_TRUE(nextFrame());

    input->click({100, 120});
    ASSERT_TRUE(settle([&] { return field->isFirstResponder(); }));
    // Non-ASCII text goes through `type`, which maps keys missing from the keymap before pressing
    // them.
    input->type("Grüße, ");
    ASSERT_TRUE(settle([&] { return field->text() == "Grüße, "; }));
    // A dead key and a letter compose one character.
    input->key("dead_acute");
    input->key("e");
    ASSERT_TRUE(settle([&] { return field->text() == "Grüße, é"; }));
    input->type("日本");
    ASSERT_TRUE(settle([&] { return field->text() == "Grüße, é日本"; }));

    // Traced: BackSpace drops the final 本; Home moves to the start; Delete removes G; Right steps
    // past r; x is inserted after it, giving "rxüße, é日".
    input->key("BackSpace");
    input->key("Home");
    input->key("Delete");
    input->key("Right");
    input->key("x");
    ASSERT_TRUE(settle([&] { return field->text() == "rxüße, é日"; }));
    // End then Left puts the caret just before 日, so y lands between é and 日.
    input->key("End");
    input->key("Left");
    input->key("y");
    ASSERT_TRUE(settle([&] { return field->text() == "rxüße, éy日"; }));

    // Return calls the should-return handler once; the test counts the calls.
    input->key("Return");
    ASSERT_TRUE(settle([&] { return returns == 1; }));

    // A press beside the field keeps it editing; the other field takes over
    // only when pressed itself.
    input->click({300, 400});
    input->click({100, 220});
    ASSERT_TRUE(settle([&] { return other->isFirstResponder(); }));
    input->type("z");
    ASSERT_TRUE(settle([&] { return other->text() == "z"; }));
    // Typing into the second field leaves the first field's text as it was.
    EXPECT_EQ(field->text(), "rxüße, éy日");
}

TEST_F(InputTest, CopyCutAndPasteGoThroughTheSystemClipboard) {
    auto field = addField({20, 100, 300, 40});
    auto other = addField({20, 200, 300, 40});
    field->setText("copied text");
    ASSERT_TRUE(nextFrame());
    // The GTK clipboard for the standard copy selection, the same one other programs read and
    // write.
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);

    input->click({100, 120});
    ASSERT_TRUE(settle([&] { return field->isFirstResponder(); }));
    // Control+C with the field focused copies its text; the settle polls the clipboard until the
    // text arrives.
    input->key("c", true);
    ASSERT_TRUE(settle([&] {
        gchar* text = gtk_clipboard_wait_for_text(clipboard);
        bool copied = text && std::string(text) == "copied text";
        g_free(text);
        return copied;
    }));

    // What another program put there is pasted.
    gtk_clipboard_set_text(clipboard, "from elsewhere\n", -1);
    input->click({100, 220});
    ASSERT_TRUE(settle([&] { return other->isFirstResponder(); }));
    input->key("v", true);
    // The newline pasted into the single-line field becomes a space: "from elsewhere\n" is shown
    // as "from elsewhere ".
    ASSERT_TRUE(settle([&] { return other->text() == "from elsewhere "; }));

    // Control+X must leave the field empty and put the whole text, with the space in place of the
    // newline, on the clipboard.
    input->key("x", true);
    ASSERT_TRUE(settle([&] { return other->text().empty(); }));
    gchar* cut = gtk_clipboard_wait_for_text(clipboard);
    EXPECT_STREQ(cut, "from elsewhere ");
    g_free(cut);
}

} // namespace
