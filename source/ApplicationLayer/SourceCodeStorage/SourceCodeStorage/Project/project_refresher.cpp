#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_refresher.h"

#include "runtime/system/text/color_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr float kFloatEpsilon = 1.1920929e-07f;

bool SameGuid(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

bool NearlyEqual(float a, float b) {
    return std::fabs(a - b) < kFloatEpsilon;
}

bool SameColors(const ColorTableData& a, const ColorTableData& b) {
    if (a.ColorModel != b.ColorModel || a.FixedColors.size() != b.FixedColors.size() ||
        a.BlinkColors.size() != b.BlinkColors.size())
        return false;
    for (auto x = a.FixedColors.begin(), y = b.FixedColors.begin(); x != a.FixedColors.end(); ++x, ++y)
        if (x->Number != y->Number || !NearlyEqual(x->Red, y->Red) || !NearlyEqual(x->Green, y->Green) ||
            !NearlyEqual(x->Blue, y->Blue))
            return false;
    for (auto x = a.BlinkColors.begin(), y = b.BlinkColors.begin(); x != a.BlinkColors.end(); ++x, ++y)
        if (x->Number != y->Number || x->OnColor != y->OnColor || x->OffColor != y->OffColor ||
            !NearlyEqual(x->OnTime, y->OnTime) || !NearlyEqual(x->OffTime, y->OffTime) ||
            !NearlyEqual(x->Phase, y->Phase))
            return false;
    return true;
}

// The stored and the loaded list paired by identity: what the storage no longer lists (removed), what
// the model lacks (added) and the pairs the caller's test finds different (changed).
template <class Entry, class Differs>
void PairByGuid(std::list<Entry> stored, std::list<Entry> loaded, std::list<Entry>& removed,
                std::list<Entry>& added, std::list<Entry>& changed, Differs differs) {
    for (auto s = stored.begin(); s != stored.end();) {
        auto l = loaded.begin();
        while (l != loaded.end() && !SameGuid(l->Guid, s->Guid))
            ++l;
        if (l == loaded.end()) {
            ++s;
            continue;
        }
        if (differs(*s, *l))
            changed.push_back(*s);
        loaded.erase(l);
        s = stored.erase(s);
    }
    removed = std::move(loaded);
    added = std::move(stored);
}

template <class Entry, class Same>
bool SameLists(const std::list<Entry>& a, const std::list<Entry>& b, Same same) {
    if (a.size() != b.size())
        return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
        if (!same(*x, *y))
            return false;
    return true;
}

} // namespace

ProjectRefresher::ProjectRefresher(Project* project) : ProjectReader(project), m_model(project) {}

ProjectRefresher::~ProjectRefresher() = default;

std::unique_ptr<FOUReader> ProjectRefresher::Make(Project* project) {
    return std::make_unique<ProjectRefresher>(project);
}

void ProjectRefresher::ReadDocument() {
    if (m_project->GetSourceCodeStatus() == kSourceCodeStatusGood)
        m_reader.ReadChangedAndParse();
    else
        m_reader.ReadAndParse();
}

void ProjectRefresher::ProcessUnchanged() {
    // In a project folder the lists are the document's: an unchanged document leaves them as they are.
    if (CStorageInterface::Instance().UseStorageForRead())
        RefreshUnitLists();
}

void ProjectRefresher::RefreshUnitLists() {
    m_provider = std::make_unique<ProjectXMLDataProvider>(XMLNode(), false);
    ProcessApplicationFolders();
    ProcessApplications();
    ProcessControllers();
    m_project->SetSourceCodeStatus(kSourceCodeStatusGood);
}

void ProjectRefresher::ProcessRootProperties() {
    FOURootProperties properties;
    Provider().GetRootProperties(properties);
    if (properties.SaveDate != m_project->GetSaveDate())
        m_changed = true;
    m_project->SetBuildVersionText(properties.BuildVersion);
    m_project->SetSaveDate(properties.SaveDate);
}

void ProjectRefresher::ProcessColorTable() {
    ColorTableData stored;
    stored.ColorModel = "HLS";
    Provider().GetColorTable(stored);
    ColorTableData loaded;
    m_model.GetColorTable(loaded);
    if (SameColors(stored, loaded))
        return;
    ProjectReader::ProcessColorTable();
    m_changed = true;
}

