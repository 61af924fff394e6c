#pragma once

#include <string>
#include <string_view>

namespace vantrel::runtime {

// The native name of an app class: its namespace and name joined by
// underscores ("Vantrel.UI" + "BaseVC" → "Vantrel_UI_BaseVC"), followed for a
// generic class by an underscore and its number of type parameters, so that
// all instantiations share one native class ("Vantrel_UI_BaseTableVC_3").
// With an empty namespace the name stands alone: a class registered under its
// own short name.
std::string nativeClassName(std::string_view classNamespace, std::string_view name, int typeParameterCount = 0);

} // namespace vantrel::runtime
