/*
 * Hosts the dashboard pages under a horizontally scrolling strip of tabs. The strip's rows come
 * from the view model's Nodes. ShowPage builds a DashboardVC for an entry of Items, swaps it into
 * the page host and refreshes the visible tabs. ClosePage tears down the shown page if the index
 * points at it. ShowFullScreen lends the shown page to a ModalFullscreenVC whose Closed callback
 * reopens it here.
 */
#include "app/screens/TabsVC.h"

#include "app/AppClasses.h"
#include "app/AppTheme.h"
#include "app/NativeExports.h"
#include "app/screens/ModalFullscreenVC.h"

namespace vantrel::ui {

using namespace uikit;
using foundation::NSIndexPath;

TabsVC::TabsVC(std::shared_ptr<core::ListVM<core::DashboardVM>> viewModel) : BaseTabsVC(std::move(viewModel)) {}

void TabsVC::SetupViews() {
    contentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    strip_->setBackgroundColor(AppTheme::ScreenBackground());
    strip_->setTranslatesAutoresizingMaskIntoConstraints(false);
    strip_->setShowsHorizontalScrollIndicator(false);
    // Only a flow layout can be set to scroll sideways; any other layout is left as it is.
    if (auto flow = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(strip_->collectionViewLayout())) {
        flow->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    }
    pageHost_->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView_->addSubview(strip_);
    contentView_->addSubview(pageHost_);
}

Constraints TabsVC::CreateConstraints() {
    // The content view ends at the bottom layout margin. The strip takes a fixed height at the
    // top, and the page host fills everything below it.
    return {
        contentView_->bottomAnchor().constraintEqualToAnchor(view()->layoutMarginsGuide().bottomAnchor(), 0),
        strip_->topAnchor().constraintEqualToAnchor(contentView_->topAnchor()),
        strip_->leadingAnchor().constraintEqualToAnchor(contentView_->leadingAnchor()),
        strip_->trailingAnchor().constraintEqualToAnchor(contentView_->trailingAnchor()),
        strip_->heightAnchor().constraintEqualToConstant(stripHeight_),
        pageHost_->topAnchor().constraintEqualToAnchor(strip_->bottomAnchor()),
        pageHost_->leadingAnchor().constraintEqualToAnchor(contentView_->leadingAnchor()),
        pageHost_->trailingAnchor().constraintEqualToAnchor(contentView_->trailingAnchor()),
        pageHost_->bottomAnchor().constraintEqualToAnchor(contentView_->bottomAnchor()),
    };
}

// The section argument is not used; the count is always the number of nodes.
int TabsVC::ItemsInSection(int) {
    return static_cast<int>(ViewModel()->Nodes().size());
}

std::shared_ptr<core::NodeVM> TabsVC::GetItem(const NSIndexPath& indexPath) {
    // at() throws std::out_of_range for a row past the end of Nodes.
    return ViewModel()->Nodes().at(static_cast<std::size_t>(indexPath.row()));
}

std::shared_ptr<DashboardVC> TabsVC::CreatePageController(const std::shared_ptr<core::DashboardVM>& page) {
    std::shared_ptr<DashboardVC> screen = DashboardVC::Make(page);
    screen->setTitle(core::TextOrEmpty(page->Title()));
    return screen;
}

void TabsVC::Detach(UIViewController& screen) {
    screen.willMoveToParentViewController(nullptr);
    if (const std::shared_ptr<UIView>& pageView = screen.viewIfLoaded()) {
        pageView->removeFromSuperview();
    }
    screen.removeFromParentViewController();
}

void TabsVC::ShowPage(int index) {
    const auto& pages = ViewModel()->Items;
    if (index < 0 || index >= static_cast<int>(pages.size())) {
        return;
    }
    // The old page is detached and disposed before its replacement is made.
    if (std::shared_ptr<DashboardVC> shown = CurrentPage()) {
        Detach(*shown);
        shown->dispose();
    }
    SetCurrentPage(CreatePageController(pages[static_cast<std::size_t>(index)]));
    std::shared_ptr<DashboardVC> screen = CurrentPage();
    const std::shared_ptr<UIView>& pageView = screen->view();
    // The page follows the host's size through autoresizing rather than constraints, starting at
    // the host's bounds.
    pageView->setTranslatesAutoresizingMaskIntoConstraints(true);
    pageView->setAutoresizingMask(UIViewAutoresizing::FlexibleWidth | UIViewAutoresizing::FlexibleHeight |
                                  UIViewAutoresizing::FlexibleLeftMargin | UIViewAutoresizing::FlexibleRightMargin |
                                  UIViewAutoresizing::FlexibleTopMargin | UIViewAutoresizing::FlexibleBottomMargin);
    pageView->setFrame(pageHost_->bounds());
    addChildViewController(screen);
    pageHost_->addSubview(pageView);
    // Laid out at its size now: a layout pass inside an animation (the menu
    // sliding shut) would otherwise grow the page and its web view out of
    // nothing, resizing the web page on every frame of the slide.
    pageView->layoutIfNeeded();
    screen->didMoveToParentViewController(this);
    // Only the visible tabs are redrawn, and each takes its look from its own selected state.
    for (const std::shared_ptr<UICollectionViewCell>& cell : strip_->visibleCells()) {
        if (auto tab = std::dynamic_pointer_cast<TabCVCell>(cell)) {
            tab->UpdateView();
        }
    }
}

void TabsVC::ClosePage(int index) {
    // Takes a copy of the nodes. When there is exactly one node, the listener hears about the last
    // page closing before any check, even if nothing is closed afterwards.
    const auto nodes = ViewModel()->Nodes();
    if (nodes.size() == 1 && listener_) {
        listener_->OnLastPageClosing();
    }
    const auto& pages = ViewModel()->Items;
    std::shared_ptr<DashboardVC> shown = CurrentPage();
    // Closes only when the index is in range and the page at that index is the one shown;
    // otherwise nothing is torn down.
    if (index < 0 || index >= static_cast<int>(nodes.size()) || !shown ||
        pages[static_cast<std::size_t>(index)] != shown->ViewModel()) {
        return;
    }
    Detach(*shown);
    // Children are disposed from a copy of the list, before the page itself; afterwards no page is
    // shown.
    for (const std::shared_ptr<UIViewController>& child : std::vector(shown->childViewControllers())) {
        child->dispose();
    }
    shown->dispose();
    SetCurrentPage(nullptr);
}

void TabsVC::ShowFullScreen() {
    std::shared_ptr<DashboardVC> shown = CurrentPage();
    if (!shown) {
        return;
    }
    std::shared_ptr<ModalFullscreenVC> presenter = ModalFullscreenVC::Make(shown);
    // Held weakly, so a callback that runs after the tabs screen is gone does nothing.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // Read, appended and written back, which keeps any callbacks the presenter already has.
    ModalFullscreenVC::ClosedCallbacks closed = presenter->Closed();
    closed.push_back([weak](UIViewController* screen) {
        if (auto self = std::dynamic_pointer_cast<TabsVC>(weak.lock())) {
            self->OnFullScreenClosed(screen);
        }
    });
    presenter->SetClosed(std::move(closed));
    presentViewController(presenter, true, nullptr);
}

void TabsVC::OnFullScreenClosed(UIViewController*) {
    // Reopens the page by the current page's view model, but not once this screen has been
    // disposed.
    if (std::shared_ptr<DashboardVC> shown = CurrentPage(); shown && !IsDisposed()) {
        OpenPage(shown->ViewModel());
    }
}

void TabsVC::ReleaseDesignerOutlets() {
    // If the outlet is already gone, there is nothing to release.
    if (std::shared_ptr<UICollectionView> outlet = collectionViewOutlet_.lock()) {
        outlet->dispose();
        collectionViewOutlet_.reset();
    }
}

void TabsVC::Register(runtime::ClassRegistry& registry) {
    runtime::NativeClass nativeClass{std::string(NativeName), std::string(BaseTabsVCClass::NativeName)};
    // Declares the collection view delegate and data source protocols on the native class.
    AdoptProtocols(nativeClass,
                   {"UICollectionViewDelegateFlowLayout", "UICollectionViewDelegate", "UICollectionViewDataSource"});
    // Binds the native collectionView outlet to collectionViewOutlet_.
    ExportOutlet(nativeClass, "collectionView", "UICollectionView", &TabsVC::collectionViewOutlet_);
    registry.registerClass(std::move(nativeClass));
}

} // namespace vantrel::ui
