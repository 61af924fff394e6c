#pragma once

#include "app/bases/BaseVC.h"
#include "core/ViewModelBase.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vantrel::ui {

// Shows one page screen over the whole app, presented with a blur behind it,
// with a round close button in its top-right corner. The page screen is its
// child while it shows it; once the dismissal has finished it is detached and
// handed to the Closed callbacks, which take it back.
class ModalFullscreenVC : public BaseVC<core::EmptyVM> {
public:
    static constexpr std::string_view NativeName = "Vantrel_UI_ModalFullscreenVC";
    static void Register(runtime::ClassRegistry& registry);

    using ClosedCallbacks = std::vector<std::function<void(uikit::UIViewController*)>>;

    // The close button's side, and the circle that holds it (points).
    static constexpr double kCloseButtonSize = 35;

    explicit ModalFullscreenVC(std::shared_ptr<uikit::UIViewController> content);
    static std::shared_ptr<ModalFullscreenVC> Make(std::shared_ptr<uikit::UIViewController> content);

    // Not owned: the page screen stays its owner's, shown here for a while.
    const std::shared_ptr<uikit::UIViewController>& Content() const { return content_; }
    void SetContent(std::shared_ptr<uikit::UIViewController> content) { content_ = std::move(content); }
    // Writing replaces the list: add by reading, appending and writing back.
    const ClosedCallbacks& Closed() const { return closed_; }
    void SetClosed(ClosedCallbacks closed) { closed_ = std::move(closed); }
    std::int32_t CloseHolderSize() const { return closeHolderSize_; }
    void SetCloseHolderSize(std::int32_t size) { closeHolderSize_ = size; }
    const std::shared_ptr<uikit::UIView>& CloseHolder() const { return closeHolder_; }
    const std::shared_ptr<uikit::UIButton>& CloseButton() const { return closeButton_; }

    std::shared_ptr<uikit::UIView> ContentView() const override { return contentView_; }
    void SetContentView(std::shared_ptr<uikit::UIView> view) override { contentView_ = std::move(view); }
    uikit::UIEdgeInsets Insets() const override { return insets_; }
    void SetInsets(uikit::UIEdgeInsets insets) override { insets_ = insets; }

    void SetupViews() override;
    Constraints CreateConstraints() override;
    void OnViewModelBusy(core::EmptyVM&) override {}
    void OnViewModelChanged(core::EmptyVM&) override {}

    // The close button's action: dismisses, then detaches the page screen.
    void Close();
    void DetachContent();

    void dispose() override;

private:
    std::shared_ptr<uikit::UIViewController> content_;
    uikit::UIEdgeInsets insets_{0, 0, 0, 0};
    std::int32_t closeHolderSize_ = 50;
    std::shared_ptr<uikit::UIView> contentView_ = std::make_shared<uikit::UIView>();
    std::shared_ptr<uikit::UIView> closeHolder_ = std::make_shared<uikit::UIView>();
    std::shared_ptr<uikit::UIButton> closeButton_ = std::make_shared<uikit::UIButton>();
    ClosedCallbacks closed_;
};

} // namespace vantrel::ui
