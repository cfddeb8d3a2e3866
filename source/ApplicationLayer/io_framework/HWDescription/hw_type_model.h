#pragma once
// What the hardware type information needs of the layers that build on it: the hardware libraries
// and their type objects (project model), the hardware units (hardware configuration model), the
// storage of units, the protocol-handler binaries and the online upgrade. Those layers register one
// implementation at start-up; until then every question is answered as for a type without library
// type object and nothing is done for units.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <list>
#include <vector>

class HWFileObject;
class HWLibraryUnit;
class HWType;
class IHWTypeInfo;
namespace CC_Objects {
class IHWConfiguration;
class IHWUnit;
} // namespace CC_Objects

using HWUnitReferenceList = std::list<CC_Objects::IHWUnit*>;

// The single file objects of a library type object.
enum class HWTypeFile { PHTavrinFile, FWFile, UpdateFile, HWDFile };

class IHWTypeInfoModel {
public:
    virtual ~IHWTypeInfoModel() = default;

    // ---- Hardware library units ----
    // The library's type object whose identifier text equals idText without regard to case (given
    // name as its name), or a new one, marked as changed.
    virtual HWType* GetOrCreateHWType(HWLibraryUnit* library, const CString& idText, const CString& name) = 0;
    virtual GUID GetLibraryGUID(const HWLibraryUnit* library) = 0;
    virtual CString GetLibraryName(const HWLibraryUnit* library) = 0;
    // The library lies in the "HWLibraries:" folder.
    virtual bool IsInHWLibrariesFolder(const HWLibraryUnit* library) = 0;
    // 0 open, 1 closed, 2 released.
    virtual int32_t GetLibraryState(const HWLibraryUnit* library) = 0;
    // Deletes the library's type object and reports the change to the project views; the type
    // object takes its type information out of the registry as it goes.
    virtual void DeleteAndReportChange(HWLibraryUnit* library, HWType* type) = 0;
    // The type information of the library's type whose identifier text equals idText without regard to
    // case; null when no type has it or its definition is not loaded.
    virtual IHWTypeInfo* FindHWTypeInfo(HWLibraryUnit* /*library*/, const CString& /*idText*/) {
        return nullptr;
    }
    // The library is the basic hardware library of its controllers.
    virtual bool IsBasicHWLibrary(const HWLibraryUnit* /*library*/) { return false; }
    // Major, minor and build of the library's version; 0.0-0 when unknown.
    virtual void GetLibraryVersion(const HWLibraryUnit* /*library*/, int32_t& major, int32_t& minor,
                                   int32_t& build) {
        major = minor = build = 0;
    }

    // ---- Library type objects and their files ----
    virtual GUID GetHWTypeGUID(const HWType* type) = 0;
    virtual HWLibraryUnit* GetHWLibrary(const HWType* type) = 0;
    virtual void SetHWTypeInfo(HWType* type, IHWTypeInfo* typeInfo) = 0;
    virtual void SetChanged(HWType* type) = 0;
    virtual void SetHWTypeName(HWType* type, const CString& name) = 0;
    // The folder of the library type's files, the name of its HWD file and the extension "hwd".
    virtual void GetHWDFileNameParts(const HWType* type, CString& folder, CString& fileName,
                                     CString& extension) = 0;
    // After the type's HWD file was written: its HWD file object is made anew for that file.
    virtual void RefreshHWDFile(HWType* type) = 0;
    virtual HWFileObject* GetTypeFile(const HWType* type, HWTypeFile file) = 0;
    virtual std::vector<HWFileObject*> GetPHControllerFiles(const HWType* type) = 0;
    virtual CString GetCompleteFileName(const HWFileObject* file) = 0;
    // Makes sure the object's file is in its folder with the object's time stamp, from the project
    // storage when need be; negative on failure.
    virtual HRESULT ExtractFile(HWFileObject* file) = 0;
    virtual CString GetFileVersion(const HWFileObject* file) = 0;
    virtual int64_t GetFileTimeStamp(const HWFileObject* file) = 0;
    virtual CString GetFirmwareBuildVersion(const HWFileObject* firmwareFile) = 0;

    // ---- Hardware units ----
    // The unit falls back to the undefined type (unless it has it already) and joins its references.
    virtual void SetUndefinedHWType(CC_Objects::IHWUnit* unit) = 0;
    // The unit leaves its old type's references, takes the type and joins its references.
    virtual void SetHWTypeRef(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo) = 0;
    virtual void UnlinkFromHWTypeInfo(CC_Objects::IHWUnit* unit) = 0;
    // Rebuilds the unit's type-dependent data from its type's record.
    virtual void LinkToHWTypeInfo(CC_Objects::IHWUnit* unit) = 0;
    virtual CC_Objects::IHWConfiguration* GetHWConfiguration(CC_Objects::IHWUnit* unit) = 0;
    // Stamps and writes each unit of the list.
    virtual void StoreHWUnits(const HWUnitReferenceList& units, bool flag) = 0;
    // The unit's type information; null when it has none.
    virtual IHWTypeInfo* GetHWTypeInfo(CC_Objects::IHWUnit* unit) = 0;
    // No child unit has the position, nor as its backup position.
    virtual bool IsPositionFree(CC_Objects::IHWUnit* unit, uint16_t position) = 0;
    // The unit's own placement rules accept a child of the type at the position; never a type that is
    // not insertable.
    virtual bool CanAddSubUnit(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) = 0;
    // The position is not taken by a child or a child's backup and the topology accepts it; a controller
    // accepts only the type's backup position offset.
    virtual bool IsPositionAvailable(CC_Objects::IHWUnit* unit, IHWTypeInfo* typeInfo, uint16_t position) = 0;

    // ---- Protocol-handler binaries and online upgrade ----
    // Loads the controller protocol-handler binary and asks whether it fits; the binary's error text
    // explains a refusal or a failed load.
    virtual bool IsCompatiblePHControllerFile(const CString& path, uint32_t versionA, uint32_t versionB,
                                              const CString& buildVersion, CString& errorText) = 0;
    // 0 while no online upgrade is going on.
    virtual int32_t GetOnlineUpgradeState() = 0;
};

// The registered model, or one that answers as described above.
IHWTypeInfoModel& HWTypeInfoModel();
// Registers the model (null returns to the default); the caller keeps it alive.
void SetHWTypeInfoModel(IHWTypeInfoModel* model);
