// Linked into every test binary that uses the Secret Service. Such a test runs
// only on the private bus that tests/support/with-private-keyring started for
// it: on any other bus the keyring may be the user's own, whose passwords the
// tests would read and overwrite (they use the app's own key).

#include "tests/support/SkipWhole.h"

#include <cstdlib>
#include <string>

namespace {

const bool registered = vantrel::testing::SkipWhole::unless([]() -> std::optional<std::string> {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* privateBus = std::getenv("VANTREL_TEST_PRIVATE_BUS");
    if (bus && privateBus && *privateBus && std::string(bus) == privateBus) {
        return std::nullopt;
    }
    return "refusing to use a keyring on a session bus these tests did not start (it may hold the user's "
           "real passwords); run them through ctest or tools/run-tests";
});

} // namespace
