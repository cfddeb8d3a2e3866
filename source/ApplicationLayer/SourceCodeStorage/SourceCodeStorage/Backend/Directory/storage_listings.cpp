// The listings of the platform storage: which systems, environments, projects, libraries, units,
// types and folders it holds.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/platform_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

namespace {

CString ListingText(const char* kind) {
    return CString("Failed to read list of ") + kind + " from NyStorageQuor. Message: ";
}

CString Ansi(const std::u16string& text) {
    return CString(Utf16ToAnsi(text));
}

// A library's identity text as the platform gives it, braces and blanks around it allowed; a text
// that is no identity gives the zero GUID.
GUID LibraryGuid(const std::u16string& text) {
    CString trimmed = Ansi(text);
    trimmed.Trim("{}\t \r\n");
    return XMLUtility::StringToGuid(trimmed);
}

void TypeRecords(std::vector<NyDirectoryEntry>& entries, std::list<StoredTypeRecord>& types) {
    for (const NyDirectoryEntry& entry : entries) {
        types.emplace_back();
        CStringToIdent(Ansi(entry.name), types.back().name);
        types.back().guid = entry.target;
    }
}

void LibraryRecords(const std::vector<NyNamedEntry>& entries, std::list<StoredLibraryRecord>& libraries) {
    for (const NyNamedEntry& entry : entries)
        libraries.push_back({LibraryGuid(entry.guid), Ansi(entry.name)});
}

} // namespace

void CStorageInterface::RunListing(const char* operation, const char* kind,
                                   const std::function<HRESULT(INyStorage&)>& call) {
    const CString method = CString("CStorageInterface::") + operation;
    try {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        ComPtr<INyStorage> storage;
        GetINyStorage(storage.ReleaseAndGetAddressOf());
        if (!storage)
            throw PlatformError(E_POINTER, CString());
        CheckPlatformCall(call(*storage.Get()));
    } catch (const PlatformError& error) {
        throw SourceStorageError(error.Error(), kIdsStorageAccess, __FILE__, method, __LINE__, kUnknownUnit,
                                 ListingText(kind) + FailureText(error, false));
    } catch (const SourceStorageError& error) {
        throw SourceStorageError(error.GetCode(), kIdsStorageAccess, __FILE__, method, __LINE__, kUnknownUnit,
                                 ListingText(kind) + error.GetNativeMessage());
    }
}

// ---- Raw forms ----

void CStorageInterface::ListSystems(std::vector<NyNamedEntry>& systems) {
    RunListing("ListSystems", "Systems", [&](INyStorage& s) { return s.ListSystems(&systems); });
}

void CStorageInterface::ListEnvironments(const GUID& system, std::vector<NyNamedEntry>& environments) {
    RunListing("ListEnvironments", "Environments",
               [&](INyStorage& s) { return s.ListEnvironments(system, &environments); });
}

void CStorageInterface::ListProjects(const GUID& system, const GUID& environment,
                                     std::vector<NyNamedEntry>& projects) {
    RunListing("ListProjects", "Projects",
               [&](INyStorage& s) { return s.ListProjects(system, environment, &projects); });
}

void CStorageInterface::ListLibraries(std::vector<NyNamedEntry>& libraries) {
    RunListing("ListLibraries", "Libraries", [&](INyStorage& s) { return s.ListLibraries(&libraries); });
}

void CStorageInterface::ListHWLibraries(std::vector<NyNamedEntry>& libraries) {
    RunListing("ListHWLibraries", "Hardware Libraries",
               [&](INyStorage& s) { return s.ListHWLibraries(&libraries); });
}

void CStorageInterface::ListApplications(const GUID& project, std::vector<NyDirectoryEntry>& entries) {
    RunListing("ListApplications", "Applications",
               [&](INyStorage& s) { return s.ListApplications(project, &entries); });
}

void CStorageInterface::ListControllers(const GUID& project, std::vector<NyDirectoryEntry>& entries) {
    RunListing("ListControllers", "Controllers",
               [&](INyStorage& s) { return s.ListControllers(project, &entries); });
}

void CStorageInterface::ListDataTypes(const GUID& unit, std::vector<NyDirectoryEntry>& entries) {
    RunListing("ListDataTypes", "Data Types", [&](INyStorage& s) { return s.ListDataTypes(unit, &entries); });
}

void CStorageInterface::ListFBTypes(const GUID& unit, std::vector<NyDirectoryEntry>& entries) {
    RunListing("ListFBTypes", "Function Block Types",
               [&](INyStorage& s) { return s.ListFBTypes(unit, &entries); });
}

void CStorageInterface::ListCMTypes(const GUID& unit, std::vector<NyDirectoryEntry>& entries) {
    RunListing("ListCMTypes", "Control Module Types",
               [&](INyStorage& s) { return s.ListCMTypes(unit, &entries); });
}

void CStorageInterface::ListDiagramTypes(const GUID& unit, std::vector<NyDirectoryEntry>& entries) {
    RunListing("ListDiagramTypes", "Diagram Types",
               [&](INyStorage& s) { return s.ListDiagramTypes(unit, &entries); });
}

void CStorageInterface::ListPrograms(const GUID& application, std::vector<NyDirectoryEntry>& entries) {
    RunListing("ListPrograms", "Programs",
               [&](INyStorage& s) { return s.ListPrograms(application, &entries); });
}

