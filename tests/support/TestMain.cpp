#include "tests/support/SkipWhole.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel::testing {
namespace {

std::vector<SkipWhole::Check>& checks() {
    static std::vector<SkipWhole::Check> all;
    return all;
}

} // namespace

bool SkipWhole::unless(Check check) {
    checks().push_back(std::move(check));
    return true;
}

std::optional<std::string> SkipWhole::reason() {
    for (const auto& check : checks()) {
        if (auto why = check()) {
            return why;
        }
    }
    return std::nullopt;
}

} // namespace vantrel::testing

namespace {

// A developer's own settings of the app (a reporting endpoint and its key, a
// device profile) must not reach the tests; only the tests' own VANTREL_TEST_*
// variables pass.
void clearAppVariables() {
    char** names = g_listenv();
    for (char** name = names; *name; ++name) {
        std::string_view variable = *name;
        if (variable.starts_with("VANTREL_") && !variable.starts_with("VANTREL_TEST_")) {
            g_unsetenv(*name);
        }
    }
    g_strfreev(names);
}

} // namespace

// Every test binary starts from a home of its own, so nothing a test writes
// can reach the user's real settings even when run outside tools/run-tests.
// A test that re-runs its binary as a second process of the same "user" sets
// VANTREL_TEST_SAME_HOME so that the child keeps the parent's directories.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (auto reason = vantrel::testing::SkipWhole::reason(); reason && !GTEST_FLAG_GET(list_tests)) {
        std::cout << "[  SKIPPED ] every test of this binary: " << *reason << std::endl;
        return 0;
    }
    clearAppVariables();
    std::optional<vantrel::testing::TempHome> home;
    if (!std::getenv("VANTREL_TEST_SAME_HOME")) {
        home.emplace();
    }
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    return RUN_ALL_TESTS();
}
