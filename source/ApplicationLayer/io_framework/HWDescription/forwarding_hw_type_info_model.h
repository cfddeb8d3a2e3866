#pragma once
// A type-information model that passes every question on to the model it was layered on. A layer that
// answers some questions itself derives from it and overrides only those, so a question added to the
// model needs one forwarder here instead of one in every layer.

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"

class ForwardingHWTypeInfoModel : public IHWTypeInfoModel {
public:
    // others must outlive this model.
    explicit ForwardingHWTypeInfoModel(IHWTypeInfoModel& others) : m_Others(others) {}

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
    CString GetFirmwareBuildVersion(const HWFileObject* firmwareFile) override {
        return m_Others.GetFirmwareBuildVersion(firmwareFile);
    }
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
