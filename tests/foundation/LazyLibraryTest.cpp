#include "platform/foundation/Error.h"
#include "platform/foundation/LazyLibrary.h"

#include <gtest/gtest.h>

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

} // namespace
