#pragma once

namespace vantrel::ui {

// Hears the tab area: its last open page is about to close. Set by the tab
// area's owner, which it does not own.
class ITabsListener {
public:
    virtual ~ITabsListener() = default;
    virtual void OnLastPageClosing() = 0;
};

} // namespace vantrel::ui
