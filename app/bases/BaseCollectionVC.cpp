/*
 * Registers the one native class behind every generic collection screen, below BaseVC's class,
 * adopting the collection data-source and delegate protocols; each selector forwards to the
 * receiver's CollectionScreen method.
 */
#include "app/bases/BaseCollectionVC.h"

#include "app/NativeExports.h"
#include "platform/foundation/Error.h"

namespace vantrel::ui {

using foundation::NSIndexPath;
using uikit::UICollectionView;

void BaseCollectionVCClass::Register(runtime::ClassRegistry& registry) {
    // The superclass is BaseVCClass's native class, so that class must be registered first, as the
    // order in AppClasses::Entries ensures.
    runtime::NativeClass nativeClass{std::string(NativeName), std::string(BaseVCClass::NativeName)};
    // viewDidLoad is exported through a pointer to a virtual member, so the call reaches the
    // screen's own override, which creates the collection view.
    AdoptProtocols(nativeClass, {"UICollectionViewDelegate", "UICollectionViewDataSource"})
        .method("viewDidLoad", &uikit::UIViewController::viewDidLoad)
        .method("collectionView:cellForItemAtIndexPath:",
                [](CollectionScreen& screen, std::shared_ptr<UICollectionView> collectionView,
                   NSIndexPath indexPath) -> std::shared_ptr<uikit::UICollectionViewCell> {
                    // CellForItem takes a reference, so a missing collection view raises an error
                    // here instead of being dereferenced.
                    if (!collectionView) {
                        foundation::raiseError("UI",
                                               "a cell was asked for without a collection view to dequeue it from");
                    }
                    return screen.CellForItem(*collectionView, indexPath);
                })
        .method("collectionView:numberOfItemsInSection:",
                [](CollectionScreen& screen, std::shared_ptr<UICollectionView>, int section) {
                    return screen.ItemsInSection(section);
                })
        .method("numberOfSectionsInCollectionView:",
                [](CollectionScreen& screen, std::shared_ptr<UICollectionView>) { return screen.NumberOfSections(); })
        .method("collectionView:didSelectItemAtIndexPath:",
                [](CollectionScreen& screen, std::shared_ptr<UICollectionView>, NSIndexPath indexPath) {
                    screen.ItemSelected(indexPath);
                });
    registry.registerClass(std::move(nativeClass));
}

} // namespace vantrel::ui
