#include "source/DataLayer/AppObjects/POU/Commit/commit_members.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_content.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/member_lookups.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

namespace {

// The type's elements go into a fresh list, the buffer's into the type (which becomes their holder),
// and the buffer keeps the fresh list; both keep their order.
template <class FirstFn, class AppendFn> void ExchangeList(void*& buffer, FirstFn first, AppendFn append) {
    void* former = nullptr;
    while (void* e = first()) {
        TakeOut(e);
        AppendToList(&former, e);
    }
    while (void* e = First(buffer)) {
        TakeOut(e);
        append(e);
    }
    if (buffer != nullptr)
        DisposeList(&buffer);
    buffer = former;
}

// Each instance of the type's list takes the identity of the first former instance of the same name
// and type name.
void CarryOverGUIDs(void* first, const void* former) {
    char name[kIdentLength];
    char other[kIdentLength];
    for (void* e = first; e != nullptr; e = SuccElem(e)) {
        auto* instance = static_cast<POUInst*>(static_cast<ObjInst*>(e));
        instance->GetIdent(name);
        for (void* f = First(former); f != nullptr; f = SuccElem(f)) {
            auto* old = static_cast<POUInst*>(static_cast<ObjInst*>(f));
            old->GetIdent(other);
            if (IdentEqual(name, other) &&
                IdentEqual(instance->GetTypeNameIdent(), old->GetTypeNameIdent())) {
                instance->SetInstGUID(old->GetInstGUID());
                break;
            }
        }
    }
}

void CommitPOUMembers(EditedMembers& buffer, POUType& pou, bool modulesForDiagramsOnly) {
    if (!buffer.membersOnly) {
        ExchangeList(
            buffer.parameters, [&] { return static_cast<void*>(pou.FirstParameter()); },
            [&](void* e) { pou.AppendParameter(static_cast<Parameter*>(static_cast<ObjInst*>(e))); });
        ExchangeList(
            buffer.externalVariables, [&] { return static_cast<void*>(pou.FirstExternalVariable()); },
            [&](void* e) { pou.AppendExternalVariable(static_cast<ObjInst*>(e)); });
        ExchangeList(
            buffer.globalVariables, [&] { return static_cast<void*>(pou.FirstGlobalVariable()); },
            [&](void* e) { pou.AppendGlobalVariable(static_cast<ObjInst*>(e)); });
        ExchangeList(
            buffer.communicationVariables,
            [&] { return static_cast<void*>(pou.FirstCommunicationVariable()); },
            [&](void* e) {
                pou.AppendCommunicationVariable(
                    static_cast<CommunicationVariable*>(static_cast<ObjInst*>(e)));
            });
        ExchangeList(
            buffer.variables, [&] { return static_cast<void*>(pou.FirstVariable()); },
            [&](void* e) { pou.AppendVariable(static_cast<ObjInst*>(e)); });
        ExchangeList(
            buffer.projGenVars, [&] { return static_cast<void*>(pou.FirstProjGenVar()); },
            [&](void* e) { pou.AppendProjGenVar(static_cast<ProjGenVar*>(static_cast<ObjInst*>(e))); });
        ExchangeList(
            buffer.extensibleParameters, [&] { return static_cast<void*>(pou.FirstExtensibleParameter()); },
            [&](void* e) {
                pou.AppendExtensibleParameter(static_cast<Parameter*>(static_cast<ObjInst*>(e)));
            });
        ExchangeList(
            buffer.signals, [&] { return static_cast<void*>(pou.FirstSignal()); },
            [&](void* e) { pou.AppendSignal(static_cast<Signal*>(e)); });
        ExchangeList(
            buffer.fbInsts, [&] { return static_cast<void*>(pou.FirstFBInst()); },
            [&](void* e) { pou.AppendFBInst(static_cast<FBInst*>(static_cast<ObjInst*>(e))); });
        if (!buffer.keepIdentity)
            CarryOverGUIDs(pou.FirstFBInst(), buffer.fbInsts);
    }
    if ((modulesForDiagramsOnly && !pou.IsDiagramType()) || buffer.keepModules)
        return;
    const bool diagrams = !buffer.membersOnly && !pou.IsRootModType();
    ExchangeList(
        buffer.cmInsts, [&] { return static_cast<void*>(pou.FirstCMInst()); },
        [&](void* e) { pou.AppendCMInst(static_cast<CMInst*>(static_cast<ObjInst*>(e))); });
    if (diagrams)
        ExchangeList(
            buffer.diagramInsts, [&] { return static_cast<void*>(pou.FirstDiagramInst()); },
            [&](void* e) { pou.AppendDiagramInst(static_cast<DiagramInst*>(static_cast<ObjInst*>(e))); });
    if (!buffer.keepIdentity) {
        ExchangeSingleTypes(pou, buffer.cmInsts);
        if (diagrams)
            CarryOverGUIDs(pou.FirstDiagramInst(), buffer.diagramInsts);
    }
    if (buffer.guidDiff) {
        std::vector<ObjInst*> former;
        for (void* e = First(buffer.cmInsts); e != nullptr; e = SuccElem(e))
            former.push_back(static_cast<ObjInst*>(e));
        buffer.onlyInNew.clear();
        buffer.onlyInOld.clear();
        DiffBoundTypeGUIDs(&pou, former, buffer.onlyInNew, buffer.onlyInOld);
    }
}

} // namespace

void CommitEditedMembers(EditedMembers& buffer, bool modulesForDiagramsOnly) {
    ObjType* type = buffer.type;
    if (type == nullptr)
        return;
    const bool hadIndex = type->HasMemberIndex();
    if (type->IsPOUType()) {
        CommitPOUMembers(buffer, *static_cast<POUType*>(type), modulesForDiagramsOnly);
    } else if (type->IsStructType() && !buffer.membersOnly) {
        auto* structType = static_cast<StructType*>(type);
        ExchangeList(
            buffer.components, [&] { return static_cast<void*>(structType->FirstComponent()); },
            [&](void* e) {
                structType->AppendComponent(static_cast<StructComponent*>(static_cast<ObjInst*>(e)));
            });
    }
    if (!buffer.membersOnly && type->IsPOUType()) {
        auto* pou = static_cast<POUType*>(type);
        ExchangeList(
            buffer.codeBlocks, [&] { return static_cast<void*>(pou->FirstCodeBlock()); },
            [&](void* e) { pou->AppendCodeBlock(static_cast<CodeBlockType*>(e)); });
    }
    // An index over the former members would point into the buffer, which the caller may free.
    if (hadIndex)
        type->BuildMemberIndex();
}

void DeleteEditedMembers(EditedMembers& buffer) {
    for (void** list : {&buffer.parameters, &buffer.externalVariables, &buffer.globalVariables,
                        &buffer.communicationVariables, &buffer.variables, &buffer.projGenVars,
                        &buffer.extensibleParameters, &buffer.signals, &buffer.fbInsts, &buffer.cmInsts,
                        &buffer.diagramInsts, &buffer.components, &buffer.codeBlocks})
        DeleteObjectList(list);
}
