#include "source/DataLayer/AppObjects/POU/Paths/instance_paths.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/compiler_data_operations.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Paths/name_stack.h"
#include "source/DataLayer/AppObjects/POU/Types/member_lookups.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <string>

namespace {

bool gMarkGeneratedNames = false;
IDataInstContextResolver* gContextResolver = nullptr;

// The first handle of an instance relative to the root and the number of handles it spans.
int32_t FirstHandle(ObjInst& instance) {
    return OnlineHandleServices().GetInstanceHandle(instance);
}

int32_t HandleCount(ObjInst& instance) {
    ObjType* type = instance.GetType();
    return type != nullptr ? OnlineHandleServices().GetHandleCount(*type) : 0;
}

bool HoldsHandle(ObjInst& instance, int32_t handle) {
    const int32_t first = FirstHandle(instance);
    return handle >= first && handle < first + HandleCount(instance);
}

// The sub-instance of the type whose handle range holds the handle: programs, function-block,
// control-module and diagram instances in this order.
ObjInst* SubInstanceHolding(ObjInst& instance, int32_t handle) {
    ObjType* type = instance.GetType();
    if (type == nullptr || !type->IsPOUType())
        return nullptr;
    auto* pou = static_cast<POUType*>(type);
    for (void* first : {static_cast<void*>(pou->FirstProgram()), static_cast<void*>(pou->FirstFBInst()),
                        static_cast<void*>(pou->FirstCMInst()), static_cast<void*>(pou->FirstDiagramInst())})
        for (void* e = first; e != nullptr; e = SuccElem(e))
            if (HoldsHandle(*static_cast<ObjInst*>(e), handle))
                return static_cast<ObjInst*>(e);
    return nullptr;
}

// Down from the instance through the sub-instances that hold the handle, pushing their names.
ObjInst* WalkToHandle(ObjInst* instance, int32_t handle) {
    while (ObjInst* sub = SubInstanceHolding(*instance, handle)) {
        PushPathName(sub->OwnIdent());
        instance = sub;
    }
    return instance;
}

// Pushes the member at the offset of the type and, inside structures, the components that hold it.
ObjInst* PushMemberAt(ObjType* type, int32_t offset) {
    if (type == nullptr)
        return nullptr;
    DataInst* member = FindDataMemberAtOffset(type, offset);
    if (member == nullptr)
        return nullptr;
    DataMemberContext context;
    context.collectNames = true;
    context.maxDepth = 32;
    int32_t depth = 0;
    BuildDataMemberName(member, offset - GetDataOffset(member), context, depth);
    return context.found != nullptr ? context.found : member;
}

// The start's own name (an application's for the root) leads the text; a generated member says so.
void MarkGeneratedNames(ObjInst* start, ObjInst* addressed, CString& text) {
    if (start != nullptr)
        text = text.IsEmpty() ? start->GetName() : start->GetName() + "." + text;
    if (addressed != nullptr && addressed->IsSysGenVar())
        text += "<SysGen>";
}

void AppendSelector(ObjInst* addressed, CString& text) {
    if (addressed == nullptr || !addressed->IsSeqGenVar())
        return;
    const int32_t selector = static_cast<SeqGenVar*>(addressed)->GetValue();
    if (selector == 0)
        text += ":old";
    else if (selector == 1)
        text += ":new";
}

} // namespace

bool IsHandleInInstance(ObjInst* instance, uint16_t handle) {
    if (instance == nullptr || instance->GetType() == nullptr)
        return false;
    const int32_t current = OnlineHandleServices().GetCurrentInstanceHandle();
    return handle >= current &&
           handle < current + OnlineHandleServices().GetHandleCount(*instance->GetType());
}

void SetGeneratedNameMarking(bool on) {
    gMarkGeneratedNames = on;
}

void GetPathOfKey(POUInst* instance, uint64_t key, int32_t kind, int32_t depth, CString& text,
                  bool& complete) {
    text = CString();
    complete = false;
    const bool marking = gMarkGeneratedNames;
    gMarkGeneratedNames = false;
    if (instance == nullptr || (kind != kKeyBySubInstance && kind != kKeyByMember))
        return;
    const int32_t startDepth = NameStackDepth();
    ObjInst* holder = instance;
    ObjInst* addressed = nullptr;
    const auto offset = static_cast<int32_t>(KeyOffset(key));
    if (kind == kKeyBySubInstance) {
        holder = WalkToHandle(instance, KeyHandle(key));
        addressed =
            PushMemberAt(holder->GetType(), offset - OnlineHandleServices().GetLayoutWord(*holder, 2));
    } else {
        addressed = PushMemberAt(instance->GetType(), offset);
        // The second look-up: the offset as a POU offset of a sub-instance.
        if (addressed == nullptr)
            addressed = BuildPOUName(instance, offset, true);
    }
    complete = addressed != nullptr && (depth <= 0 || NameStackDepth() - startDepth == depth);
    text = JoinNameStack();
    if (marking)
        MarkGeneratedNames(instance, addressed, text);
    AppendSelector(addressed, text);
}

