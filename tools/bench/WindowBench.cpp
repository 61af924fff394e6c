// The application's window from process start: the application main with a
// delegate that shows a small screen (a bar, a label, a button, a list of
// rows) in its key window. Ends once the first frame is on the screen, or,
// with --idle SECONDS, stays shown and untouched that long and then prints
// the processor time the idle window took, as a share of one core.

#include "platform/display/Display.h"
#include "platform/display/DisplayWindow.h"
#include "platform/display/WindowedApplicationMain.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Timer.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/drawing/UIColor.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vantrel;
using namespace vantrel::uikit;

namespace {

// Set only by --idle; zero or less, the default or what atof gives for non-numeric text, makes
// firstPaint end the program at the first frame instead of measuring.
double idleSeconds = 0;
// Holds the handle that Timer::once returns in firstPaint, past the return of that call.
foundation::Timer idleTimer;

// Sums user and system time of this process: 1 s 250000 µs user plus 0 s 50000 µs system gives
// 1.3. Only the difference of two readings is used.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A fixed layout 375 units wide: twelve 40-unit rows 44 apart from y 80, the last ending at 80 +
// 44 * 11 + 40 = 604, above the button at 620.
class BenchScreen : public UIViewController {
public:
    void viewDidLoad() override {
        view()->setBackgroundColor(UIColor::whiteColor());
        auto bar = std::make_shared<UIView>(CGRect{0, 0, 375, 64});
        bar->setBackgroundColor(UIColor::colorWithRed(0.1, 0.3, 0.6, 1));
        view()->addSubview(bar);
        auto title = std::make_shared<UILabel>(CGRect{16, 28, 343, 28});
        title->setText("Dashboards");
        bar->addSubview(title);
        for (int row = 0; row < 12; ++row) {
            auto label = std::make_shared<UILabel>(CGRect{16, 80.0 + 44 * row, 343, 40});
            label->setText("Page " + std::to_string(row + 1));
            view()->addSubview(label);
        }
        auto button = std::make_shared<UIButton>(CGRect{16, 620, 343, 40});
        button->setBackgroundColor(UIColor::colorWithRed(0.1, 0.6, 0.3, 1));
        view()->addSubview(button);
    }
};

// Made by the registry's init and found by WindowedApplicationMain under the name "BenchDelegate";
// didFinishLaunching uses window_ unchecked, so setWindow must have been called first.
class BenchDelegate : public foundation::NSObject {
public:
    void setWindow(std::shared_ptr<UIWindow> window) { window_ = std::move(window); }

    // Returning true lets launching go on after the screen is set as root and shown.
    bool didFinishLaunching(std::shared_ptr<UIApplication>, std::shared_ptr<foundation::NSObject>) {
        window_->setRootViewController(std::make_shared<BenchScreen>());
        window_->makeKeyAndVisible();
        display::DisplayWindow* shown = display::Display::windowFor(*window_);
        // Shown, so realised: the clock exists.
        g_signal_connect(gtk_widget_get_frame_clock(GTK_WIDGET(shown->gtkWindow())), "after-paint",
                         G_CALLBACK(firstPaint), shown);
        return true;
    }

private:
    // Runs after every paint of the frame clock; paints before any frame counts as drawn are
    // skipped, so the handler stays connected until then, and is removed at once after so it acts
    // one time. With --idle 2.5 the timer fires after 2500 ms, and 0.05 s used gives 2.00 %.
    static void firstPaint(GdkFrameClock* clock, display::DisplayWindow* shown) {
        if (shown->framesDrawn() == 0) {
            return;
        }
        g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(&firstPaint), shown);
        if (idleSeconds <= 0) {
            UIApplication::sharedApplication().terminate();
            return;
        }
        double before = processorSeconds();
        // The cast truncates, so a period below 1 ms gives a zero delay.
        idleTimer = foundation::Timer::once(std::chrono::milliseconds(static_cast<long>(idleSeconds * 1000)), [before] {
            double used = processorSeconds() - before;
            std::printf("idle window: %.3f s of processor time over %.1f s = %.2f %% of one core\n", used,
                        idleSeconds, 100 * used / idleSeconds);
            UIApplication::sharedApplication().terminate();
        });
    }

    std::shared_ptr<UIWindow> window_;
};

} // namespace

int main(int argc, char** argv) {
    // Only the exact form "--idle SECONDS" is read; any other arguments are ignored.
    if (argc == 3 && std::strcmp(argv[1], "--idle") == 0) {
        idleSeconds = std::atof(argv[2]);
    }
    auto& registry = UIKitClasses::registry();
    registry.registerClass(runtime::NativeClass("BenchDelegate", "NSObject")
                               .adopt("UIApplicationDelegate")
                               .method("setWindow:", &BenchDelegate::setWindow)
                               .method("application:didFinishLaunchingWithOptions:", &BenchDelegate::didFinishLaunching)
                               .init([] { return std::make_unique<BenchDelegate>(); }));
    // The application main sees only the program name, count 1 and a null-terminated list, so it
    // never sees --idle.
    char* arguments[] = {argv[0], nullptr};
    return display::WindowedApplicationMain(1, arguments, std::nullopt, "BenchDelegate");
}
