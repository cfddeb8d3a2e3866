#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/hw_type_as_stored.h"

#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

namespace TavSourceCodeStorage {

CString HWTypeAsStored::GetName() const {
    return type_.GetName();
}

GUID HWTypeAsStored::GetGuid() const {
    return type_.GetGuidValue();
}

HWLibraryUnit* HWTypeAsStored::GetHWLibrary() const {
    return type_.GetHWLibrary();
}

uint64_t HWTypeAsStored::GetSaveDate() const {
    return SaveDateOf(type_.GetSaveDate().day, type_.GetSaveDate().ms);
}

int32_t HWTypeAsStored::GetSourceCodeStatus() const {
    return type_.GetStorageState();
}

void HWTypeAsStored::SetSourceCodeStatus(int32_t status) {
    type_.SetStorageState(status);
}

} // namespace TavSourceCodeStorage
