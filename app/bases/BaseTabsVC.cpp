/*
 * Registers the one native class behind every tab strip screen: it extends the collection base's
 * native class, adopts three collection protocols, and routes the native callbacks it adds to the
 * TabStrip interface.
 */
#include "app/bases/BaseTabsVC.h"

#include "app/NativeExports.h"

namespace vantrel::ui {

void BaseTabsVCClass::Register(runtime::ClassRegistry& registry) {
    runtime::NativeClass nativeClass{std::string(NativeName), std::string(BaseCollectionVCClass::NativeName)};
    AdoptProtocols(nativeClass,
                   {"UICollectionViewDelegateFlowLayout", "UICollectionViewDelegate", "UICollectionViewDataSource"})
        .method("collectionView:layout:sizeForItemAtIndexPath:",
                [](TabStrip& strip, std::shared_ptr<uikit::UICollectionView>,
                   std::shared_ptr<uikit::UICollectionViewLayout>, foundation::NSIndexPath indexPath) {
                    // The row is the tab's index, and the platform size becomes the runtime's
                    // plain pair.
                    const uikit::CGSize size = strip.SizeForTab(indexPath.row());
                    return runtime::Size{size.width, size.height};
                })
        .method("scrollViewDidEndScrollingAnimation:",
                [](TabStrip& strip, std::shared_ptr<uikit::UIScrollView>) { strip.TabScrollEnded(); })
        .method("didRotateFromInterfaceOrientation:", [](TabStrip& strip, int fromOrientation) {
            // The native side hands the orientation over as a plain int.
            strip.Rotated(static_cast<uikit::UIInterfaceOrientation>(fromOrientation));
        });
    registry.registerClass(std::move(nativeClass));
}

} // namespace vantrel::ui
