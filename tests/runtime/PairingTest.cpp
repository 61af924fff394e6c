#include "platform/runtime/ClassRegistry.h"
#include "tests/runtime/SampleClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace sample;
using vantrel::runtime::ClassRegistry;
using vantrel::runtime::NativeRef;

// Native objects are counted by their references; the app objects are
// watched through weak pointers, so a test sees exactly when one ends.
class PairingTest : public testing::Test {
protected:
    void SetUp() override { registerSampleClasses(registry); }

    std::shared_ptr<ListScreen> makeScreen() {
        return registry.adopt(std::make_unique<ListScreen>(), "SampleListVC");
    }

    ClassRegistry registry;
};

TEST_F(PairingTest, AnObjectHandedOverWithoutAppObjectGetsOneMadeAroundItOnce) {
    NativeRef native = registry.alloc("SampleListVC");
    EXPECT_EQ(native->retainCount(), 1);

    registry.send(*native, "viewDidLoad");
    registry.send(*native, "viewDidLoad");

    auto screen = std::dynamic_pointer_cast<ListScreen>(native->appObject());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->madeAround, native.get());
    EXPECT_EQ(screen->loads, 2);
    EXPECT_EQ(NativeObject::of(*screen), native.get());
    // The platform's reference and the app object's own.
    EXPECT_EQ(native->retainCount(), 2);
}

TEST_F(PairingTest, TheAppObjectLivesWhileNativeOwnersHoldItAndEndsWithTheLast) {
    auto screen = makeScreen();
    std::weak_ptr<ListScreen> watch = screen;
    NativeObject* native = NativeObject::of(*screen);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->retainCount(), 1);

    NativeRef first(native);
    NativeRef second = first;
    EXPECT_EQ(native->retainCount(), 3);
    screen.reset();
    ASSERT_FALSE(watch.expired()) << "native owners hold the app object strongly";

    first.reset();
    ASSERT_FALSE(watch.expired());
    // The object still answers through its remaining owner.
    registry.send(*second, "viewDidLoad");
    EXPECT_EQ(watch.lock()->loads, 1);

    second.reset();
    EXPECT_TRUE(watch.expired()) << "without native owners the app object is held weakly";
}

TEST_F(PairingTest, WithoutNativeOwnersTheAppDecidesTheLifetime) {
    auto screen = makeScreen();
    std::weak_ptr<ListScreen> watch = screen;
    {
        // A native owner that comes and goes leaves the app object to the app.
        NativeRef passing(NativeObject::of(*screen));
    }
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(NativeObject::of(*screen)->retainCount(), 1);
    screen.reset();
    EXPECT_TRUE(watch.expired());

    // An object made by name lives exactly as long as its caller holds it.
    NativeRef made = registry.create("SampleListVC");
    std::weak_ptr<NSObject> madeWatch = made->appObject();
    made.reset();
    EXPECT_TRUE(madeWatch.expired());
}

TEST_F(PairingTest, AReturnedObjectOutlivesTheOperationOnlyWhileTheResultHoldsIt) {
    NativeRef list = registry.create("SampleListVC");
    Value result = registry.send(*list, "newCell");
    ASSERT_EQ(result.kind(), Value::Kind::Object);
    std::weak_ptr<NSObject> cell = result.asObject()->appObject();
    ASSERT_FALSE(cell.expired());
    result = Value();
    EXPECT_TRUE(cell.expired());
}

TEST_F(PairingTest, DisposalReleasesTheNativeSide) {
    // With a native owner left, the disposed app object still answers it and
    // ends with that owner.
    auto screen = makeScreen();
    std::weak_ptr<ListScreen> watch = screen;
    NativeRef owner(NativeObject::of(*screen));
    screen->dispose();
    screen->dispose();  // a second dispose lets go of nothing more
    EXPECT_EQ(owner->retainCount(), 1);
    screen.reset();
    ASSERT_FALSE(watch.expired());
    registry.send(*owner, "viewDidLoad");
    EXPECT_EQ(watch.lock()->loads, 1);
    owner.reset();
    EXPECT_TRUE(watch.expired());

    // Without one, the native object goes at once and the pair ends.
    auto alone = makeScreen();
    ASSERT_NE(NativeObject::of(*alone), nullptr);
    alone->dispose();
    EXPECT_EQ(NativeObject::of(*alone), nullptr);
    EXPECT_TRUE(alone->isDisposed());
}

} // namespace
