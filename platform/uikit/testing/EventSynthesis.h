#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/input/UISwipeGestureRecognizer.h"

#include <string_view>

namespace vantrel::uikit {

class UIWindow;

// A user's gestures and typing, made of the window's input entry points
// (UIWindow::touchBegan, insertText...), the same the on-screen window feeds:
// a screen driven by these is driven as by a user. Those without a window
// act on the key window and return false when there is none.

// A touch that begins and ends at the point; whether it performed something.
bool tapAt(UIWindow& window, CGPoint point);
bool tapAt(CGPoint point);

// A touch from the point the distance in the direction, in a few moves.
constexpr CGFloat kSwipeDistance = 120;
bool swipeFrom(UIWindow& window, CGPoint start, UISwipeGestureRecognizerDirection direction,
               CGFloat distance = kSwipeDistance);
bool swipeFrom(CGPoint start, UISwipeGestureRecognizerDirection direction, CGFloat distance = kSwipeDistance);

// Types the text into the first responder; each line break presses the
// return key, and what follows it goes to the first responder of that
// moment. False when none took (all of) it.
bool typeText(UIWindow& window, std::string_view text);
bool typeText(std::string_view text);
bool pressReturn(UIWindow& window);
bool pressReturn();
bool pressBackspace(UIWindow& window);
bool pressBackspace();

} // namespace vantrel::uikit
