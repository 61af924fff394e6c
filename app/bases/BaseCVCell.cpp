#include "app/bases/BaseCVCell.h"

#include "app/AppConstants.h"

namespace vantrel::ui {

// Only the concrete cell classes below it can be made, by the list views.
void BaseCVCellClass::Register(runtime::ClassRegistry& registry) {
    registry.registerClass(runtime::NativeClass(std::string(NativeName), "UICollectionViewCell")
                               .refuseInit(std::string(constants::GenericInitRefusal)));
}

} // namespace vantrel::ui
