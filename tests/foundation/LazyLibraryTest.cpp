#include "platform/foundation/Error.h"
#include "platform/foundation/LazyLibrary.h"

#include <gtest/gtest.h>
#include <gmodule.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using vantrel::foundation::Error;
using vantrel::foundation::LazyLibrary;

namespace {

// The C library's maths, which every machine has, stands for a library of the program.
LazyLibrary& maths() {
    static LazyLibrary library("libm.so.6", "the maths library", "Test");
    return library;
}

TEST(LazyLibraryTest, CallsReachTheLibraryOpenedOnFirstUseOrAhead) {
    EXPECT_DOUBLE_EQ(LAZY_CALL(maths(), cbrt)(27.0), 3.0);

    LazyLibrary ahead("libm.so.6", "the maths library", "Test");
    ahead.preload();
    // Asked from several threads while it may still be opening: all get the same function.
    std::vector<void*> found(4);
    std::vector<std::thread> askers;
    for (auto& symbol : found) {
        askers.emplace_back([&] { symbol = ahead.symbol("hypot"); });
    }
    for (auto& asker : askers) {
        asker.join();
    }
    for (void* symbol : found) {
        ASSERT_NE(symbol, nullptr);
        EXPECT_DOUBLE_EQ(reinterpret_cast<double (*)(double, double)>(symbol)(3, 4), 5.0);
    }
}

TEST(LazyLibraryTest, AMissingLibraryOrFunctionRaisesUnderItsCategoryEachTimeAsked) {
    struct Case {
        const char* file;
        const char* function;
        std::string saying;
    };
    const Case cases[] = {
        {"libvantrel-absent.so.0", "anything", "cannot load the absent library: "},
        {"libm.so.6", "vantrel_absent_function", "the absent library lacks vantrel_absent_function"},
    };
    for (const auto& [file, function, saying] : cases) {
        LazyLibrary library(file, "the absent library", "Test");
        library.preload();
        // A failure is not remembered as a success: the second ask fails alike.
        for (int ask = 0; ask < 2; ++ask) {
            try {
                library.symbol(function);
                FAIL() << file << " " << function << " was found";
            } catch (const Error& error) {
                EXPECT_EQ(error.category(), "Test");
                EXPECT_EQ(error.message().value_or("").rfind(saying, 0), 0u) << error.message().value_or("");
            }
        }
    }
}

// While a library loads on a worker, its constructor opens a module through
// GModule; meanwhile this thread opens another. Opened with the loader's lock
// alone, each thread would hold the lock the other waits for, for ever. In a
// child process, so that a deadlock fails the test instead of hanging it.
TEST(LazyLibraryTest, ALibraryOpeningAModuleAsItLoadsDoesNotBlockAnotherOpening) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        LazyLibrary library(VANTREL_TEST_MODULE_OPENING_LIBRARY, "the module-opening library", "Test");
        library.preload();
        // The worker is inside the library's constructor by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        GModule* other = g_module_open("libm.so.6", G_MODULE_BIND_LOCAL);
        auto loaded = reinterpret_cast<int (*)()>(library.symbol("vantrel_module_opening_loaded"));
        _exit(other && loaded() == 1 ? 0 : 2);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the two openings waited for each other";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