void ProjectRefresher::ProcessApplicationFolders() {
    FolderList stored;
    Provider().GetApplicationFolders(m_project->GetIdentityGUID(), stored);
    FolderList loaded;
    m_model.GetApplicationFolders(m_project->GetIdentityGUID(), loaded);
    const bool same = SameLists(stored, loaded, [](const FolderData& a, const FolderData& b) {
        return a.Name == b.Name && SameGuid(a.Guid, b.Guid) && SameGuid(a.Parent, b.Parent);
    });
    if (same)
        return;
    IProjectDocumentServices& services = ProjectDocumentServices();
    ApplicationFolder* root = services.GetRootFolder(*m_project);
    if (root == nullptr)
        return;
    ApplicationFolder* last = nullptr;
    for (const FolderData& folder : stored) {
        // Folders come parent first, as when the project is read.
        ApplicationFolder* parent = nullptr;
        if (folder.Parent == GUID_NULL) {
            parent = root;
        } else {
            for (ApplicationFolder* at = last; at != nullptr && at != root; at = services.GetParentFolder(at))
                if (SameGuid(services.GetFolderGUID(at), folder.Parent)) {
                    parent = at;
                    break;
                }
        }
        if (parent == nullptr)
            continue;
        ApplicationFolder* present = services.FindFolderByGUID(root, folder.Guid);
        if (present == nullptr) {
            if (ApplicationFolder* created = services.AddSubFolder(parent, folder.Name, folder.Guid))
                last = created;
            m_changed = true;
            continue;
        }
        if (services.GetFolderName(present) != folder.Name) {
            services.RenameFolder(present, folder.Name);
            m_changed = true;
        }
        if (services.GetParentFolder(present) != parent) {
            services.MoveFolder(present, parent);
            m_changed = true;
        }
        loaded.remove_if([&](const FolderData& f) { return SameGuid(f.Guid, folder.Guid); });
        last = present;
    }
    for (const FolderData& gone : loaded) {
        if (ApplicationFolder* folder = services.FindFolderByGUID(root, gone.Guid)) {
            services.DeleteApplicationFolder(folder);
            m_changed = true;
        }
    }
    services.RefreshFolders(root);
}

void ProjectRefresher::ProcessApplications() {
    ApplicationPropertiesList stored;
    Provider().GetApplications(m_project->GetIdentityGUID(), stored);
    ApplicationPropertiesList loaded;
    m_model.GetApplications(m_project->GetIdentityGUID(), loaded);
    loaded.sort([](const FOUProperties& a, const FOUProperties& b) { return a.IsLess(b); });
    const bool same =
        SameLists(stored, loaded, [](const ApplicationFOUProperties& a, const ApplicationFOUProperties& b) {
            return a.Equals(b) && SameGuid(a.Folder, b.Folder);
        });
    if (same)
        return;
    ApplicationPropertiesList removed, added, changed;
    PairByGuid(stored, loaded, removed, added, changed,
               [](const ApplicationFOUProperties& s, const ApplicationFOUProperties& l) {
                   return s.Name != l.Name || !SameGuid(s.Folder, l.Folder);
               });
    IProjectDocumentServices& services = ProjectDocumentServices();
    for (const ApplicationFOUProperties& gone : removed) {
        if (ApplicationUnit* application = m_project->FindApplicationByGUID(gone.Guid)) {
            services.RemoveUnit(*m_project, application);
            m_unitsRead = true;
        }
    }
    ApplicationFolder* root = services.GetRootFolder(*m_project);
    for (const ApplicationFOUProperties& entry : changed) {
        ApplicationUnit* application = m_project->FindApplicationByGUID(entry.Guid);
        if (application == nullptr)
            continue;
        m_changed = true;
        ApplicationFolder* current = services.GetApplicationFolder(application);
        if (application->GetName() != entry.Name) {
            application->SetName(entry.Name);
            if (current != nullptr)
                services.PlaceApplication(application, current);
        }
        const GUID currentGuid = current != nullptr ? services.GetFolderGUID(current) : GUID{};
        if (root == nullptr || SameGuid(currentGuid, entry.Folder))
            continue;
        // A target folder that is not found, or that holds an entry of the same name, leaves the
        // application where it is.
        ApplicationFolder* target =
            entry.Folder == GUID_NULL ? root : services.FindFolderByGUID(root, entry.Folder);
        if (target != nullptr)
            services.PlaceApplication(application, target);
    }
    AddApplications(added);
}

void ProjectRefresher::ProcessControllers() {
    FOUPropertiesList stored;
    Provider().GetControllers(m_project->GetIdentityGUID(), stored);
    FOUPropertiesList loaded;
    m_model.GetControllers(m_project->GetIdentityGUID(), loaded);
    if (SameLists(stored, loaded, [](const FOUProperties& a, const FOUProperties& b) { return a.Equals(b); }))
        return;
    FOUPropertiesList removed, added, changed;
    PairByGuid(stored, loaded, removed, added, changed,
               [](const FOUProperties& s, const FOUProperties& l) { return s.Name != l.Name; });
    for (const FOUProperties& gone : removed) {
        if (ControlSystem* controller = m_project->FindControlSystemByGUID(gone.Guid)) {
            ProjectDocumentServices().RemoveUnit(*m_project, controller);
            m_unitsRead = true;
        }
    }
    for (const FOUProperties& entry : changed) {
        ControlSystem* controller = m_project->FindControlSystemByGUID(entry.Guid);
        if (controller == nullptr)
            continue;
        controller->SetName(entry.Name);
        // Inserted again so that the project's list keeps its order.
        m_project->InsertControlSystem(controller);
        m_changed = true;
    }
    AddControllers(added);
}

