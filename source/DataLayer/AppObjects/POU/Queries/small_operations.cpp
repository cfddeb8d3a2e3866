#include "source/DataLayer/AppObjects/POU/Queries/small_operations.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/unique_instance_name.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_lock.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <cstring>
#include <string>

namespace {

SFCStructureCheck gSFCStructureCheck = nullptr;

// The flags with which a rename tests the holders of the instances.
constexpr uint32_t kRenameLockFlags = kLockIgnoreLockText;

int32_t DeclaredLength(const DataInst& instance) {
    return instance.HasStringLength() ? instance.GetStringLength() : 40;
}

} // namespace

void SetWithTaskText(POUInst& instance, const char* text) {
    instance.SetWithTask(nullptr, nullptr);
    if (ObjType* type = instance.GetType()) {
        const int32_t subKind = type->GetSubKind();
        if (subKind != 0 && subKind != 1 && subKind != 2)
            return;
    }
    if (text == nullptr || *text == '\0')
        return;
    const std::string whole(text);
    const size_t dot = whole.find('.');
    const std::string qualifier = dot == std::string::npos ? std::string() : whole.substr(0, dot);
    std::string name = dot == std::string::npos ? whole : whole.substr(dot + 1);
    if (name.size() > 25)
        name.resize(25);
    char nameIdent[kIdentLength];
    TextToIdent(nameIdent, name.c_str());
    if (qualifier.empty()) {
        instance.SetWithTask(nullptr, nameIdent);
        return;
    }
    char qualifierIdent[kIdentLength];
    TextToIdent(qualifierIdent, qualifier.c_str());
    instance.SetWithTask(qualifierIdent, nameIdent);
}

bool RenameChecked(ObjInst& instance, const char* name) {
    if (name == nullptr || std::strlen(name) >= 33 || !IsValidIdentifierText(name))
        return false;
    char ident[kIdentLength];
    TextToIdent(ident, name);
    if (!IdentEqual(ident, instance.OwnIdent())) {
        ObjType* holder = instance.GetHoldingType();
        if (holder != nullptr && holder->IsPOUType() &&
            IsSubModuleNameUsed(*static_cast<POUType*>(holder), ident))
            return false;
    }
    instance.SetIdent(ident);
    return true;
}

bool RenameType(ObjType& type, const char* name, bool renameInstances) {
    if (name == nullptr || !IsValidIdentifierText(name))
        return false;
    char ident[kIdentLength];
    TextToIdent(ident, name);
    SourceCodeUnit* unit = FindLookupUnit(&type);
    if (renameInstances) {
        ObjInst* next = nullptr;
        for (ObjInst* instance = type.FirstInstance(); instance != nullptr; instance = next) {
            next = instance->NextInChain();
            ObjType* holder = instance->GetHoldingType();
            if (holder != nullptr && IsLockedForEditing(*holder, kRenameLockFlags))
                continue;
            instance->SetTypeName(ident);
            if (holder != nullptr)
                ReportChange(holder, kChangeStructural);
        }
    }
    if (!type.IsReusable() && type.GetSingleInstance() != nullptr)
        type.GetSingleInstance()->SetIdent(ident);
    else
        type.SetIdent(ident);
    BumpStructureGeneration();
    ReportChange(&type, kChangeStructural);
    if (IModelUnitContext* units = ModelUnitContext())
        units->RebuildObjectStructWithUsers(unit);
    return true;
}

void AdoptTypeFrom(DataInst& target, const DataInst& first, const DataInst& second) {
    ObjType* type = target.GetType();
    const bool firstMatches = first.GetType() == type;
    const bool secondMatches = second.GetType() == type;
    const DataInst* winner = nullptr;
    if (type != nullptr && type->GetTypeCode() == 8 && firstMatches && secondMatches)
        winner = DeclaredLength(first) > DeclaredLength(second) ? &first : &second;
    else if (firstMatches)
        winner = &first;
    else if (secondMatches)
        winner = &second;
    if (winner == nullptr)
        return;
    if (winner->HasStringLength())
        target.SetStringLength(winner->GetStringLength());
    target.SetTypeName(winner->GetTypeNameIdent());
}

void FillMemberReference(MemberReference& reference, const ObjType& holder, const ObjInst& member) {
    holder.GetIdent(reference.holder);
    member.GetIdent(reference.member);
    reference.position =
        InList(&member) ? static_cast<int32_t>(ElemPosition(&member, ListHeadOf(&member))) : 0;
}

void SetSFCStructureCheck(SFCStructureCheck check) {
    NoteHookSlot("SetSFCStructureCheck", check != nullptr);
    gSFCStructureCheck = check;
}

void CheckSFCStructures(ObjType* type, uint8_t* result) {
    if (type == nullptr || !type->IsPOUType())
        return;
    auto* pou = static_cast<POUType*>(type);
    pou->ClearSeqRefs();
    for (void* e = pou->FirstCodeBlock(); e != nullptr; e = SuccElem(e)) {
        auto* block = static_cast<CodeBlockType*>(e);
        if (!block->IsSequenceList())
            continue;
        SeqRootBase* sequence = static_cast<SequenceListType*>(block)->GetSequence();
        if (sequence != nullptr && gSFCStructureCheck != nullptr)
            *result = gSFCStructureCheck(*sequence);
    }
}
