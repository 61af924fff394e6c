/*
 * Creates an alert action held by a shared pointer, moving the given title and optional handler
 * into it.
 */
#include "platform/uikit/controllers/UIAlertAction.h"

namespace vantrel::uikit {

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(std::string title, UIAlertActionStyle style,
                                                              Handler handler) {
    return std::make_shared<UIAlertAction>(std::move(title), style, std::move(handler));
}

} // namespace vantrel::uikit
