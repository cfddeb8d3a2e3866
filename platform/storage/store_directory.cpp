// The session's contexts and the directory of the storage: one system with one engineering
// environment, its projects, libraries and units, the application folders of a project and the order
// of children.

#include "platform/storage/document_store.h"

#include "platform/storage/save_date.h"
#include "platform/storage/store_internal.h"
#include "platform/storage/store_text.h"

#include <algorithm>
#include <set>

namespace platform::storage {

namespace {

constexpr GUID kSystem{0x7A3C51D0, 0x4E21, 0x4B8A, {0x9C, 0x11, 0x52, 0x0F, 0x6E, 0x3D, 0xA4, 0x01}};
constexpr GUID kEngineering{0x7A3C51D0, 0x4E21, 0x4B8A, {0x9C, 0x11, 0x52, 0x0F, 0x6E, 0x3D, 0xA4, 0x02}};
constexpr char16_t kSystemName[] = u"Tavrin";
constexpr char16_t kEngineeringName[] = u"Engineering";

std::u16string Label(const GUID& guid) {
    return FromUtf8(GuidLabel(guid));
}

// A stable identity of a workplace's user, from the two names.
GUID UserIdentity(const std::u16string& workplace, const std::u16string& user) {
    uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
    for (char16_t c : workplace + u"\\" + user) {
        a = (a ^ c) * 0x100000001b3ull;
        b = (b ^ (c + 0x5bd1u)) * 0x100000001b3ull;
    }
    GUID g;
    g.Data1 = static_cast<uint32_t>(a);
    g.Data2 = static_cast<uint16_t>(a >> 32);
    g.Data3 = static_cast<uint16_t>((a >> 48 & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = static_cast<uint8_t>(b >> (8 * i));
    return g;
}

NyDirectoryEntry DirectoryEntry(StoredEntry&& entry, const GUID& folder) {
    return NyDirectoryEntry{entry.target, std::move(entry.name), std::move(entry.saveDate), folder};
}

bool EndsWithExtension(const std::u16string& name, const std::u16string& extension) {
    if (extension.empty() || name.size() <= extension.size() + 1)
        return false;
    size_t dot = name.size() - extension.size() - 1;
    if (name[dot] != u'.')
        return false;
    for (size_t i = 0; i < extension.size(); ++i) {
        char16_t a = name[dot + 1 + i], b = extension[i];
        if (a < 128 && b < 128 && std::tolower(a) != std::tolower(b))
            return false;
        if ((a >= 128 || b >= 128) && a != b)
            return false;
    }
    return true;
}

} // namespace

// ---- Contexts ----

HRESULT DocumentStore::SetSystemContext(const GUID& system) {
    STORE_USABLE();
    if (!IsNull(system) && !(system == kSystem))
        return Fail(NY_E_NOTFOUND, "The storage knows no system " + GuidLabel(system) + ".");
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    session_->system = system;
    return S_OK;
}

HRESULT DocumentStore::GetSystemContext(GUID* system) {
    if (system == nullptr)
        return Fail(E_POINTER, "GetSystemContext needs a place for the context.");
    STORE_USABLE();
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    *system = session_->system;
    return S_OK;
}

HRESULT DocumentStore::GetSystemContextInfo(std::u16string* name, std::u16string* description) {
    if (name == nullptr || description == nullptr)
        return Fail(E_POINTER, "GetSystemContextInfo needs places for the texts.");
    STORE_USABLE();
    name->clear();
    description->clear();
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    if (session_->system == kSystem) {
        *name = kSystemName;
        *description = FromUtf8("Central storage in " + Location());
    }
    return S_OK;
}

HRESULT DocumentStore::SetEnvironmentContext(const GUID& context) {
    STORE_USABLE();
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    session_->environment = context;
    return S_OK;
}

HRESULT DocumentStore::GetEnvironmentContext(GUID* context) {
    if (context == nullptr)
        return Fail(E_POINTER, "GetEnvironmentContext needs a place for the context.");
    STORE_USABLE();
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    *context = session_->environment;
    return S_OK;
}

HRESULT DocumentStore::SetUserContext(IUnknown*, uint32_t processId) {
    STORE_USABLE();
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    session_->userProcess = processId;
    return S_OK;
}

HRESULT DocumentStore::GetUserContext(GUID* user) {
    if (user == nullptr)
        return Fail(E_POINTER, "GetUserContext needs a place for the context.");
    STORE_USABLE();
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    *user = UserIdentity(session_->workplace, session_->user);
    return S_OK;
}

// ---- Listings ----

HRESULT DocumentStore::RequireStored(const GUID& target, StoredHead* head) {
    bool found = false;
    HRESULT hr = Fetch(target, head, nullptr, &found);
    if (SUCCEEDED(hr) && !found)
        return Fail(NY_E_NOTFOUND, "Nothing is stored under " + GuidLabel(target) + ".");
    return hr;
}

HRESULT DocumentStore::NamedOfKind(const char16_t* kind, std::vector<NyNamedEntry>* entries) {
    if (entries == nullptr)
        return Fail(E_POINTER, "A listing needs a place for its entries.");
    STORE_USABLE();
    entries->clear();
    std::vector<StoredEntry> found;
    HRESULT hr = Children(nullptr, kind, &found);
    for (StoredEntry& entry : found)
        entries->push_back({Label(entry.target), std::move(entry.name), {}, 0});
    return hr;
}

HRESULT DocumentStore::UnitsBelow(const GUID& parent, const char16_t* kind,
                                  std::vector<NyDirectoryEntry>* entries) {
    if (entries == nullptr)
        return Fail(E_POINTER, "A listing needs a place for its entries.");
    STORE_USABLE();
    entries->clear();
    std::vector<StoredEntry> found;
    HRESULT hr = Children(&parent, kind, &found);
    for (StoredEntry& entry : found)
        entries->push_back(DirectoryEntry(std::move(entry), GUID{}));
    return hr;
}

HRESULT DocumentStore::FoldersOf(const GUID& project, std::vector<StoredEntry>* folders) {
    std::vector<StoredEntry> all;
    HRESULT hr = Children(nullptr, kNyKindFolder, &all);
    if (FAILED(hr))
        return hr;
    // Level by level from the project, each level in storage order.
    std::set<GUID, GuidLess> level{project};
    std::set<GUID, GuidLess> taken{project};
    for (int depth = 0; depth < kMaxDepth && !level.empty(); ++depth) {
        std::set<GUID, GuidLess> next;
        for (StoredEntry& folder : all) {
            if (level.count(folder.parent) && taken.insert(folder.target).second) {
                next.insert(folder.target);
                folders->push_back(folder);
            }
        }
        level = std::move(next);
    }
    return S_OK;
}

HRESULT DocumentStore::ListSystems(std::vector<NyNamedEntry>* systems) {
    if (systems == nullptr)
        return Fail(E_POINTER, "ListSystems needs a place for its entries.");
    STORE_USABLE();
    *systems = {NyNamedEntry{Label(kSystem), kSystemName, FromUtf8("Central storage in " + Location()), 0}};
    return S_OK;
}

HRESULT DocumentStore::ListEnvironments(const GUID& system, std::vector<NyNamedEntry>* environments) {
    if (environments == nullptr)
        return Fail(E_POINTER, "ListEnvironments needs a place for its entries.");
    STORE_USABLE();
    environments->clear();
    if (system == kSystem)
        environments->push_back({Label(kEngineering), kEngineeringName, {}, NyEnvironmentEngineering});
    return S_OK;
}

HRESULT DocumentStore::ListProjects(const GUID& system, const GUID& environment,
                                    std::vector<NyNamedEntry>* projects) {
    if (projects == nullptr)
        return Fail(E_POINTER, "ListProjects needs a place for its entries.");
    if ((!IsNull(system) && !(system == kSystem)) ||
        (!IsNull(environment) && !(environment == kEngineering))) {
        projects->clear();
        return S_OK;
    }
    return NamedOfKind(kNyKindProject, projects);
}

HRESULT DocumentStore::ListLibraries(std::vector<NyNamedEntry>* libraries) {
    return NamedOfKind(kNyKindLibrary, libraries);
}

HRESULT DocumentStore::ListHWLibraries(std::vector<NyNamedEntry>* libraries) {
    return NamedOfKind(kNyKindHWLibrary, libraries);
}

HRESULT DocumentStore::ListApplications(const GUID& project, std::vector<NyDirectoryEntry>* entries) {
    if (entries == nullptr)
        return Fail(E_POINTER, "ListApplications needs a place for its entries.");
    STORE_USABLE();
    entries->clear();
    std::vector<StoredEntry> folders;
    HRESULT hr = FoldersOf(project, &folders);
    std::vector<StoredEntry> applications;
    if (SUCCEEDED(hr))
        hr = Children(nullptr, kNyKindApplication, &applications);
    if (FAILED(hr))
        return hr;
    std::set<GUID, GuidLess> inProject;
    for (const StoredEntry& folder : folders)
        inProject.insert(folder.target);
    for (StoredEntry& application : applications) {
        if (application.parent == project)
            entries->push_back(DirectoryEntry(std::move(application), GUID{}));
        else if (inProject.count(application.parent)) {
            GUID folder = application.parent;
            entries->push_back(DirectoryEntry(std::move(application), folder));
        }
    }
    return S_OK;
}

HRESULT DocumentStore::ListControllers(const GUID& project, std::vector<NyDirectoryEntry>* entries) {
    return UnitsBelow(project, kNyKindController, entries);
}
HRESULT DocumentStore::ListDataTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) {
    return UnitsBelow(unit, kNyKindDataType, entries);
}
HRESULT DocumentStore::ListFBTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) {
    return UnitsBelow(unit, kNyKindFBType, entries);
}
HRESULT DocumentStore::ListCMTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) {
    return UnitsBelow(unit, kNyKindCMType, entries);
}
HRESULT DocumentStore::ListDiagramTypes(const GUID& unit, std::vector<NyDirectoryEntry>* entries) {
    return UnitsBelow(unit, kNyKindDiagramType, entries);
}
HRESULT DocumentStore::ListPrograms(const GUID& application, std::vector<NyDirectoryEntry>* entries) {
    return UnitsBelow(application, kNyKindProgram, entries);
}
HRESULT DocumentStore::ListDiagrams(const GUID& application, std::vector<NyDirectoryEntry>* entries) {
    return UnitsBelow(application, kNyKindDiagram, entries);
}
HRESULT DocumentStore::ListHWTypes(const GUID& library, std::vector<NyDirectoryEntry>* entries) {
    return UnitsBelow(library, kNyKindHWType, entries);
}
HRESULT DocumentStore::ListHWUnits(const GUID& parent, std::vector<NyDirectoryEntry>* entries) {
    return UnitsBelow(parent, kNyKindHWUnit, entries);
}

