#pragma once

#include "core/NodeVM.h"

#include <memory>

namespace vantrel::ui {

// Hears a tab's close control: the tab of that node asks to be closed. The
// node is the cell's own copy, made from the page list before the request.
class ITabCellListener {
public:
    virtual ~ITabCellListener() = default;
    virtual void CloseTab(const std::shared_ptr<core::NodeVM>& node) = 0;
};

} // namespace vantrel::ui
