/*
 * Turns gestures and key presses into calls on a window's input entry points. Each overload
 * without a window runs the same gesture on the application's key window through onKeyWindow. A
 * tap is a begin and an end at one point; a swipe is a begin, three intermediate moves and an end,
 * and its result is what the final touchEnded returns.
 */
#include "platform/uikit/testing/EventSynthesis.h"

#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"

namespace vantrel::uikit {
namespace {

// Returns false without running the gesture when there is no key window; otherwise it returns the
// gesture's own result.
template <class Gesture>
bool onKeyWindow(Gesture gesture) {
    auto window = UIApplication::sharedApplication().keyWindow();
    return window && gesture(*window);
}

} // namespace

bool tapAt(UIWindow& window, CGPoint point) {
    window.touchBegan(point);
    return window.touchEnded(point);
}

bool tapAt(CGPoint point) {
    return onKeyWindow([&](UIWindow& window) { return tapAt(window, point); });
}

bool swipeFrom(UIWindow& window, CGPoint start, UISwipeGestureRecognizerDirection direction, CGFloat distance) {
    CGFloat dx = 0;
    CGFloat dy = 0;
    switch (direction) {
    case UISwipeGestureRecognizerDirection::Right: dx = distance; break;
    case UISwipeGestureRecognizerDirection::Left: dx = -distance; break;
    case UISwipeGestureRecognizerDirection::Up: dy = -distance; break;
    case UISwipeGestureRecognizerDirection::Down: dy = distance; break;
    }
    // With four steps, a 120-point swipe Right from (10, 50) moves through x = 40, 70 and 100 and
    // ends at x = 130.
    constexpr int kMoves = 4;
    window.touchBegan(start);
    for (int move = 1; move < kMoves; ++move) {
        window.touchMoved({start.x + dx * move / kMoves, start.y + dy * move / kMoves});
    }
    return window.touchEnded({start.x + dx, start.y + dy});
}

bool swipeFrom(CGPoint start, UISwipeGestureRecognizerDirection direction, CGFloat distance) {
    return onKeyWindow([&](UIWindow& window) { return swipeFrom(window, start, direction, distance); });
}

// Line breaks and the choice of responder are left to UIWindow::insertText.
bool typeText(UIWindow& window, std::string_view text) {
    return window.insertText(text);
}

bool typeText(std::string_view text) {
    return onKeyWindow([&](UIWindow& window) { return window.insertText(text); });
}

bool pressReturn(UIWindow& window) {
    return window.pressReturnKey();
}

bool pressReturn() {
    return onKeyWindow([](UIWindow& window) { return window.pressReturnKey(); });
}

bool pressBackspace(UIWindow& window) {
    return window.deleteBackward();
}

bool pressBackspace() {
    return onKeyWindow([](UIWindow& window) { return window.deleteBackward(); });
}

} // namespace vantrel::uikit
