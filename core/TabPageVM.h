#pragma once

#include "core/Text.h"
#include "core/ViewModelBase.h"

namespace vantrel::core {

// A page of the tab area, known by its title (shown on its tab) and its key
// (its identity: a page whose key is already open is not opened twice).
class TabPageVM : public ViewModelBase {
public:
    virtual void SetTitle(Text title) = 0;
    virtual Text Title() const = 0;
    virtual void SetKey(Text key) = 0;
    virtual Text Key() const = 0;
};

} // namespace vantrel::core
