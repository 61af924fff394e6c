#include "app/AppConstants.h"
#include "app/Application.h"
#include "core/CoreConstants.h"
#include "platform/reporting/ReportingClient.h"
#include "platform/store/BuildSettings.h"

#include <sys/stat.h>

#include <array>
#include <string_view>

namespace {

// Every setting of the build the program reads, secrets all.
constexpr std::array<std::string_view, 8> BuildSettingNames = {
    vantrel::ui::constants::PageUserSetting,         vantrel::ui::constants::PagePasswordSetting,
    vantrel::ui::constants::ReportingAppKeySetting,  vantrel::reporting::ReportingClient::EndpointSetting,
    vantrel::core::constants::ProxyAddressSetting,   vantrel::core::constants::ProxyUserSetting,
    vantrel::core::constants::ProxyPasswordSetting,  vantrel::core::constants::ProxyDomainSetting,
};

} // namespace

int main(int argc, char* argv[]) {
    // First, while this is the only thread and nothing has been started: the
    // web engine's processes inherit both the environment and the file mode
    // mask. Cookies, caches and reports are the user's alone from creation on.
    umask(077);
    vantrel::store::BuildSettings::takeFromEnvironment(BuildSettingNames);
    vantrel::ui::Application::Main(argc, argv);
    return 0;
}
