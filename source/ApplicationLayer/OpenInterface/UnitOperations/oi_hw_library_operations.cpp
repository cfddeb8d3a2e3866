#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_hw_library_operations.h"

#include "platform/os/win_error.h"
#include "runtime/base/list.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_calls.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_change_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operation_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

namespace {

constexpr int kReadOnlyAttribute = 3;
constexpr char kNotInternalLibrary[] = "Hardware Library is not an internal library";

// The failure's own code with the system's text of it.
HRESULT FailFileCopy(OIComponent& component, HRESULT copy) {
    component.SetResult(E_FAIL);
    component.SetMessage(platform::os::WinErrorText(static_cast<platform::os::WinError>(copy & 0xFFFF)));
    return copy;
}

HRESULT WriteLibrary(OIComponent& component, HWLibraryUnit* library) {
    CString error;
    const HRESULT written = GetOIStorageCalls().WriteHWLibrary(library, error);
    return FAILED(written) ? FailUnitStorage(component, written, error) : S_OK;
}

HRESULT WriteType(OIComponent& component, HWType* type) {
    CString error;
    const HRESULT written = GetOIStorageCalls().WriteHWType(type, error);
    return FAILED(written) ? FailUnitStorage(component, written, error) : S_OK;
}

// The file copied into its place in the library folder. A file already there is kept as "_" + name
// until the copy succeeded, and put back when it failed.
HRESULT CopyIntoPlace(OIComponent& component, const CString& source, HWFileObject& file) {
    const CString target = file.GetCompleteFileName();
    CString folder, name, extension;
    FileUtility::splitPath(target, folder, name, extension);
    const CString fileName = file.GetFileName();
    const CString saved = "_" + fileName;
    const bool replacing = FileUtility::exists(target);
    if (replacing) {
        FileUtility::setFileAttribute(target, kReadOnlyAttribute, false);
        FileUtility::renameFile(folder, fileName, saved);
    }
    const HRESULT copied = FileUtility::copyFileCreatingFolder(source, target);
    if (FAILED(copied)) {
        if (replacing)
            FileUtility::renameFile(folder, saved, fileName);
        return FailFileCopy(component, copied);
    }
    FileUtility::setFileAttribute(target, kReadOnlyAttribute, false);
    if (replacing)
        FileUtility::deleteFileInFolder(folder, saved);
    return S_OK;
}

// The new file object of the kind, replacing the type's one where a type holds only one; null for a
// kind the client cannot add.
HWFileObject* MakeTypeFile(HWType& type, int32_t fileType, const CString& name) {
    switch (fileType) {
    case HardwareFileType_Firmware:
        type.DeleteFWFile();
        return type.CreateFWFile(name);
    case HardwareFileType_Update:
        type.DeleteUpdateFile();
        return type.CreateUpdateFile(name);
    case HardwareFileType_FirmwareIdx:
        return type.AddFWIdxFile(name);
    case HardwareFileType_PHTavrin:
        type.DeletePHTavrinFile();
        return type.CreatePHTavrinFile(name);
    case HardwareFileType_PHController:
        return type.AddPHControllerFile(name);
    case HardwareFileType_PHIdx:
        return type.AddPHIdxFile(name);
    case HardwareFileType_Help:
        type.DeleteHWHelpFile();
        return type.CreateHWHelpFile(name);
    default:
        return nullptr;
    }
}

} // namespace

HWType* FindHWTypeOfIdentifier(HWLibraryUnit& library, const CString& identifier) {
    for (void* e = First(library.HWTypeList()); e != nullptr; e = SuccElem(e)) {
        auto* type = static_cast<HWType*>(e);
        if (type->GetTypeIdentifier().CompareNoCase(identifier) == 0)
            return type;
    }
    return nullptr;
}

HRESULT DeleteHardwareType(OpenIF* scope, HWLibraryUnit* library, const CString& hardwareTypeName) {
    return RunOIOperation<OIHWType>(scope, [&](OIHWType& component) -> HRESULT {
        if (library == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_PATH);
        HRESULT result = CheckUnitChange(component, library);
        if (FAILED(result))
            return result;
        GUID guid{};
        HWType* type = ParseGuidText(hardwareTypeName, guid)
                           ? HWLibraryContents::FindHWTypeByBinaryGUID(*library, guid)
                           : static_cast<HWType*>(FindHWTypeByName(*library, hardwareTypeName));
        if (type == nullptr) {
            if (scope != nullptr && GetOIStoredUnits().IsAttached())
                return S_OK;
            return FailUnitOperation(component, kOIMsgNoHWType, OI_E_DOESNTEXIST);
        }
        bool used = type->IsUsed();
        CString error;
        if (!used) {
            const HRESULT asked = GetOIStorageCalls().IsHWTypeUsed(type->GetGuidValue(), used, error);
            if (FAILED(asked))
                return FailUnitStorage(component, asked, error);
        }
        if (used)
            return FailUnitOperation(component, kOIMsgHWTypeInUse, OI_E_INUSE);
        const HRESULT deleted = GetOIStorageCalls().DeleteHWType(type, error);
        result = FAILED(deleted) ? FailUnitStorage(component, deleted, error) : S_OK;
        // The type leaves the library also when its stored form stays.
        HWLibraryContents::DeleteHWType(*library, type);
        ReportOIUnitChange(library);
        return result;
    });
}

