#include "platform/runtime/NativeRef.h"

#include "platform/runtime/NativeObject.h"

#include <utility>

namespace vantrel::runtime {

NativeRef::NativeRef(NativeObject* object) : object_(object) {
    if (object_) {
        object_->retain();
    }
}

NativeRef::NativeRef(const NativeRef& other) : NativeRef(other.object_) {}

NativeRef::NativeRef(NativeRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

NativeRef& NativeRef::operator=(NativeRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
}

NativeRef::~NativeRef() {
    reset();
}

void NativeRef::reset() {
    // Cleared before the release: releasing may end the object's app object,
    // whose destruction may in turn look at this reference.
    if (NativeObject* object = std::exchange(object_, nullptr)) {
        object->release();
    }
}

} // namespace vantrel::runtime
