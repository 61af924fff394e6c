#pragma once

#include "app/AppConstants.h"
#include "platform/runtime/ClassRegistry.h"
#include "app/bases/BaseTVCell.h"
#include "core/MenuVMs.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <string_view>

namespace vantrel::ui {

// One row of the main menu: the main-menu icon, the entry's title and, when
// its count is above zero, a chevron in the inherited tint.
class MainMenuTVCell : public BaseTVCell<core::ChildItemVM> {
public:
    static constexpr std::string_view Key = constants::MainMenuCellKey;
    static constexpr std::string_view NativeName = "Vantrel_UI_MainMenuTVCell";

    explicit MainMenuTVCell(runtime::NativeObject& native);

    // Exports nothing of its own: table views make its cells around native objects.
    static void Register(runtime::ClassRegistry& registry);

    const std::shared_ptr<uikit::UILabel>& TitleLabel() const { return titleLabel_; }
    const std::shared_ptr<uikit::UIImageView>& IconView() const { return iconView_; }
    int IconSize() const { return iconSize_; }
    void SetIconSize(int size) { iconSize_ = size; }

    std::shared_ptr<uikit::UIView> ContainerView() const override { return containerView_; }
    void SetContainerView(std::shared_ptr<uikit::UIView> view) override { containerView_ = std::move(view); }
    uikit::UIEdgeInsets Insets() const override { return insets_; }
    void SetInsets(uikit::UIEdgeInsets insets) override { insets_ = insets; }

    void dispose() override;

protected:
    void SetupViews() override;
    std::vector<std::shared_ptr<uikit::NSLayoutConstraint>> CreateConstraints() override;
    void UpdateView() override;
    void OnItemBusy(core::ChildItemVM&) override {}
    void OnItemChanged(core::ChildItemVM&) override { UpdateView(); }

private:
    std::shared_ptr<uikit::UIView> containerView_ = std::make_shared<uikit::UIView>();
    std::shared_ptr<uikit::UILabel> titleLabel_ = std::make_shared<uikit::UILabel>();
    std::shared_ptr<uikit::UIImageView> iconView_ = std::make_shared<uikit::UIImageView>();
    uikit::UIEdgeInsets insets_{5, 5, 5, 5};
    int iconSize_ = 35;
};

} // namespace vantrel::ui
