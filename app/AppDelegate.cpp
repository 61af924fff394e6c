#include "app/AppDelegate.h"

#include "app/AppConstants.h"
#include "app/NativeExports.h"
#include "app/StartupChain.h"
#include "platform/display/Display.h"
#include "platform/net/SoupLibrary.h"
#include "platform/reporting/ReportingClient.h"
#include "platform/store/BuildSettingKeys.h"
#include "platform/store/BuildSettings.h"
#include "platform/uikit/UIKit.h"
#include "platform/webkit/WebKitLibrary.h"

namespace vantrel::ui {

bool AppDelegate::FinishedLaunching(std::shared_ptr<uikit::UIApplication>, std::shared_ptr<foundation::NSObject>) {
    std::shared_ptr<uikit::UIWindow> window = Window();
    auto navigation = std::make_shared<uikit::UINavigationController>(MakeFirstScreen());
    window->setRootViewController(navigation);
    Window()->makeKeyAndVisible();
    // The HTTP library a sign-in needs and the dashboards' web engine load
    // while the login screen is up, not before it is: loading holds the
    // loader's lock, which the first frame's own start-up (threads, font and
    // image modules) waits on. The smaller first, so a quick sign-in does not
    // wait for the engine.
    display::Display::afterFirstFrame([] {
        net::SoupLibrary::preload();
        webkit::WebKitLibrary::preload();
    });
    reporting::ReportingClient::start(store::BuildSettings::get(std::string(store::settings::ReportingAppKey)),
                                      {reporting::Feature::UsageEvents, reporting::Feature::Crashes});
    return true;
}

void AppDelegate::Register(runtime::ClassRegistry& registry) {
    runtime::NativeClass nativeClass{std::string(NativeName), "NSObject"};
    AdoptProtocols(nativeClass, {"UIApplicationDelegate"})
        .property("window", "UIWindow", "strong,nonatomic")
        .method("window", [](AppDelegate& delegate) { return delegate.Window(); })
        .method("setWindow:", &AppDelegate::SetWindow)
        .method("application:didFinishLaunchingWithOptions:", &AppDelegate::FinishedLaunching)
        .init([] { return std::make_unique<AppDelegate>(); });
    for (const char* notice : {"applicationWillResignActive:", "applicationDidEnterBackground:",
                               "applicationWillEnterForeground:", "applicationDidBecomeActive:",
                               "applicationWillTerminate:"}) {
        nativeClass.method(notice, [](AppDelegate&, std::shared_ptr<uikit::UIApplication>) {});
    }
    registry.registerClass(std::move(nativeClass));
}

} // namespace vantrel::ui
