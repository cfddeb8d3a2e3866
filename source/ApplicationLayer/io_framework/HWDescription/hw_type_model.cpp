#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"



#include "platform/os/hook_ledger.h"

#include <atomic>

namespace {

// Before the model layers register themselves: no library type objects, no units to act on.
class NoHWTypeInfoModel : public IHWTypeInfoModel {
public:
    HWType* GetOrCreateHWType(HWLibraryUnit*, const CString&, const CString&) override { return nullptr; }
    GUID GetLibraryGUID(const HWLibraryUnit*) override { return GUID_NULL; }
    CString GetLibraryName(const HWLibraryUnit*) override { return CString(); }
    bool IsInHWLibrariesFolder(const HWLibraryUnit*) override { return false; }
    int32_t GetLibraryState(const HWLibraryUnit*) override { return 0; }
    void DeleteAndReportChange(HWLibraryUnit*, HWType*) override {}
    GUID GetHWTypeGUID(const HWType*) override { return GUID_NULL; }
    HWLibraryUnit* GetHWLibrary(const HWType*) override { return nullptr; }
    void SetHWTypeInfo(HWType*, IHWTypeInfo*) override {}
    void SetChanged(HWType*) override {}
    void SetHWTypeName(HWType*, const CString&) override {}
    void GetHWDFileNameParts(const HWType*, CString&, CString&, CString&) override {}
    void RefreshHWDFile(HWType*) override {}
    HWFileObject* GetTypeFile(const HWType*, HWTypeFile) override { return nullptr; }
    std::vector<HWFileObject*> GetPHControllerFiles(const HWType*) override { return {}; }
    CString GetCompleteFileName(const HWFileObject*) override { return CString(); }
    HRESULT ExtractFile(HWFileObject*) override { return E_FAIL; }
    CString GetFileVersion(const HWFileObject*) override { return CString(); }
    int64_t GetFileTimeStamp(const HWFileObject*) override { return 0; }
    CString GetFirmwareBuildVersion(const HWFileObject*) override { return CString(); }
    void SetUndefinedHWType(CC_Objects::IHWUnit*) override {}
    void SetHWTypeRef(CC_Objects::IHWUnit*, IHWTypeInfo*) override {}
    void UnlinkFromHWTypeInfo(CC_Objects::IHWUnit*) override {}
    void LinkToHWTypeInfo(CC_Objects::IHWUnit*) override {}
    CC_Objects::IHWConfiguration* GetHWConfiguration(CC_Objects::IHWUnit*) override { return nullptr; }
    void StoreHWUnits(const HWUnitReferenceList&, bool) override {}
    IHWTypeInfo* GetHWTypeInfo(CC_Objects::IHWUnit*) override { return nullptr; }
    bool IsPositionFree(CC_Objects::IHWUnit*, uint16_t) override { return false; }
    bool CanAddSubUnit(CC_Objects::IHWUnit*, IHWTypeInfo*, uint16_t) override { return false; }
    bool IsPositionAvailable(CC_Objects::IHWUnit*, IHWTypeInfo*, uint16_t) override { return false; }
    bool IsCompatiblePHControllerFile(const CString&, uint32_t, uint32_t, const CString&, CString&) override {
        return false;
    }
    int32_t GetOnlineUpgradeState() override { return 0; }
};

NoHWTypeInfoModel gNoModel;
std::atomic<IHWTypeInfoModel*> gModel{nullptr};

} // namespace

IHWTypeInfoModel& HWTypeInfoModel() {
    IHWTypeInfoModel* model = gModel.load(std::memory_order_acquire);
    return model != nullptr ? *model : gNoModel;
}

void SetHWTypeInfoModel(IHWTypeInfoModel* model) {
    NoteHookSlot("SetHWTypeInfoModel", model != nullptr);
    gModel.store(model, std::memory_order_release);
}