HRESULT DocumentStore::ListFolders(int32_t folderType, const GUID& project,
                                   std::vector<NyDirectoryEntry>* entries) {
    if (entries == nullptr)
        return Fail(E_POINTER, "ListFolders needs a place for its entries.");
    STORE_USABLE();
    entries->clear();
    if (folderType != NyApplicationFolder)
        return Fail(E_INVALIDARG, "There are no folders of kind " + std::to_string(folderType) + ".");
    std::vector<StoredEntry> folders;
    HRESULT hr = FoldersOf(project, &folders);
    for (StoredEntry& folder : folders) {
        GUID parent = folder.parent == project ? GUID{} : folder.parent;
        entries->push_back(DirectoryEntry(std::move(folder), parent));
    }
    return hr;
}

HRESULT DocumentStore::ListControllersWithFile(const std::u16string& extension,
                                               std::vector<NyDirectoryEntry>* controllers) {
    if (controllers == nullptr)
        return Fail(E_POINTER, "ListControllersWithFile needs a place for its entries.");
    STORE_USABLE();
    controllers->clear();
    std::u16string wanted = extension;
    if (!wanted.empty() && wanted[0] == u'.')
        wanted.erase(0, 1);
    std::vector<StoredEntry> all;
    HRESULT hr = Children(nullptr, kNyKindController, &all);
    for (StoredEntry& controller : all) {
        if (FAILED(hr))
            break;
        std::vector<StoredFile> files;
        hr = ListStoredFiles(controller.target, &files);
        bool keeps = std::any_of(files.begin(), files.end(),
                                 [&](const StoredFile& f) { return EndsWithExtension(f.name, wanted); });
        if (FAILED(hr) || !keeps)
            continue;
        StoredHead project;
        bool found = false;
        hr = Fetch(controller.parent, &project, nullptr, &found);
        std::u16string qualified = found ? project.name + u"." + controller.name : controller.name;
        controllers->push_back(
            {controller.target, std::move(qualified), std::move(controller.saveDate), GUID{}});
    }
    return hr;
}

