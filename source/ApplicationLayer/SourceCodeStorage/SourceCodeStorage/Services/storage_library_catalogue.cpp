// The storage services' library catalogue: what libraries and hardware libraries the central storage
// holds, looked up by identity, listed, checked for duplicate names, and the template projects whose
// libraries are all there.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"

#include "platform/storage/ny_storage.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_peek.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <algorithm>
#include <memory>
#include <strings.h>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsLibraryRemovedCaption = 20095;
constexpr uint32_t kIdsLibraryRemoved = 23054;

using IdentityMap = std::map<GUID, CString, GuidLess>;

const char* ListingWarning(bool hardware) {
    return hardware ? "Failed to get list of hardware libraries from Vorl. Message: %s"
                    : "Failed to get list of libraries from Vorl. Message: %s";
}

// The storage's listing of the kind; a failure passes as SourceError.
std::vector<NyNamedEntry> ListKind(bool hardware) {
    std::vector<NyNamedEntry> entries;
    CStorageInterface& storage = CStorageInterface::Instance();
    if (hardware)
        storage.ListHWLibraries(entries);
    else
        storage.ListLibraries(entries);
    return entries;
}

CString EntryText(const std::u16string& text) {
    return CString(Utf16ToAnsi(text).c_str());
}

// The identity text of a listing, braces and blanks around it allowed; false when it does not parse.
bool EntryGuid(const std::u16string& text, GUID& guid) {
    CString trimmed = EntryText(text);
    trimmed.Trim("{}\t \r\n");
    return GuidFromString(trimmed.GetString(), &guid);
}

// The identity map of the kind, filled anew once the listing has answered; a failed listing leaves it
// and logs the warning. First listed wins among entries of one identity.
void FillIdentityMap(bool hardware, IdentityMap& map) {
    std::vector<NyNamedEntry> entries;
    try {
        entries = ListKind(hardware);
    } catch (const SourceError& error) {
        mPrint(1, ListingWarning(hardware), error.GetNativeMessage().GetString());
        return;
    }
    map.clear();
    for (const NyNamedEntry& entry : entries) {
        GUID guid{};
        if (EntryGuid(entry.guid, guid))
            map.emplace(guid, EntryText(entry.name));
    }
}

bool FindInMap(const IdentityMap& map, const GUID& guid, CString& name, CVersion& version) {
    auto found = map.find(guid);
    if (found == map.end())
        return false;
    name = found->second;
    version = SplitVersionedName(name);
    return true;
}

HRESULT ListKindSorted(bool hardware, LibraryInfoList& libraries) {
    libraries.clear();
    std::vector<NyNamedEntry> entries;
    try {
        entries = ListKind(hardware);
    } catch (const SourceError& error) {
        mPrint(1, ListingWarning(hardware), error.GetNativeMessage().GetString());
        return error.GetCode();
    }
    for (const NyNamedEntry& entry : entries) {
        LibraryInfo& info = libraries.emplace_back();
        EntryGuid(entry.guid, info.guid);
        info.name = EntryText(entry.name);
        info.version = SplitVersionedName(info.name);
    }
    libraries.sort([](const LibraryInfo& a, const LibraryInfo& b) {
        int order = strcasecmp(a.name.GetString(), b.name.GetString());
        return order != 0 ? order < 0 : a.version < b.version;
    });
    return S_OK;
}

// Every reference to the library is unbound before it leaves the project, so none points at it.
void UnbindReferencesTo(Project& project, LibraryUnit* library) {
    auto unbind = [library](SourceCodeUnit* unit) {
        for (LibraryRef* ref = unit->FirstLibraryReference(); ref != nullptr;
             ref = static_cast<LibraryRef*>(SuccElem(ref)))
            if (ref->GetTargetUnit() == library)
                ref->Unbind();
    };
    for (ApplicationUnit* a = project.FirstApplication(); a != nullptr;
         a = static_cast<ApplicationUnit*>(SuccElem(a)))
        unbind(a);
    for (LibraryUnit* l = project.FirstLibrary(); l != nullptr; l = static_cast<LibraryUnit*>(SuccElem(l)))
        unbind(l);
}

void TellRemoved(bool report, FileOrganizationUnit& unit) {
    if (!report)
        return;
    StorageMessageBox(FillResourceText(kIdsLibraryRemoved, {unit.GetNamedVersion()}),
                      CString(platform::ui::LoadResourceString(kIdsLibraryRemovedCaption)),
                      platform::ui::kMbOk);
}

bool AllHeld(const FOUPropertiesList& references, const IdentityMap& held) {
    return std::all_of(references.begin(), references.end(),
                       [&](const FOUProperties& r) { return held.count(r.Guid) != 0; });
}