HRESULT DeleteHardwareLibraryFile(OpenIF* scope, HWLibraryUnit* library, int32_t typeOfFile,
                                  const CString& fileName) {
    return RunOIOperation<OIHWLibrary>(scope, [&](OIHWLibrary& component) -> HRESULT {
        if (library == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_DOESNTEXIST);
        if (fileName.IsEmpty())
            return FailUnitOperation(component, kOIMsgBadName, OI_E_NAME);
        HRESULT result = CheckUnitChange(component, library);
        if (FAILED(result))
            return result;
        CString folder, name, extension;
        FileUtility::splitPath(fileName, folder, name, extension);
        if (name.IsEmpty())
            return FailUnitOperation(component, kOIMsgBadName, OI_E_NAME);
        CString removed;
        if (typeOfFile == OI_HELPFILE) {
            HWHelpFile* help = HWLibraryContents::GetHelpFile(*library);
            if (help != nullptr && help->GetName().CompareNoCase(name) == 0) {
                removed = help->GetCompleteFileName();
                HWLibraryContents::DeleteHWHelpFile(*library);
            }
        } else if (typeOfFile == OI_ICONFILE) {
            if (HWIconFile* icon = HWLibraryContents::FindHWIconFile(*library, name)) {
                removed = icon->GetCompleteFileName();
                HWLibraryContents::DeleteHWIconFile(*library, icon);
            }
        } else {
            component.SetResult(E_FAIL);
            return E_FAIL;
        }
        if (removed.IsEmpty())
            return S_OK;
        result = WriteLibrary(component, library);
        if (FAILED(result))
            return result;
        FileUtility::deleteFile(removed);
        return S_OK;
    });
}

HRESULT AddHardwareLibraryFile(OpenIF* scope, HWLibraryUnit* library, int32_t typeOfFile,
                               const CString& filePath, const CString& version) {
    return RunOIOperation<OIHWLibrary>(scope, [&](OIHWLibrary& component) -> HRESULT {
        if (library == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_DOESNTEXIST);
        if (filePath.IsEmpty())
            return FailUnitOperation(component, kOIMsgBadName, OI_E_NAME);
        if (!FileUtility::exists(filePath))
            return FailUnitOperation(component, kOIMsgBadName, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, library);
        if (FAILED(result))
            return result;
        CString folder, name, extension;
        FileUtility::splitPath(filePath, folder, name, extension);
        if (name.IsEmpty())
            return FailUnitOperation(component, kOIMsgBadName, OI_E_NAME);
        HWFileObject* file = nullptr;
        if (typeOfFile == OI_ICONFILE) {
            if (extension.CompareNoCase("ico") != 0)
                return FailUnitOperation(component, kOIMsgWrongExtension, OI_E_NAME);
            HWIconFile* icon = HWLibraryContents::FindHWIconFile(*library, name);
            if (icon != nullptr) {
                TimeValue now{};
                UTChandl::Instance()->GetUTCNow(now);
                icon->SetTimeStamp(now);
                icon->SetNew(true);
                library->MarkChanged();
            } else {
                icon = HWLibraryContents::AddHWIconFile(*library, name);
            }
            file = icon;
        } else if (typeOfFile == OI_HELPFILE) {
            if (extension.CompareNoCase("chm") != 0)
                return FailUnitOperation(component, kOIMsgWrongExtension, OI_E_NAME);
            HWLibraryContents::DeleteHWHelpFile(*library);
            file = HWLibraryContents::AddHWHelpFile(*library, name);
        } else {
            component.SetResult(E_FAIL);
            return E_FAIL;
        }
        file->SetExtension(extension);
        file->SetVersion(version);
        result = CopyIntoPlace(component, filePath, *file);
        return FAILED(result) ? result : WriteLibrary(component, library);
    });
}

