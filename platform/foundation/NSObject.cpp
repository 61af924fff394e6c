/*
 * Disposal marks the object, then hands it to the single process-wide hook, when one is set, to
 * release its native side.
 */
#include "platform/foundation/NSObject.h"

namespace vantrel::foundation {

NSObject::~NSObject() = default;

namespace {
NSObject::DisposeHook disposeHook = nullptr;
} // namespace

void NSObject::dispose() {
    disposed_ = true;
    if (disposeHook) {
        disposeHook(*this);
    }
}

void NSObject::setDisposeHook(DisposeHook hook) {
    disposeHook = hook;
}

} // namespace vantrel::foundation
