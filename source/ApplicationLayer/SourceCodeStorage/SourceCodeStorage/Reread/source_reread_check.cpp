#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Reread/source_reread_check.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

#include <cstring>

namespace TavSourceCodeStorage {

namespace {

constexpr int32_t kLastValidDay = 1000000000;
constexpr int32_t kMillisecondsPerDay = 86400000;
constexpr int32_t kInvalidStampStatus = -20;
// The classes an application's four type lists hold, in the order they are compared.
constexpr int32_t kComparedClasses[] = {kIdClassData, kIdClassFB, kIdClassCM, kIdClassDiagram};
constexpr MemberList kInstanceLists[] = {MemberList::Programs, MemberList::CMInsts, MemberList::DiagramInsts};

bool IsValidStamp(const ChangeStamp& stamp) {
    const ChangeStamp::ChangeTime& time = stamp.GetChangeTime();
    return time.Date <= kLastValidDay && time.Time < kMillisecondsPerDay;
}

bool IsSingleType(const ObjType* type) {
    return type != nullptr &&
           (type->IsSingleModType() || type->IsSingleDiagramType() || type->IsSingleProgType());
}

void* FirstOfList(const POUType& type, MemberList list) {
    switch (list) {
    case MemberList::Programs:
        return type.FirstProgram();
    case MemberList::CMInsts:
        return type.FirstCMInst();
    default:
        return type.FirstDiagramInst();
    }
}

// A single type's instance trees are followed; a type met again further down is not (a tree that
// leads back to itself would not end).
InstanceList SnapshotList(const POUType& type, MemberList list, std::vector<const ObjType*>& path);

std::array<InstanceList, 3> SnapshotMembersOf(const ObjType* type, std::vector<const ObjType*>& path) {
    std::array<InstanceList, 3> members;
    if (type == nullptr || !type->IsPOUType())
        return members;
    for (const ObjType* open : path)
        if (open == type)
            return members;
    path.push_back(type);
    const auto& pou = static_cast<const POUType&>(*type);
    for (size_t i = 0; i < 3; ++i)
        if (pou.HasMemberList(kInstanceLists[i]))
            members[i] = SnapshotList(pou, kInstanceLists[i], path);
    path.pop_back();
    return members;
}

InstanceList SnapshotList(const POUType& type, MemberList list, std::vector<const ObjType*>& path) {
    InstanceList instances;
    for (void* element = FirstOfList(type, list); element != nullptr; element = SuccElem(element)) {
        const auto* instance = static_cast<const ObjInst*>(element);
        InstanceSnapshot snapshot;
        snapshot.ident = instance->OwnIdent();
        snapshot.single = IsSingleType(instance->GetType());
        if (snapshot.single)
            snapshot.members = SnapshotMembersOf(instance->GetType(), path);
        instances.push_back(std::move(snapshot));
    }
    return instances;
}

bool MembersDiffer(const std::array<InstanceList, 3>& a, const std::array<InstanceList, 3>& b) {
    for (size_t i = 0; i < 3; ++i)
        if (InstanceTreeDiffers(a[i], b[i]))
            return true;
    return false;
}

int32_t CountOfClass(const SourceCodeUnit& unit, int32_t idClass) {
    int32_t count = 0;
    for (void* type = unit.FirstObjTypeOfKind(idClass); type != nullptr; type = SuccElem(type))
        ++count;
    return count;
}

bool StampDiffers(const ChangeStamp& a, const ChangeStamp& b) {
    int32_t status = 0;
    return !CompareTimeStamps(a, b, status) && status == 1;
}

// Reads of the storage engine with its force-read switch as the re-read mode.
class EngineReread final : public IRereadStorage {
public:
    void SetRereadMode(bool on) override { SourceStorageCore::Instance().SetForceRead(on); }
    bool RereadLibrary(LibraryUnit& library) override {
        return Guarded([&] { SourceStorageCore::Instance().ReadLibrary(&library); });
    }
    bool RereadProject(Project& project) override {
        return Guarded([&] { SourceStorageCore::Instance().ReadProject(&project, false); });
    }
    bool RereadApplication(ApplicationUnit& application) override {
        return Guarded([&] { SourceStorageCore::Instance().ReadApplication(&application); });
    }
    bool RereadType(ObjType& type) override {
        return Guarded([&] { SourceStorageCore::Instance().ReloadType(&type, true); });
    }
    void RebuildObjectStruct(SourceCodeUnit& unit) override {
        if (IModelUnitContext* model = ModelUnitContext())
            model->RebuildObjectStructWithUsers(&unit);
    }

private:
    template <class Read> static bool Guarded(Read read) {
        try {
            read();
            return true;
        } catch (const SourceError& error) {
            mPrint(2, "Re-read of the sources failed: %s", error.GetMessage().GetString());
            return false;
        }
    }
};

// The re-read mode is switched off however the reads end.
class RereadMode {
public:
    explicit RereadMode(IRereadStorage& storage) : storage_(storage) { storage_.SetRereadMode(true); }
    ~RereadMode() { storage_.SetRereadMode(false); }
    RereadMode(const RereadMode&) = delete;
    RereadMode& operator=(const RereadMode&) = delete;

private:
    IRereadStorage& storage_;
};

// The unit's stamp is replaced by the current time before the read, so that a read that leaves it
// alone counts as a difference; a failed read puts it back.
template <class Read> bool RereadUnit(FileOrganizationUnit& unit, bool& changed, Read read) {
    const ChangeStamp saved = unit.GetChangeStamp();
    unit.GetChangeStamp().SetNow();
    if (!read()) {
        unit.GetChangeStamp() = saved;
        return false;
    }
    if (StampDiffers(unit.GetChangeStamp(), saved))
        changed = true;
    return true;
}

} // namespace

bool CompareTimeStamps(const ChangeStamp& a, const ChangeStamp& b, int32_t& status) {
    if (!IsValidStamp(a) || !IsValidStamp(b)) {
        status = kInvalidStampStatus;
        return false;
    }
    status = 1;
    return a.GetChangeTime().Date == b.GetChangeTime().Date &&
           a.GetChangeTime().Time == b.GetChangeTime().Time;
}

std::array<InstanceList, 3> SnapshotMembers(const ObjType* type) {
    std::vector<const ObjType*> path;
    return SnapshotMembersOf(type, path);
}

TypeList SnapshotTypes(const SourceCodeUnit& unit, int32_t idClass) {
    TypeList types;
    for (void* element = unit.FirstObjTypeOfKind(idClass); element != nullptr; element = SuccElem(element)) {
        const auto* type = static_cast<const ObjType*>(element);
        TypeSnapshot snapshot;
        snapshot.ident = type->OwnIdent();
        snapshot.idClass = idClass;
        snapshot.stamp = type->GetDeclarationStamp();
        if (idClass == kIdClassCM)
            snapshot.members = SnapshotMembers(type);
        types.push_back(std::move(snapshot));
    }
    return types;
}

bool InstanceTreeDiffers(const InstanceList& oldList, const InstanceList& newList) {
    if (oldList.size() != newList.size())
        return true;
    for (const InstanceSnapshot& old : oldList) {
        if (!old.single)
            continue;
        const InstanceSnapshot* fresh = nullptr;
        for (const InstanceSnapshot& candidate : newList)
            if (candidate.ident == old.ident)
                fresh = &candidate;
        if (fresh == nullptr || !fresh->single || MembersDiffer(old.members, fresh->members))
            return true;
    }
    return false;
}

bool TypeListDiffers(const TypeList& oldTypes, const SourceCodeUnit& unit, int32_t idClass) {
    if (static_cast<int32_t>(oldTypes.size()) != CountOfClass(unit, idClass))
        return true;
    for (const TypeSnapshot& old : oldTypes) {
        ObjType* fresh = unit.FindObjTypeLocal(old.ident.c_str(), idClass);
        if (fresh == nullptr || StampDiffers(old.stamp, fresh->GetDeclarationStamp()))
            return true;
        if (idClass == kIdClassCM &&
            (fresh->GetIdClass() != kIdClassCM || MembersDiffer(old.members, SnapshotMembers(fresh))))
            return true;
    }
    return false;
}

void ReorderLikeOld(const TypeList& oldList, void* newList) {
    Assertion(oldList.size() == Cardinality(newList), "ReorderLikeOld: lists of different length");
    void* current = First(newList);
    for (const TypeSnapshot& old : oldList) {
        if (current == nullptr)
            break;
        if (std::strcmp(static_cast<ObjType*>(current)->OwnIdent(), old.ident.c_str()) != 0) {
            for (void* later = SuccElem(current); later != nullptr; later = SuccElem(later)) {
                if (std::strcmp(static_cast<ObjType*>(later)->OwnIdent(), old.ident.c_str()) == 0) {
                    TakeOut(later);
                    IntoBefore(later, current);
                    current = later;
                    break;
                }
            }
        }
        current = SuccElem(current);
    }
}

IRereadStorage& EngineRereadStorage() {
    static EngineReread storage;
    return storage;
}

bool RereadProjectAndLibraries(Project& project, IRereadStorage& storage, bool& changed) {
    changed = false;
    RereadMode mode(storage);
    for (FileOrganizationUnit* unit = project.FirstLibrary(); unit != nullptr; unit = unit->NextInList()) {
        auto* library = static_cast<LibraryUnit*>(unit);
        if (!RereadUnit(*library, changed, [&] { return storage.RereadLibrary(*library); }))
            return false;
    }
    return RereadUnit(project, changed, [&] { return storage.RereadProject(project); });
}

bool RereadType(ObjType& type, IRereadStorage& storage, bool& changed) {
    SourceCodeUnit* unit = type.GetOwningUnit();
    if (IsSingleType(&type) || unit == nullptr)
        return false;
    const std::string ident = type.OwnIdent();
    const int32_t idClass = type.GetIdClass();
    const ChangeStamp saved = type.GetDeclarationStamp();
    bool read = false;
    {
        RereadMode mode(storage);
        read = storage.RereadType(type);
    }
    if (!read)
        return false;
    // The read may have put a fresh type in the old one's place.
    if (ObjType* fresh = unit->FindObjTypeLocal(ident.c_str(), idClass); fresh != nullptr) {
        if (StampDiffers(fresh->GetDeclarationStamp(), saved))
            changed = true;
    }
    return true;
}

bool RereadApplication(ApplicationUnit& application, IRereadStorage& storage, bool& changed) {
    std::array<TypeList, 4> oldTypes;
    for (size_t i = 0; i < 4; ++i)
        oldTypes[i] = SnapshotTypes(application, kComparedClasses[i]);
    const std::array<InstanceList, 3> oldRoot = SnapshotMembers(application.GetRootModType());

    bool differs = false;
    bool read = false;
    {
        RereadMode mode(storage);
        read = RereadUnit(application, differs, [&] { return storage.RereadApplication(application); });
    }
    if (!read)
        return false;
    for (size_t i = 0; i < 4; ++i)
        differs = TypeListDiffers(oldTypes[i], application, kComparedClasses[i]) || differs;
    differs = MembersDiffer(oldRoot, SnapshotMembers(application.GetRootModType())) || differs;
    if (differs) {
        changed = true;
    } else if (TypeDefs* types = application.GetTypeDefs()) {
        for (size_t i = 0; i < 4; ++i)
            ReorderLikeOld(oldTypes[i], types->GetList(kComparedClasses[i]));
    }
    storage.RebuildObjectStruct(application);
    return true;
}

bool RereadTypesAndApplications(Project& project, const std::vector<ApplicationUnit*>& applications,
                                const std::vector<ObjType*>& types, IRereadStorage& storage, bool& changed) {
    for (ObjType* type : types) {
        // Single types come with their application's read.
        if (IsSingleType(type) || type->GetOwningUnit() == nullptr)
            continue;
        if (!RereadType(*type, storage, changed))
            return false;
    }
    for (FileOrganizationUnit* unit = project.FirstLibrary(); unit != nullptr; unit = unit->NextInList())
        storage.RebuildObjectStruct(*static_cast<LibraryUnit*>(unit));
    for (ApplicationUnit* application : applications)
        if (!RereadApplication(*application, storage, changed))
            return false;
    return true;
}

} // namespace TavSourceCodeStorage
