/*
 * Checks that real pointer presses and wheel turns, made by the X server, reach a web page shown
 * in the main container's tab area, and that the open menu panel keeps those that fall on it.
 * SetUp serves a page that records each event's client coordinates in window.seen, opens it
 * through the main controller, and waits until it is drawn and its script answers. reachPage sends
 * events at a grid of points, reads window.seen back by script evaluation, and matches each new
 * entry of the kind to points within one pixel once the web view's origin is taken off.
 */
#include "app/screens/DashboardVC.h"
#include "app/screens/MainVC.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayWindow.h"
#include "platform/webkit/WKWebView.h"
#include "tests/app/MenuFixture.h"
#include "tests/display/RealInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::uikit;

namespace {

// Notes, in page coordinates, every press and wheel turn the page itself receives.
constexpr const char* kPointerPage = R"(<!doctype html>
<html><head><meta name="viewport" content="width=device-width">
<style>html, body { margin: 0; height: 100%; background: #fff; }</style></head>
<body><script>
window.seen = [];
addEventListener('mousedown', e => seen.push('press ' + e.clientX + ' ' + e.clientY));
addEventListener('wheel', e => seen.push('wheel ' + e.clientX + ' ' + e.clientY), {passive: true});
</script></body></html>)";

// One event as the page noted it: its kind and its client coordinates.
struct Seen {
    std::string kind;
    CGPoint at;
};

// The main container on the X display, a page open in its tab area, and
// pointer input that the X server itself makes.
class PagePointerTest : public vantrel::testing::MenuFixture {
protected:
    void SetUp() override {
        // The display is opened before the fixture's own set-up, and its windows are closed before
        // the fixture's tear-down.
        display::Display::open();
        MenuFixture::SetUp();
        // The navigation answer is an empty list, so the menu loads no entries.
        answerNavigation("[]");
        // Any path ending in pointer gets the recording page; the entry chosen below uses the path
        // pointer.
        portal_.on(R"(/.*pointer)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kPointerPage, "text/html");
        });
        main = ui::AppClasses::Make<ui::MainVC>();
        auto stack = std::make_shared<UINavigationController>(main);
        // The stack's own bar is hidden, so the main controller alone fills the window.
        stack->setNavigationBarHidden(true, false);
        root_->addChildViewController(stack);
        stack->view()->setFrame(window_->bounds());
        root_->view()->addSubview(stack->view());
        stack->didMoveToParentViewController(root_.get());
        layout();
        // A drawn frame means the window has reached the screen before input focuses on it.
        shown = &display::Display::show(window_);
        ASSERT_TRUE(waitFor([&] { return shown->framesDrawn() > 0; }));
        input.emplace(shown->gtkWindow());
        input->focus();

        // Choosing an entry as the menu would opens the page in a tab; CurrentPage is that tab's
        // dashboard.
        main->OnNavigationEntrySelected(
            std::make_shared<core::EntryRecord>("Pointer", "ptr", 1, 0, "pointer", nullptr, nullptr));
        page = main->Tabs()->CurrentPage();
        ASSERT_TRUE(page);
        bool ready = false;
        // Up to fifty rounds of 200 ms, about ten seconds, until the web view is drawable and
        // window.seen exists.
        for (int tries = 0; tries < 50 && !ready; ++tries) {
            pump(std::chrono::milliseconds(200));
            ready = gtk_widget_is_drawable(page->WebView()->widget()) && pageReceived().has_value();
        }
        ASSERT_TRUE(ready) << "the page never answered";
    }

    void TearDown() override {
        display::Display::closeWindows();
        MenuFixture::TearDown();
    }

    // The page's area in the window, less a margin for rounding.
    CGRect pageArea() const {
        // The web view's frame in window coordinates, shrunk by 2 points on every side so no grid
        // point falls on an edge.
        CGRect frame = page->WebView()->convertRectToView(page->WebView()->bounds(), nullptr);
        return {frame.minX() + 2, frame.minY() + 2, frame.width() - 4, frame.height() - 4};
    }