// The storage keeps documents as texts it does not read, so it knows no uses of types and
// libraries: every type and library counts as unused.
HRESULT DocumentStore::ListInstancesOfHWType(const GUID&, std::vector<GUID>* instances) {
    if (instances == nullptr)
        return Fail(E_POINTER, "ListInstancesOfHWType needs a place for its entries.");
    instances->clear();
    return S_OK;
}

HRESULT DocumentStore::ListInstancesOfPOUType(const GUID&, std::vector<GUID>* instances) {
    if (instances == nullptr)
        return Fail(E_POINTER, "ListInstancesOfPOUType needs a place for its entries.");
    instances->clear();
    return S_OK;
}

HRESULT DocumentStore::LibraryUsage(const GUID&, std::vector<NyLibraryUse>* uses) {
    if (uses == nullptr)
        return Fail(E_POINTER, "LibraryUsage needs a place for its entries.");
    uses->clear();
    return S_OK;
}

HRESULT DocumentStore::IsHardwareTypeUsed(const GUID&, int32_t* used) {
    if (used == nullptr)
        return Fail(E_POINTER, "IsHardwareTypeUsed needs a place for its answer.");
    *used = 0;
    return S_OK;
}

HRESULT DocumentStore::IsPOUTypeUsed(const GUID&, int32_t* used) {
    if (used == nullptr)
        return Fail(E_POINTER, "IsPOUTypeUsed needs a place for its answer.");
    *used = 0;
    return S_OK;
}

