#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>
#include <optional>

// Every test binary starts from a home of its own, so nothing a test writes
// can reach the user's real settings even when run outside tools/run-tests.
// A test that re-runs its binary as a second process of the same "user" sets
// VANTREL_TEST_SAME_HOME so that the child keeps the parent's directories.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::optional<vantrel::testing::TempHome> home;
    if (!std::getenv("VANTREL_TEST_SAME_HOME")) {
        home.emplace();
    }
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    return RUN_ALL_TESTS();
}
