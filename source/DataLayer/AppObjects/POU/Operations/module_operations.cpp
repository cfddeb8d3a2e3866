#include "source/DataLayer/AppObjects/POU/Operations/module_operations.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/scheduler/scheduler.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_content.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/object_operations.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/unique_instance_name.h"

namespace {

int32_t gNavigationKind = 0;
int32_t gSearchNesting = 0;
PastedContentFitter gContentFitter = nullptr;

void ApplyToPicture(void* picture, int32_t code, void* argument, uint32_t* result) {
    if (picture != nullptr)
        ObjectOperation(&picture, code, result, argument);
}

void* DefaultNavigationObject() {
    IModulePictureOperations* editor = ModulePictureOperations();
    return editor != nullptr ? editor->DefaultObject() : nullptr;
}

// Hands an object back through the argument of the navigation codes.
void HandBack(void* argument, void* object) {
    if (argument != nullptr)
        *static_cast<void**>(argument) = object;
}

void NavigateDefault(int32_t code, void* argument, uint32_t* result) {
    void* fallback = DefaultNavigationObject();
    ApplyToPicture(fallback, code, argument, result);
}

void ApplyToModuleList(void* first, int32_t code, void* argument, uint32_t* result) {
    if (first == nullptr)
        return;
    void* list = ListHeadOf(first);
    ListOperation(&list, code, argument, result);
}

// Deletes every element of a type's member list; the list head stays with the type.
void EmptyMemberList(void* first) {
    while (first != nullptr) {
        void* next = SuccElem(first);
        TakeOut(first);
        DeleteHeapObject(first);
        first = next;
    }
}

// The handle of the innermost instance under operation, set for the length of a picture operation.
class OnlineHandleBracket {
public:
    explicit OnlineHandleBracket(bool active) : active_(active) {
        IOnlineHandleServices& online = OnlineHandleServices();
        ObjInst* current = InstanceStackAt(0);
        if (!active_ || current == nullptr) {
            active_ = false;
            return;
        }
        saved_ = online.GetCurrentInstanceHandle();
        online.SetCurrentInstanceHandle(
            static_cast<uint16_t>(online.GetInstanceHandle(*current) + online.GetBaseHandle(*current)),
            "MODOPERATION", __LINE__);
    }
    ~OnlineHandleBracket() {
        if (active_)
            OnlineHandleServices().SetCurrentInstanceHandle(saved_, "MODOPERATION", __LINE__);
    }
    OnlineHandleBracket(const OnlineHandleBracket&) = delete;
    OnlineHandleBracket& operator=(const OnlineHandleBracket&) = delete;

private:
    bool active_;
    uint16_t saved_ = 0;
};

void HideModulePictures(CMInst& instance, bool hide) {
    ModuleEditorServices().SetPictureHidden(instance.GetPicture(), hide);
    SetSubModulePicturesHidden(instance, hide);
}

void MoveInstance(CMInst* instance, void* argument) {
    ModuleEditorServices().SetPictureHidden(instance->GetPicture(), true);
    if (argument != nullptr && IsTypeElement(argument) && static_cast<ObjType*>(argument)->IsPOUType()) {
        auto* target = static_cast<POUType*>(static_cast<ObjType*>(argument));
        TakeOut(instance);
        target->AppendCMInst(instance);
        PlaceInstance(instance, target, 0);
        return;
    }
    TakeOut(instance);
    delete instance;
}

void SearchInstance(CMInst* instance, void* argument, uint32_t* result) {
    void* picture = instance->GetPicture();
    ApplyToPicture(picture, kObjOpProjectSearch, argument, result);
    if (ObjType* type = instance->GetType(); type != nullptr && type->IsCMType())
        ModOperation(static_cast<CMType*>(type), kObjOpProjectSearch, argument, result);
    ApplyToPicture(picture, kObjOpProjectSearch, argument, result);
    ObjType* holder = instance->GetHoldingType();
    IModelUnitContext* context = ModelUnitContext();
    const bool closed =
        holder != nullptr && context != nullptr && context->IsProtectedAndNotOverridden(*holder);
    if (!closed)
        ApplyToModuleList(First(instance->ParAliasList()), kObjOpProjectSearch, argument, result);
}

} // namespace

int32_t GetNavigationKind() {
    return gNavigationKind;
}

void SetNavigationKind(int32_t kind) {
    gNavigationKind = kind;
}

void SetPastedContentFitter(PastedContentFitter fitter) {
    NoteHookSlot("SetPastedContentFitter", fitter != nullptr);
    gContentFitter = fitter;
}

