/*
 * Gives each new variable its own shared, unchangeable name record.
 */
#include "platform/uikit/autolayout/solver/Variable.h"

namespace vantrel::uikit::layout {

Variable::Variable(std::string name) : data_(std::make_shared<const Data>(Data{std::move(name)})) {}

} // namespace vantrel::uikit::layout