void ProjectRefresher::ProcessLibraries() {
    FOUPropertiesList stored;
    Provider().GetLibraries(stored);
    FOUPropertiesList loaded;
    m_model.GetLibraries(loaded);
    if (SameLists(stored, loaded, [](const FOUProperties& a, const FOUProperties& b) { return a.Equals(b); }))
        return;
    FOUPropertiesList removed, added, changed;
    PairByGuid(stored, loaded, removed, added, changed, [](const FOUProperties& s, const FOUProperties& l) {
        return s.Name != l.Name || !(s.Version == l.Version);
    });
    RemoveLibraries(removed);
    UpdateLibraries(changed);
    AddLibraries(added);
}

void ProjectRefresher::ProcessHardwareLibraries() {
    FOUPropertiesList stored;
    Provider().GetHardwareLibraries(stored);
    FOUPropertiesList loaded;
    m_model.GetHardwareLibraries(loaded);
    if (SameLists(stored, loaded, [](const FOUProperties& a, const FOUProperties& b) { return a.Equals(b); }))
        return;
    FOUPropertiesList removed, added, changed;
    PairByGuid(stored, loaded, removed, added, changed, [](const FOUProperties& s, const FOUProperties& l) {
        return s.Name != l.Name || !(s.Version == l.Version);
    });
    for (const FOUProperties& gone : removed) {
        if (HWLibraryUnit* library = m_project->FindHWLibraryByGUID(gone.Guid)) {
            ProjectDocumentServices().RemoveUnit(*m_project, library);
            m_unitsRead = true;
        }
    }
    UpdateHardwareLibraries(changed);
    AddHardwareLibraries(added);
}

void ProjectRefresher::RemoveLibraries(const FOUPropertiesList& libraries) {
    for (const FOUProperties& entry : libraries) {
        if (LibraryUnit* library = m_project->FindLibraryByGUID(entry.Guid)) {
            ProjectDocumentServices().RemoveUnit(*m_project, library);
            m_unitsRead = true;
        }
    }
}

// A library's new name or version is its own document's to tell: the refresh of the library follows.
void ProjectRefresher::UpdateLibraries(const FOUPropertiesList&) {}

void ProjectRefresher::UpdateHardwareLibraries(const FOUPropertiesList&) {}

// ---- The re-reader ----

namespace {

FOUPropertiesList WithStoredNames(const FOUPropertiesList& libraries, bool hardware) {
    FOUPropertiesList copy = libraries;
    IProjectDocumentServices& services = ProjectDocumentServices();
    for (FOUProperties& entry : copy) {
        CString name;
        CVersion version;
        const bool found = hardware ? services.FindStoredHWLibrary(entry.Guid, name, version)
                                    : services.FindStoredLibrary(entry.Guid, name, version);
        if (found) {
            entry.Name = name;
            entry.Version = version;
        }
    }
    return copy;
}

} // namespace

ProjectReReader::~ProjectReReader() = default;

std::unique_ptr<FOUReader> ProjectReReader::Make(Project* project) {
    return std::make_unique<ProjectReReader>(project);
}

void ProjectReReader::AddLibraries(const FOUPropertiesList& libraries) {
    ProjectReader::AddLibraries(WithStoredNames(libraries, false));
}

void ProjectReReader::AddHardwareLibraries(const FOUPropertiesList& libraries) {
    ProjectReader::AddHardwareLibraries(WithStoredNames(libraries, true));
}

void ProjectReReader::UpdateLibraries(const FOUPropertiesList& libraries) {
    ProjectRefresher::UpdateLibraries(WithStoredNames(libraries, false));
}

void ProjectReReader::UpdateHardwareLibraries(const FOUPropertiesList& libraries) {
    ProjectRefresher::UpdateHardwareLibraries(WithStoredNames(libraries, true));
}

void ProjectReReader::RemoveLibraries(const FOUPropertiesList& libraries) {
    for (const FOUProperties& entry : libraries)
        if (LibraryUnit* library = m_project->FindLibraryByGUID(entry.Guid))
            ProjectDocumentServices().RemoveUnit(*m_project, library);
    if (!libraries.empty())
        m_unitsRead = true;
}

} // namespace TavSourceCodeStorage
