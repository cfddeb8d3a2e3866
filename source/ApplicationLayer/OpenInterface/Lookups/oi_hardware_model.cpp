#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"

#include "platform/os/hook_ledger.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_registered.h"

namespace {

class NoHardware final : public OIHardwareModel {
public:
    HWLibraryUnit* FindHWLibraryByName(const CString&) override { return nullptr; }
    HWType* FindHWTypeByBinaryGUID(HWLibraryUnit*, const GUID&) override { return nullptr; }
    HWType* FindHWTypeByName(HWLibraryUnit*, const CString&) override { return nullptr; }
    CCO_HWUnit* FindHWUnitByPath(const CString&) override { return nullptr; }
    Reservable* GetReservationOwner(CCO_HWUnit*) override { return nullptr; }
    int32_t GetSubUnitCount(CCO_HWUnit*) override { return 0; }
    CCO_HWUnit* GetSubUnit(CCO_HWUnit*, int32_t) override { return nullptr; }
    CString GetUnitName(CCO_HWUnit*) override { return CString(); }
    int32_t GetPosition(CCO_HWUnit*) override { return 0; }
    CHWAddress GetAddress(CCO_HWUnit*) override { return CHWAddress(); }
    bool MoveToPositionIsValid(CCO_HWUnit*, int32_t) override { return false; }
    std::vector<void*> CollectVariableConnections(CCO_HWUnit*) override { return {}; }
    void SetConnectionAddress(void*, const CHWAddress&) override {}
    void BeginUnitsChange(CCO_HWUnit*, CCO_HWUnit*) override {}
    void EndUnitsChange(CCO_HWUnit*, CCO_HWUnit*) override {}
    void CutHWUnits(CCO_HWUnit*, CCO_HWUnit*) override {}
    int32_t PasteHWUnit(void*, CCO_HWUnit*, int32_t) override { return 1; }
    int32_t MapHWResultCode(int32_t status) override { return status; }
    void* FindAccessVariableData(const CString&) override { return nullptr; }
    void CollectAccessVariablesOfKind(void*, std::vector<void*>&, int32_t) override {}
};

NoHardware gNoHardware;
OIRegistered<OIHardwareModel> gHardware(gNoHardware);

} // namespace

OIHardwareModel::~OIHardwareModel() = default;

bool OIHardwareModel::CollectVariableReferences(const CString&, const CString&, std::vector<CString>& names) {
    names.clear();
    return true;
}

void OIHardwareModel::RenameVariableReferences(const CString&, const CString&, const CString&) {}

void SetOIHardwareModel(OIHardwareModel* model) {
    NoteHookSlot("SetOIHardwareModel", model != nullptr);
    gHardware.Set(model);
}

OIHardwareModel& GetOIHardwareModel() {
    return gHardware.Get();
}
