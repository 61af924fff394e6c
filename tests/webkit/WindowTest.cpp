/*
 * Tests a web view placed in a window on the test display. SetUp puts a white background on the
 * root, loads a magenta page from a local PageServer into a 300×300 frame at (20,100), waits for
 * its start and finish, and checks that the page shows at the frame's centre. The tests then cover
 * the page with a blue view, move the web view into another container, kill the web processes, and
 * run pages that grow without bound. In the last case a PeakMemory thread samples the web
 * processes' memory from outside. Each pixel check goes through showsAt, which hands a
 * fresh-screenshot comparison to settle.
 */
#include "tests/webkit/PageServer.h"
#include "tests/webkit/WebViewFixture.h"

#include "platform/foundation/RunLoop.h"
#include "platform/uikit/drawing/UIColor.h"

#include <gmock/gmock.h>

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::webkit::test {
namespace {

using uikit::CGRect;
using uikit::Snapshot;
using uikit::UIColor;
using uikit::UIView;
using Pixel = Snapshot::Pixel;

// RGBA bytes that match the page's #f0f background, the cover's colorWithRed(0, 0, 1, 1) and the
// root's white, compared exactly in all four channels.
constexpr Pixel Magenta{255, 0, 255, 255};
constexpr Pixel Blue{0, 0, 255, 255};
constexpr Pixel White{255, 255, 255, 255};

// The page in the window: where it shows, what lies above it, where the
// clicks go, and that it follows its view into another container.
class WebViewWindowTest : public WebViewFixture {
protected:
    // The white root lets a check tell an empty or moved web view (white) from the page (magenta).
    // The frame spans x 20..320 and y 100..400, so (170,250) is its centre.
    void SetUp() override {
        WebViewFixture::SetUp();
        root->view()->setBackgroundColor(UIColor::whiteColor());
        webView_->setFrame({20, 100, 300, 300});
        load(server_.url("/magenta"));
        // Two events: the delegate's "start" and "finish" for this load.
        ASSERT_TRUE(awaitEvents(2));
        ASSERT_TRUE(showsAt({170, 250}, Magenta)) << "the page never showed";
    }

    // Waits for the window to draw the pixel at the point.
    bool showsAt(uikit::CGPoint point, Pixel pixel) {
        // Each try takes a new screenshot, so the check passes only once the window has really
        // drawn that colour.
        return settle([&] { return shown->screenshot().pixelAtPoint(point) == pixel; });
    }

    std::shared_ptr<UIView> addView(UIView& parent, CGRect frame, UIColor color) {
        auto view = std::make_shared<UIView>(frame);
        view->setBackgroundColor(color);
        parent.addSubview(view);
        return view;
    }

    // /runaway keeps every block in `kept` so none can be collected, and fill(1) writes into each
    // block. Each grow() adds 8 × 32 MiB = 256 MiB.
    PageServer server_{[](httplib::Server& routes) {
        // Take memory as fast as they can once asked to, a quarter of a
        // gigabyte at a time: one lets the page's loop turn in between, the
        // other never returns to it.
        routes.Get("/runaway", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "<!doctype html><html style='height:100%'><body style='margin:0;height:100%;background:#f0f'>"
                "<script>var kept = []; function grow() {"
                " for (var i = 0; i < 8; i++) { var block = new Uint8Array(32 * 1024 * 1024); block.fill(1);"
                " kept.push(block); } }"
                " function runaway() { grow(); setTimeout(runaway, 0); }"
                " function runawayWithoutYielding() { for (;;) grow(); }"
                "</script></body></html>",
                "text/html");
        });
        // The click counter lets a test read, through text("window.clicks"), whether a click
        // reached the page.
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
    // The cover spans x 120..220 and y 200..250, so its centre (170,225) lies inside the page.
    auto cover = addView(*root->view(), {120, 200, 100, 50}, UIColor::colorWithRed(0, 0, 1, 1));
    int coverTaps = 0;
    cover->setOnTap([&] { ++coverTaps; });
    ASSERT_TRUE(showsAt({170, 225}, Blue));

    Snapshot shot = shown->screenshot();
    // Setting this environment variable to a path writes the screenshot there as PNG, for
    // inspection.
    if (const char* keep = std::getenv("VANTREL_KEEP_SCREENSHOT")) {
        shot.writePng(keep);
    }
    // Points one pixel inside the frame's top-left and bottom-right corners, then one pixel
    // outside them on the white root.
    EXPECT_EQ(shot.pixelAtPoint({21, 101}), Magenta);
    EXPECT_EQ(shot.pixelAtPoint({319, 399}), Magenta);
    EXPECT_EQ(shot.pixelAtPoint({19, 101}), White);
    EXPECT_EQ(shot.pixelAtPoint({321, 399}), White);
    EXPECT_EQ(shot.pixelAtPoint({170, 225}), Blue);

    // A click on the cover must reach only the cover. The page's counter stays 0.
    input->click({170, 225});
    ASSERT_TRUE(settle([&] { return coverTaps == 1; }));
    EXPECT_EQ(text("window.clicks"), "0");
    // (60,350) is inside the page but outside the cover.
    input->click({60, 350});
    ASSERT_TRUE(settle([&] { return text("window.clicks") == "1"; }));
    EXPECT_EQ(coverTaps, 1);
}

// The container sits at (0,420). The web view at {10,10,100,100} inside it has its centre at
// (0+10+50, 420+10+50) = (60,480).
TEST_F(WebViewWindowTest, ThePageFollowsItsViewIntoAnotherContainer) {
    // As a page moves into a full-screen presenter and back.
    auto container = addView(*root->view(), {0, 420, 200, 150}, UIColor::whiteColor());
    container->addSubview(webView_);
    webView_->setFrame({10, 10, 100, 100});
    ASSERT_TRUE(showsAt({60, 480}, Magenta));
    EXPECT_TRUE(showsAt({170, 250}, White));

    // Once the web view leaves its container, the spot in the container turns white.
    webView_->removeFromSuperview();
    EXPECT_TRUE(showsAt({60, 480}, White));
    root->view()->addSubview(webView_);
    webView_->setFrame({20, 100, 300, 300});
    EXPECT_TRUE(showsAt({170, 250}, Magenta));
    // The page itself lived on: nothing was loaded again.
    EXPECT_THAT(delegate_->events, ::testing::ElementsAre("start", "finish"));
}

TEST_F(WebViewWindowTest, AfterACrashTheViewIsEmptyUntilTheNextLoad) {
    // The count must be above zero, so there was a content process for the crash to end.
    ASSERT_GT(killWebProcesses(), 0);
    EXPECT_TRUE(showsAt({170, 250}, White));
    load(server_.url("/magenta"));
    // At least four events: the first load's start and finish plus the new load's.
    ASSERT_TRUE(awaitEvents(4));
    EXPECT_TRUE(showsAt({170, 250}, Magenta));
}

// The largest memory the web processes held together while it ran, read
// from outside them and off the main loop, which the app's own watch shares.
class PeakMemory {
public:
    // Whatever the app does, the test never lets a page take the machine.
    static constexpr std::size_t Guard = std::size_t(3) << 30;

    // The sampler starts with the object and polls every 2 ms. It stops when the jthread's
    // destructor requests stop and joins it. Guard is 3 << 30, 3 GiB.
    PeakMemory()
        : sampler_([this](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  const std::size_t now = WebViewFixture::webProcessMemory();
                  // Only the sampler thread writes peak_, so the separate load and store cannot
                  // lose a larger value.
                  peak_ = std::max(peak_.load(), now);
                  // Above the guard the sampler kills the web processes itself. The test then
                  // fails on guarded() rather than letting the page run on.
                  if (now > Guard) {
                      guarded_ = true;
                      WebViewFixture::killWebProcesses();
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}

    // >> 20 turns bytes into MiB: 1.5 GiB gives 1536.
    std::size_t peakMiB() const { return peak_ >> 20; }
    std::size_t peak() const { return peak_; }
    bool guarded() const { return guarded_; }

private:
    std::atomic<std::size_t> peak_{0};
    std::atomic<bool> guarded_{false};
    std::jthread sampler_;
};

TEST_F(WebViewWindowTest, ARunawayPageIsEndedBelowTwoGigabytesAndLeavesTheViewEmpty) {
    struct Page {
        const char* kind;
        const char* start;
    };
    const Page pages[] = {
        {"a page that lets its loop turn", "runaway()"},
        {"a page whose loop never yields", "runawayWithoutYielding()"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.kind);
        // Clearing both lets each page's checks see only its own lines, and lets awaitEvents(2)
        // count from zero again.
        log_.clear();
        delegate_->events.clear();
        load(server_.url("/runaway"));
        ASSERT_TRUE(awaitEvents(2));
        ASSERT_TRUE(showsAt({170, 250}, Magenta));
        std::size_t peak = 0;
        {
            // Sampling is confined to this block, so the later reload of /magenta is not part of
            // the peak.
            PeakMemory memory;
            webView_->evaluateJavaScript(page.start);
            // Pumps the main loop until any diagnostic line mentions "web view", for at most 150
            // s.
            const bool ended = foundation::RunLoop::runUntil(
                [&] {
                    return std::any_of(log_.begin(), log_.end(),
                                       [](const std::string& line) { return line.find("web view") != line.npos; });
                },
                std::chrono::seconds(150));
            // The guard is checked before the ending. If the sampler killed the processes, the
            // ending was not the app's doing.
            ASSERT_FALSE(memory.guarded()) << "the page passed " << (PeakMemory::Guard >> 20) << " MiB";
            ASSERT_TRUE(ended) << "peak " << memory.peakMiB() << " MiB";
            peak = memory.peak();
        }
        std::printf("[ %s ] peak of the web processes: %zu MiB\n", page.kind, peak >> 20);
        EXPECT_THAT(log_, ::testing::Contains(::testing::HasSubstr("web view went over its memory limit")));
        // Every line logged this round must be about the memory limit.
        EXPECT_THAT(log_, ::testing::Each(::testing::HasSubstr("memory limit")));
        // Above 512 MiB shows the page really grew, at least two grow() steps. Below 2 GiB shows
        // it was ended before that.
        EXPECT_LT(peak, std::size_t(2) << 30) << (peak >> 20) << " MiB";
        EXPECT_GT(peak, std::size_t(512) << 20) << (peak >> 20) << " MiB";
        EXPECT_TRUE(showsAt({170, 250}, White));

        load(server_.url("/magenta"));
        // The count left after the runaway round plus the new load's start and finish.
        ASSERT_TRUE(awaitEvents(delegate_->events.size() + 2));
        EXPECT_TRUE(showsAt({170, 250}, Magenta));
    }
}

} // namespace
} // namespace vantrel::webkit::test
