#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_refresh.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Binding/type_reference_dropping.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <cstring>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

bool SameIdentity(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

LibraryRef* FindReferenceByGuid(const SourceCodeUnit& unit, const GUID& guid) {
    for (LibraryRef* reference = unit.FirstLibraryReference(); reference != nullptr;
         reference = static_cast<LibraryRef*>(SuccElem(reference))) {
        const LibraryUnit* target = reference->GetTarget();
        if (SameIdentity(target != nullptr ? target->GetIdentityGUID() : reference->GetGUID(), guid))
            return reference;
    }
    return nullptr;
}

void RenameReferencesOf(void* units, const CString& oldName, const CVersion& oldVersion,
                        const CString& newName, const CVersion& newVersion) {
    for (void* e = First(units); e != nullptr; e = SuccElem(e)) {
        auto* unit = static_cast<FileOrganizationUnit*>(e);
        if (!unit->IsSourceCodeUnit())
            continue;
        for (LibraryRef* reference = static_cast<SourceCodeUnit*>(unit)->FirstLibraryReference();
             reference != nullptr; reference = static_cast<LibraryRef*>(SuccElem(reference))) {
            if (reference->GetName().CompareNoCase(oldName.GetString()) != 0 ||
                !(reference->GetVersion() == oldVersion))
                continue;
            reference->SetName(newName);
            reference->SetVersion(newVersion, true);
        }
    }
}

} // namespace

bool SameTypeReferences(const TypeReferenceList& stored, const TypeReferenceList& loaded) {
    if (stored.size() != loaded.size())
        return false;
    for (size_t i = 0; i < stored.size(); ++i)
        if (!IdentsEqual(stored[i].Name, loaded[i].Name, true) ||
            !SameIdentity(stored[i].Guid, loaded[i].Guid))
            return false;
    return true;
}

TypeListChanges PairTypeReferences(const TypeReferenceList& stored, const TypeReferenceList& loaded) {
    TypeListChanges changes;
    std::vector<bool> matched(loaded.size(), false);
    for (const TypeReference& s : stored) {
        size_t at = 0;
        while (at < loaded.size() && (matched[at] || !SameIdentity(loaded[at].Guid, s.Guid)))
            ++at;
        if (at == loaded.size()) {
            changes.added.push_back(s);
            continue;
        }
        matched[at] = true;
        // A change of letter case alone is not applied.
        if (!IdentsEqual(s.Name, loaded[at].Name, false))
            changes.renamed.push_back(s);
    }
    for (size_t at = 0; at < loaded.size(); ++at)
        if (!matched[at])
            changes.removed.push_back(loaded[at]);
    return changes;
}

void DetachInstances(ObjType& type) {
    std::vector<ObjInst*> instances;
    for (ObjInst* instance = type.FirstInstance(); instance != nullptr; instance = instance->NextInChain())
        instances.push_back(instance);
    for (ObjInst* instance : instances)
        DropInstanceTypeReference(instance, nullptr);
}

void DeleteRefreshedType(ObjType* type) {
    if (type == nullptr || type->IsBuiltInType())
        return;
    DetachInstances(*type);
    delete type;
}

void RenameRefreshedType(ObjType* type, const char* name) {
    if (type == nullptr)
        return;
    DetachInstances(*type);
    type->SetIdent(name);
}

bool ReconcileConnectedLibraries(SourceCodeUnit& unit, UnitReferenceList stored, UnitReferenceList loaded,
                                 LibraryConnection& connection) {
    bool same = stored.size() == loaded.size();
    for (size_t i = 0; same && i < stored.size(); ++i)
        same = stored[i].Equals(loaded[i]);
    if (same)
        return false;
    bool changed = false;
    UnitReferenceList changedEntries;
    for (auto s = stored.begin(); s != stored.end();) {
        auto l = loaded.begin();
        while (l != loaded.end() && !SameIdentity(l->Guid, s->Guid))
            ++l;
        if (l == loaded.end()) {
            ++s;
            continue;
        }
        if (s->Name != l->Name || !(s->Version == l->Version))
            changedEntries.push_back(*s);
        loaded.erase(l);
        s = stored.erase(s);
    }
    for (const FOUProperties& gone : loaded) {
        changed = true;
        unit.DeleteLibraryReference(gone.Name.GetString());
    }
    for (const FOUProperties& entry : changedEntries) {
        changed = true;
        LibraryRef* reference = FindReferenceByGuid(unit, entry.Guid);
        if (reference == nullptr)
            continue;
        reference->Unbind();
        reference->SetName(entry.Name);
        reference->SetVersion(entry.Version, true);
        const LibraryUnit* library = reference->Resolve();
        if (library == nullptr)
            connection.unresolved.push_back(entry);
        else if (library->GetName().CompareNoCase(entry.Name.GetString()) != 0 ||
                 !(library->GetVersion() == entry.Version))
            connection.rewriteNeeded = true;
    }
    if (!stored.empty()) {
        ConnectLibraryReferences(unit, stored, connection);
        changed = true;
    }
    return changed;
}

bool RefreshConnectedLibraries(SourceCodeUnit& unit, UnitReferenceList stored, UnitReferenceList loaded,
                               uint8_t& rewriteNeeded, UnitReferenceList& unresolved) {
    LibraryConnection connection;
    const bool changed = ReconcileConnectedLibraries(unit, std::move(stored), std::move(loaded), connection);
    rewriteNeeded = rewriteNeeded || connection.rewriteNeeded;
    unresolved.insert(unresolved.end(), connection.unresolved.begin(), connection.unresolved.end());
    return changed;
}

bool ApplyChangedAccess(FileOrganizationUnit& unit, const AccessRecord& stored, const AccessRecord& loaded) {
    if (SameIdentity(stored.Guid, loaded.Guid) && stored.State == loaded.State)
        return false;
    unit.SetIdentityGUID(stored.Guid);
    unit.SetState(stored.State);
    return true;
}

void RenameLibraryReferences(Project& project, const CString& oldName, const CVersion& oldVersion,
                             const CString& newName, const CVersion& newVersion) {
    RenameReferencesOf(project.GetApplicationList(), oldName, oldVersion, newName, newVersion);
    RenameReferencesOf(project.GetLibraryList(), oldName, oldVersion, newName, newVersion);
}

} // namespace TavSourceCodeStorage