HRESULT AddHardwareTypeFile(OpenIF* scope, HWType* type, int32_t fileType, const CString& filePath,
                            const CString& version, const CString& buildVersion, const CString& buildDate,
                            const CString& fwName) {
    return RunOIOperation<OIHWType>(scope, [&](OIHWType& component) -> HRESULT {
        if (type == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWType, OI_E_DOESNTEXIST);
        HWLibraryUnit* library = type->GetHWLibrary();
        if (!component.IsUnitStateOverride()) {
            if (library == nullptr)
                return FailUnitOperation(component, kOIMsgUnitMissing, OI_E_DOESNTEXIST);
            if (!GetOIProjectModel().IsOpen(library))
                return FailUnitOperation(component, kOIMsgUnitNotOpen, OI_E_STATE);
        }
        HRESULT result = component.CheckReserved(GetOIProjectModel().GetReservable(library));
        if (FAILED(result))
            return result;
        if (!library->IsInstallationLibrary()) {
            component.SetResult(E_FAIL);
            component.SetMessage(kNotInternalLibrary);
            return E_FAIL;
        }
        CString folder, name, extension;
        FileUtility::splitPath(filePath, folder, name, extension);
        HWFileObject* file = MakeTypeFile(*type, fileType, name);
        if (file == nullptr) {
            component.SetResult(E_FAIL);
            return E_FAIL;
        }
        if (fileType == HardwareFileType_Firmware) {
            auto* firmware = static_cast<FWFile*>(file);
            firmware->SetBuildVersion(buildVersion);
            firmware->SetBuildDate(buildDate);
            firmware->SetFWName(fwName);
        }
        file->SetExtension(extension);
        file->SetVersion(version);
        const HRESULT copied = FileUtility::copyFileCreatingFolder(filePath, file->GetCompleteFileName());
        if (FAILED(copied))
            return FailFileCopy(component, copied);
        return WriteType(component, type);
    });
}

HRESULT CopyHardwareLibrary(OpenIF* scope, const CString& sourceHardwareLibraryName,
                            const CString& destinationHardwareLibraryName,
                            const CString& destinationHardwareLibraryGUID) {
    return RunOIOperation<OIHWLibrary>(scope, [&](OIHWLibrary& component) -> HRESULT {
        HRESULT result = CheckProjectChange(component);
        if (FAILED(result))
            return result;
        if (!IsVersionedName(sourceHardwareLibraryName))
            return FailUnitOperation(component, kOIMsgBadVersion, OI_E_VERSION);
        HWLibraryUnit* source = FindHWLibraryByName(sourceHardwareLibraryName);
        if (source == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_DOESNTEXIST);
        if (!component.IsSourceCodeForm() && GetOIProjectModel().IsProtectionLocked(source))
            return FailUnitOperation(component, kOIMsgUnitProtectedRead, E_ACCESSDENIED);
        CString name = destinationHardwareLibraryName;
        CVersion version;
        if (IsVersionedName(name)) {
            version = SplitVersionedName(name);
            if (!IsValidVersion(version))
                return FailUnitOperation(component, kOIMsgBadVersion, OI_E_VERSION);
        }
        if (!IsValidObjectName(name, true))
            return FailUnitOperation(component, kOIMsgBadHWLibraryName, OI_E_NAME);
        GUID guid{};
        if (!ParseGuidText(destinationHardwareLibraryGUID, guid) || GuidIsNull(guid))
            return FailUnitOperation(component, kOIMsgBadGuid, OI_E_GUID);
        CString error;
        const HRESULT copied = GetOIStorageCalls().CopyHWLibrary(source, name, guid, version, error);
        return FAILED(copied) ? FailUnitStorage(component, copied, error) : S_OK;
    });
}

HRESULT CopyHardwareType(OpenIF* scope, HWLibraryUnit* source, const CString& sourceHardwareTypeGUID,
                         HWLibraryUnit* destination, const CString& destinationHardwareTypeGUID) {
    return RunOIOperation<OIHWType>(scope, [&](OIHWType& component) -> HRESULT {
        if (source == nullptr || destination == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, destination, true);
        if (FAILED(result))
            return result;
        HWType* original = HWLibraryContents::FindHWTypeByGUID(*source, sourceHardwareTypeGUID);
        if (original == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWType, OI_E_DOESNTEXIST);
        if (FindHWTypeOfIdentifier(*destination, original->GetTypeIdentifier()) != nullptr)
            return FailUnitOperation(component, kOIMsgHWTypeExists, OI_E_ALREADYEXIST);
        GUID guid{};
        if (!ParseGuidText(destinationHardwareTypeGUID, guid) || GuidIsNull(guid))
            return FailUnitOperation(component, kOIMsgBadGuid, OI_E_GUID);
        if (HWLibraryContents::FindHWTypeByBinaryGUID(*destination, guid) != nullptr)
            return FailUnitOperation(component, kOIMsgHWTypeExists, OI_E_ALREADYEXIST);
        auto* copy = static_cast<HWType*>(original->Clone());
        copy->SetGuidValue(guid);
        HWLibraryContents::InsertHWType(*destination, copy);
        const CString folder = copy->GetFolderPath();
        for (HWFileObject* file = original->GetFirstFileObject(); file != nullptr;
             file = original->GetFileAfter(file))
            file->ExtractFileToFolder(folder);
        if (HWDFile* definition = copy->GetHWDFile())
            definition->Parse(false);
        result = WriteType(component, copy);
        ReportOIUnitChange(destination);
        return result;
    });
}
