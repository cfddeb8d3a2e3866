#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include "platform/os/guid_source.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_interface.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"

#include <cstring>
#include <vector>

namespace {

// Every file of the type in the fixed order of the walk.
std::vector<HWFileObject*> FilesInOrder(const HWType& type) {
    std::vector<HWFileObject*> files;
    auto add = [&files](HWFileObject* file) {
        if (file != nullptr)
            files.push_back(file);
    };
    auto addList = [&files](void* list) {
        for (void* member = list != nullptr ? First(list) : nullptr; member != nullptr;
             member = SuccElem(member))
            files.push_back(static_cast<HWFileObject*>(member));
    };
    add(type.GetHWDFile());
    add(type.GetFWFile());
    add(type.GetUpdateFile());
    addList(type.GetFWIdxFiles());
    add(type.GetPHTavrinFile());
    addList(type.GetPHControllerFiles());
    addList(type.GetPHIdxFiles());
    add(type.GetHWHelpFile());
    return files;
}

// Destroys the members of a list of file objects and the list.
void DeleteFileList(void*& list) {
    while (list != nullptr && !Empty(list))
        delete static_cast<HWFileObject*>(First(list)); // takes itself out
    DisposeList(&list);
}

} // namespace

HWType::HWType(const CString& name, const CString& typeIdentifier)
    : HWObject(name), m_TypeIdentifier(typeIdentifier), m_Guid(platform::os::NewGuid()) {
    __NewList(0, &m_pPHControllerFiles);
    __NewList(0, &m_pFWIdxFiles);
    __NewList(0, &m_pPHIdxFiles);
}

HWType::HWType(const HWType& other)
    : HWObject(other.m_Name), m_TypeIdentifier(other.m_TypeIdentifier), m_SaveDate(other.m_SaveDate),
      m_StorageState(other.m_StorageState), m_Guid(platform::os::NewGuid()), m_Icon(other.m_Icon),
      m_RedundantIcon(other.m_RedundantIcon), m_TreeDisplayMode(other.m_TreeDisplayMode),
      m_UnitAsEntity(other.m_UnitAsEntity), m_RestrictInstantiation(other.m_RestrictInstantiation) {
    auto clone = [this](auto* file) {
        using File = std::remove_pointer_t<decltype(file)>;
        return file != nullptr ? Own(static_cast<File*>(file->Clone())) : nullptr;
    };
    m_pHWHelpFile = clone(other.m_pHWHelpFile);
    m_pPHTavrinFile = clone(other.m_pPHTavrinFile);
    m_pFWFile = clone(other.m_pFWFile);
    m_pUpdateFile = clone(other.m_pUpdateFile);
    m_pHWDFile = clone(other.m_pHWDFile);
    __NewList(0, &m_pPHControllerFiles);
    __NewList(0, &m_pFWIdxFiles);
    __NewList(0, &m_pPHIdxFiles);
    CloneList<PHControllerFile>(other.m_pPHControllerFiles, m_pPHControllerFiles);
    CloneList<FWIdxFile>(other.m_pFWIdxFiles, m_pFWIdxFiles);
    CloneList<PHIdxFile>(other.m_pPHIdxFiles, m_pPHIdxFiles);
}

HWType::~HWType() {
    if (InList(this))
        TakeOut(this);
    delete m_pHWHelpFile;
    delete m_pPHTavrinFile;
    DeleteFileList(m_pPHControllerFiles);
    delete m_pFWFile;
    delete m_pUpdateFile;
    DeleteFileList(m_pFWIdxFiles);
    DeleteFileList(m_pPHIdxFiles);
    delete m_pHWDFile;
    if (m_pHWTypeInfo != nullptr) {
        IHWTypeInfo* info = m_pHWTypeInfo;
        m_pHWTypeInfo = nullptr;
        HWTypeInfoHandler::GetInstance()->RemoveHWTypeInfo(info);
    }
}

HWObject* HWType::Clone() const {
    return new HWType(*this);
}

CString HWType::MakeFileSystemName(const CString& text) {
    std::string name = text.str();
    for (char& c : name) {
        if (std::strchr("\\/:*?&\"<>|", c) != nullptr && c != '\0')
            c = '-';
    }
    return CString(name.c_str());
}

CString HWType::GetName() const {
    return MakeFileSystemName(m_Name);
}

CString HWType::GetFolder() const {
    return FileUtility::mergePaths(HWLibraryFolder(m_pHWLibrary), GetGUID());
}

void HWType::ForgetFile(HWFileObject* file) {
    if (file == m_pHWHelpFile)
        m_pHWHelpFile = nullptr;
    else if (file == m_pPHTavrinFile)
        m_pPHTavrinFile = nullptr;
    else if (file == m_pFWFile)
        m_pFWFile = nullptr;
    else if (file == m_pUpdateFile)
        m_pUpdateFile = nullptr;
    else if (file == m_pHWDFile)
        m_pHWDFile = nullptr;
}

