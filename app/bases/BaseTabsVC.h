#pragma once

#include "app/bases/BaseCollectionVC.h"
#include "app/screens/ITabCellListener.h"
#include "app/screens/TabCVCell.h"
#include "core/ListVM.h"
#include "core/NodeVM.h"
#include "core/TabPageVM.h"
#include "platform/foundation/NSIndexPath.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKit.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::ui {

// What every tab strip answers to native callers, whatever its page types.
class TabStrip {
public:
    virtual ~TabStrip() = default;
    virtual uikit::CGSize SizeForTab(int index) = 0;
    virtual void TabScrollEnded() = 0;
    virtual void Rotated(uikit::UIInterfaceOrientation fromOrientation) = 0;
};

// A horizontal strip of tabs over the open pages of a ListVM: opening a page
// selects its tab when its key is open already and appends one otherwise;
// selecting a tab centres it, marks it selected and has the subclass show its
// page; closing a tab removes it with an animation and, when it was the
// selected one, selects its left neighbour once the animation has ended.
// What shows a page, and how its screen goes, is the subclass's.
template <std::derived_from<core::TabPageVM> TPage, class TPageScreen>
class BaseTabsVC : public BaseCollectionVC<core::ListVM<TPage>, TabCVCell, core::NodeVM>,
                   public TabStrip,
                   public ITabCellListener,
                   public uikit::UICollectionViewDelegateFlowLayout {
    using Base = BaseCollectionVC<core::ListVM<TPage>, TabCVCell, core::NodeVM>;

public:
    explicit BaseTabsVC(std::shared_ptr<core::ListVM<TPage>> viewModel) : Base(std::move(viewModel)) {}

    std::int32_t TabHeight() const { return tabHeight_; }
    bool PendingSelection() const { return pendingSelection_; }
    std::int32_t PendingIndex() const { return pendingIndex_; }

    virtual std::shared_ptr<TPageScreen> CurrentPage() const { return currentPage_; }
    virtual void SetCurrentPage(std::shared_ptr<TPageScreen> page) { currentPage_ = std::move(page); }
    virtual std::shared_ptr<uikit::UICollectionView> TabsView() const { return this->CollectionView(); }

    // --- Opening, selecting, closing.
    virtual void OpenPage(std::shared_ptr<TPage> page) {
        if (std::optional<int> open = IndexOfKey(page->Key())) {
            SelectTab(*open);
        } else {
            AddPage(std::move(page), true);
        }
    }

    void AddPage(std::shared_ptr<TPage> page, bool select) {
        core::ListVM<TPage>& list = *this->ViewModel();
        const core::Text key = page->Key();
        list.Add(std::move(page));
        const int last = static_cast<int>(list.Items.size()) - 1;
        TabsView()->insertItemsAtIndexPaths({foundation::NSIndexPath::forItem(last, 0)});
        if (select) {
            if (std::optional<int> added = IndexOfKey(key)) {
                SelectTab(*added);
            }
        }
    }

    virtual void SelectTab(int index) {
        MarkSelected(index);
        ShowPage(index);
    }

    virtual void CloseTab(int index) {
        const std::shared_ptr<uikit::UICollectionView> strip = TabsView();
        std::shared_ptr<uikit::UICollectionViewCell> cell =
            strip->cellForItemAtIndexPath(foundation::NSIndexPath::forItem(index, 0));
        // A tab whose selection waits for the end of a scroll counts as selected.
        const bool wasSelected = (cell && cell->isSelected()) || (pendingSelection_ && pendingIndex_ == index);
        ClosePage(index);
        core::ListVM<TPage>& list = *this->ViewModel();
        list.Remove(list.Items[static_cast<std::size_t>(index)]);
        std::weak_ptr<uikit::UIViewController> weak = this->weak_from_this();
        strip->performBatchUpdates(
            [strip, index] { strip->deleteItemsAtIndexPaths({foundation::NSIndexPath::forItem(index, 0)}); },
            [weak, index, wasSelected](bool) {
                auto self = std::dynamic_pointer_cast<BaseTabsVC>(weak.lock());
                if (!self || self->IsDisposed() || !self->TabsView()) {
                    return;
                }
                self->TabsView()->performBatchUpdates(NoUpdates(), nullptr);
                // Tabs closed while this animation ran may have taken the
                // left neighbour's place too: the last tab stands in for it.
                const int count = static_cast<int>(self->ViewModel()->Items.size());
                if (wasSelected && count > 0) {
                    self->SelectTab(std::min(index > 0 ? index - 1 : 0, count - 1));
                }
            });
    }

    // The node a cell holds is an earlier copy: it is found by value.
    void CloseTab(const std::shared_ptr<core::NodeVM>& node) override {
        if (!node) {
            return;
        }
        const auto nodes = this->ViewModel()->Nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i]->Equals(*node)) {
                CloseTab(static_cast<int>(i));
                return;
            }
        }
    }

    virtual void ClosePage(int index) = 0;
    virtual void ShowPage(int index) = 0;

    // --- The strip's questions.
    uikit::CGSize SizeForTab(int index) override {
        const auto nodes = this->ViewModel()->Nodes();
        const std::string title =
            index >= 0 && index < static_cast<int>(nodes.size()) ? core::TextOrEmpty(nodes[index]->Title) : "";
        uikit::TextAttributes attributes;
        attributes.font = uikit::UIFont::systemFontOfSize(TabCVCell::kTitleFontSize);
        return {uikit::sizeWithAttributes(title, attributes).width + 60, static_cast<uikit::CGFloat>(tabHeight_)};
    }

    std::optional<uikit::CGSize> collectionViewLayoutSizeForItemAtIndexPath(
        uikit::UICollectionView&, uikit::UICollectionViewLayout&, const foundation::NSIndexPath& indexPath) override {
        return SizeForTab(indexPath.row());
    }

    // An animated scroll has ended: the strip marks the tab that waited for
    // it. Its page was shown when the tab was chosen, and a page shown again
    // would be requested again; only a page no longer shown (its tab closed
    // meanwhile) is shown now.
    void TabScrollEnded() override {
        if (pendingSelection_) {
            // A tab closed during the scroll can leave the index past the end.
            if (pendingIndex_ < static_cast<int>(this->ViewModel()->Items.size())) {
                MarkSelected(pendingIndex_);
                if (!IsShown(pendingIndex_)) {
                    ShowPage(pendingIndex_);
                }
            }
            pendingSelection_ = false;
        }
    }
    void scrollViewDidEndScrollingAnimation(uikit::UIScrollView&) override { TabScrollEnded(); }

    void Rotated(uikit::UIInterfaceOrientation fromOrientation) override {
        uikit::UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
        const std::shared_ptr<uikit::UICollectionView> strip = TabsView();
        const foundation::NSIndexPath path = foundation::NSIndexPath::forItem(pendingIndex_, 0);
        if (strip && strip->cellForItemAtIndexPath(path)) {
            strip->scrollToItemAtIndexPath(path, uikit::UICollectionViewScrollPosition::CenteredHorizontally, true);
            strip->layoutSubviews();
        }
    }
    void didRotateFromInterfaceOrientation(uikit::UIInterfaceOrientation fromOrientation) override {
        Rotated(fromOrientation);
    }

    void ItemSelected(const foundation::NSIndexPath& indexPath) override { SelectTab(indexPath.row()); }
    void CellBound(TabCVCell& cell, const foundation::NSIndexPath&) override { cell.SetListener(this); }

    std::string CellKey() const override { return std::string(TabCVCell::Key); }
    void SetLayout(std::shared_ptr<uikit::UICollectionViewLayout> layout) override {
        layout_ = std::dynamic_pointer_cast<uikit::UICollectionViewFlowLayout>(layout);
    }
    std::shared_ptr<uikit::UICollectionViewLayout> Layout() const override { return layout_; }

    // The strip asks its flow-layout questions of the delegate it has, which
    // must be this screen as a flow-layout delegate.
    void viewDidLoad() override {
        Base::viewDidLoad();
        auto self = std::dynamic_pointer_cast<uikit::UICollectionViewDelegateFlowLayout>(this->shared_from_this());
        this->CollectionView()->setDelegate(std::static_pointer_cast<uikit::UICollectionViewDelegate>(self));
    }
    void collectionViewDidSelectItemAtIndexPath(uikit::UICollectionView& collectionView,
                                                const foundation::NSIndexPath& indexPath) override {
        Base::collectionViewDidSelectItemAtIndexPath(collectionView, indexPath);
    }

