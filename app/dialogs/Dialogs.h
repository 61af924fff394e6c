#pragma once

// The shared texts every caller of ShowAlert passes come with the dialogs.
#include "app/dialogs/DialogTexts.h"

#include <functional>
#include <optional>
#include <string>

namespace vantrel::ui {

// The app's one way of talking to the user outside its screens. Any thread may
// ask; the alert is always built and presented on the main thread, over the key
// window's root view controller. When that controller is already presenting
// something (another alert), the platform refuses the new one and nothing
// further happens.
class Dialogs {
public:
    Dialogs() = delete;

    // A message alert with one dismiss button. The callback, when given, runs
    // on the main thread just before the alert is built.
    static void ShowAlert(std::string title, std::string message, std::string buttonText,
                          std::function<void()> callback);

    // The alert shown whenever the network is found unreachable before a network action.
    static void ShowOfflineAlert();

    // The two-option protocol chooser; the callback runs after the choice is stored.
    static void ShowProtocolChooser(std::function<void()> callback);

    // The value of the option last chosen in the chooser; none before any choice.
    static const std::optional<std::string>& SelectedProtocol() { return selectedProtocol(); }
    static void SetSelectedProtocol(std::optional<std::string> value) { selectedProtocol() = std::move(value); }

private:
    static std::optional<std::string>& selectedProtocol() {
        static std::optional<std::string> value;
        return value;
    }
};

} // namespace vantrel::ui