template <class File> File* HWType::Own(File* file) {
    file->SetOwner(this);
    return file;
}

template <class File> File* HWType::FindInList(void* list, const CString& name) {
    for (void* member = list != nullptr ? First(list) : nullptr; member != nullptr;
         member = SuccElem(member)) {
        auto* file = static_cast<File*>(member);
        if (file->GetName().CompareNoCase(name) == 0)
            return file;
    }
    return nullptr;
}

template <class File> File* HWType::AddToList(void*& list, const CString& name) {
    if (File* found = FindInList<File>(list, name))
        return found;
    auto* file = Own(new File(name));
    file->SetExtension(file->GetDefaultExtension());
    if (list == nullptr)
        __NewList(0, &list);
    Into(file, list);
    return file;
}

template <class File> void HWType::CloneList(void* source, void*& destination) {
    for (void* member = source != nullptr ? First(source) : nullptr; member != nullptr;
         member = SuccElem(member))
        Into(Own(static_cast<File*>(static_cast<File*>(member)->Clone())), destination);
}

namespace {

template <class File> File* NewTypeFile(const CString& name) {
    auto* file = new File(name);
    file->SetExtension(file->GetDefaultExtension());
    return file;
}

} // namespace

HWDFile* HWType::CreateHWDFile(const CString& name) {
    return m_pHWDFile = Own(NewTypeFile<HWDFile>(name));
}

FWFile* HWType::CreateFWFile(const CString& name) {
    return m_pFWFile = Own(NewTypeFile<FWFile>(name));
}

UpdateFile* HWType::CreateUpdateFile(const CString& name) {
    return m_pUpdateFile = Own(NewTypeFile<UpdateFile>(name));
}

PHTavrinFile* HWType::CreatePHTavrinFile(const CString& name) {
    return m_pPHTavrinFile = Own(NewTypeFile<PHTavrinFile>(name));
}

HWHelpFile* HWType::CreateHWHelpFile(const CString& name) {
    return m_pHWHelpFile = Own(NewTypeFile<HWHelpFile>(name));
}

FWIdxFile* HWType::AddFWIdxFile(const CString& name) {
    return AddToList<FWIdxFile>(m_pFWIdxFiles, name);
}

PHControllerFile* HWType::AddPHControllerFile(const CString& name) {
    return AddToList<PHControllerFile>(m_pPHControllerFiles, name);
}

PHIdxFile* HWType::AddPHIdxFile(const CString& name) {
    return AddToList<PHIdxFile>(m_pPHIdxFiles, name);
}

FWIdxFile* HWType::FindFWIdxFile(const CString& name) const {
    return FindInList<FWIdxFile>(m_pFWIdxFiles, name);
}

PHControllerFile* HWType::FindPHControllerFile(const CString& name) const {
    return FindInList<PHControllerFile>(m_pPHControllerFiles, name);
}

PHIdxFile* HWType::FindPHIdxFile(const CString& name) const {
    return FindInList<PHIdxFile>(m_pPHIdxFiles, name);
}

void HWType::DeleteFile(HWFileObject* file) {
    if (file == nullptr)
        return;
    file->RemoveFromCentralStorage();
    delete file;
}

void HWType::DeleteHWHelpFile() {
    DeleteFileObject(m_pHWHelpFile);
}

void HWType::DeletePHTavrinFile() {
    DeleteFileObject(m_pPHTavrinFile);
}

void HWType::DeleteFWFile() {
    DeleteFileObject(m_pFWFile);
}

void HWType::DeleteUpdateFile() {
    DeleteFileObject(m_pUpdateFile);
}

HWFileObject* HWType::GetOrCreateFileObject(const CString& elementName, const CString& name) {
    auto single = [&](auto*& member, auto create) -> HWFileObject* {
        if (member == nullptr)
            return (this->*create)(name);
        member->SetName(name);
        return member;
    };
    auto listed = [&](auto* found, auto add) -> HWFileObject* {
        if (found == nullptr)
            return (this->*add)(name);
        found->SetName(name);
        return found;
    };
    const std::string element = elementName.str();
    if (element == "HWDefinitionFile")
        return single(m_pHWDFile, &HWType::CreateHWDFile);
    if (element == "FWFile")
        return single(m_pFWFile, &HWType::CreateFWFile);
    if (element == "UpdateFile")
        return single(m_pUpdateFile, &HWType::CreateUpdateFile);
    if (element == "PHTavrinFile")
        return single(m_pPHTavrinFile, &HWType::CreatePHTavrinFile);
    if (element == "HWHelpFile")
        return single(m_pHWHelpFile, &HWType::CreateHWHelpFile);
    if (element == "FWIdxFile")
        return listed(FindFWIdxFile(name), &HWType::AddFWIdxFile);
    if (element == "PHControllerFile")
        return listed(FindPHControllerFile(name), &HWType::AddPHControllerFile);
    if (element == "PHIdxFile")
        return listed(FindPHIdxFile(name), &HWType::AddPHIdxFile);
    return nullptr;
}

