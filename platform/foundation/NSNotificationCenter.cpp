/*
 * Keeps a mutex-guarded list of shared registrations. A post copies the matching ones under the
 * lock and calls them outside it. Removal drops a registration and also clears its active flag, so
 * a post that already holds it skips it.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <algorithm>

namespace vantrel::foundation {

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
    static NSNotificationCenter center;
    return center;
}

NSNotificationCenter::ObserverToken NSNotificationCenter::addObserver(std::string name, Observer observer) {
    std::lock_guard lock(mutex_);
    auto registration = std::make_shared<Registration>();
    // Tokens count up from 1 and are not reused, so a stale token cannot remove an observer added
    // later.
    registration->token = nextToken_++;
    registration->name = std::move(name);
    registration->observer = std::move(observer);
    registrations_.push_back(registration);
    return registration->token;
}

void NSNotificationCenter::removeObserver(ObserverToken token) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(registrations_.begin(), registrations_.end(),
                              [token](const auto& registration) { return registration->token == token; });
    if (found != registrations_.end()) {
        (*found)->active = false;
        registrations_.erase(found);
    }
}

void NSNotificationCenter::postNotification(const std::string& name, const std::shared_ptr<NSObject>& sender,
                                            const UserInfo& userInfo) {
    std::vector<std::shared_ptr<Registration>> recipients;
    {
        std::lock_guard lock(mutex_);
        for (const auto& registration : registrations_) {
            // The shared pointers keep each registration alive through delivery, even if it is
            // removed in the meantime.
            if (registration->name == name) {
                recipients.push_back(registration);
            }
        }
    }
    for (const auto& recipient : recipients) {
        if (recipient->active) {
            recipient->observer(sender, userInfo);
        }
    }
}

} // namespace vantrel::foundation
