#pragma once
// Shared pieces of the hardware definition tests: the modules they stand on, a capture of the session
// log, a stand-in for the model layers above (libraries, library types, files and units), and records
// built the way the parser builds them.

#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

struct HWUnitInfo;
class HWTypeIdentifier;

namespace hwd_test {

// Heap, strings, files, tagged values and the module start of the registry; once per process.
void InitModules();

// Everything the session log receives while it lives (one at a time).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // Ends the capture and returns what was written.
    std::string Text();
    int Count(const std::string& text);

private:
    bool open_ = true;
    std::string text_;
};

// A unit record as the parser leaves it after its first sections: identifier and texts only.
HWUnitInfo* NewUnit(uint32_t number, const char* description = "Test unit");
HWUnitInfo* NewUnit(const GUID& guid, const char* description = "Test unit");
// A record with every part filled: sub-unit types, positions, status, redundancy, auto-attach,
// channels, parameters with linked value sets, diagnostics and both configuration records.
HWUnitInfo* NewFullUnit();
// A list of counted strings holding the texts.
void* StringList(const std::vector<const char*>& texts);
GUID MakeGuid(uint32_t data1, uint8_t last = 0);

// The seed with 1 to maxEdits random edits, for the fuzz drivers: a byte changed, a fragment inserted,
// a run erased, a piece of the text copied elsewhere, the end cut off.
std::string MutateText(const std::string& seed, const std::vector<std::string>& fragments, int maxEdits,
                       std::mt19937& random);

// ---- The model layers, as plain records ----

struct FakeFile {
    CString path;
    CString version;
    int64_t timeStamp = 0;
    CString buildVersion;
    bool compatible = false;
    CString errorText;
    HRESULT extractResult = 0;
    int extractions = 0;
};

struct FakeLibrary;

struct FakeType {
    GUID guid{};
    FakeLibrary* library = nullptr;
    CString idText;
    CString name;
    IHWTypeInfo* typeInfo = nullptr;
    bool changed = false;
    std::map<HWTypeFile, FakeFile*> files;
    std::vector<FakeFile*> phControllerFiles;
    // Where its HWD file is written.
    CString folder;
    CString hwdFileName;
    int refreshes = 0;
};

struct FakeLibrary {
    GUID guid{};
    CString name;
    std::vector<std::unique_ptr<FakeType>> types;
    bool inHWLibrariesFolder = false;
    int32_t state = 0;
    int deletedTypes = 0;
};

struct FakeConfiguration {};

struct FakeUnit {
    IHWTypeInfo* type = nullptr;
    FakeConfiguration* configuration = nullptr;
    int links = 0;
    int unlinks = 0;
    // As a parent: positions held by a child or a child's backup, and positions where its placement
    // rules refuse a child.
    std::set<uint16_t> taken;
    std::set<uint16_t> refused;
};

inline HWType* AsHWType(FakeType* type) {
    return reinterpret_cast<HWType*>(type);
}
inline HWLibraryUnit* AsLibrary(FakeLibrary* library) {
    return reinterpret_cast<HWLibraryUnit*>(library);
}
inline HWFileObject* AsFile(FakeFile* file) {
    return reinterpret_cast<HWFileObject*>(file);
}
inline CC_Objects::IHWUnit* AsUnit(FakeUnit* unit) {
    return reinterpret_cast<CC_Objects::IHWUnit*>(unit);
}
inline FakeUnit* FromUnit(CC_Objects::IHWUnit* unit) {
    return reinterpret_cast<FakeUnit*>(unit);
}
inline CC_Objects::IHWConfiguration* AsConfiguration(FakeConfiguration* configuration) {
    return reinterpret_cast<CC_Objects::IHWConfiguration*>(configuration);
}

// Registered while it lives. Units act as the hardware configuration model's units do: they move
// between the reference lists of their types.
class FakeModel : public IHWTypeInfoModel {
public:
    FakeModel();
    ~FakeModel() override;

    FakeLibrary* AddLibrary(const char* name, const GUID& guid);
    FakeType* AddType(FakeLibrary* library, const char* idText, const GUID& guid);
    FakeUnit* AddUnit(IHWTypeInfo* type, FakeConfiguration* configuration = nullptr);

    HWType* GetOrCreateHWType(HWLibraryUnit* library, const CString& idText, const CString& name) override;
    GUID GetLibraryGUID(const HWLibraryUnit* library) override;
    CString GetLibraryName(const HWLibraryUnit* library) override;
    bool IsInHWLibrariesFolder(const HWLibraryUnit* library) override;
    int32_t GetLibraryState(const HWLibraryUnit* library) override;
    void DeleteAndReportChange(HWLibraryUnit* library, HWType* type) override;
    GUID GetHWTypeGUID(const HWType* type) override;
    HWLibraryUnit* GetHWLibrary(const HWType* type) override;
    void SetHWTypeInfo(HWType* type, IHWTypeInfo* typeInfo) override;
    void SetChanged(HWType* type) override;
    void SetHWTypeName(HWType* type, const CString& name) override;
    void GetHWDFileNameParts(const HWType* type, CString& folder, CString& fileName,
                             CString& extension) override;
    void RefreshHWDFile(HWType* type) override;
    HWFileObject* GetTypeFile(const HWType* type, HWTypeFile file) override;
    std::vector<HWFileObject*> GetPHControllerFiles(const HWType* type) override;
    CString GetCompleteFileName(const HWFileObject* file) override;
    HRESULT ExtractFile(HWFileObject* file) override;
    CString GetFileVersion(const HWFileObject* file) override;
    int64_t GetFileTimeStamp(const HWFileObject* file) override;
    CString GetFirmwareBuildVersion(const HWFileObject* firmwareFile) override;
    void SetUndefinedHWType(CC_Objects::IHWUnit* unit) override;
    void SetHWTypeRef(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo) override;
    void UnlinkFromHWTypeInfo(CC_Objects::IHWUnit* unit) override;
    void LinkToHWTypeInfo(CC_Objects::IHWUnit* unit) override;
    CC_Objects::IHWConfiguration* GetHWConfiguration(CC_Objects::IHWUnit* unit) override;
    void StoreHWUnits(const HWUnitReferenceList& units, bool flag) override;
    IHWTypeInfo* GetHWTypeInfo(CC_Objects::IHWUnit* unit) override;
    bool IsPositionFree(CC_Objects::IHWUnit* unit, uint16_t position) override;
    bool CanAddSubUnit(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) override;
    bool IsPositionAvailable(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) override;
    bool IsCompatiblePHControllerFile(const CString& path, uint32_t versionA, uint32_t versionB,
                                      const CString& buildVersion, CString& errorText) override;
    int32_t GetOnlineUpgradeState() override { return onlineUpgradeState; }

    int32_t onlineUpgradeState = 0;
    std::vector<std::string> checkedFiles;
    std::vector<std::vector<FakeUnit*>> storedLists;
    std::vector<std::unique_ptr<FakeLibrary>> libraries;
    std::vector<std::unique_ptr<FakeUnit>> units;
    std::vector<std::unique_ptr<FakeFile>> files;
    uint32_t nextGuid = 0x7000;
};

} // namespace hwd_test