protected:
    std::optional<int> IndexOfKey(const core::Text& key) const {
        const auto& items = this->ViewModel()->Items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->Key() == key) {
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

private:
    // Scrolls the tab to the centre and marks it selected; a tab still off
    // screen is marked once the scroll has brought it in (TabScrollEnded).
    void MarkSelected(int index) {
        const foundation::NSIndexPath path = foundation::NSIndexPath::forItem(index, 0);
        const std::shared_ptr<uikit::UICollectionView> strip = TabsView();
        strip->scrollToItemAtIndexPath(path, uikit::UICollectionViewScrollPosition::CenteredHorizontally, true);
        strip->layoutSubviews();
        std::shared_ptr<uikit::UICollectionViewCell> cell = strip->cellForItemAtIndexPath(path);
        if (!cell) {
            pendingSelection_ = true;
        }
        pendingIndex_ = index;
        if (cell && !cell->isSelected()) {
            strip->selectItemAtIndexPath(path, true, uikit::UICollectionViewScrollPosition::CenteredHorizontally);
        }
        // The flow layout asks for the tab sizes again, and animates what changed.
        strip->performBatchUpdates(NoUpdates(), NoCompletion());
    }

    bool IsShown(int index) const {
        const std::shared_ptr<TPageScreen> shown = CurrentPage();
        return shown && shown->ViewModel() == this->ViewModel()->Items[static_cast<std::size_t>(index)];
    }

    // Made once and reused: they carry nothing.
    static const std::function<void()>& NoUpdates() {
        static const std::function<void()> none = [] {};
        return none;
    }
    static const std::function<void(bool)>& NoCompletion() {
        static const std::function<void(bool)> none = [](bool) {};
        return none;
    }

    // The strip is made with it when the view loads.
    std::shared_ptr<uikit::UICollectionViewFlowLayout> layout_ = std::make_shared<uikit::UICollectionViewFlowLayout>();
    std::shared_ptr<TPageScreen> currentPage_;
    bool pendingSelection_ = false;
    std::int32_t pendingIndex_ = 0;
    std::int32_t tabHeight_ = 32;
};

// The one native class that stands for every BaseTabsVC, whatever its page types.
struct BaseTabsVCClass {
    static constexpr std::string_view NativeName = "Vantrel_UI_BaseTabsVC_2";
    static void Register(runtime::ClassRegistry& registry);
};

} // namespace vantrel::ui
