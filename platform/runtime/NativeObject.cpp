#include "platform/runtime/NativeObject.h"

#include "platform/foundation/Error.h"
#include "platform/runtime/NativeClass.h"

#include <unordered_map>
#include <utility>

namespace vantrel::runtime {
namespace {

// App object → its native object, for as long as they are paired. Main
// thread only, like every native object. Never destroyed: app objects held
// by other statics may end after it would have been.
std::unordered_map<const foundation::NSObject*, NativeObject*>& pairs() {
    static auto* all = new std::unordered_map<const foundation::NSObject*, NativeObject*>();
    return *all;
}

} // namespace

NativeObject::~NativeObject() {
    // The pair ends before the members go: dropping a strong hold below may
    // destroy the app object, and its end must not find this object.
    if (appAddress_) {
        pairs().erase(appAddress_);
    }
}

void NativeObject::retain() {
    ++retainCount_;
    holdAccordingToOwners();
}

void NativeObject::release() {
    if (--retainCount_ == 0) {
        delete this;
        return;
    }
    holdAccordingToOwners();
}

void NativeObject::holdAccordingToOwners() {
    int nativeOwners = retainCount_ - (appHoldsReference_ ? 1 : 0);
    if (nativeOwners > 0) {
        if (!strongApp_) {
            strongApp_ = app_.lock();
        }
        return;
    }
    // This may be the app object's last holder; its end releases the app's
    // reference and may destroy this object, so nothing may follow here.
    std::shared_ptr<foundation::NSObject> letGo = std::move(strongApp_);
}

std::shared_ptr<foundation::NSObject> NativeObject::appObject() {
    if (auto app = app_.lock()) {
        return app;
    }
    if (appAddress_) {
        foundation::raiseError("runtime", "a " + class_.name() + " was reached while its app object is being destroyed");
    }
    auto app = class_.makeAroundNative(*this);
    pair(app);
    return app;
}

void NativeObject::pair(const std::shared_ptr<foundation::NSObject>& app) {
    if (pairs().contains(app.get())) {
        foundation::raiseError("runtime", "the app object already has a native object");
    }
    pairs().emplace(app.get(), this);
    appAddress_ = app.get();
    app_ = app;
    appHoldsReference_ = true;
    ++retainCount_;
    holdAccordingToOwners();
}

void NativeObject::dropAppReference() {
    if (!appHoldsReference_) {
        return;
    }
    appHoldsReference_ = false;
    release();
}

NativeObject* NativeObject::of(const foundation::NSObject& app) {
    auto found = pairs().find(&app);
    return found == pairs().end() ? nullptr : found->second;
}

void NativeObject::releaseAppReference(const foundation::NSObject& app) {
    if (NativeObject* native = of(app)) {
        native->dropAppReference();
    }
}

void NativeObject::destroyApp(foundation::NSObject* app) {
    // Deleted while still paired, so that its destructor can still find its
    // native side; the address is only compared afterwards.
    delete app;
    auto found = pairs().find(app);
    if (found == pairs().end()) {
        return;
    }
    NativeObject* native = found->second;
    pairs().erase(found);
    native->appAddress_ = nullptr;
    native->app_.reset();
    native->dropAppReference();
}

} // namespace vantrel::runtime
