/*
 * Checks that NSNotificationCenter calls the observers of a name in the order they were added,
 * passing the sender and the user info, and that posting a name nobody observes calls no one. It
 * also checks that an observer removed during a post is skipped for the rest of that post, that an
 * observer may remove itself without stopping later ones, and that removing a token twice is
 * ignored.
 */
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

using namespace vantrel::foundation;

TEST(NSNotificationCenterTest, DeliversToObserversOfTheNameInRegistrationOrder) {
    NSNotificationCenter center;
    std::vector<std::string> calls;
    auto sender = std::make_shared<NSObject>();
    for (const char* who : {"first", "second", "third"}) {
        center.addObserver("KeyboardWillShow", [&, who](const auto& from, const auto& info) {
            EXPECT_EQ(from, sender);
            EXPECT_EQ(std::any_cast<double>(info.at("height")), 216.0);
            calls.push_back(who);
        });
    }
    center.addObserver("KeyboardWillHide", [&](const auto&, const auto&) { calls.push_back("other"); });

    // The user info holds std::any values and the observers read them with any_cast<double>, so
    // the height must be posted as 216.0; an int 216 would make any_cast throw.
    center.postNotification("KeyboardWillShow", sender, {{"height", 216.0}});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));

    calls.clear();
    // Posted with no sender and no user info; neither observed name matches, so no observer is
    // called.
    center.postNotification("NobodyListens");
    EXPECT_TRUE(calls.empty());
}

TEST(NSNotificationCenterTest, RemovedObserversAreNotCalled) {
    NSNotificationCenter center;
    std::vector<std::string> calls;
    NSNotificationCenter::ObserverToken second = 0;
    NSNotificationCenter::ObserverToken self = 0;
    center.addObserver("n", [&](const auto&, const auto&) {
        calls.push_back("first");
        center.removeObserver(second);
    });
    // The first observer removes this one during the same post, and "second" is missing from the
    // calls, so removal is checked before each observer is called.
    second = center.addObserver("n", [&](const auto&, const auto&) { calls.push_back("second"); });
    self = center.addObserver("n", [&](const auto&, const auto&) {
        calls.push_back("self");
        // Removing itself while being called does not keep "last" from being called after it.
        center.removeObserver(self);
    });
    center.addObserver("n", [&](const auto&, const auto&) { calls.push_back("last"); });

    center.postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "last"}));

    calls.clear();
    center.removeObserver(second);  // already gone: ignored
    center.postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
}