// Template documents are local files; the switch goes back however the reads end, or every later
// read of the central storage would look into local files.
class TemplateFileReads {
public:
    TemplateFileReads() : m_former(CStorageInterface::Instance().TemplateReadInProgress) {
        CStorageInterface::Instance().TemplateReadInProgress = true;
    }
    ~TemplateFileReads() { CStorageInterface::Instance().TemplateReadInProgress = m_former; }
    TemplateFileReads(const TemplateFileReads&) = delete;
    TemplateFileReads& operator=(const TemplateFileReads&) = delete;

private:
    bool m_former;
};

CString TemplatesFolder() {
    return FileUtility::getTemplatesDirectory();
}

} // namespace

bool SourceStorageServices::FindLibraryByGuid(const GUID& guid, CString& name, CVersion& version) {
    return FindInMap(m_libraries, guid, name, version);
}

bool SourceStorageServices::FindHWLibraryByGuid(const GUID& guid, CString& name, CVersion& version) {
    return FindInMap(m_hwLibraries, guid, name, version);
}

bool SourceStorageServices::FindLibraryVersion(const CString&, const CVersion&, CVersion&) {
    return false;
}

bool SourceStorageServices::FindHWLibraryVersion(const CString&, const CVersion&, CVersion&) {
    return false;
}

HRESULT SourceStorageServices::ListLibraries(LibraryInfoList& libraries) {
    return ListKindSorted(false, libraries);
}

HRESULT SourceStorageServices::ListHWLibraries(LibraryInfoList& libraries) {
    return ListKindSorted(true, libraries);
}

void SourceStorageServices::RefreshLibraries() {
    FillIdentityMap(false, m_libraries);
}

void SourceStorageServices::RefreshHWLibraries() {
    FillIdentityMap(true, m_hwLibraries);
}

void SourceStorageServices::RemoveDeletedLibraries(bool report) {
    RefreshLibraries();
    RefreshHWLibraries();
    Project* project = CurrentProject;
    if (project == nullptr)
        return;
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr;) {
        LibraryUnit* next = static_cast<LibraryUnit*>(SuccElem(library));
        if (m_libraries.count(library->GetIdentityGUID()) == 0) {
            TellRemoved(report, *library);
            UnbindReferencesTo(*project, library);
            TakeOut(library);
            delete library;
        }
        library = next;
    }
    for (HWLibraryUnit* library = project->FirstHWLibrary(); library != nullptr;) {
        HWLibraryUnit* next = static_cast<HWLibraryUnit*>(SuccElem(library));
        if (m_hwLibraries.count(library->GetIdentityGUID()) == 0) {
            TellRemoved(report, *library);
            project->RemoveHWLibrary(library, false);
        }
        library = next;
    }
}

HRESULT SourceStorageServices::IsLibraryNameDuplicated(const CString& name, bool hardware, bool& duplicated,
                                                       CString& message) {
    std::vector<NyNamedEntry> entries;
    try {
        entries = ListKind(hardware);
    } catch (const SourceError& error) {
        mPrint(1, ListingWarning(hardware), error.GetNativeMessage().GetString());
        message = error.GetNativeMessage();
        return error.GetCode();
    }
    int matches = 0;
    for (const NyNamedEntry& entry : entries) {
        CString listed = EntryText(entry.name);
        SplitVersionedName(listed);
        if (listed.CompareNoCase(name) == 0 && ++matches == 2) {
            duplicated = true;
            break;
        }
    }
    return S_OK;
}

void SourceStorageServices::FilterTemplateProjects(std::vector<CString>& templates) {
    if (templates.empty())
        return;
    IdentityMap libraries, hwLibraries;
    FillIdentityMap(false, libraries);
    FillIdentityMap(true, hwLibraries);
    const CString folder = TemplatesFolder();
    TemplateFileReads files;
    auto project = std::make_unique<Project>("", "");
    for (auto it = templates.begin(); it != templates.end();) {
        project->SetName(*it);
        project->SetDirectory(FileUtility::mergePaths(folder, *it));
        ProjectDocumentPeek peek(project.get());
        peek.ReadContent();
        peek.CloseDocument();
        if (AllHeld(peek.Libraries, libraries) && AllHeld(peek.HardwareLibraries, hwLibraries))
            ++it;
        else
            it = templates.erase(it);
    }
}

void SourceStorageServices::ListTemplateProjects(std::vector<CString>& templates) {
    // The file utility resolves the setting's separators; a plain directory walk would not.
    std::vector<CString> folders;
    FileUtility::findFiles(TemplatesFolder(), "*", true, false, folders);
    for (const CString& name : folders)
        if (name != "." && name != ".." && name.CompareNoCase("UserHelp") != 0 &&
            name.CompareNoCase("VexonM_HighIntegrity_TestApplications") != 0)
            templates.push_back(name);
    FilterTemplateProjects(templates);
}

} // namespace TavSourceCodeStorage
