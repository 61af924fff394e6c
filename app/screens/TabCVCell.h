#pragma once

#include "app/AppConstants.h"
#include "app/bases/BaseCVCell.h"
#include "app/screens/ITabCellListener.h"
#include "core/NodeVM.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <string_view>

namespace vantrel::ui {

// One tab of the tab strip: the page's title and, at its right end, a square
// close button as tall as the tab. Its look (selected or not) is taken from
// the cell's selected state each time the cell shows its item.
class TabCVCell : public BaseCVCell<core::NodeVM> {
public:
    static constexpr std::string_view Key = constants::TabCellKey;
    static constexpr std::string_view NativeName = "Vantrel_UI_TabCVCell";
    static void Register(runtime::ClassRegistry& registry);

    // How long the change between the two looks takes (seconds).
    static constexpr double kLookAnimationDuration = 0.2;
    // The font the strip also measures titles with.
    static constexpr double kTitleFontSize = 13;

    TabCVCell() = default;
    explicit TabCVCell(runtime::NativeObject& native) : BaseCVCell(native) {}

    std::shared_ptr<uikit::UIView> ContainerView() const override { return containerView_; }
    void SetContainerView(std::shared_ptr<uikit::UIView> view) override { containerView_ = std::move(view); }
    const std::shared_ptr<uikit::UILabel>& TitleLabel() const { return titleLabel_; }
    void SetTitleLabel(std::shared_ptr<uikit::UILabel> label) { titleLabel_ = std::move(label); }
    const std::shared_ptr<uikit::UIButton>& CloseButton() const { return closeButton_; }
    void SetCloseButton(std::shared_ptr<uikit::UIButton> button) { closeButton_ = std::move(button); }

    // Not owned: the strip sets itself each time it hands the cell out.
    ITabCellListener* Listener() const { return listener_; }
    void SetListener(ITabCellListener* listener) { listener_ = listener; }

    void SetupViews() override;
    Constraints CreateConstraints() override;
    void UpdateView() override;
    void OnItemBusy(core::NodeVM&) override {}
    void OnItemChanged(core::NodeVM&) override { UpdateView(); }

    // The close button's action: asks the listener to close this tab.
    void Close();

private:
    std::shared_ptr<uikit::UIView> containerView_ = std::make_shared<uikit::UIView>();
    std::shared_ptr<uikit::UILabel> titleLabel_ = std::make_shared<uikit::UILabel>();
    std::shared_ptr<uikit::UIButton> closeButton_ = std::make_shared<uikit::UIButton>();
    ITabCellListener* listener_ = nullptr;
};

} // namespace vantrel::ui
