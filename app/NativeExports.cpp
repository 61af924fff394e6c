/*
 * Adds protocol conformances to a native class under construction and declares the NSObject
 * protocol's read-only properties, returning the same class so registration can keep chaining.
 */
#include "app/NativeExports.h"

namespace vantrel::ui {

runtime::NativeClass& AdoptProtocols(runtime::NativeClass& nativeClass,
                                     std::initializer_list<std::string_view> protocols) {
    for (std::string_view protocol : protocols) {
        nativeClass.adopt(std::string(protocol));
    }
    return nativeClass.property("hash", "NSUInteger", "readonly")
        .property("superclass", "Class", "readonly")
        .property("description", "NSString", "readonly,copy")
        .property("debugDescription", "NSString", "readonly,copy");
}

} // namespace vantrel::ui
