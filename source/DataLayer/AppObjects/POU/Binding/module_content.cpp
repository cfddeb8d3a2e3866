#include "source/DataLayer/AppObjects/POU/Binding/module_content.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"
#include "source/DataLayer/AppObjects/POU/Binding/type_binding.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"

#include <cstring>

namespace {

UnitPasswordQuery gUnitPasswordQuery = nullptr;
ReusableModTypeCreator gReusableModTypeCreator = nullptr;

// Copies of the list's members (operation 27), in order, in a new list; null for none.
void* CopyMembers(void* first) {
    void* copies = nullptr;
    for (void* e = first; e != nullptr; e = SuccElem(e))
        if (void* copy = CopyHeapObject(e))
            AppendToList(&copies, copy);
    return copies;
}

void* CopyCodeBlocks(const POUType& source) {
    void* copies = nullptr;
    for (void* e = source.FirstCodeBlock(); e != nullptr; e = SuccElem(e))
        if (CodeBlockType* copy = static_cast<CodeBlockType*>(e)->Clone())
            AppendToList(&copies, copy);
    return copies;
}

// Takes the instance out of its type's chain and leaves it unbound.
void Unbind(ObjInst& instance) {
    instance.SetType(nullptr);
}

} // namespace

void SetUnitPasswordQuery(UnitPasswordQuery query) {
    NoteHookSlot("SetUnitPasswordQuery", query != nullptr);
    gUnitPasswordQuery = query;
}

void SetReusableModTypeCreator(ReusableModTypeCreator creator) {
    NoteHookSlot("SetReusableModTypeCreator", creator != nullptr);
    gReusableModTypeCreator = creator;
}

void CopyModTypeContent(CMType& source, CMType& target) {
    target.SetDescription(source.DuplicateDescription());
    if (source.IsReusable() && target.IsReusable()) {
        target.SetVisible(source.IsVisible());
        const SourceCodeUnit* unit = FindLookupUnit(&source);
        const bool passwordGiven = gUnitPasswordQuery != nullptr && gUnitPasswordQuery(unit);
        target.SetShown(unit != nullptr && (passwordGiven || source.GetShown()));
    }
    void* modules = CopyMembers(source.FirstCMInst());
    target.AdoptCMInstList(&modules);
    void* blocks = CopyCodeBlocks(source);
    target.AdoptCodeBlocks(&blocks);
    if (void* picture = CopyHeapObject(source.GetPicture())) {
        target.DeleteSysGenVars();
        if (target.GetPicture() != nullptr && target.GetPicture() != picture)
            DeleteHeapObject(target.GetPicture());
        target.SetPicture(picture);
        ModelPictureServices().AttachPicture(picture, static_cast<ObjType*>(&target));
    }
    if (void* object = CopyHeapObject(source.GetModuleObject()))
        target.SetModuleObject(object);
    void* parameters = CopyMembers(source.FirstParameter());
    target.AdoptParameterList(&parameters);
    void* variables = CopyMembers(source.FirstVariable());
    target.AdoptVariableList(&variables);
    void* blocksOfFB = CopyMembers(source.FirstFBInst());
    target.AdoptFBInstList(&blocksOfFB);
    void* externals = CopyMembers(source.FirstExternalVariable());
    target.AdoptExternalVariableList(&externals);
    PlaceTypeMembers(&target, 0);
}

void ExchangeSingleTypes(POUType& type, void* list) {
    char ident[kIdentLength];
    char other[kIdentLength];
    for (void* x = type.FirstCMInst(); x != nullptr; x = SuccElem(x)) {
        auto* mine = static_cast<CMInst*>(x);
        mine->GetIdent(ident);
        CMInst* match = nullptr;
        for (void* y = First(list); y != nullptr && match == nullptr; y = SuccElem(y)) {
            auto* candidate = static_cast<CMInst*>(y);
            candidate->GetIdent(other);
            if (IdentEqual(ident, other) &&
                IdentEqual(mine->GetTypeNameIdent(), candidate->GetTypeNameIdent()))
                match = candidate;
        }
        if (match == nullptr)
            continue;
        mine->SetInstGUID(match->GetInstGUID());
        ObjType* ownSingle = mine->GetSingleType();
        if (ownSingle == nullptr)
            continue;
        ObjType* theirSingle = match->GetSingleType();
        // Out of the holders' lists of single types; the holders take them in again below.
        TakeOut(ownSingle);
        if (theirSingle != nullptr)
            TakeOut(theirSingle);
        Unbind(*mine);
        Unbind(*match);
        char blank[kIdentLength];
        TextToIdent(blank, "");
        mine->SetTypeNameIdent(blank);
        mine->SetSingleType(nullptr);
        if (theirSingle != nullptr) {
            mine->SetBoundTypeGUID(theirSingle->GUIDRef());
            mine->SetSingleType(theirSingle);
        }
        match->SetTypeNameIdent(blank);
        match->SetBoundTypeGUID(ownSingle->GUIDRef());
        match->SetSingleType(ownSingle);
        // Each holder keeps (and frees) the single types of its own module instances.
        ReinsertIntoHolder(mine);
        ReinsertIntoHolder(match);
    }
}

bool ChangeModKind(CMInst& instance, int32_t kind, const char* typeName) {
    CMType* created = nullptr;
    if (kind == 0) {
        created = gReusableModTypeCreator != nullptr ? gReusableModTypeCreator(instance, typeName) : nullptr;
        if (created == nullptr)
            return false;
    } else if (kind == 1) {
        char blank[kIdentLength];
        TextToIdent(blank, "");
        created = new SingleModType(blank);
    } else {
        Assertion(false, "Wrong ModKind");
        return false;
    }
    if (instance.GetType() != nullptr && instance.GetType()->IsCMType())
        CopyModTypeContent(*static_cast<CMType*>(instance.GetType()), *created);
    ChangeModuleInstanceType(&instance, created, true);
    return true;
}

void SetSubModulePicturesHidden(CMInst& instance, bool hide) {
    ObjType* type = instance.GetType();
    if (type == nullptr || type->IsReusable() || !type->IsCMType())
        return;
    auto* module = static_cast<CMType*>(type);
    ModuleEditorServices().SetPictureHidden(module->GetPicture(), hide);
    for (void* e = module->FirstCMInst(); e != nullptr; e = SuccElem(e))
        SetSubModulePicturesHidden(*static_cast<CMInst*>(e), hide);
}
