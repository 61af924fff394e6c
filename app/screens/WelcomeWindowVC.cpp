/*
 * Builds the greeting screen in code and then leaves it. viewDidLoad lays out a full-screen
 * picture for the time of day, the logo and a greeting label. It then starts a detached timer
 * that, after Wait, pushes the next screen on the main thread. The constructor loads the four
 * period pictures once, and ChooseGreeting picks one of them during SetupViews. dispose releases
 * each view this controller made, and Register exposes the class to the runtime through a factory.
 */
#include "app/screens/WelcomeWindowVC.h"

#include "app/AppConstants.h"
#include "app/AppTheme.h"
#include "app/StartupChain.h"
#include "platform/foundation/Delay.h"
#include "platform/uikit/UIKit.h"

namespace vantrel::ui {

using namespace uikit;

WelcomeWindowVC::WelcomeWindowVC()
    : MorningImage(UIImage::imageNamed(constants::MorningImage)),
      DayImage(UIImage::imageNamed(constants::DayImage)),
      EveningImage(UIImage::imageNamed(constants::EveningImage)),
      NightImage(UIImage::imageNamed(constants::NightImage)) {
    ContentView = std::make_shared<UIView>();
    GreetingImage = std::make_shared<UIImageView>();
    Insets = {0, 0, 0, 0};
    LogoImage = std::make_shared<UIImageView>();
    GreetingLabel = std::make_shared<UILabel>();
}

void WelcomeWindowVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The layout is finished before the timer starts, so the screen is fully built before the push
    // can be scheduled.
    LayoutContent();
    // Nothing awaits this task, and it holds only a weak reference, so the controller can go away
    // while the wait runs.
    StartTimer().detach();
}

void WelcomeWindowVC::LayoutContent() {
    SetupViews();
    if (ContentView) {
        ContentView->setBackgroundColor(AppTheme::ScreenBackground());
        // From the root's own top: the picture reaches the top of the screen.
        PlaceContainer(ContentView, view(), view()->topAnchor(), Insets, [this] { return CreateConstraints(); });
    }
    IsLaidOut = true;
}

void WelcomeWindowVC::SetupViews() {
    GreetingImage->setContentMode(UIViewContentMode::ScaleAspectFill);
    GreetingImage->setTranslatesAutoresizingMaskIntoConstraints(false);
    LogoImage->setTranslatesAutoresizingMaskIntoConstraints(false);
    LogoImage->setImage(UIImage::imageNamed(constants::LogoImage));
    GreetingLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    // This colour stands for the evening and night periods; ChooseGreeting replaces it for morning
    // and day.
    GreetingLabel->setTextColor(AppTheme::ForegroundColor());
    GreetingLabel->setFont(UIFont::systemFontOfSize(25));
    GreetingLabel->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    GreetingLabel->setTextAlignment(NSTextAlignment::Center);
    ContentView->addSubview(GreetingImage);
    ContentView->addSubview(LogoImage);
    ContentView->addSubview(GreetingLabel);
    ChooseGreeting();
}

Constraints WelcomeWindowVC::CreateConstraints() {
    // The picture fills the container. The label sits 50 points below the container's centre, and
    // the 75-point logo ends 70 points above the label, so the logo and label move together
    // vertically.
    return {
        GreetingImage->topAnchor().constraintEqualToAnchor(ContentView->topAnchor()),
        GreetingImage->leadingAnchor().constraintEqualToAnchor(ContentView->leadingAnchor()),
        GreetingImage->trailingAnchor().constraintEqualToAnchor(ContentView->trailingAnchor()),
        GreetingImage->bottomAnchor().constraintEqualToAnchor(ContentView->bottomAnchor()),
        GreetingLabel->centerYAnchor().constraintEqualToAnchor(ContentView->centerYAnchor(), 50),
        GreetingLabel->centerXAnchor().constraintEqualToAnchor(ContentView->centerXAnchor()),
        LogoImage->widthAnchor().constraintEqualToConstant(75),
        LogoImage->heightAnchor().constraintEqualToConstant(75),
        LogoImage->centerXAnchor().constraintEqualToAnchor(ContentView->centerXAnchor()),
        LogoImage->bottomAnchor().constraintEqualToAnchor(GreetingLabel->topAnchor(), -70),
    };
}

// The else branch covers 22:00 through 05:59 across midnight: 05:59 shows night and 06:00 shows
// morning. Only the morning and day pictures switch the label to the alternate colour.
void WelcomeWindowVC::ChooseGreeting() {
    const foundation::TimeOfDay now = foundation::Clock::localTimeOfDay();
    GreetingLabel->setText(std::string(constants::GreetingText));
    // Each start belongs to the period it opens.
    if (now >= MorningStart && now < DayStart) {
        GreetingImage->setImage(MorningImage);
        GreetingLabel->setTextColor(AppTheme::AlternateTextColor());
    } else if (now >= DayStart && now < EveningStart) {
        GreetingImage->setImage(DayImage);
        GreetingLabel->setTextColor(AppTheme::AlternateTextColor());
    } else if (now >= EveningStart && now < NightStart) {
        GreetingImage->setImage(EveningImage);
    } else {
        GreetingImage->setImage(NightImage);
    }
}

foundation::Task<void> WelcomeWindowVC::StartTimer() {
    // The reference is weak so the delay does not keep the controller alive; if the controller is
    // gone when the wait ends, nothing is pushed.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    co_await foundation::delay(Wait);
    UIApplication::sharedApplication().invokeOnMainThread([weak] {
        if (auto self = weak.lock()) {
            // The cast holds because the weak reference was taken from this WelcomeWindowVC.
            static_cast<WelcomeWindowVC&>(*self).ShowNextScreen();
        }
    });
}

void WelcomeWindowVC::ShowNextScreen() {
    // Without a navigation controller the greeting simply stays on screen.
    if (UINavigationController* navigation = navigationController()) {
        navigation->pushViewController(MakeScreenAfterWelcome(), true);
    }
}

void WelcomeWindowVC::dispose() {
    // Each view is disposed and then reset, so a second call to dispose skips it.
    auto release = [](auto& view) {
        if (view) {
            view->dispose();
            view.reset();
        }
    };
    release(ContentView);
    release(GreetingImage);
    release(LogoImage);
    release(GreetingLabel);
    // Base disposal runs last, after this controller's own views are gone.
    UIViewController::dispose();
}

void WelcomeWindowVC::Register(runtime::ClassRegistry& registry) {
    registry.registerClass(runtime::NativeClass(std::string(NativeName), "UIViewController")
                               .method("viewDidLoad", &UIViewController::viewDidLoad)
                               .method("didReceiveMemoryWarning", &UIViewController::didReceiveMemoryWarning)
                               .init([] { return std::make_unique<WelcomeWindowVC>(); }));
}

} // namespace vantrel::ui
