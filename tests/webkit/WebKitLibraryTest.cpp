#include "platform/webkit/WebKitLibrary.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <stdlib.h>

namespace vantrel::webkit::test {
namespace {

// A web view kept by a window or a registry that the program's statics hold
// is released while those statics go, at the program's end, and still calls
// the engine then. Made before the library's first use, the holder goes
// after anything made by that use.
struct CallsTheEngineAtExit {
    ~CallsTheEngineAtExit() {
        if (WEBKIT_CALL(webkit_get_major_version)() < 2) {
            std::_Exit(3);
        }
    }
};

TEST(WebKitLibraryTest, TheEngineIsReachedWhileTheProgramsStaticsAreDestroyed) {
    // The child starts anew, with freed memory overwritten at once, so that
    // anything read after its release is seen rather than found intact.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0:glibc.malloc.perturb=165", 1);
    EXPECT_EXIT(
        {
            static CallsTheEngineAtExit holder;
            WebKitLibrary::library().symbol("webkit_get_minor_version");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    ::unsetenv("GLIBC_TUNABLES");
}

} // namespace
} // namespace vantrel::webkit::test
