#pragma once

#include "app/bases/BaseTabsVC.h"
#include "app/screens/DashboardVC.h"
#include "app/screens/ITabsListener.h"
#include "core/DashboardVM.h"
#include "core/ListVM.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKit.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace vantrel::ui {

// The page area of the main screen: a 50-point strip of tabs across the top
// and, below it, the page host, in which the selected tab's page shows in a
// DashboardVC made afresh at every selection (the one before is disposed), so
// that a page loads again whenever its tab is selected. It shows the current
// page full screen on request and takes it back when that closes.
class TabsVC : public BaseTabsVC<core::DashboardVM, DashboardVC> {
public:
    static constexpr std::string_view NativeName = "TabsVC";
    static void Register(runtime::ClassRegistry& registry);

    explicit TabsVC(std::shared_ptr<core::ListVM<core::DashboardVM>> viewModel);

    // Read as the layout is made.
    std::int32_t StripHeight() const { return stripHeight_; }
    void SetStripHeight(std::int32_t height) { stripHeight_ = height; }
    const std::shared_ptr<uikit::UIView>& PageHost() const { return pageHost_; }
    void SetPageHost(std::shared_ptr<uikit::UIView> host) { pageHost_ = std::move(host); }

    // Not owned: the main container sets itself right after making the area.
    ITabsListener* Listener() const { return listener_; }
    void SetListener(ITabsListener* listener) { listener_ = listener; }

    // The shown page, full screen over the whole app, until its close button.
    void ShowFullScreen();
    void OnFullScreenClosed(uikit::UIViewController* screen);

    void ShowPage(int index) override;
    void ClosePage(int index) override;

    int NumberOfSections() override { return 1; }
    int ItemsInSection(int section) override;
    std::shared_ptr<core::NodeVM> GetItem(const foundation::NSIndexPath& indexPath) override;

    std::shared_ptr<uikit::UIView> ContentView() const override { return contentView_; }
    void SetContentView(std::shared_ptr<uikit::UIView> view) override { contentView_ = std::move(view); }
    uikit::UIEdgeInsets Insets() const override { return insets_; }
    void SetInsets(uikit::UIEdgeInsets insets) override { insets_ = insets; }
    std::shared_ptr<uikit::UICollectionView> CollectionView() const override { return strip_; }
    void SetCollectionView(std::shared_ptr<uikit::UICollectionView> view) override { strip_ = std::move(view); }

    // The outlet of interface files; never filled or read here.
    std::shared_ptr<uikit::UICollectionView> collectionView() const { return collectionViewOutlet_.lock(); }
    void setCollectionView(std::weak_ptr<uikit::UICollectionView> view) { collectionViewOutlet_ = std::move(view); }
    void ReleaseDesignerOutlets();

    void SetupViews() override;
    Constraints CreateConstraints() override;
    void OnViewModelBusy(core::ListVM<core::DashboardVM>&) override {}
    void OnViewModelChanged(core::ListVM<core::DashboardVM>&) override {}

private:
    std::shared_ptr<DashboardVC> CreatePageController(const std::shared_ptr<core::DashboardVM>& page);
    // Takes the page screen out of this controller and its view out of the host.
    static void Detach(uikit::UIViewController& screen);

    std::int32_t stripHeight_ = 50;
    uikit::UIEdgeInsets insets_{0, 0, 0, 0};
    std::shared_ptr<uikit::UIView> contentView_ = std::make_shared<uikit::UIView>();
    std::shared_ptr<uikit::UICollectionView> strip_;
    std::shared_ptr<uikit::UIView> pageHost_ = std::make_shared<uikit::UIView>();
    ITabsListener* listener_ = nullptr;
    std::weak_ptr<uikit::UICollectionView> collectionViewOutlet_;
};

} // namespace vantrel::ui