HRESULT DocumentStore::SetHardwareUndefined(const GUID& unit) {
    STORE_USABLE();
    StoredHead head;
    return RequireStored(unit, &head);
}

HRESULT DocumentStore::SynchHWExternalConfig(const GUID& unit, const std::u16string&) {
    STORE_USABLE();
    StoredHead head;
    return RequireStored(unit, &head);
}

// ---- Structure ----

HRESULT DocumentStore::NewFolder(int32_t folderType, const GUID& parent, const GUID& folder,
                                 const std::u16string& name) {
    STORE_USABLE();
    if (folderType != NyApplicationFolder)
        return Fail(E_INVALIDARG, "There are no folders of kind " + std::to_string(folderType) + ".");
    if (IsNull(folder))
        return Fail(E_INVALIDARG, "A folder needs an identity of its own.");
    return Change([&]() -> HRESULT {
        StoredHead head;
        HRESULT hr = RequireStored(parent, &head);
        if (SUCCEEDED(hr) && head.kind != kNyKindProject && head.kind != kNyKindFolder)
            hr = Fail(E_INVALIDARG,
                      "A folder lies in a project or a folder, not in " + Describe(parent, head.name) + ".");
        bool exists = false;
        StoredHead existing;
        if (SUCCEEDED(hr))
            hr = Fetch(folder, &existing, nullptr, &exists);
        if (SUCCEEDED(hr) && exists)
            hr = Fail(E_INVALIDARG, GuidLabel(folder) + " is stored already.");
        if (SUCCEEDED(hr))
            hr = CheckHeld(parent, nullptr);
        int64_t revision = 0;
        if (SUCCEEDED(hr))
            hr = NextRevision(&revision);
        if (FAILED(hr))
            return hr;
        static const std::u16string kEmpty;
        StoredRecord record;
        record.target = folder;
        record.head = {parent, kNyKindFolder, name, FormatSaveDate(SaveDateNow()), revision};
        record.content = &kEmpty;
        return Put(record);
    });
}

HRESULT DocumentStore::RenameFolder(const GUID& folder, const std::u16string& name) {
    STORE_USABLE();
    return Change([&]() -> HRESULT {
        StoredHead head;
        HRESULT hr = RequireStored(folder, &head);
        if (SUCCEEDED(hr) && head.kind != kNyKindFolder)
            hr = Fail(E_INVALIDARG, Describe(folder, head.name) + " is no folder.");
        if (SUCCEEDED(hr))
            hr = CheckHeld(folder, nullptr);
        return SUCCEEDED(hr) ? UpdateHead(folder, nullptr, &name) : hr;
    });
}

