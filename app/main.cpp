#include "app/Application.h"
#include "platform/foundation/HeapPolicy.h"
#include "platform/store/BuildSettingKeys.h"
#include "platform/store/BuildSettings.h"

#include <sys/stat.h>

int main(int argc, char* argv[]) {
    // First, while this is the only thread and nothing has been started: the
    // web engine's processes inherit both the environment and the file mode
    // mask. Cookies, caches and reports are the user's alone from creation on.
    umask(077);
    vantrel::foundation::applyHeapPolicy();
    vantrel::store::BuildSettings::takeFromEnvironment(vantrel::store::settings::All);
    vantrel::ui::Application::Main(argc, argv);
    return 0;
}
