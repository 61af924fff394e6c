#pragma once

#include "platform/foundation/UnhandledErrors.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace vantrel::display {

// GTK calls the display from C, through which nothing may unwind. An error
// escaping the toolkit or the app there goes to the process's
// unhandled-error event instead, and GTK gets the fallback.
template <class Action, class Result = decltype(std::declval<Action>()())>
    requires(!std::is_void_v<Result>)
Result guarded(Action&& action, Result fallback = Result()) noexcept {
    try {
        return std::forward<Action>(action)();
    } catch (...) {
        foundation::UnhandledErrors::raise(std::current_exception());
        return fallback;
    }
}

template <class Action>
    requires std::is_void_v<decltype(std::declval<Action>()())>
void guarded(Action&& action) noexcept {
    try {
        std::forward<Action>(action)();
    } catch (...) {
        foundation::UnhandledErrors::raise(std::current_exception());
    }
}

} // namespace vantrel::display