void ModTypePictureOperation(CMType* type, int32_t code, void* argument, uint32_t* result) {
    if (IModulePictureOperations* editor = ModulePictureOperations())
        editor->TypePictureOperation(*type, code, argument, result);
    else
        ApplyToPicture(type->GetPicture(), code, argument, result);
    if (code == kOpDraw && !LimitPictScheduling())
        ServiceScheduler();
}

void ModInstOperation(CMInst* instance, int32_t code, void* argument, uint32_t* result) {
    ServiceScheduler();
    void* previous = GetObjectUnderOperation();
    SetObjectUnderOperation(instance);
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 35:
    case 36:
    case 38:
    case 74:
        PictureInstanceOperation(instance, code, result);
        break;
    case 4:
    case 18:
    case 19:
    case 20:
        InstanceTreeOperation(instance, code, argument, result);
        break;
    case kObjOpDelete:
        delete instance;
        break;
    case 22:
    case 24:
    case 26: {
        HideModulePictures(*instance, true);
        InstanceTreeOperation(instance, code, argument, result);
        if (GetObjectUnderEdit() == instance || instance->GetSingleType() == nullptr)
            HideModulePictures(*instance, false);
        break;
    }
    case kObjOpCopy:
    case kObjOpCopyAlt:
        *result = heap_detail::ToLink(instance->Clone());
        break;
    case 25:
        MoveInstance(instance, argument);
        break;
    case kObjOpQuery:
        *result = 0;
        break;
    case kObjOpProjectSearch: {
        const bool pushed = PushOperatedInstance(instance);
        SearchInstance(instance, argument, result);
        PopOperatedInstance(pushed);
        break;
    }
    case 120: {
        ApplyToPicture(instance->GetPicture(), code, argument, result);
        IOnlineHandleServices& online = OnlineHandleServices();
        if (online.IsOnline())
            online.SetCurrentInstanceHandle(
                static_cast<uint16_t>(online.GetInstanceHandle(*instance) + online.GetBaseHandle(*instance)),
                "MODOPERATION", __LINE__);
        break;
    }
    case 145: {
        void* next = InList(instance) ? SuccElem(instance) : nullptr;
        HandBack(argument,
                 next != nullptr ? static_cast<CMInst*>(next)->GetPicture() : DefaultNavigationObject());
        *result = 0;
        break;
    }
    case 146: {
        void* before = InList(instance) ? PredElem(instance) : nullptr;
        if (before != nullptr) {
            HandBack(argument, static_cast<CMInst*>(before)->GetPicture());
        } else {
            gNavigationKind = kNavigateOther;
            NavigateDefault(code, argument, result);
        }
        break;
    }
    default:
        ApplyToPicture(instance->GetPicture(), code, argument, result);
        break;
    }
    SetObjectUnderOperation(previous);
}

void ModOperation(CMType* type, int32_t code, void* argument, uint32_t* result) {
    ServiceScheduler();
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 9:
    case 11:
    case 12:
    case 15: {
        OnlineHandleBracket bracket(OnlineHandleServices().IsOnline());
        ModTypePictureOperation(type, code, argument, result);
        break;
    }
    case 35:
    case 36:
    case 38:
    case 74: {
        OnlineHandleBracket bracket(true);
        ModTypePictureOperation(type, code, argument, result);
        break;
    }
    case 4:
    case 18:
    case 19:
    case 20:
    case 22:
    case 24:
    case 26:
        ModTypeMemberOperation(type, code, argument, result);
        break;
    case kObjOpDelete:
        delete type;
        break;
    case kObjOpCopy:
    case kObjOpCopyAlt:
        *result = heap_detail::ToLink(type->Clone());
        break;
    case kObjOpQuery:
        *result = 0;
        break;
    case kObjOpProjectSearch:
        if (gSearchNesting == 0) {
            ++gSearchNesting;
            ModTypeStampedOperation(type, code, argument, result);
            --gSearchNesting;
        }
        break;
    case 145:
        if (gNavigationKind == kNavigateCodeBlocks) {
            if (CodeBlockType* block = type->FirstCodeBlock()) {
                HandBack(argument, block);
            } else {
                gNavigationKind = kNavigateOther;
                NavigateDefault(code, argument, result);
            }
        } else if (gNavigationKind == kNavigateModules) {
            CMInst* first = type->FirstCMInst();
            HandBack(argument, first != nullptr ? first->GetPicture() : DefaultNavigationObject());
        }
        *result = 0;
        break;
    case 146:
        if (gNavigationKind == kNavigateModules) {
            if (CMInst* last = type->LastCMInst()) {
                HandBack(argument, last->GetPicture());
            } else {
                gNavigationKind = kNavigateOther;
                NavigateDefault(code, argument, result);
            }
        } else if (gNavigationKind == kNavigateCodeBlocks) {
            void* last =
                type->FirstCodeBlock() != nullptr ? Last(ListHeadOf(type->FirstCodeBlock())) : nullptr;
            if (last != nullptr) {
                HandBack(argument, last);
            } else {
                gNavigationKind = kNavigateBack;
                NavigateDefault(code, argument, result);
            }
        }
        break;
    case 159:
        for (CMInst* e = type->FirstCMInst(); e != nullptr; e = static_cast<CMInst*>(SuccElem(e)))
            if (e->GetPicture() != nullptr && e->GetPicture() == argument) {
                *result = kObjResultStop;
                return;
            }
        ApplyToPicture(type->GetPicture(), code, argument, result);
        break;
    default:
        ApplyToPicture(type->GetPicture(), code, argument, result);
        break;
    }
}

