#pragma once

#include "core/ChildItemVM.h"
#include "core/ChildRecord.h"
#include "core/CoreConstants.h"
#include "core/ViewModelBase.h"
#include "platform/foundation/Task.h"

#include <memory>
#include <optional>
#include <vector>

namespace vantrel::core {

// The main menu: three fixed entries; it never talks to the server.
class MainMenuVM : public ViewModelBase {
public:
    static constexpr std::string_view FirstTitle = constants::MainMenuFirstTitle;
    static constexpr std::string_view SecondTitle = constants::MainMenuSecondTitle;
    static constexpr std::string_view ThirdTitle = constants::MainMenuThirdTitle;

    // Runs the first load, which completes before the constructor returns.
    MainMenuVM();

    // None until the first load.
    std::optional<ChildItems> Items;

    // Replaces the rows by three new ones and raises Changed; completes at once.
    foundation::Task<void> LoadAsync();

    // One new row per record (title and number only), ordered by title as the
    // navigation lists order titles; none for none. Raises nothing.
    void SetEntries(const std::optional<std::vector<std::shared_ptr<ChildRecord>>>& records);
};

} // namespace vantrel::core
