/*
 * Tests that Error attaches a stack trace only when raise throws it, that it keeps its message,
 * category and inner error, and that fromCurrentException wraps any exception in flight.
 */
#include "platform/foundation/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using vantrel::foundation::Error;

TEST(ErrorTest, StackIsCapturedOnlyWhenRaised) {
    Error built(std::string("built"));
    EXPECT_FALSE(built.stackTrace().has_value());

    try {
        Error::raise(Error(std::string("thrown"), std::make_shared<const Error>(built), "Test"));
        FAIL() << "raise returned";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "thrown");
        EXPECT_EQ(error.category(), "Test");
        ASSERT_TRUE(error.stackTrace().has_value());
        // Only an "at " frame marker is checked, not the frames themselves.
        EXPECT_NE(error.stackTrace()->find("at "), std::string::npos);
        ASSERT_TRUE(error.inner());
        EXPECT_EQ(error.inner()->message(), "built");
    }
}

TEST(ErrorTest, ForeignExceptionsAreWrappedWithTheirTypeAndText) {
    try {
        throw std::out_of_range("index 9");
    } catch (...) {
        Error wrapped = Error::fromCurrentException();
        EXPECT_EQ(wrapped.category(), "std::out_of_range");
        EXPECT_EQ(wrapped.message(), "index 9");
    }
    try {
        throw 42;
    } catch (...) {
        Error wrapped = Error::fromCurrentException();
        // A thrown int has no text, so the message is empty and what() gives a fixed phrase
        // instead.
        EXPECT_FALSE(wrapped.message().has_value());
        EXPECT_STREQ(wrapped.what(), "unknown exception");
    }
}
