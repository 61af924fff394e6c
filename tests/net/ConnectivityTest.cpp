#include "platform/net/Connectivity.h"

#include <gtest/gtest.h>

using vantrel::net::Connectivity;

TEST(ConnectivityTest, OverrideAnswersUntilCleared) {
    bool real = Connectivity::isConnected();
    Connectivity::overrideForTesting(!real);
    EXPECT_EQ(Connectivity::isConnected(), !real);
    Connectivity::overrideForTesting(std::nullopt);
    EXPECT_EQ(Connectivity::isConnected(), real);
}
