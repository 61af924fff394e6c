/*
 * Checks the login screen's layout on several device profiles and orientations, launched through
 * LoginFixture. Tests compare form, field, caption and overlay frames in window coordinates and
 * the scroll view's size, offset and scrolling while the keyboard comes and goes. After each
 * launch, anyConflict scans the diagnostics the fixture captured for constraint conflicts. The
 * fixture's TearDown turns the device upright again, so tests may leave it in landscape.
 */
#include "tests/app/LoginFixture.h"

using namespace vantrel;
using namespace vantrel::uikit;

namespace {

class LoginLayoutTest : public LoginFixture {
protected:
    // True if any captured diagnostic line contains "conflicts with". The first test clears the
    // lines before each launch, so each case sees only its own.
    bool anyConflict() const {
        for (const auto& line : diagnostics) {
            if (line.find("conflicts with") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// A phone of 414x736 at scale 3, wider than the stock phone profile.
DeviceProfile widePhone() { return {"wide", {414, 736}, 3, UIUserInterfaceIdiom::Phone}; }
// A 320x480 screen with the pad idiom, so width and idiom can be varied apart.
DeviceProfile narrowTablet() { return {"narrow", {320, 480}, 2, UIUserInterfaceIdiom::Pad}; }

} // namespace

TEST_F(LoginLayoutTest, FormWidthFollowsTheDevice) {
    struct Case {
        DeviceProfile device;
        CGFloat form;
    };
    // For the phone profiles and the narrow tablet, the expected width is 40 less than the screen
    // width: 375 gives 335, 414 gives 374 and 320 gives 280. The stock tablet expects 400.
    const Case cases[] = {
        {DeviceProfile::phone(), 335},
        {DeviceProfile::notchedPhone(), 335},
        {widePhone(), 374},
        {DeviceProfile::tablet(), 400},
        {narrowTablet(), 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.name);
        diagnostics.clear();
        launch(c.device);
        const CGFloat width = window->bounds().width();
        EXPECT_EQ(screen->LoginButton->frame().width(), c.form);
        // The server row shares the form's width with the protocol box and the two suffix fields,
        // leaving the host field 190 narrower.
        EXPECT_EQ(screen->ServerField->frame().width(), c.form - 190);
        EXPECT_EQ(screen->LoginField->frame().width(), c.form);
        // The row of the server: protocol, host, the two suffixes, to the form's edges.
        CGRect button = frameInWindow(*screen->LoginButton);
        EXPECT_DOUBLE_EQ(button.midX(), width / 2);
        // The server row runs from the protocol box's left edge to suffix B's right edge, matching
        // the button's edges.
        EXPECT_DOUBLE_EQ(frameInWindow(*screen->ProtocolBox).minX(), button.minX());
        EXPECT_DOUBLE_EQ(frameInWindow(*screen->ServerSuffixBField).maxX(), button.maxX());
        // Each caption sits on its field, each underline at its field's foot.
        EXPECT_DOUBLE_EQ(frameInWindow(*screen->LoginCaption).maxY(), frameInWindow(*screen->LoginField).minY());
        EXPECT_DOUBLE_EQ(frameInWindow(*screen->PasswordUnderline).maxY(),
                         frameInWindow(*screen->PasswordField).maxY());
        // The busy box is centred on the form, the overlay covers the content.
        CGRect box = frameInWindow(*screen->BusyIndicator);
        CGRect form = frameInWindow(*screen->FormView);
        EXPECT_EQ(box.size, (CGSize{70, 70}));
        EXPECT_DOUBLE_EQ(box.midX(), form.midX());
        EXPECT_DOUBLE_EQ(box.midY(), form.midY());
        // Both frames are in the content view's coordinates, so the overlay covers the whole
        // content.
        EXPECT_EQ(screen->BusyOverlay->frame(), screen->ContentView()->bounds());
        EXPECT_FALSE(anyConflict());
    }
}

TEST_F(LoginLayoutTest, RotationSetsTheFormWidthFromTheHeightItLeaves) {
    struct Case {
        DeviceProfile device;
        CGFloat form;
    };
    // After the round trip, the phone comes back to its launch width of 335, but the wide phone
    // ends at 400 rather than the 374 it had at launch.
    for (const Case& c : {Case{DeviceProfile::phone(), 335}, Case{widePhone(), 400}}) {
        SCOPED_TRACE(c.device.name);
        launch(c.device);
        UIApplication::sharedApplication().setDeviceOrientation(UIDeviceOrientation::LandscapeLeft);
        EXPECT_EQ(screen->FormWidth()->constant(), 400);  // it left a portrait height above 400
        UIApplication::sharedApplication().setDeviceOrientation(UIDeviceOrientation::Portrait);
        EXPECT_EQ(screen->FormWidth()->constant(), c.form);
    }
}

// Loaded while the device lies in landscape, the form takes its width from
// the wide view, and the whole form stays on the screen: beside a notch the
// status bar is hidden and nothing is kept clear at the top.
TEST_F(LoginLayoutTest, AFormLoadedInLandscapeFitsTheLandscapeScreen) {
    struct Case {
        DeviceProfile device;
        UIDeviceOrientation turn;
        CGFloat form;
    };
    const Case cases[] = {
        {DeviceProfile::phone(), UIDeviceOrientation::LandscapeLeft, 627},
        {DeviceProfile::notchedPhone(), UIDeviceOrientation::LandscapeLeft, 772},
        {DeviceProfile::notchedPhone(), UIDeviceOrientation::LandscapeRight, 772},
        {DeviceProfile::tablet(), UIDeviceOrientation::LandscapeRight, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.name);
        // The orientation is set before launch, so the view loads already in landscape.
        UIApplication::sharedApplication().setDeviceOrientation(c.turn);
        launch(c.device);
        const CGRect shown = window->bounds();
        EXPECT_GT(shown.width(), shown.height());
        EXPECT_EQ(screen->FormWidth()->constant(), c.form);
        EXPECT_EQ(screen->LoginButton->frame().width(), c.form);
        EXPECT_GE(frameInWindow(*screen->LogoImageView).minY(), 0) << "the logo is cut off";
        EXPECT_LE(frameInWindow(*screen->LoginButton).maxY(), shown.height()) << "the button is cut off";
        EXPECT_FALSE(anyConflict());
    }
}

// A desktop has no on-screen keyboard: focusing a field moves nothing.
TEST_F(LoginLayoutTest, ADesktopKeyboardLeavesTheFormWhereItIs) {
    // Set before the cases run, so both launches have no on-screen keyboard.
    environment.setOnScreenKeyboard(false);
    struct Case {
        DeviceProfile device;
        UIDeviceOrientation turn;
    };
    for (const Case& c : {Case{DeviceProfile::phone(), UIDeviceOrientation::Portrait},
                          Case{DeviceProfile::tablet(), UIDeviceOrientation::LandscapeLeft}}) {
        SCOPED_TRACE(c.device.name);
        UIApplication::sharedApplication().setDeviceOrientation(c.turn);
        launch(c.device);
        const CGSize content = screen->ScrollView->contentSize();
        ASSERT_TRUE(tap(*screen->LoginField));
        // The condition is never true, so this just runs the run loop for 100 ms to let any
        // delayed keyboard handling happen.
        waitFor([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(screen->ScrollView->contentOffset(), (CGPoint{0, 0}));
        EXPECT_EQ(screen->ScrollView->contentSize(), content);
        EXPECT_FALSE(screen->ScrollView->isScrollEnabled());
        EXPECT_EQ(window->firstResponder(), screen->LoginField.get());
    }
}

TEST_F(LoginLayoutTest, TheKeyboardMakesRoomByIdiomAndOrientation) {
    launch(DeviceProfile::phone());
    // At rest, content matches the 375-wide phone with scrolling off. Focusing a field adds 217
    // points of height and turns scrolling on.
    EXPECT_EQ(screen->ScrollView->contentSize(), (CGSize{375, 500}));
    EXPECT_FALSE(screen->ScrollView->isScrollEnabled());
    ASSERT_TRUE(tap(*screen->LoginField));
    EXPECT_EQ(screen->ScrollView->contentSize(), (CGSize{375, 717}));
    EXPECT_TRUE(screen->ScrollView->isScrollEnabled());
    screen->ScrollView->setContentOffset({0, 40});
    ASSERT_TRUE(tap(*screen->PasswordField));
    ASSERT_TRUE(pressReturn(*window));  // done: the keyboard goes
    // Done keeps the enlarged content size but turns scrolling off. The offset of 40 then goes
    // back to zero over time, hence waitFor.
    EXPECT_EQ(screen->ScrollView->contentSize(), (CGSize{375, 717}));
    EXPECT_FALSE(screen->ScrollView->isScrollEnabled());
    EXPECT_TRUE(waitFor([this] { return screen->ScrollView->contentOffset() == CGPoint{0, 0}; }));

    // A tablet in portrait changes nothing; in landscape the form scrolls to its end and back.
    launch(DeviceProfile::tablet());
    ASSERT_TRUE(tap(*screen->LoginField));
    EXPECT_EQ(screen->ScrollView->contentOffset(), (CGPoint{0, 0}));
    EXPECT_FALSE(screen->ScrollView->isScrollEnabled());
    // The first Return moves focus from the login field to the password field; the second ends
    // editing.
    ASSERT_TRUE(pressReturn(*window));
    ASSERT_TRUE(pressReturn(*window));
    UIApplication::sharedApplication().setDeviceOrientation(UIDeviceOrientation::LandscapeLeft);
    ASSERT_TRUE(tap(*screen->LoginField));
    // Largest offset, where the content's bottom meets the scroll view's bottom; the form scrolls
    // there in landscape.
    const CGFloat end = screen->ScrollView->contentSize().height - screen->ScrollView->bounds().height();
    EXPECT_GT(end, 0);
    EXPECT_TRUE(waitFor([&] { return screen->ScrollView->contentOffset() == CGPoint{0, end}; }));
    screen->LoginField->resignFirstResponder();
    UIApplication::sharedApplication().setDeviceOrientation(UIDeviceOrientation::Portrait);
}

TEST_F(LoginLayoutTest, DisposalReleasesEveryView) {
    launch();
    // A local reference keeps the field alive so it can be checked after the screen clears its
    // own.
    std::shared_ptr<UIView> field = screen->LoginField;
    screen->dispose();
    EXPECT_EQ(screen->LoginField, nullptr);
    EXPECT_EQ(screen->ProtocolCaption, nullptr);
    EXPECT_EQ(screen->ContentView(), nullptr);
    EXPECT_TRUE(field->isDisposed());
    EXPECT_TRUE(screen->IsDisposed());
}
