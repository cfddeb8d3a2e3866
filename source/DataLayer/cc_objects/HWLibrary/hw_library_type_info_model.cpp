#include "source/DataLayer/cc_objects/HWLibrary/hw_library_type_info_model.h"

#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_type_lookup.h"

#include <cstring>

namespace {

// The library's type whose identifier text equals idText without regard to case, or null.
HWType* FindHWType(HWLibraryUnit* library, const CString& idText) {
    void* list = library != nullptr ? library->HWTypeList() : nullptr;
    for (void* member = list != nullptr ? First(list) : nullptr; member != nullptr;
         member = SuccElem(member)) {
        auto* type = static_cast<HWType*>(member);
        if (type->GetTypeIdentifier().CompareNoCase(idText) == 0)
            return type;
    }
    return nullptr;
}

} // namespace

HWType* HWLibraryTypeInfoModel::GetOrCreateHWType(HWLibraryUnit* library, const CString& idText,
                                                  const CString& name) {
    if (library == nullptr)
        return nullptr;
    if (HWType* found = FindHWType(library, idText))
        return found;
    HWType* type = HWLibraryContents::AddHWType(*library, name, idText);
    library->MarkChanged();
    return type;
}

GUID HWLibraryTypeInfoModel::GetLibraryGUID(const HWLibraryUnit* library) {
    return library != nullptr ? library->GetIdentityGUID() : GUID_NULL;
}

CString HWLibraryTypeInfoModel::GetLibraryName(const HWLibraryUnit* library) {
    return library != nullptr ? library->GetName() : CString();
}

bool HWLibraryTypeInfoModel::IsInHWLibrariesFolder(const HWLibraryUnit* library) {
    return library != nullptr && library->IsInstallationLibrary();
}

IHWTypeInfo* HWLibraryTypeInfoModel::FindHWTypeInfo(HWLibraryUnit* library, const CString& idText) {
    HWType* type = FindHWType(library, idText);
    return type != nullptr ? type->GetHWTypeInfo() : nullptr;
}

bool HWLibraryTypeInfoModel::IsBasicHWLibrary(const HWLibraryUnit* library) {
    return library != nullptr && library->IsBasicLibrary();
}

void HWLibraryTypeInfoModel::GetLibraryVersion(const HWLibraryUnit* library, int32_t& major, int32_t& minor,
                                               int32_t& build) {
    major = minor = build = 0;
    if (library == nullptr)
        return;
    major = library->GetVersion().GetMajor();
    minor = library->GetVersion().GetMinor();
    build = library->GetVersion().GetBuild();
}

GUID HWLibraryTypeInfoModel::GetHWTypeGUID(const HWType* type) {
    return type != nullptr ? type->GetGuidValue() : GUID_NULL;
}

HWLibraryUnit* HWLibraryTypeInfoModel::GetHWLibrary(const HWType* type) {
    return type != nullptr ? type->GetHWLibrary() : nullptr;
}

void HWLibraryTypeInfoModel::SetHWTypeInfo(HWType* type, IHWTypeInfo* typeInfo) {
    if (type != nullptr)
        type->SetHWTypeInfo(typeInfo);
}

void HWLibraryTypeInfoModel::SetHWTypeName(HWType* type, const CString& name) {
    if (type != nullptr)
        type->SetName(name);
}

void HWLibraryTypeInfoModel::GetHWDFileNameParts(const HWType* type, CString& folder, CString& fileName,
                                                 CString& extension) {
    if (type != nullptr)
        type->GetHWDFileLocation(folder, fileName, extension);
}

void HWLibraryTypeInfoModel::RefreshHWDFile(HWType* type) {
    if (type != nullptr)
        type->RenewHWDFile();
}

HWFileObject* HWLibraryTypeInfoModel::GetTypeFile(const HWType* type, HWTypeFile file) {
    if (type == nullptr)
        return nullptr;
    switch (file) {
    case HWTypeFile::PHTavrinFile:
        return type->GetPHTavrinFile();
    case HWTypeFile::FWFile:
        return type->GetFWFile();
    case HWTypeFile::UpdateFile:
        return type->GetUpdateFile();
    case HWTypeFile::HWDFile:
        return type->GetHWDFile();
    }
    return nullptr;
}

std::vector<HWFileObject*> HWLibraryTypeInfoModel::GetPHControllerFiles(const HWType* type) {
    std::vector<HWFileObject*> files;
    void* list = type != nullptr ? type->GetPHControllerFiles() : nullptr;
    for (void* member = list != nullptr ? First(list) : nullptr; member != nullptr; member = SuccElem(member))
        files.push_back(static_cast<HWFileObject*>(member));
    return files;
}

CString HWLibraryTypeInfoModel::GetCompleteFileName(const HWFileObject* file) {
    return file != nullptr ? file->GetCompleteFileName() : CString();
}

HRESULT HWLibraryTypeInfoModel::ExtractFile(HWFileObject* file) {
    return file != nullptr ? file->UpdateLocalFile() : E_FAIL;
}

CString HWLibraryTypeInfoModel::GetFileVersion(const HWFileObject* file) {
    return file != nullptr ? file->GetVersion() : CString();
}

int64_t HWLibraryTypeInfoModel::GetFileTimeStamp(const HWFileObject* file) {
    if (file == nullptr)
        return 0;
    const TimeValue& stamp = file->GetTimeStamp();
    return static_cast<int64_t>(static_cast<uint64_t>(stamp.day) << 32 | stamp.ms);
}

CString HWLibraryTypeInfoModel::GetFirmwareBuildVersion(const HWFileObject* firmwareFile) {
    if (firmwareFile == nullptr || !firmwareFile->IsFWFile())
        return "0.0.0.0";
    return static_cast<const FWFile*>(firmwareFile)->GetBuildVersion();
}

IHWTypeInfo* FindHWTypeInfoOfController(ControlSystem* controller, const GUID& typeGuid) {
    if (controller == nullptr)
        return nullptr;
    for (HWLibraryRef* reference = controller->FirstHWLibraryRef(); reference != nullptr;
         reference = static_cast<HWLibraryRef*>(SuccElem(reference))) {
        HWLibraryUnit* library =
            reference->GetTarget() != nullptr ? reference->GetTarget() : reference->Resolve();
        void* list = library != nullptr ? library->HWTypeList() : nullptr;
        for (void* member = list != nullptr ? First(list) : nullptr; member != nullptr;
             member = SuccElem(member)) {
            auto* type = static_cast<HWType*>(member);
            if (type->GetGuidValue() == typeGuid)
                return type->GetStorageState() == kHWTypeLoaded ? type->GetHWTypeInfo() : nullptr;
        }
    }
    return nullptr;
}

void RegisterHWLibraryTypeInfoModel() {
    static HWLibraryTypeInfoModel* registered = nullptr;
    if (registered != nullptr)
        return;
    static HWLibraryTypeInfoModel model(HWTypeInfoModel());
    registered = &model;
    SetHWTypeInfoModel(registered);
    SetHWTypeInfoLookup(FindHWTypeInfoOfController);
}
