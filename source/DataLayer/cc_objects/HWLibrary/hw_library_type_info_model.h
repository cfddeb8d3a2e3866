#pragma once
// The hardware libraries' answers to what the hardware type information asks: the type objects of a
// library found and made by identifier, their identities and files, and the files' versions, time
// stamps and local copies. Every other question goes to the model these answers were layered on.

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"

class HWLibraryTypeInfoModel : public IHWTypeInfoModel {
public:
    // others answers the rest; it must outlive this model.
    explicit HWLibraryTypeInfoModel(IHWTypeInfoModel& others) : m_Others(others) {}

    // ---- Libraries and their type objects: answered here ----
    HWType* GetOrCreateHWType(HWLibraryUnit* library, const CString& idText, const CString& name) override;
    GUID GetLibraryGUID(const HWLibraryUnit* library) override;
    CString GetLibraryName(const HWLibraryUnit* library) override;
    bool IsInHWLibrariesFolder(const HWLibraryUnit* library) override;
    IHWTypeInfo* FindHWTypeInfo(HWLibraryUnit* library, const CString& idText) override;
    bool IsBasicHWLibrary(const HWLibraryUnit* library) override;
    void GetLibraryVersion(const HWLibraryUnit* library, int32_t& major, int32_t& minor,
                           int32_t& build) override;
    GUID GetHWTypeGUID(const HWType* type) override;
    HWLibraryUnit* GetHWLibrary(const HWType* type) override;
    void SetHWTypeInfo(HWType* type, IHWTypeInfo* typeInfo) override;
    void SetHWTypeName(HWType* type, const CString& name) override;
    void GetHWDFileNameParts(const HWType* type, CString& folder, CString& fileName,
                             CString& extension) override;
    void RefreshHWDFile(HWType* type) override;
    HWFileObject* GetTypeFile(const HWType* type, HWTypeFile file) override;
    std::vector<HWFileObject*> GetPHControllerFiles(const HWType* type) override;
    CString GetCompleteFileName(const HWFileObject* file) override;
    HRESULT ExtractFile(HWFileObject* file) override;
    CString GetFileVersion(const HWFileObject* file) override;
    // The time stamp's two words (day, millisecond of the day) as one 64-bit value.
    int64_t GetFileTimeStamp(const HWFileObject* file) override;
    CString GetFirmwareBuildVersion(const HWFileObject* firmwareFile) override;

    // ---- Passed on ----
    int32_t GetLibraryState(const HWLibraryUnit* library) override {
        return m_Others.GetLibraryState(library);
    }
    void DeleteAndReportChange(HWLibraryUnit* library, HWType* type) override {
        m_Others.DeleteAndReportChange(library, type);
    }
    void SetChanged(HWType* type) override { m_Others.SetChanged(type); }
    void SetUndefinedHWType(CC_Objects::IHWUnit* unit) override { m_Others.SetUndefinedHWType(unit); }
    void SetHWTypeRef(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo) override {
        m_Others.SetHWTypeRef(unit, typeInfo);
    }
    void UnlinkFromHWTypeInfo(CC_Objects::IHWUnit* unit) override { m_Others.UnlinkFromHWTypeInfo(unit); }
    void LinkToHWTypeInfo(CC_Objects::IHWUnit* unit) override { m_Others.LinkToHWTypeInfo(unit); }
    CC_Objects::IHWConfiguration* GetHWConfiguration(CC_Objects::IHWUnit* unit) override {
        return m_Others.GetHWConfiguration(unit);
    }
    void StoreHWUnits(const HWUnitReferenceList& units, bool flag) override {
        m_Others.StoreHWUnits(units, flag);
    }
    IHWTypeInfo* GetHWTypeInfo(CC_Objects::IHWUnit* unit) override { return m_Others.GetHWTypeInfo(unit); }
    bool IsPositionFree(CC_Objects::IHWUnit* unit, uint16_t position) override {
        return m_Others.IsPositionFree(unit, position);
    }
    bool CanAddSubUnit(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) override {
        return m_Others.CanAddSubUnit(unit, typeInfo, position);
    }
    bool IsPositionAvailable(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) override {
        return m_Others.IsPositionAvailable(unit, typeInfo, position);
    }
    bool IsCompatiblePHControllerFile(const CString& path, uint32_t versionA, uint32_t versionB,
                                      const CString& buildVersion, CString& errorText) override {
        return m_Others.IsCompatiblePHControllerFile(path, versionA, versionB, buildVersion, errorText);
    }
    int32_t GetOnlineUpgradeState() override { return m_Others.GetOnlineUpgradeState(); }

private:
    IHWTypeInfoModel& m_Others;
};

class ControlSystem;

// The storage state of a type whose definition is loaded.
inline constexpr int32_t kHWTypeLoaded = 1;

// The type information of the type with the GUID in the first of the controller's hardware libraries
// that holds it, when its definition is loaded; null otherwise.
IHWTypeInfo* FindHWTypeInfoOfController(ControlSystem* controller, const GUID& typeGuid);

// Layers the libraries' answers on the model registered so far and registers the type look-up of stored units
// (once; later calls do nothing).
void RegisterHWLibraryTypeInfoModel();
