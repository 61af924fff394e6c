#include "platform/foundation/NSObject.h"

namespace vantrel::foundation {

NSObject::~NSObject() = default;

void NSObject::dispose() {
    disposed_ = true;
}

} // namespace vantrel::foundation
