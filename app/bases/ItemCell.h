#pragma once

#include "app/bases/CallbackRoute.h"
#include "app/bases/ContainerLayout.h"
#include "core/ViewModelBase.h"
#include "platform/runtime/NativeObject.h"
#include "platform/uikit/UIKit.h"

#include <concepts>
#include <memory>
#include <type_traits>

namespace vantrel::ui {

// What the table and collection cell bases share, over the platform's cell
// class: the derived cell hands over a container and its views; on the first
// bind they are set up and the container is pinned inside the content view,
// once per cell object, and every bind shows the item.
// A table row only refers to its item, which its list keeps; a collection
// item keeps its own until it is disposed (ownsItem).
template <std::derived_from<core::ViewModelBase> TItem, class PlatformCell, bool ownsItem>
class ItemCell : public PlatformCell {
public:
    ItemCell() = default;
    // List views make cells around native objects of the derived cell's
    // registered class; the pairing itself is the runtime's.
    explicit ItemCell(runtime::NativeObject& /*native*/) {}

    // The one entry of the list screens. The item must not be null: the
    // derived cell reads it to show it.
    void Bind(const std::shared_ptr<TItem>& item) {
        item_ = item;
        if (!isLaidOut_) {
            LayoutContent();
        }
        UpdateView();
    }

    // Stores the item and routes its callbacks to this cell's handlers.
    void SetItem(const std::shared_ptr<TItem>& item) {
        item_ = item;
        RouteCallbacks<TItem>(
            *item, alive_, [this](TItem& raised) { OnItemBusy(raised); },
            [this](TItem& raised) { OnItemChanged(raised); });
    }

    void LayoutContent() {
        SetupViews();
        const std::shared_ptr<uikit::UIView>& content = this->contentView();
        PlaceContainer(ContainerView(), content, content->topAnchor(), ContainerInsets(),
                       [this] { return CreateConstraints(); });
        isLaidOut_ = true;
    }

    std::shared_ptr<TItem> Item() const {
        if constexpr (ownsItem) {
            return item_;
        } else {
            return item_.lock();
        }
    }
    bool IsLaidOut() const { return isLaidOut_; }

    // What every cell supplies.
    virtual void UpdateView() = 0;
    virtual Constraints CreateConstraints() = 0;
    virtual void SetContainerView(std::shared_ptr<uikit::UIView> view) = 0;
    virtual std::shared_ptr<uikit::UIView> ContainerView() const = 0;
    virtual void SetupViews() = 0;
    virtual void OnItemBusy(TItem& item) = 0;
    virtual void OnItemChanged(TItem& item) = 0;

protected:
    // The margins of the container, read after SetupViews.
    virtual uikit::UIEdgeInsets ContainerInsets() const = 0;
    void ReleaseItem() { item_.reset(); }

private:
    std::conditional_t<ownsItem, std::shared_ptr<TItem>, std::weak_ptr<TItem>> item_;
    bool isLaidOut_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vantrel::ui
