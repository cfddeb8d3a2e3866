#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Reread/source_reread_check.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/source_storage_core.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

#include <cstring>

namespace TavSourceCodeStorage {

namespace {

constexpr int32_t kLastValidDay = 1000000000;
constexpr int32_t kMillisecondsPerDay = 86400000;
constexpr int32_t kInvalidStampStatus = -20;

bool IsValidStamp(const ChangeStamp& stamp) {
    const ChangeStamp::ChangeTime& time = stamp.GetChangeTime();
    return time.Date <= kLastValidDay && time.Time < kMillisecondsPerDay;
}

bool IsSingleInstance(const ObjInst* instance) {
    const ObjType* type = instance->GetType();
    return type != nullptr &&
           (type->IsSingleModType() || type->IsSingleDiagramType() || type->IsSingleProgType());
}

std::vector<ObjInst*> Members(const ObjType& type, MemberList list) {
    std::vector<ObjInst*> members;
    if (!type.IsPOUType() || !static_cast<const POUType&>(type).HasMemberList(list))
        return members;
    const auto& pou = static_cast<const POUType&>(type);
    void* first = list == MemberList::Programs  ? static_cast<void*>(pou.FirstProgram())
                  : list == MemberList::CMInsts ? static_cast<void*>(pou.FirstCMInst())
                                                : static_cast<void*>(pou.FirstDiagramInst());
    for (void* element = first; element != nullptr; element = SuccElem(element))
        members.push_back(static_cast<ObjInst*>(element));
    return members;
}

// The instance lists a single type's tree is made of.
bool MemberTreesDiffer(const ObjType& a, const ObjType& b) {
    for (MemberList list : {MemberList::Programs, MemberList::CMInsts, MemberList::DiagramInsts})
        if (InstanceTreeDiffers(Members(a, list), Members(b, list)))
            return true;
    return false;
}

ObjInst* FindByName(const std::vector<ObjInst*>& list, const char* ident) {
    for (ObjInst* instance : list)
        if (std::strcmp(instance->OwnIdent(), ident) == 0)
            return instance;
    return nullptr;
}

int32_t CountOfClass(const SourceCodeUnit& unit, int32_t idClass) {
    int32_t count = 0;
    for (void* type = unit.FirstObjTypeOfKind(idClass); type != nullptr; type = SuccElem(type))
        ++count;
    return count;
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
// alone counts as a difference.
template <class Read> bool RereadUnit(FileOrganizationUnit& unit, bool& changed, Read read) {
    const ChangeStamp saved = unit.GetChangeStamp();
    unit.GetChangeStamp().SetNow();
    if (!read()) {
        unit.GetChangeStamp() = saved;
        return false;
    }
    int32_t status = 0;
    if (!CompareTimeStamps(unit.GetChangeStamp(), saved, status) && status == 1)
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

bool InstanceTreeDiffers(const std::vector<ObjInst*>& oldList, const std::vector<ObjInst*>& newList) {
    if (oldList.size() != newList.size())
        return true;
    for (ObjInst* old : oldList) {
        if (!IsSingleInstance(old))
            continue;
        ObjInst* fresh = FindByName(newList, old->OwnIdent());
        if (fresh == nullptr || !IsSingleInstance(fresh) ||
            MemberTreesDiffer(*old->GetType(), *fresh->GetType()))
            return true;
    }
    return false;
}

bool TypeListDiffers(const std::vector<ObjType*>& oldTypes, const SourceCodeUnit& unit, int32_t idClass) {
    if (static_cast<int32_t>(oldTypes.size()) != CountOfClass(unit, idClass))
        return true;
    for (ObjType* old : oldTypes) {
        ObjType* fresh = unit.FindObjTypeLocal(old->OwnIdent(), idClass);
        if (fresh == nullptr)
            return true;
        int32_t status = 0;
        if (!CompareTimeStamps(old->GetDeclarationStamp(), fresh->GetDeclarationStamp(), status) &&
            status == 1)
            return true;
        if (idClass == kIdClassCM && (fresh->GetIdClass() != kIdClassCM || MemberTreesDiffer(*old, *fresh)))
            return true;
    }
    return false;
}

void ReorderLikeOld(const std::vector<ObjType*>& oldList, void* newList) {
    Assertion(oldList.size() == Cardinality(newList), "ReorderLikeOld: lists of different length");
    void* current = First(newList);
    for (ObjType* old : oldList) {
        if (current == nullptr)
            break;
        if (std::strcmp(static_cast<ObjType*>(current)->OwnIdent(), old->OwnIdent()) != 0) {
            for (void* later = SuccElem(current); later != nullptr; later = SuccElem(later)) {
                if (std::strcmp(static_cast<ObjType*>(later)->OwnIdent(), old->OwnIdent()) == 0) {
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

} // namespace TavSourceCodeStorage
