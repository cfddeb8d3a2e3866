#include "runtime/system/media/controller_image_services.h"



#include "platform/os/hook_ledger.h"

namespace {

ControllerImageServices gDefault;
ControllerImageServices* gInstalled = nullptr;

} // namespace

bool ControllerImageServices::SelectImageDrive(CString& /*choice*/) {
    return false;
}
bool ControllerImageServices::GetDriveSelectionOption() {
    return false;
}
CString ControllerImageServices::LoadUiString(uint32_t /*id*/) {
    return {};
}
CString ControllerImageServices::GetName(ControlSystem* /*controller*/) {
    return {};
}
int32_t ControllerImageServices::GetBasicHWLibraryVersionField(ControlSystem* /*controller*/) {
    return 0;
}
bool ControllerImageServices::IsHighIntegrityController(ControlSystem* /*controller*/) {
    return false;
}
HWConfiguration* ControllerImageServices::GetHWConfiguration(ControlSystem* /*controller*/) {
    return nullptr;
}
CCO_HWUnit* ControllerImageServices::GetHWRootUnit(HWConfiguration* /*configuration*/) {
    return nullptr;
}
int32_t ControllerImageServices::GetChildCount(CCO_HWUnit* /*unit*/) {
    return 0;
}
CCO_HWUnit* ControllerImageServices::GetChild(CCO_HWUnit* /*unit*/, int32_t /*index*/) {
    return nullptr;
}
bool ControllerImageServices::IsCPU(CCO_HWUnit* /*unit*/) {
    return false;
}
HWTypeInfo* ControllerImageServices::GetHWTypeInfo(CCO_HWUnit* /*unit*/) {
    return nullptr;
}
uint16_t ControllerImageServices::GetModuleTypeCode(HWTypeInfo* /*type*/) {
    return 0;
}
CString ControllerImageServices::GetHWTypeName(HWTypeInfo* /*type*/) {
    return {};
}
void ControllerImageServices::WriteControllerImageFiles(ControlSystem* /*controller*/) {}
bool ControllerImageServices::AddMessageHW(ControlSystem* /*controller*/, int32_t /*code*/,
                                           CountedString* /*unitName*/, const CHWAddress& /*address*/,
                                           const HWMessageValues& /*values*/) {
    return false;
}
void ControllerImageServices::ShowMessagesInOutputWindow(ControlSystem* /*controller*/) {}

void SetControllerImageServices(ControllerImageServices* services) {
    NoteHookSlot("SetControllerImageServices", services != nullptr);
    gInstalled = services;
}

ControllerImageServices& GetControllerImageServices() {
    return gInstalled ? *gInstalled : gDefault;
}
