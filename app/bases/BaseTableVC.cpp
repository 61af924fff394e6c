/*
 * Registers the one native class behind every generic table screen, below BaseVC's class, adopting
 * the table data-source and delegate protocols; each selector forwards to the receiver's
 * TableScreen method.
 */
#include "app/bases/BaseTableVC.h"

#include "app/NativeExports.h"
#include "platform/foundation/Error.h"

namespace vantrel::ui {

using foundation::NSIndexPath;
using uikit::UITableView;

void BaseTableVCClass::Register(runtime::ClassRegistry& registry) {
    // The superclass is BaseVCClass's native class, which AppClasses::Entries registers earlier.
    runtime::NativeClass nativeClass{std::string(NativeName), std::string(BaseVCClass::NativeName)};
    AdoptProtocols(nativeClass, {"UITableViewDelegate", "UITableViewDataSource"})
        .method("viewDidLoad", &uikit::UIViewController::viewDidLoad)
        .method("tableView:cellForRowAtIndexPath:",
                [](TableScreen& screen, std::shared_ptr<UITableView> tableView,
                   NSIndexPath indexPath) -> std::shared_ptr<uikit::UITableViewCell> {
                    // CellForRow takes a reference, so a missing table view raises an error here
                    // rather than being dereferenced.
                    if (!tableView) {
                        foundation::raiseError("UI", "a cell was asked for without a table view to dequeue it from");
                    }
                    return screen.CellForRow(*tableView, indexPath);
                })
        .method("tableView:numberOfRowsInSection:",
                [](TableScreen& screen, std::shared_ptr<UITableView>, int section) {
                    return screen.RowsInSection(section);
                })
        .method("numberOfSectionsInTableView:",
                [](TableScreen& screen, std::shared_ptr<UITableView>) { return screen.NumberOfSections(); })
        .method("tableView:didSelectRowAtIndexPath:",
                [](TableScreen& screen, std::shared_ptr<UITableView>, NSIndexPath indexPath) {
                    // The table view argument is ignored; the selection is reported by index path
                    // alone.
                    screen.RowSelected(indexPath);
                });
    registry.registerClass(std::move(nativeClass));
}

} // namespace vantrel::ui
