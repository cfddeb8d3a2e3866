#pragma once
// The hardware model's answers to what the hardware type information asks about units: a unit's type
// and configuration, and whether a child of a type fits a position. Every other question (hardware
// libraries, their type objects and files, unit storage, protocol-handler binaries) goes to the model
// the answers were layered on, so the layers above can add theirs the same way.

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"

class CCO_HWUnitTypeInfoModel : public IHWTypeInfoModel {
public:
    // others answers what is not about units; it must outlive this model.
    explicit CCO_HWUnitTypeInfoModel(IHWTypeInfoModel& others) : m_Others(others) {}

    // ---- Units: answered from the unit tree ----
    IHWTypeInfo* GetHWTypeInfo(CC_Objects::IHWUnit* unit) override;
    CC_Objects::IHWConfiguration* GetHWConfiguration(CC_Objects::IHWUnit* unit) override;
    bool IsPositionFree(CC_Objects::IHWUnit* unit, uint16_t position) override;
    bool CanAddSubUnit(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) override;
    bool IsPositionAvailable(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) override;

    // ---- Passed on ----
    HWType* GetOrCreateHWType(HWLibraryUnit* library, const CString& idText, const CString& name) override {
        return m_Others.GetOrCreateHWType(library, idText, name);
    }
    GUID GetLibraryGUID(const HWLibraryUnit* library) override { return m_Others.GetLibraryGUID(library); }
    CString GetLibraryName(const HWLibraryUnit* library) override { return m_Others.GetLibraryName(library); }
    bool IsInHWLibrariesFolder(const HWLibraryUnit* library) override {
        return m_Others.IsInHWLibrariesFolder(library);
    }
    int32_t GetLibraryState(const HWLibraryUnit* library) override {
        return m_Others.GetLibraryState(library);
    }
    void DeleteAndReportChange(HWLibraryUnit* library, HWType* type) override {
        m_Others.DeleteAndReportChange(library, type);
    }
    IHWTypeInfo* FindHWTypeInfo(HWLibraryUnit* library, const CString& idText) override {
        return m_Others.FindHWTypeInfo(library, idText);
    }
    bool IsBasicHWLibrary(const HWLibraryUnit* library) override {
        return m_Others.IsBasicHWLibrary(library);
    }
    void GetLibraryVersion(const HWLibraryUnit* library, int32_t& major, int32_t& minor,
                           int32_t& build) override {
        m_Others.GetLibraryVersion(library, major, minor, build);
    }
    GUID GetHWTypeGUID(const HWType* type) override { return m_Others.GetHWTypeGUID(type); }
    HWLibraryUnit* GetHWLibrary(const HWType* type) override { return m_Others.GetHWLibrary(type); }
    void SetHWTypeInfo(HWType* type, IHWTypeInfo* typeInfo) override {
        m_Others.SetHWTypeInfo(type, typeInfo);
    }
    void SetChanged(HWType* type) override { m_Others.SetChanged(type); }
    void SetHWTypeName(HWType* type, const CString& name) override { m_Others.SetHWTypeName(type, name); }
    void GetHWDFileNameParts(const HWType* type, CString& folder, CString& fileName,
                             CString& extension) override {
        m_Others.GetHWDFileNameParts(type, folder, fileName, extension);
    }
    void RefreshHWDFile(HWType* type) override { m_Others.RefreshHWDFile(type); }
    HWFileObject* GetTypeFile(const HWType* type, HWTypeFile file) override {
        return m_Others.GetTypeFile(type, file);
    }
    std::vector<HWFileObject*> GetPHControllerFiles(const HWType* type) override {
        return m_Others.GetPHControllerFiles(type);
    }
    CString GetCompleteFileName(const HWFileObject* file) override {
        return m_Others.GetCompleteFileName(file);
    }
    HRESULT ExtractFile(HWFileObject* file) override { return m_Others.ExtractFile(file); }
    CString GetFileVersion(const HWFileObject* file) override { return m_Others.GetFileVersion(file); }
    int64_t GetFileTimeStamp(const HWFileObject* file) override { return m_Others.GetFileTimeStamp(file); }
    CString GetFirmwareBuildVersion(const HWFileObject* file) override {
        return m_Others.GetFirmwareBuildVersion(file);
    }
    // ---- Units re-bound to other types: answered by the units ----
    void SetUndefinedHWType(CC_Objects::IHWUnit* unit) override;
    void SetHWTypeRef(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo) override;
    void UnlinkFromHWTypeInfo(CC_Objects::IHWUnit* unit) override;
    void LinkToHWTypeInfo(CC_Objects::IHWUnit* unit) override;
    void StoreHWUnits(const HWUnitReferenceList& units, bool flag) override {
        m_Others.StoreHWUnits(units, flag);
    }
    bool IsCompatiblePHControllerFile(const CString& path, uint32_t versionA, uint32_t versionB,
                                      const CString& buildVersion, CString& errorText) override {
        return m_Others.IsCompatiblePHControllerFile(path, versionA, versionB, buildVersion, errorText);
    }
    int32_t GetOnlineUpgradeState() override { return m_Others.GetOnlineUpgradeState(); }

private:
    IHWTypeInfoModel& m_Others;
};

// Layers the hardware model's answers on the model registered so far (once; later calls do nothing).
void RegisterHWUnitTypeInfoModel();
