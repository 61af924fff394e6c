#pragma once

#include "app/AppConstants.h"
#include "app/bases/BaseTVCell.h"
#include "app/screens/MenuCellLook.h"
#include "core/Text.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel::ui {

// A row of a menu list: an icon, the entry's title and, for entries that lead
// further, a chevron. The two menu lists' cells differ only in which icon and
// chevron an entry shows (UpdateView).
template <std::derived_from<core::ViewModelBase> TItem>
class MenuTVCell : public BaseTVCell<TItem> {
public:
    using BaseTVCell<TItem>::BaseTVCell;

    // Read and written before the first bind, which lays the cell out with them.
    const std::shared_ptr<uikit::UILabel>& TitleLabel() const { return titleLabel_; }
    void SetTitleLabel(std::shared_ptr<uikit::UILabel> label) { titleLabel_ = std::move(label); }
    const std::shared_ptr<uikit::UIImageView>& IconView() const { return iconView_; }
    void SetIconView(std::shared_ptr<uikit::UIImageView> icon) { iconView_ = std::move(icon); }
    int IconSize() const { return iconSize_; }
    void SetIconSize(int size) { iconSize_ = size; }

    std::shared_ptr<uikit::UIView> ContainerView() const override { return containerView_; }
    void SetContainerView(std::shared_ptr<uikit::UIView> view) override { containerView_ = std::move(view); }
    uikit::UIEdgeInsets Insets() const override { return insets_; }
    void SetInsets(uikit::UIEdgeInsets insets) override { insets_ = insets; }

    void dispose() override {
        menucell::ReleaseViews(containerView_, titleLabel_);
        BaseTVCell<TItem>::dispose();
    }

protected:
    // Table views make the cells of the class around native objects.
    template <class Cell>
    static void RegisterCellClass(runtime::ClassRegistry& registry) {
        registry.registerClass(runtime::NativeClass(std::string(Cell::NativeName),
                                                    std::string(BaseTVCellClass::NativeName))
                                   .initAroundNative([](runtime::NativeObject& native) {
                                       return std::make_unique<Cell>(native);
                                   }));
    }

    void SetupViews() override { menucell::SetupViews(*this, containerView_, iconView_, titleLabel_); }
    std::vector<std::shared_ptr<uikit::NSLayoutConstraint>> CreateConstraints() override {
        return menucell::CreateConstraints(*containerView_, *iconView_, *titleLabel_, iconSize_);
    }
    void OnItemBusy(TItem&) override {}
    void OnItemChanged(TItem&) override { this->UpdateView(); }

    // The title, and the chevron in the rendering mode when the entry leads further.
    void ShowTitleAndChevron(const core::Text& title, bool leadsFurther,
                             uikit::UIImageRenderingMode chevronMode) {
        titleLabel_->setText(core::TextOrEmpty(title));
        std::shared_ptr<uikit::UIImage> chevron;
        if (leadsFurther) {
            if (auto image = uikit::UIImage::imageNamed(constants::ChevronImage)) {
                chevron = image->imageWithRenderingMode(chevronMode);
            }
        }
        menucell::SetAccessory(*this, std::move(chevron));
    }

private:
    std::shared_ptr<uikit::UIView> containerView_ = std::make_shared<uikit::UIView>();
    std::shared_ptr<uikit::UILabel> titleLabel_ = std::make_shared<uikit::UILabel>();
    std::shared_ptr<uikit::UIImageView> iconView_ = std::make_shared<uikit::UIImageView>();
    uikit::UIEdgeInsets insets_{5, 5, 5, 5};
    int iconSize_ = 35;
};

} // namespace vantrel::ui
