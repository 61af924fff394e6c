#pragma once

#include "platform/foundation/NSObject.h"

#include <memory>
#include <string>

namespace vantrel::uikit {

class UIBarButtonItem;
class UINavigationBar;

// What a navigation bar shows for one controller: its title and right item
// while the controller is on top, and the back button that the item below
// the top offers (its back item, else a button titled with its title). A
// change is shown by the bar that holds the item at once, animated when
// asked. Made by UIViewController::navigationItem.
class UINavigationItem : public foundation::NSObject {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    const std::shared_ptr<UIBarButtonItem>& rightBarButtonItem() const { return rightBarButtonItem_; }
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);

    // The item the bar makes the back button from while a controller above
    // this one is on top.
    const std::shared_ptr<UIBarButtonItem>& backBarButtonItem() const { return backBarButtonItem_; }
    void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item);

private:
    friend class UINavigationBar;

    void changed(bool animated);

    std::string title_;
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem_;
    std::shared_ptr<UIBarButtonItem> backBarButtonItem_;
    // The bar whose stack holds the item.
    std::weak_ptr<UINavigationBar> bar_;
};

} // namespace vantrel::uikit