HRESULT DocumentStore::IsBelow(const GUID& document, const GUID& ancestor, bool* below) {
    *below = false;
    std::set<GUID, GuidLess> visited;
    GUID id = document;
    for (int depth = 0; depth < kMaxDepth && !IsNull(id) && visited.insert(id).second; ++depth) {
        if (id == ancestor) {
            *below = true;
            return S_OK;
        }
        StoredHead head;
        bool found = false;
        HRESULT hr = Fetch(id, &head, nullptr, &found);
        if (FAILED(hr) || !found)
            return hr;
        id = head.parent;
    }
    return S_OK;
}

HRESULT DocumentStore::MoveChecked(const GUID& object, const GUID& target, bool folderMove) {
    return Change([&]() -> HRESULT {
        StoredHead moved, into;
        HRESULT hr = RequireStored(object, &moved);
        if (SUCCEEDED(hr))
            hr = RequireStored(target, &into);
        if (SUCCEEDED(hr) && folderMove &&
            ((moved.kind != kNyKindFolder && moved.kind != kNyKindApplication) ||
             (into.kind != kNyKindFolder && into.kind != kNyKindProject)))
            hr = Fail(E_INVALIDARG, "Only folders and applications move, into folders and projects.");
        bool cycle = false;
        if (SUCCEEDED(hr))
            hr = IsBelow(target, object, &cycle);
        if (SUCCEEDED(hr) && cycle)
            hr = Fail(E_INVALIDARG, Describe(object, moved.name) + " cannot move into itself.");
        if (SUCCEEDED(hr))
            hr = CheckHeld(object, nullptr);
        if (SUCCEEDED(hr))
            hr = CheckHeld(target, nullptr);
        return SUCCEEDED(hr) ? UpdateHead(object, &target, nullptr) : hr;
    });
}

HRESULT DocumentStore::MoveFolderObject(int32_t folderType, const GUID& object, const GUID& target) {
    STORE_USABLE();
    if (folderType != NyApplicationFolder)
        return Fail(E_INVALIDARG, "There are no folders of kind " + std::to_string(folderType) + ".");
    return MoveChecked(object, target, true);
}

HRESULT DocumentStore::MoveObjectTo(int32_t, const GUID& source, const GUID& target) {
    STORE_USABLE();
    return MoveChecked(source, target, false);
}

// A copy would carry its original's identity inside its text, which the storage does not rewrite.
HRESULT DocumentStore::CopyObjectTo(int32_t, const GUID& source, const GUID&) {
    return Fail(E_NOTIMPL, "The storage does not copy stored objects (" + GuidLabel(source) + ").");
}

HRESULT DocumentStore::SetChildrenOrderEx(const GUID& parent, int32_t subFolder,
                                          const std::vector<std::u16string>& children) {
    STORE_USABLE();
    if (subFolder < NySubFolderNone || subFolder > NySubFolderApplications)
        return Fail(E_INVALIDARG, "There is no kind of children " + std::to_string(subFolder) + ".");
    std::vector<GUID> order;
    for (const std::u16string& text : children) {
        GUID child;
        if (!GuidFromLabel(ToUtf8(text), &child))
            return Fail(E_INVALIDARG, "'" + ToUtf8(text) + "' is no identity.");
        order.push_back(child);
    }
    return Change([&]() -> HRESULT {
        HRESULT hr = CheckHeld(parent, nullptr);
        std::vector<StoredEntry> present;
        if (SUCCEEDED(hr))
            hr = Children(&parent, u"", &present);
        if (FAILED(hr))
            return hr;
        std::map<GUID, int64_t, GuidLess> positionOf;
        for (const StoredEntry& entry : present)
            positionOf[entry.target] = entry.position;
        // The children named take the places they hold among themselves, in the order given.
        std::vector<int64_t> places;
        std::set<GUID, GuidLess> seen;
        for (const GUID& child : order) {
            auto it = positionOf.find(child);
            if (it == positionOf.end())
                return Fail(NY_E_NOTFOUND,
                            GuidLabel(child) + " is not stored below " + GuidLabel(parent) + ".");
            if (!seen.insert(child).second)
                return Fail(E_INVALIDARG, GuidLabel(child) + " is named twice.");
            places.push_back(it->second);
        }
        std::sort(places.begin(), places.end());
        for (size_t i = 0; i < order.size(); ++i) {
            hr = SetPosition(order[i], places[i]);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    });
}

} // namespace platform::storage
