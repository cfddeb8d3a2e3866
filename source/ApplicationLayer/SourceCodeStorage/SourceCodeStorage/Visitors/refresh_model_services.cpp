#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"

namespace TavSourceCodeStorage {

namespace {

class StandInRefreshModelServices final : public RefreshModelServices {
public:
    HRESULT SetHardwareUnit(CCO_HWUnit&, const XMLNode&, bool, CString&) override { return S_OK; }
    HRESULT SetType(ObjType&, const char*, const std::u16string&, bool, CString&) override { return S_OK; }
    HRESULT SetTask(IStoredTask&, ControlSystem&, const std::u16string&, bool, CString&) override {
        return S_OK;
    }
    HRESULT SetAccessVariables(ControlSystem&, const std::u16string&, bool, CString&) override {
        return S_OK;
    }
    void GetTasks(ControlSystem&, std::vector<IStoredTask*>&) override {}
    uint64_t GetAccessVariablesSaveDate(ControlSystem&) override { return 0; }
    int32_t GetAccessVariablesLoadState(ControlSystem&) override { return 0; }
    void SetAccessVariablesLoadState(ControlSystem&, int32_t) override {}
    bool IsHighIntegrityController(ControlSystem&) override { return false; }
    bool HasUnresolvedHWType(CCO_HWUnit&) override { return false; }
    void GetUnresolvedHWUnits(std::vector<CCO_HWUnit*>&) override {}
    void NotifyHWUnitRemoved(CCO_HWUnit&) override {}
    void ClearHWUnitContent(CCO_HWUnit&) override {}
    IStoredHWType* GetStoredHWType(HWType&) override { return nullptr; }
    HRESULT SetHWType(HWType&, const std::u16string&, bool, CString&) override { return S_OK; }
    void NotifyHWDGroupParsing(bool) override {}
    void OnHWDefinitionParsed(HWType&, bool) override {}
    bool ReleaseFacadesOfType(HWType&, CString&) override { return true; }
    bool HasFirmwareFiles(HWLibraryUnit&) override { return false; }
    HRESULT ExtractFirmwareFunctions(HWLibraryUnit&) override { return S_OK; }
    HRESULT ExtractCopyRoutines(HWLibraryUnit&) override { return S_OK; }
    HRESULT ParseFirmwareFunctions(HWLibraryUnit&) override { return S_OK; }
    HRESULT ParseCopyRoutines(HWLibraryUnit&) override { return S_OK; }
};

StandInRefreshModelServices gStandInRefreshServices;
RefreshModelServices* gRefreshServices = nullptr;

} // namespace

void SetRefreshModelServices(RefreshModelServices* services) {
    gRefreshServices = services;
}

RefreshModelServices& GetRefreshModelServices() {
    return gRefreshServices != nullptr ? *gRefreshServices : gStandInRefreshServices;
}

} // namespace TavSourceCodeStorage
