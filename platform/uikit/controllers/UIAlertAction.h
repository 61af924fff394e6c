#pragma once

#include "platform/foundation/NSObject.h"

#include <functional>
#include <memory>
#include <string>

namespace vantrel::uikit {

enum class UIAlertActionStyle : int {
    Default = 0,
    Cancel = 1,
    Destructive = 2,
};

// One button of an alert. Its handler, if any, runs once the alert that the
// button dismissed has gone.
class UIAlertAction : public foundation::NSObject {
public:
    using Handler = std::function<void(UIAlertAction& action)>;

    static std::shared_ptr<UIAlertAction> actionWithTitle(std::string title, UIAlertActionStyle style,
                                                          Handler handler = {});

    UIAlertAction(std::string title, UIAlertActionStyle style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

    const std::string& title() const { return title_; }
    UIAlertActionStyle style() const { return style_; }
    const Handler& handler() const { return handler_; }

private:
    std::string title_;
    UIAlertActionStyle style_;
    Handler handler_;
};

} // namespace vantrel::uikit