    // Points of a grid across the area, ten columns by eight rows.
    static std::vector<CGPoint> grid(const CGRect& area) {
        std::vector<CGPoint> points;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 10; ++column) {
                // Each point is the centre of its cell, floored to a whole point; a 400-wide area
                // starting at x 0 gives columns at 20, 60 and so on up to 380.
                points.push_back({std::floor(area.minX() + area.width() * (column + 0.5) / 10),
                                  std::floor(area.minY() + area.height() * (row + 0.5) / 8)});
            }
        }
        return points;
    }

    // What the page has noted so far; none when it cannot be asked.
    std::optional<std::vector<Seen>> pageReceived() {
        std::optional<std::string> answer;
        bool done = false;
        // The result arrives through the callback, and it counts only when it is a string.
        page->WebView()->evaluateJavaScript("window.seen ? window.seen.join(';') : 'not ready'",
                                            [&](std::optional<webkit::WKScriptValue> result, auto) {
                                                if (result && std::holds_alternative<std::string>(*result)) {
                                                    answer = std::get<std::string>(*result);
                                                }
                                                done = true;
                                            });
        // A wait over ten seconds, a result that is not a string, or a page whose list is not made
        // yet all give none.
        if (!waitFor([&] { return done; }) || !answer || *answer == "not ready") {
            return std::nullopt;
        }
        std::vector<Seen> seen;
        std::istringstream entries(*answer);
        // Each entry reads as kind, x and y split by spaces, such as "press 12 30"; an empty
        // answer yields no entries.
        for (std::string entry; std::getline(entries, entry, ';');) {
            std::istringstream fields(entry);
            Seen one;
            fields >> one.kind >> one.at.x >> one.at.y;
            seen.push_back(one);
        }
        return seen;
    }

    // Presses, then turns the wheel, at each point, and tells which of them
    // the page received: all of a kind arrive in order, so the page's list
    // is matched point by point against the window's.
    std::vector<bool> reachPage(const std::vector<CGPoint>& points, const std::string& kind) {
        // Only entries after those already present are matched, so events from earlier rounds mark
        // no point.
        auto before = pageReceived().value_or(std::vector<Seen>{});
        for (CGPoint point : points) {
            if (kind == "press") {
                input->click(point);
            } else {
                input->wheel(point, 1);
            }
            // A short pause after each event lets it be delivered before the next is sent.
            foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(15));
        }
        // The page hears the last events a moment after the server sends them.
        foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(300));
        auto after = pageReceived().value_or(std::vector<Seen>{});
        // The web view's top left in window coordinates turns window points into the page's client
        // coordinates.
        CGPoint origin = page->WebView()->convertPointToView({0, 0}, nullptr);
        std::vector<bool> reached(points.size(), false);
        for (std::size_t index = before.size(); index < after.size(); ++index) {
            const Seen& seen = after[index];
            if (seen.kind != kind) {
                continue;
            }
            for (std::size_t point = 0; point < points.size(); ++point) {
                // A noted event marks every point within one pixel on both axes: with origin (100,
                // 40), the point (150, 90) matches a press noted at (50, 50) or at (49, 51).
                if (std::abs(points[point].x - origin.x - seen.at.x) <= 1 &&
                    std::abs(points[point].y - origin.y - seen.at.y) <= 1) {
                    reached[point] = true;
                }
            }
        }
        return reached;
    }

    std::shared_ptr<ui::MainVC> main;
    std::shared_ptr<ui::DashboardVC> page;
    display::DisplayWindow* shown = nullptr;
    std::optional<RealInput> input;
};

// Whole-point coordinates for failure messages, truncated toward zero.
std::string describe(const CGPoint& point) {
    return "(" + std::to_string(static_cast<int>(point.x)) + ", " + std::to_string(static_cast<int>(point.y)) + ")";
}

TEST_F(PagePointerTest, PressesAndTheWheelReachThePageWhereverNoTouchableViewLiesAbove) {
    // The first half needs the menu closed, so that every grid point lies over the page.
    ASSERT_TRUE(main->IsMenuClosed());
    for (const std::string kind : {"press", "wheel"}) {
        SCOPED_TRACE(kind);
        auto points = grid(pageArea());
        auto reached = reachPage(points, kind);
        for (std::size_t index = 0; index < points.size(); ++index) {
            EXPECT_TRUE(reached[index]) << "the page missed the " << kind << " at " << describe(points[index]);
        }
    }

    // The open panel keeps its own area; the page keeps the rest.
    main->OpenMenu();
    // A positive width shows the panel has opened; a drawn frame and a pause follow before any
    // event is sent.
    ASSERT_TRUE(waitFor([&] { return main->MenuPanel()->frame().size.width > 0; }));
    ASSERT_TRUE(waitFor([&] { return shown->framesDrawn() > 0; }));
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(300));
    // The panel's rectangle in window coordinates decides which grid points it covers.
    CGRect panel = main->MenuPanel()->convertRectToView(main->MenuPanel()->bounds(), nullptr);
    for (const std::string kind : {"wheel", "press"}) {
        SCOPED_TRACE(kind);
        auto points = grid(pageArea());
        auto reached = reachPage(points, kind);
        int underPanel = 0;
        for (std::size_t index = 0; index < points.size(); ++index) {
            // A point counts as covered with one point of slack on each side of the panel.
            bool covered = points[index].x >= panel.minX() - 1 && points[index].x < panel.maxX() + 1 &&
                           points[index].y >= panel.minY() - 1 && points[index].y < panel.maxY() + 1;
            if (covered) {
                ++underPanel;
                EXPECT_FALSE(reached[index]) << "the page took the " << kind << " at " << describe(points[index])
                                             << " from the menu panel";
            } else if (std::abs(points[index].x - panel.maxX()) > 2) {
                // Only points more than two points from the panel's right edge must reach the
                // page; those nearer that edge are left unchecked.
                EXPECT_TRUE(reached[index]) << "the page missed the " << kind << " at " << describe(points[index]);
            }
        }
        // The panel must cover at least one grid point, or the check on covered points proves
        // nothing.
        EXPECT_GT(underPanel, 0) << "the panel covers none of the page";
    }
}

} // namespace

