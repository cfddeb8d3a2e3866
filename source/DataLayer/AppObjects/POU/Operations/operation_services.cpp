#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"



#include "platform/os/hook_ledger.h"

namespace {

IModulePictureOperations* gPictureOperations = nullptr;
IModelUnitContext* gUnitContext = nullptr;
IOnlineHandleServices* gOnlineServices = nullptr;

// Offline: the handle is kept here so that brackets still restore what they changed.
class OfflineHandles final : public IOnlineHandleServices {
public:
    bool IsOnline() override { return false; }
    uint16_t GetCurrentInstanceHandle() override { return handle_; }
    void SetCurrentInstanceHandle(uint16_t handle, const char*, int32_t) override { handle_ = handle; }
    uint16_t GetBaseHandle(ObjInst&) override { return 0; }
    uint16_t GetInstanceHandle(ObjInst&) override { return 0; }
    int32_t GetHandleCount(ObjType&) override { return 0; }
    int32_t GetLayoutWord(ObjInst&, int32_t) override { return 0; }
    void RequestOnlineRefresh(SourceCodeUnit*) override {}

private:
    uint16_t handle_ = 0;
};
OfflineHandles gOfflineHandles;

} // namespace

void SetModulePictureOperations(IModulePictureOperations* operations) {
    NoteHookSlot("SetModulePictureOperations", operations != nullptr);
    gPictureOperations = operations;
}

IModulePictureOperations* ModulePictureOperations() {
    return gPictureOperations;
}

void SetOnlineHandleServices(IOnlineHandleServices* services) {
    NoteHookSlot("SetOnlineHandleServices", services != nullptr);
    gOnlineServices = services;
}

IOnlineHandleServices& OnlineHandleServices() {
    return gOnlineServices != nullptr ? *gOnlineServices : gOfflineHandles;
}

void SetModelUnitContext(IModelUnitContext* context) {
    NoteHookSlot("SetModelUnitContext", context != nullptr);
    gUnitContext = context;
}

IModelUnitContext* ModelUnitContext() {
    return gUnitContext;
}

ActiveContextBracket::ActiveContextBracket() : handle_(OnlineHandleServices().GetCurrentInstanceHandle()) {
    if (gUnitContext != nullptr) {
        unit_ = gUnitContext->GetActiveProgramUnit();
        instance_ = gUnitContext->GetActiveProgramInstance();
    }
}

ActiveContextBracket::~ActiveContextBracket() {
    OnlineHandleServices().SetCurrentInstanceHandle(handle_, "INSTANCEREF", __LINE__);
    if (gUnitContext != nullptr) {
        gUnitContext->SetActiveProgramUnit(unit_);
        gUnitContext->SetActiveProgramInstance(instance_);
    }
}
