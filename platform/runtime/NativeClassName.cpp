/*
 * Turns the namespace's dots into underscores, then appends the name and, for a generic class, its
 * type parameter count.
 */
#include "platform/runtime/NativeClassName.h"

#include <algorithm>

namespace vantrel::runtime {

std::string nativeClassName(std::string_view classNamespace, std::string_view name, int typeParameterCount) {
    std::string result(classNamespace);
    std::ranges::replace(result, '.', '_');
    if (!result.empty()) {
        result += '_';
    }
    result += name;
    if (typeParameterCount > 0) {
        // ("A.B", "C", 2) gives "A_B_C_2".
        result += '_' + std::to_string(typeParameterCount);
    }
    return result;
}

} // namespace vantrel::runtime
