/*
 * Timers are GLib timeout sources on the default main context, each carrying a heap TimerData with
 * the action and a liveness flag shared with the Timer. The source owns that data and frees it
 * through destroy, which clears the flag. cancel reads the flag so it removes only a source still
 * attached, and moves hand over the id and the flag and zero the source.
 */
#include "platform/foundation/Timer.h"

#include <glib.h>

namespace vantrel::foundation {
namespace {

struct TimerData {
    std::function<bool()> action;
    std::shared_ptr<bool> alive;
};

gboolean fire(gpointer data) {
    auto* timer = static_cast<TimerData*>(data);
    bool again = timer->action();
    // Clearing the flag here makes a one-shot timer read inactive as soon as its action has run.
    if (!again) {
        *timer->alive = false;
    }
    return again ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void destroy(gpointer data) {
    auto* timer = static_cast<TimerData*>(data);
    *timer->alive = false;
    delete timer;
}

} // namespace

Timer::Timer(Timer&& other) noexcept : sourceId_(other.sourceId_), alive_(std::move(other.alive_)) {
    other.sourceId_ = 0;
}

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        cancel();
        sourceId_ = other.sourceId_;
        alive_ = std::move(other.alive_);
        other.sourceId_ = 0;
    }
    return *this;
}

Timer::~Timer() {
    cancel();
}

Timer Timer::once(std::chrono::milliseconds delay, std::function<void()> action) {
    return repeating(delay, [action = std::move(action)] {
        action();
        return false;
    });
}

Timer Timer::repeating(std::chrono::milliseconds interval, std::function<bool()> action) {
    auto alive = std::make_shared<bool>(true);
    auto* data = new TimerData{std::move(action), alive};
    GSource* source = g_timeout_source_new(static_cast<guint>(interval.count()));
    // destroy runs whenever the source goes away, by returning G_SOURCE_REMOVE or through
    // g_source_remove, and frees the data.
    g_source_set_callback(source, fire, data, destroy);
    unsigned id = g_source_attach(source, g_main_context_default());
    // Dropping this reference leaves the context as the source's only owner.
    g_source_unref(source);
    Timer timer(id);
    timer.alive_ = std::move(alive);
    return timer;
}

void Timer::cancel() {
    // A spent or already removed source has its flag cleared, so its stale id is not removed
    // again.
    if (sourceId_ != 0 && alive_ && *alive_) {
        g_source_remove(sourceId_);
    }
    sourceId_ = 0;
    alive_.reset();
}

bool Timer::isActive() const {
    return sourceId_ != 0 && alive_ && *alive_;
}

} // namespace vantrel::foundation
