#pragma once

#include "platform/runtime/NativeClass.h"

#include <cctype>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel::ui {

// Adopts the protocols and, as every class that adopts one does, lists the
// four read-only properties of the NSObject protocol.
runtime::NativeClass& AdoptProtocols(runtime::NativeClass& nativeClass, std::initializer_list<std::string_view> protocols);

// An outlet: a non-owning view property ("nonatomic,assign") with its read
// and write selectors (`name`, `setName:`). The field is a weak reference, so
// the view lives only as long as its tree or another owner keeps it.
template <class Owner, class View>
runtime::NativeClass& ExportOutlet(runtime::NativeClass& nativeClass, const std::string& name, const std::string& type,
                                   std::weak_ptr<View> Owner::*field) {
    std::string setter = "set" + name;
    setter[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(setter[3])));
    setter += ":";
    return nativeClass.property(name, type, "nonatomic,assign")
        .method(name, [field](Owner& owner) { return (owner.*field).lock(); })
        .method(setter, [field](Owner& owner, std::shared_ptr<View> view) { owner.*field = view; });
}

} // namespace vantrel::ui