void GetPathOfHandle(POUInst* instance, uint16_t handle, CString& text) {
    if (instance == nullptr) {
        text = CString();
        return;
    }
    if (handle == 0) {
        text = instance->GetName();
        return;
    }
    bool complete = false;
    const int32_t first = FirstHandle(*instance);
    if (handle >= first && handle <= first + HandleCount(*instance) - 1) {
        text = JoinNameStack();
        return;
    }
    GetPathOfKey(instance, MakeHandleKey(handle, 0), kKeyBySubInstance, 0, text, complete);
}

void GetPathOfHandle16(POUInst* instance, uint16_t handle, CString& text) {
    bool complete = false;
    GetPathOfKey(instance, MakeHandleKey(handle, 0), kKeyBySubInstance, 0, text, complete);
}

ObjInst* FindInstanceByPathEx(uint64_t key, CString& text) {
    IModelUnitContext* context = ModelUnitContext();
    CMInst* root = context != nullptr ? context->GetRootModule(context->GetActiveProgramUnit()) : nullptr;
    ClearNameStack();
    const uint16_t handle = KeyHandle(key);
    if (root == nullptr || handle >= HandleCount(*root)) {
        text = CString();
        return nullptr;
    }
    if (key > 0xFFFFFFFFull)
        PushPathName(root->OwnIdent());
    ObjInst* found = WalkToHandle(root, handle);
    text = JoinNameStack();
    return found;
}

void SetDataInstContextResolver(IDataInstContextResolver* resolver) {
    NoteHookSlot("SetDataInstContextResolver", resolver != nullptr);
    gContextResolver = resolver;
}

bool FindVariableByPath(const char* path, DataInstContext& context) {
    context = DataInstContext{};
    IModelUnitContext* units = ModelUnitContext();
    if (path == nullptr || units == nullptr)
        return false;
    const std::string text(path);
    const size_t firstDot = text.find('.');
    const std::string applicationName = text.substr(0, firstDot);
    SourceCodeUnit* application = units->FindUnitByName(applicationName.c_str());
    if (application == nullptr || !units->IsApplication(application))
        return false;
    ObjInst* current = units->GetRootModule(application);
    if (current == nullptr)
        return false;
    void* previous = GetObjectUnderOperation();
    bool found = true;
    size_t position = firstDot;
    while (position != std::string::npos && found) {
        const size_t start = position + 1;
        const size_t next = text.find('.', start);
        const std::string part =
            text.substr(start, next == std::string::npos ? std::string::npos : next - start);
        char ident[kIdentLength];
        const bool fits = TextToIdentFits(part.c_str(), ident);
        ObjInst* member =
            fits && current->GetType() != nullptr ? current->GetType()->FindMember(ident) : nullptr;
        if (member == nullptr) {
            context.holder = current;
            found = gContextResolver != nullptr &&
                    gContextResolver->Resolve(current, text.c_str() + start, context);
            SetObjectUnderOperation(previous);
            return found;
        }
        SetObjectUnderOperation(member);
        if (member->IsPOUInst())
            context.holder = member;
        current = member;
        position = next;
    }
    context.instance = current;
    if (context.holder == nullptr)
        context.holder = units->GetRootModule(application);
    SetObjectUnderOperation(previous);
    return true;
}

DataInst* GetDataInstFromText(const char* text) {
    return gContextResolver != nullptr && text != nullptr ? gContextResolver->DataInstFromText(text)
                                                          : nullptr;
}

ObjInst* FindPOUInstanceAtOffset(int32_t offset, CString* path) {
    void* edited = GetObjectUnderEdit();
    ObjInst* module = nullptr;
    if (edited != nullptr && IsInstanceElement(edited))
        module = static_cast<ObjInst*>(edited);
    else if (edited != nullptr && IsTypeElement(edited))
        module = static_cast<ObjType*>(edited)->GetSingleInstance();
    if (module == nullptr || module->GetType() == nullptr || !module->GetType()->IsPOUType())
        return nullptr;
    const auto* data = static_cast<const POUTypeCompilerData*>(module->GetType()->GetCompilerData());
    if (offset < 1 || offset > data->subtreeSize)
        return nullptr;
    if (path != nullptr) {
        ClearNameStack();
        PushPathName(module->OwnIdent());
    }
    ObjInst* found = BuildPOUName(module, offset, path != nullptr);
    if (path != nullptr)
        *path = JoinNameStack();
    return found;
}
