#pragma once

#include "app/bases/ContainerLayout.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Task.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <string_view>

namespace vantrel::ui {

// The greeting between the login screen and the main container: a picture
// of the time of day, the logo and a greeting; 2000 ms after its view has
// loaded it pushes the next screen. It lays its container out the way the
// screen base does, but from the very top of the screen.
class WelcomeWindowVC : public uikit::UIViewController {
public:
    static constexpr std::string_view NativeName = "Vantrel_UI_WelcomeWindowVC";
    static void Register(runtime::ClassRegistry& registry);

    // How long the greeting stays before the next screen comes.
    static constexpr std::chrono::milliseconds Wait{2000};

    WelcomeWindowVC();

    std::shared_ptr<uikit::UIImageView> GreetingImage;
    std::shared_ptr<uikit::UIView> ContentView;
    std::shared_ptr<uikit::UIImageView> LogoImage;
    std::shared_ptr<uikit::UILabel> GreetingLabel;
    uikit::UIEdgeInsets Insets;
    bool IsLaidOut = false;

    void viewDidLoad() override;
    void LayoutContent();
    void SetupViews();
    Constraints CreateConstraints();
    // Picks the picture, and the greeting's colour, of the current time of day.
    void ChooseGreeting();
    // Waits, then hands the push of the next screen to the main thread.
    foundation::Task<void> StartTimer();
    void dispose() override;

private:
    void ShowNextScreen();

    foundation::TimeOfDay MorningStart{6, 0, 0};
    foundation::TimeOfDay DayStart{11, 0, 0};
    foundation::TimeOfDay EveningStart{18, 0, 0};
    foundation::TimeOfDay NightStart{22, 0, 0};
    std::shared_ptr<uikit::UIImage> MorningImage;
    std::shared_ptr<uikit::UIImage> DayImage;
    std::shared_ptr<uikit::UIImage> EveningImage;
    std::shared_ptr<uikit::UIImage> NightImage;
};

} // namespace vantrel::ui
