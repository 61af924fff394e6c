#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/NSObject.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::uikit {

namespace detail {
// A new app object of a registered native class, made around a new native
// object by the class's constructor with the native handle.
std::shared_ptr<foundation::NSObject> makeAroundNewNative(runtime::ClassRegistry& registry,
                                                          const std::string& className);
} // namespace detail

// The views a list view hands out by reuse identifier (cells, header views):
// a factory for each registered identifier, the views that are free for
// reuse, and those handed out while the list view's data source answers for
// one place. A View is a UIView with reuseIdentifier() and prepareForReuse()
// that befriends its queue, which names each view it makes. Free views stay
// in the list view, hidden, so that handing one out again moves nothing in
// the tree. Main thread only.
template <class View>
class ReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<View>()>;

    // Replaces what the identifier made before; free views already made stay.
    void registerFactory(const std::string& identifier, Factory factory) {
        factories_[identifier] = std::move(factory);
    }
    // Views of a class registered with the native class registry, made
    // around a native object of the class. Raises an Error for a class the
    // registry does not know; a class whose objects are not Views raises
    // when the first view is made.
    void registerNativeClass(const std::string& className, const std::string& identifier,
                             runtime::ClassRegistry& registry) {
        if (!registry.lookup(className)) {
            foundation::raiseError("UIKit", "no native class is registered as " + className);
        }
        registerFactory(identifier, [&registry, className] {
            auto view = std::dynamic_pointer_cast<View>(detail::makeAroundNewNative(registry, className));
            if (!view) {
                foundation::raiseError("UIKit", "a " + className + " cannot serve as a reusable view here");
            }
            return view;
        });
    }

    // A free view of the identifier, prepared for reuse, or else a new one;
    // either way handed out until the answer it serves is in (see answer).
    // Raises an Error for an identifier nobody registered.
    std::shared_ptr<View> dequeue(const std::string& identifier) {
        auto found = factories_.find(identifier);
        if (found == factories_.end()) {
            foundation::raiseError("UIKit", "no class is registered for the reuse identifier \"" + identifier + "\"");
        }
        std::shared_ptr<View> view;
        auto& free = free_[identifier];
        if (!free.empty()) {
            view = std::move(free.back());
            free.pop_back();
            view->prepareForReuse();
        } else {
            // The factory may register again and so replace itself; the copy
            // keeps the one running alive.
            Factory factory = found->second;
            view = factory();
            if (!view) {
                foundation::raiseError("UIKit",
                                       "the class for the reuse identifier \"" + identifier + "\" made no view");
            }
            view->reuseIdentifier_ = identifier;
        }
        handedOut_.push_back(view);
        return view;
    }

    // A view that has left its place in the owner: hidden and kept for the
    // next dequeue of its identifier, or, without one, taken out of the owner.
    void recycle(const std::shared_ptr<View>& view, const UIView& owner) {
        if (view->reuseIdentifier().empty()) {
            if (view->superview() == &owner) {
                view->removeFromSuperview();
            }
            return;
        }
        view->setHidden(true);
        free_[view->reuseIdentifier()].push_back(view);
    }
    // The data source's answer for one place (`ask` calls it, and it may
    // dequeue): the views it took but did not return are recycled, all of
    // them when it raises.
    template <class Ask>
    std::shared_ptr<View> answer(Ask ask, const UIView& owner) {
        std::shared_ptr<View> used;
        try {
            used = ask();
        } catch (...) {
            recycleUnused(nullptr, owner);
            throw;
        }
        recycleUnused(used.get(), owner);
        return used;
    }

private:
    void recycleUnused(const View* used, const UIView& owner) {
        auto handedOut = std::move(handedOut_);
        handedOut_.clear();
        for (auto& view : handedOut) {
            if (view.get() != used) {
                recycle(view, owner);
            }
        }
    }

    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, std::vector<std::shared_ptr<View>>, std::less<>> free_;
    std::vector<std::shared_ptr<View>> handedOut_;
};

} // namespace vantrel::uikit