void CStorageInterface::ListDiagrams(const GUID& application, std::vector<NyDirectoryEntry>& entries) {
    RunListing("ListDiagrams", "Diagrams",
               [&](INyStorage& s) { return s.ListDiagrams(application, &entries); });
}

void CStorageInterface::ListHWTypes(const GUID& library, std::vector<NyDirectoryEntry>& entries) {
    RunListing("ListHWTypes", "Hardware Types",
               [&](INyStorage& s) { return s.ListHWTypes(library, &entries); });
    // The types' folders stay with the platform.
    for (NyDirectoryEntry& entry : entries)
        entry.folder = GUID{};
}

// The platform has application folders only.
void CStorageInterface::ListFolders(int32_t, const GUID& project, std::vector<NyDirectoryEntry>& entries) {
    RunListing("ListFolders", "Folders",
               [&](INyStorage& s) { return s.ListFolders(NyApplicationFolder, project, &entries); });
}

// ---- Record forms ----

void CStorageInterface::ListLibraries(std::list<StoredLibraryRecord>& libraries) {
    libraries.clear();
    std::vector<NyNamedEntry> entries;
    ListLibraries(entries);
    LibraryRecords(entries, libraries);
}

void CStorageInterface::ListHWLibraries(std::list<StoredLibraryRecord>& libraries) {
    libraries.clear();
    std::vector<NyNamedEntry> entries;
    ListHWLibraries(entries);
    LibraryRecords(entries, libraries);
}

void CStorageInterface::ListApplications(const GUID& project, std::list<StoredUnitRecord>& applications) {
    std::vector<NyDirectoryEntry> entries;
    ListApplications(project, entries);
    for (const NyDirectoryEntry& entry : entries)
        applications.push_back({Ansi(entry.name), entry.target, entry.folder});
}

void CStorageInterface::ListControllers(const GUID& project, std::list<StoredUnitRecord>& controllers) {
    std::vector<NyDirectoryEntry> entries;
    ListControllers(project, entries);
    for (const NyDirectoryEntry& entry : entries)
        controllers.push_back({Ansi(entry.name), entry.target, GUID{}});
}

#define TYPE_RECORDS(Operation, Parent)                                                                      \
    void CStorageInterface::Operation(const GUID& Parent, std::list<StoredTypeRecord>& types) {              \
        std::vector<NyDirectoryEntry> entries;                                                               \
        Operation(Parent, entries);                                                                          \
        types.clear();                                                                                       \
        TypeRecords(entries, types);                                                                         \
    }
TYPE_RECORDS(ListDataTypes, unit)
TYPE_RECORDS(ListFBTypes, unit)
TYPE_RECORDS(ListCMTypes, unit)
TYPE_RECORDS(ListDiagramTypes, unit)
TYPE_RECORDS(ListPrograms, application)
TYPE_RECORDS(ListDiagrams, application)
#undef TYPE_RECORDS

void CStorageInterface::ListHWTypes(const GUID& library, std::list<StoredNamedRecord>& types) {
    std::vector<NyDirectoryEntry> entries;
    ListHWTypes(library, entries);
    types.clear();
    for (const NyDirectoryEntry& entry : entries)
        types.push_back({Ansi(entry.name), entry.target});
}

void CStorageInterface::ListHWUnits(const GUID& parent, std::list<StoredNamedRecord>& units) {
    std::vector<NyDirectoryEntry> entries;
    RunListing("ListHWUnits", "Hardware Units",
               [&](INyStorage& s) { return s.ListHWUnits(parent, &entries); });
    units.clear();
    for (const NyDirectoryEntry& entry : entries)
        units.push_back({Ansi(entry.name), entry.target});
}

void CStorageInterface::ListFolders(int32_t folderKind, const GUID& project,
                                    std::list<StoredFolderRecord>& folders) {
    std::vector<NyDirectoryEntry> entries;
    ListFolders(folderKind, project, entries);
    for (const NyDirectoryEntry& entry : entries)
        folders.push_back({Ansi(entry.name), entry.target, entry.folder});
}

// ---- By result ----

HRESULT CStorageInterface::ListControllersWithFile(const CString& extension, std::vector<GUID>& controllers,
                                                   std::vector<std::string>& names) {
    std::vector<NyDirectoryEntry> entries;
    HRESULT hr = ByResult(
        [&](INyStorage& s) { return s.ListControllersWithFile(AnsiToUtf16(extension.str()), &entries); });
    for (const NyDirectoryEntry& entry : entries) {
        controllers.push_back(entry.target);
        names.push_back(Utf16ToAnsi(entry.name));
    }
    return hr;
}

HRESULT CStorageInterface::GetLibraryUsage(const GUID& library, std::vector<NyLibraryUse>& uses) {
    return ByResult([&](INyStorage& s) { return s.LibraryUsage(library, &uses); });
}

HRESULT CStorageInterface::GetHWTypeInstances(const GUID& type, std::vector<GUID>& instances) {
    return ByResult([&](INyStorage& s) { return s.ListInstancesOfHWType(type, &instances); });
}

HRESULT CStorageInterface::GetPOUTypeInstances(const GUID& type, std::vector<GUID>& instances) {
    return ByResult([&](INyStorage& s) { return s.ListInstancesOfPOUType(type, &instances); });
}
