#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Every test binary starts from a home of its own, so nothing a test writes
// can reach the user's real settings even when run outside tools/run-tests.
// A test that re-runs its binary as a second process of the same "user" sets
// VANTREL_TEST_SAME_HOME so that the child keeps the parent's directories.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-run-XXXXXX").string();
    if (!std::getenv("VANTREL_TEST_SAME_HOME") && mkdtemp(pattern.data())) {
        std::filesystem::path root = pattern;
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                     "XDG_CACHE_HOME"}) {
            auto folder = root / variable;
            std::filesystem::create_directories(folder);
            setenv(variable, folder.c_str(), 1);
        }
    }
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    int result = RUN_ALL_TESTS();
    if (pattern.find("XXXXXX") == std::string::npos) {
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
    }
    return result;
}
