#pragma once

#include "platform/foundation/NSObject.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantrel::foundation {

// Named broadcasts inside the process. A post is delivered synchronously on
// the posting thread (the main thread in practice), to the observers of that
// name in the order they were added.
class NSNotificationCenter {
public:
    using UserInfo = std::map<std::string, std::any>;
    using Observer = std::function<void(const std::shared_ptr<NSObject>& sender, const UserInfo& userInfo)>;
    using ObserverToken = std::uint64_t;

    static NSNotificationCenter& defaultCenter();

    ObserverToken addObserver(std::string name, Observer observer);
    // An observer removed while a post is being delivered is not called by it
    // any more. An unknown token is ignored.
    void removeObserver(ObserverToken token);
    // Observers added while this post is being delivered wait for the next one.
    void postNotification(const std::string& name, const std::shared_ptr<NSObject>& sender = nullptr,
                          const UserInfo& userInfo = {});

private:
    struct Registration {
        ObserverToken token;
        std::string name;
        Observer observer;
        std::atomic<bool> active{true};
    };

    // Guards the list only; observers are called without it, so they may add,
    // remove and post themselves.
    std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
    ObserverToken nextToken_ = 1;
};

} // namespace vantrel::foundation
