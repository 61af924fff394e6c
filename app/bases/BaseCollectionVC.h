#pragma once

#include "platform/runtime/ClassRegistry.h"
#include "app/bases/BaseCVCell.h"
#include "app/bases/BaseVC.h"
#include "platform/foundation/NSIndexPath.h"
#include "platform/uikit/UIKit.h"

#include <concepts>
#include <string_view>
#include <memory>
#include <string>

namespace vantrel::ui {

// What every collection screen answers, whatever its view model, cell and
// item: the one native class of the generic collection base reaches these,
// and so does the collection view through its data-source and delegate
// interfaces.
class CollectionScreen {
public:
    virtual ~CollectionScreen() = default;

    virtual void ItemSelected(const foundation::NSIndexPath& indexPath) = 0;
    virtual int ItemsInSection(int section) = 0;
    virtual int NumberOfSections() = 0;
    virtual std::string CellKey() const = 0;
    virtual void SetLayout(std::shared_ptr<uikit::UICollectionViewLayout> layout) = 0;
    virtual std::shared_ptr<uikit::UICollectionViewLayout> Layout() const = 0;
    virtual void SetCollectionView(std::shared_ptr<uikit::UICollectionView> collectionView) = 0;
    virtual std::shared_ptr<uikit::UICollectionView> CollectionView() const = 0;

    // A dequeued cell bound to its item, and announced, when it is the
    // screen's cell class.
    virtual std::shared_ptr<uikit::UICollectionViewCell> CellForItem(uikit::UICollectionView& collectionView,
                                                                     const foundation::NSIndexPath& indexPath) = 0;
};

// A screen that shows its items in a collection view, which the base creates
// over the screen's layout (in place before the view loads) when the view
// loads. It is the collection's data source and delegate and registers TCell,
// a registered native cell class, under CellKey.
template <std::derived_from<core::ViewModelBase> TViewModel, class TCell,
          std::derived_from<core::ViewModelBase> TItem>
    requires std::derived_from<TCell, BaseCVCell<TItem>>
class BaseCollectionVC : public BaseVC<TViewModel>,
                         public CollectionScreen,
                         public uikit::UICollectionViewDataSource,
                         public uikit::UICollectionViewDelegate {
public:
    explicit BaseCollectionVC(std::shared_ptr<TViewModel> viewModel = nullptr)
        : BaseVC<TViewModel>(std::move(viewModel)) {}

    virtual std::shared_ptr<TItem> GetItem(const foundation::NSIndexPath& indexPath) = 0;
    // After a dequeued cell has been bound to its item.
    virtual void CellBound(TCell& cell, const foundation::NSIndexPath& indexPath) = 0;

    // The collection view exists before the screen's views are set up, so
    // that they can place it.
    void viewDidLoad() override {
        SetCollectionView(std::make_shared<uikit::UICollectionView>(this->view()->bounds(), Layout()));
        BaseVC<TViewModel>::viewDidLoad();
        CollectionView()->registerClassForCellWithReuseIdentifier(std::string(TCell::NativeName), CellKey());
        CollectionView()->setBackgroundColor(AppTheme::ScreenBackground());
        auto self = this->shared_from_this();
        CollectionView()->setDataSource(std::dynamic_pointer_cast<uikit::UICollectionViewDataSource>(self));
        CollectionView()->setDelegate(std::dynamic_pointer_cast<uikit::UICollectionViewDelegate>(self));
    }

    std::shared_ptr<uikit::UICollectionViewCell> CellForItem(uikit::UICollectionView& collectionView,
                                                             const foundation::NSIndexPath& indexPath) override {
        std::shared_ptr<uikit::UICollectionViewCell> cell =
            collectionView.dequeueReusableCellWithReuseIdentifier(CellKey(), indexPath);
        if (auto typed = std::dynamic_pointer_cast<TCell>(cell)) {
            typed->Bind(GetItem(indexPath));
            CellBound(*typed, indexPath);
        }
        return cell;
    }

    // --- The collection view's questions, each straight to the screen.
    int collectionViewNumberOfItemsInSection(uikit::UICollectionView&, int section) override {
        return ItemsInSection(section);
    }
    std::optional<int> numberOfSectionsInCollectionView(uikit::UICollectionView&) override {
        return NumberOfSections();
    }
    std::shared_ptr<uikit::UICollectionViewCell> collectionViewCellForItemAtIndexPath(
        uikit::UICollectionView& collectionView, const foundation::NSIndexPath& indexPath) override {
        return CellForItem(collectionView, indexPath);
    }
    void collectionViewDidSelectItemAtIndexPath(uikit::UICollectionView&,
                                                const foundation::NSIndexPath& indexPath) override {
        ItemSelected(indexPath);
    }

    // The layout belongs to the derived screen.
    void dispose() override {
        if (std::shared_ptr<uikit::UICollectionView> collection = CollectionView()) {
            collection->dispose();
        }
        SetCollectionView(nullptr);
        BaseVC<TViewModel>::dispose();
    }
};

// The one native class that stands for every BaseCollectionVC, whatever its type arguments.
struct BaseCollectionVCClass {
    static constexpr std::string_view NativeName = "Vantrel_UI_BaseCollectionVC_3";
    static void Register(runtime::ClassRegistry& registry);
};

} // namespace vantrel::ui
