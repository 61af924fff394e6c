#include "app/Application.h"

#include "app/AppClasses.h"
#include "app/AppDelegate.h"
#include "app/StartupChain.h"
#include "core/AppSettings.h"
#include "core/CrashReporting.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/UserLocale.h"
#include "platform/reporting/ReportingClient.h"
#include "platform/uikit/drawing/TextLayout.h"
#include "platform/uikit/drawing/UIImage.h"
#include "platform/display/WindowedApplicationMain.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

namespace vantrel::ui {

void Application::Main(int argc, char* argv[]) {
    // Before anything sorts or formats text.
    foundation::UserLocale::adopt();
    try {
        // The display starts the fonts' worker as it opens; here it starts
        // first of the workers: a thread started while another loads a
        // library waits for the loader.
        uikit::TextLayout::prepareFonts();
        // Before the workers that open libraries (the keyring's, the
        // pictures'): GTK's set-up would wait for their loading.
        display::PrepareDisplay(argc, argv);
        // The login form reads the kept password as it loads.
        core::AppSettings::PrefetchPassword();
        // The login screen's pictures are read and decoded while GTK starts.
        uikit::UIImage::preload(FirstScreenPictures());
        AppClasses::RegisterAll();
        display::WindowedApplicationMain(argc, argv, std::nullopt, std::string(AppDelegate::NativeName));
    } catch (...) {
        const foundation::Error error = foundation::Error::fromCurrentException();
        reporting::ReportingClient::trackError(error, {}, {});
        core::CrashReporting::LogException(error);
        std::string line = error.what();
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::cout << line << std::endl;
    }
}

} // namespace vantrel::ui