HWFileObject* HWType::GetFirstFileObject() const {
    const std::vector<HWFileObject*> files = FilesInOrder(*this);
    return files.empty() ? nullptr : files.front();
}

HWFileObject* HWType::GetFileAfter(const HWFileObject* file) const {
    const std::vector<HWFileObject*> files = FilesInOrder(*this);
    for (std::size_t i = 0; i + 1 < files.size(); ++i) {
        if (files[i] == file)
            return files[i + 1];
    }
    return nullptr;
}

HWFileObject* HWFileObject::GetNextFileObject() const {
    if (m_pOwner == nullptr || !m_pOwner->IsHWType())
        return nullptr;
    return static_cast<const HWType*>(m_pOwner)->GetFileAfter(this);
}

void HWType::ClearNewFlags() {
    for (HWFileObject* file : FilesInOrder(*this))
        file->SetNew(false);
}

void HWType::RenewHWDFile() {
    const CString name = GetName();
    if (m_pHWDFile != nullptr && m_pHWDFile->GetName().CompareNoCase(name) != 0)
        m_pHWDFile->RemoveFromCentralStorage();
    delete m_pHWDFile; // clears the member
    CreateHWDFile(name);
}

void HWType::GetHWDFileLocation(CString& folder, CString& name, CString& extension) const {
    folder = GetFolderPath();
    name = GetName();
    extension = "hwd";
}

HRESULT HWDFile::Parse(bool flag) {
    CString path = GetCompleteFileName();
    FileUtility::substituteLibrariesPath(path);
    const HRESULT status = HWDParserInterface::GetInstance()->ParseHWDFile(
        path, GetHWLibrary(), static_cast<uint8_t>(flag ? 1 : 0));
    SetReload(status < 0);
    return status;
}

CString HWType::GetGUID() const {
    return XMLUtility::GuidToUpperString(m_Guid);
}

void HWType::SetSaveDateNow() {
    UTChandl::Instance()->GetUTCTime(m_SaveDate);
}

CString HWType::GetTreeDisplayModeText() const {
    switch (m_TreeDisplayMode) {
    case kTreeDisplayNone:
        return CString();
    case kTreeDisplayUpperLower:
        return "Upper_Lower";
    case kTreeDisplayAB:
        return "A_B";
    default:
        return "Position";
    }
}

void HWType::SetHWTypeInfo(IHWTypeInfo* info) {
    Assertion(info == nullptr || !info->IsSimulationClone(), "HWType::SetHWTypeInfo with a simulation copy");
    m_pHWTypeInfo = info;
}

CString HWType::GetDescription() const {
    CString text;
    if (m_pHWTypeInfo != nullptr)
        CHWDUnitInfo::GetInstance()->GetDescription(m_pHWTypeInfo, text);
    return text;
}

bool HWType::RedundancySupported() const {
    return m_pHWTypeInfo != nullptr && CHWDRedundancy::GetInstance()->HasRedundancyInfo(m_pHWTypeInfo);
}

uint16_t HWType::GetMaxNrOfSubUnits() const {
    return m_pHWTypeInfo != nullptr ? CHWDTopology::GetInstance()->GetNrOfSubUnits(m_pHWTypeInfo) : 0;
}

bool HWType::HasUpperLowerLayout() const {
    return m_pHWTypeInfo != nullptr && CHWDUnitInfo::GetInstance()->GetSubUnitDisplayFlag(m_pHWTypeInfo);
}

bool HWType::IsUnitFlagByteClear() const {
    return m_pHWTypeInfo == nullptr || CHWDUnitInfo::GetInstance()->IsUnitFlagByteClear(m_pHWTypeInfo);
}

bool HWType::IsUsed() const {
    return m_pHWTypeInfo != nullptr && m_pHWTypeInfo->HasHWUnitReferences();
}

bool HWType::IsUsedIn(CC_Objects::IHWConfiguration* configuration) const {
    return m_pHWTypeInfo != nullptr && m_pHWTypeInfo->IsUsedInHWConfiguration(configuration);
}

void HWType::GetHWUnits(HWUnitReferenceList& units) const {
    if (m_pHWTypeInfo != nullptr)
        units = m_pHWTypeInfo->GetHWUnitReferences();
}

void HWType::GetReplaceCandidates(HWTypeInfoList& candidates) const {
    if (m_pHWTypeInfo != nullptr)
        m_pHWTypeInfo->GetPossibleSubTypes(candidates);
}

void HWType::GetInsertCandidates(HWTypeInfoList& candidates, uint16_t position) const {
    if (m_pHWTypeInfo != nullptr)
        m_pHWTypeInfo->GetPossibleSubTypesAtPosition(candidates, position);
}