void PasteModTypeContent(CMType* source, int32_t code, CMType* target, uint32_t* result) {
    if (HeapConsistencyChecks)
        Assertion(source->GetPicture() != nullptr, "PasteType2");
    switch (code) {
    case 4:
        ModOperation(source, 4, nullptr, result);
        return;
    case 19:
        ApplyToPicture(source->GetPicture(), 19, nullptr, result);
        for (CMInst* e = source->FirstCMInst(); e != nullptr; e = static_cast<CMInst*>(SuccElem(e)))
            ApplyToPicture(e->GetPicture(), 19, nullptr, result);
        ApplyToModuleList(source->FirstCodeBlock(), 19, nullptr, result);
        return;
    case kObjOpDelete: {
        EmptyMemberList(source->FirstVariable());
        EmptyMemberList(source->FirstCMInst());
        EmptyMemberList(source->FirstParameter());
        if (void* picture = source->GetPicture()) {
            source->SetPicture(nullptr);
            ObjectOperation(&picture, kObjOpDelete, result, nullptr);
        }
        EmptyMemberList(source->FirstCodeBlock());
        return;
    }
    case kObjOpCopyAlt:
    case 28:
        break;
    default:
        return;
    }
    const bool adding = code == 28;
    void* copies = nullptr;
    for (CMInst* e = source->FirstCMInst(); e != nullptr; e = static_cast<CMInst*>(SuccElem(e)))
        if (void* copy = CopyHeapObject(e))
            AppendToList(&copies, copy);
    if (adding) {
        while (void* e = First(copies)) {
            auto* copy = static_cast<CMInst*>(e);
            TakeOut(copy);
            const CString unique = MakeUniqueInstanceName(copy, *target, copy->GetName().GetString());
            char ident[kIdentLength];
            TextToIdent(ident, unique.GetString());
            copy->SetIdent(ident);
            ApplyToPicture(copy->GetPicture(), 7, nullptr, result);
            target->AppendCMInst(copy);
        }
    }
    DeleteObjectList(&copies);
    void* blocks = nullptr;
    for (void* e = source->FirstCodeBlock(); e != nullptr; e = SuccElem(e)) {
        uint32_t word = 0;
        void* block = e;
        ObjectOperation(&block, kObjOpCopyAlt, &word, nullptr);
        if (void* copy = heap_detail::FromLink(word)) {
            if (adding)
                ApplyToPicture(copy, 7, nullptr, result);
            AppendToList(&blocks, copy);
        }
    }
    target->AdoptCodeBlocks(&blocks);
    void* variables = nullptr;
    void* parameters = nullptr;
    if (source->FirstVariable() != nullptr)
        ListOperationCollect(ListHeadOf(source->FirstVariable()), kObjOpCopyAlt, &variables);
    if (source->FirstParameter() != nullptr)
        ListOperationCollect(ListHeadOf(source->FirstParameter()), kObjOpCopyAlt, &parameters);
    target->AdoptVariableList(&variables);
    target->AdoptParameterList(&parameters);
    if (void* picture = source->GetPicture()) {
        void* copy = picture;
        uint32_t word = 0;
        ObjectOperation(&copy, code, &word, target);
    }
    PlaceTypeMembers(target, 0);
    if (gContentFitter != nullptr)
        gContentFitter(*target);
    for (CMInst* e = target->FirstCMInst(); e != nullptr; e = static_cast<CMInst*>(SuccElem(e)))
        SetSubModulePicturesHidden(*e, false);
}
