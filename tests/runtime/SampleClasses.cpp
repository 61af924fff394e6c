/*
 * Fills a given registry with the sample hierarchy. Superclasses are registered before their
 * subclasses, and SampleDataSource is registered before SampleListVC adopts it, so the adoption
 * can be checked against the protocol's required selectors. SampleController and SampleListVC
 * provide both a parameterless init and one made around an existing native object.
 * SampleMainListVC supplies only its own init. The generic cell refuses init, and its subclass
 * offers only the around-native form.
 */
#include "tests/runtime/SampleClasses.h"

#include "platform/runtime/NativeClassName.h"

namespace sample {

using vantrel::runtime::ClassRegistry;
using vantrel::runtime::NativeClass;
using vantrel::runtime::NativeProtocol;
using vantrel::runtime::nativeClassName;

void registerSampleClasses(ClassRegistry& registry) {
    registry.registerProtocol(NativeProtocol("SampleDataSource", {"numberOfRowsInSection:", "cellFor:"},
                                             {"heightForRow:"}));

    registry.registerClass(NativeClass("SampleController", "NSObject")
                               .method("viewWillAppear:", &Controller::viewWillAppear)
                               .init([] { return std::make_unique<Controller>(); })
                               .initAroundNative([](NativeObject&) { return std::make_unique<Controller>(); }));

    // The generic base goes under its mangled name, Sample_BaseVC_1, and exports viewDidLoad
    // through the Screen interface, so the call resolves on whichever instantiation receives it.
    const std::string base = nativeClassName("Sample", "BaseVC", 1);
    registry.registerClass(NativeClass(base, "SampleController").method("viewDidLoad", &Screen::viewDidLoad));

    registry.registerClass(
        NativeClass("SampleListVC", base)
            .adopt("SampleDataSource")
            .adopt("SampleDelegate")
            .property("tableView", "UITableView", "nonatomic,assign")
            .method("numberOfRowsInSection:", &ListScreen::numberOfRowsInSection)
            .method("cellFor:", &ListScreen::cellFor)
            .method("isNot:", &ListScreen::isNot)
            .method("scale:", &ListScreen::scale)
            .method("greet:", &ListScreen::greet)
            .method("sizeForItem:", &ListScreen::sizeForItem)
            .method("runCompletion:", &ListScreen::runCompletion)
            .method("explode", &ListScreen::explode)
            .method("newCell",
                    [&registry](ListScreen&) {
                        // The lambda captures the registry by reference, so the registry must
                        // outlive any call to newCell; adopt pairs a fresh ItemCell with a
                        // SampleItemCell native object.
                        return registry.adopt(std::make_unique<ItemCell>(), "SampleItemCell");
                    })
            .init([] { return std::make_unique<ListScreen>(); })
            .initAroundNative([](NativeObject& native) { return std::make_unique<ListScreen>(native); }));

    registry.registerClass(NativeClass("SampleMainListVC", "SampleListVC")
                               .init([] { return std::make_unique<MainListScreen>(); }));

    const std::string cell = nativeClassName("Sample", "Cell", 1);
    registry.registerClass(NativeClass(cell, "NSObject").refuseInit(kRefusal));
    registry.registerClass(NativeClass("SampleItemCell", cell).initAroundNative([](NativeObject& native) {
        return std::make_unique<ItemCell>(native);
    }));
}

} // namespace sample
