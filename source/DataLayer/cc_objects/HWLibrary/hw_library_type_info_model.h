#pragma once
// The hardware libraries' answers to what the hardware type information asks: the type objects of a
// library found and made by identifier, their identities and files, and the files' versions, time
// stamps and local copies. Every other question goes on to the model these answers were layered on.

#include "source/ApplicationLayer/io_framework/HWDescription/forwarding_hw_type_info_model.h"

class HWLibraryTypeInfoModel : public ForwardingHWTypeInfoModel {
public:
    // others answers the rest; it must outlive this model.
    explicit HWLibraryTypeInfoModel(IHWTypeInfoModel& others) : ForwardingHWTypeInfoModel(others) {}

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
