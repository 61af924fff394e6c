#include "tests/webkit/PageServer.h"
#include "tests/webkit/WebViewFixture.h"

#include "platform/foundation/RunLoop.h"
#include "platform/uikit/drawing/UIColor.h"

#include <gmock/gmock.h>

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantrel::webkit::test {
namespace {

using uikit::CGRect;
using uikit::Snapshot;
using uikit::UIColor;
using uikit::UIView;
using Pixel = Snapshot::Pixel;

constexpr Pixel Magenta{255, 0, 255, 255};
constexpr Pixel Blue{0, 0, 255, 255};
constexpr Pixel White{255, 255, 255, 255};

// The page in the window: where it shows, what lies above it, where the
// clicks go, and that it follows its view into another container.
class WebViewWindowTest : public WebViewFixture {
protected:
    void SetUp() override {
        WebViewFixture::SetUp();
        root->view()->setBackgroundColor(UIColor::whiteColor());
        webView_->setFrame({20, 100, 300, 300});
        load(server_.url("/magenta"));
        ASSERT_TRUE(awaitEvents(2));
        ASSERT_TRUE(showsAt({170, 250}, Magenta)) << "the page never showed";
    }

    // Waits for the window to draw the pixel at the point.
    bool showsAt(uikit::CGPoint point, Pixel pixel) {
        return settle([&] { return shown->screenshot().pixelAtPoint(point) == pixel; });
    }

    std::shared_ptr<UIView> addView(UIView& parent, CGRect frame, UIColor color) {
        auto view = std::make_shared<UIView>(frame);
        view->setBackgroundColor(color);
        parent.addSubview(view);
        return view;
    }

    PageServer server_{[](httplib::Server& routes) {
        // Takes memory as fast as it can once asked to, a quarter of a
        // gigabyte at a time, letting the page's loop turn in between.
        routes.Get("/runaway", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "<!doctype html><html style='height:100%'><body style='margin:0;height:100%;background:#f0f'>"
                "<script>var kept = []; function runaway() {"
                " for (var i = 0; i < 8; i++) { var block = new Uint8Array(32 * 1024 * 1024); block.fill(1);"
                " kept.push(block); } setTimeout(runaway, 0); }"
                "</script></body></html>",
                "text/html");
        });
        routes.Get("/magenta", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "<!doctype html><html style='height:100%'><body style='margin:0;height:100%;background:#f0f'>"
                "<script>window.clicks = 0; addEventListener('click', function () { window.clicks++; });</script>"
                "</body></html>",
                "text/html");
        });
    }};
};

TEST_F(WebViewWindowTest, AViewAboveThePageShowsAndTakesTheClicksWhereItIs) {
    auto cover = addView(*root->view(), {120, 200, 100, 50}, UIColor::colorWithRed(0, 0, 1, 1));
    int coverTaps = 0;
    cover->setOnTap([&] { ++coverTaps; });
    ASSERT_TRUE(showsAt({170, 225}, Blue));

    Snapshot shot = shown->screenshot();
    if (const char* keep = std::getenv("VANTREL_KEEP_SCREENSHOT")) {
        shot.writePng(keep);
    }
    EXPECT_EQ(shot.pixelAtPoint({21, 101}), Magenta);
    EXPECT_EQ(shot.pixelAtPoint({319, 399}), Magenta);
    EXPECT_EQ(shot.pixelAtPoint({19, 101}), White);
    EXPECT_EQ(shot.pixelAtPoint({321, 399}), White);
    EXPECT_EQ(shot.pixelAtPoint({170, 225}), Blue);

    input->click({170, 225});
    ASSERT_TRUE(settle([&] { return coverTaps == 1; }));
    EXPECT_EQ(text("window.clicks"), "0");
    input->click({60, 350});
    ASSERT_TRUE(settle([&] { return text("window.clicks") == "1"; }));
    EXPECT_EQ(coverTaps, 1);
}

TEST_F(WebViewWindowTest, ThePageFollowsItsViewIntoAnotherContainer) {
    // As a page moves into a full-screen presenter and back.
    auto container = addView(*root->view(), {0, 420, 200, 150}, UIColor::whiteColor());
    container->addSubview(webView_);
    webView_->setFrame({10, 10, 100, 100});
    ASSERT_TRUE(showsAt({60, 480}, Magenta));
    EXPECT_TRUE(showsAt({170, 250}, White));

    webView_->removeFromSuperview();
    EXPECT_TRUE(showsAt({60, 480}, White));
    root->view()->addSubview(webView_);
    webView_->setFrame({20, 100, 300, 300});
    EXPECT_TRUE(showsAt({170, 250}, Magenta));
    // The page itself lived on: nothing was loaded again.
    EXPECT_THAT(delegate_->events, ::testing::ElementsAre("start", "finish"));
}

TEST_F(WebViewWindowTest, AfterACrashTheViewIsEmptyUntilTheNextLoad) {
    ASSERT_GT(killWebProcesses(), 0);
    EXPECT_TRUE(showsAt({170, 250}, White));
    load(server_.url("/magenta"));
    ASSERT_TRUE(awaitEvents(4));
    EXPECT_TRUE(showsAt({170, 250}, Magenta));
}

TEST_F(WebViewWindowTest, ARunawayPageIsEndedBelowTwoGigabytesAndLeavesTheViewEmpty) {
    load(server_.url("/runaway"));
    ASSERT_TRUE(awaitEvents(4));
    ASSERT_TRUE(showsAt({170, 250}, Magenta));
    struct Sample {
        std::size_t peak = 0;
        bool runaway = false;
    } sample;
    // Whatever the engine does, the test never lets a page take the machine.
    static constexpr std::size_t Guard = std::size_t(3) << 30;
    guint sampler = g_timeout_add(
        10,
        +[](gpointer data) -> gboolean {
            auto* sample = static_cast<Sample*>(data);
            const std::size_t now = webProcessMemory();
            sample->peak = std::max(sample->peak, now);
            if (now > Guard) {
                sample->runaway = true;
                killWebProcesses();
            }
            return G_SOURCE_CONTINUE;
        },
        &sample);
    webView_->evaluateJavaScript("runaway()");
    const bool ended = foundation::RunLoop::runUntil([&] { return !log_.empty(); }, std::chrono::seconds(60));
    g_source_remove(sampler);
    ASSERT_FALSE(sample.runaway) << "the page passed " << (Guard >> 20) << " MiB";
    ASSERT_TRUE(ended) << "peak " << (sample.peak >> 20) << " MiB";
    EXPECT_THAT(log_, ::testing::ElementsAre(::testing::HasSubstr("memory limit")));
    EXPECT_LT(sample.peak, std::size_t(2) << 30) << (sample.peak >> 20) << " MiB";
    EXPECT_GT(sample.peak, std::size_t(512) << 20) << (sample.peak >> 20) << " MiB";
    EXPECT_TRUE(showsAt({170, 250}, White));

    load(server_.url("/magenta"));
    ASSERT_TRUE(awaitEvents(delegate_->events.size() + 2));
    EXPECT_TRUE(showsAt({170, 250}, Magenta));
}

} // namespace
} // namespace vantrel::webkit::test
