#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/Paths/name_stack.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"

#include <cstring>
#include <initializer_list>

namespace {

InstanceTypeLookup gInstanceTypeLookup = nullptr;
ContainerTypeCompiler gContainerTypeCompiler = nullptr;
int32_t gRebindMode = kRebindUndefined;
char gRebindName[kIdentLength] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Holding chains are finite, but a damaged model must not hang the placement.
constexpr int32_t kMaxPlacementDepth = 10000;

ObjType* LookUpMemberType(const ObjInst& instance, ObjType* holder) {
    return LookUpInstanceType(FindLookupUnit(holder), instance.GetTypeNameIdent(),
                              instance.GetTypeQualifierIdent(), instance.GetIdClass());
}

bool NeedsRebinding(const ObjInst& instance) {
    const ObjType* type = instance.GetType();
    if (type == GetUndefinedPlaceholder(type->GetIdClass()))
        return true;
    if (gRebindMode == kRebindByName)
        return IdentEqual(instance.GetTypeNameIdent(), gRebindName);
    if (gRebindMode == kRebindAll)
        return !IsRecursivePlaceholder(type);
    return false;
}

// A member whose type is missing: the placeholder, an unallocated layout and a revision change of the
// holder; a module instance also drops the holder's generated variables, which were made for the old
// type.
ObjType* UndefinedFor(ObjInst* instance, ObjType* holder) {
    ObjType* placeholder = GetUndefinedPlaceholder(instance->GetIdClass());
    instance->ResetAllocation();
    if (holder != nullptr) {
        ReportChange(holder, kChangeRevision);
        if (instance->IsModInst() && holder->IsPOUType())
            static_cast<POUType*>(holder)->DeleteSysGenVars();
    }
    return placeholder;
}

void PlaceList(void* first, ObjType* holder, int32_t flag) {
    for (void* e = first; e != nullptr;) {
        void* next = SuccElem(e);
        PlaceInstance(static_cast<ObjInst*>(e), holder, flag);
        e = next;
    }
}

void PlaceLists(POUType* type, std::initializer_list<void*> firsts, int32_t flag) {
    for (void* first : firsts)
        PlaceList(first, type, flag);
}

} // namespace

void SetInstanceTypeLookup(InstanceTypeLookup lookup) {
    NoteHookSlot("SetInstanceTypeLookup", lookup != nullptr);
    gInstanceTypeLookup = lookup;
}

ObjType* LookUpInstanceType(SourceCodeUnit* unit, const char* typeName, const char* qualifier,
                            int32_t idClass) {
    return gInstanceTypeLookup != nullptr ? gInstanceTypeLookup(unit, typeName, qualifier, idClass) : nullptr;
}

int32_t GetRebindMode() {
    return gRebindMode;
}

const char* GetRebindName() {
    return gRebindName;
}

void SetRebindMode(int32_t mode, const char* ident) {
    gRebindMode = mode;
    if (ident != nullptr)
        CopyIdent(ident, gRebindName);
    else
        std::memset(gRebindName, ' ', kIdentLength);
}

SourceCodeUnit* FindLookupUnit(const ObjType* holder) {
    for (int32_t depth = 0; holder != nullptr && depth < kMaxPlacementDepth; ++depth) {
        if (holder->GetOwningUnit() != nullptr)
            return holder->GetOwningUnit();
        if (holder->IsReusable() || holder->GetSingleInstance() == nullptr)
            return nullptr;
        holder = holder->GetSingleInstance()->GetHoldingType();
    }
    return nullptr;
}

void PlaceInstance(ObjInst* instance, ObjType* holder, int32_t flag) {
    if (instance == nullptr)
        return;
    instance->SetHoldingType(holder);
    // Whether the connections are matched to the parameters of a type newly bound.
    bool matchConnections = false;
    if (instance->GetType() == nullptr) {
        if (instance->GetSingleType() != nullptr) {
            instance->SetType(instance->GetSingleType());
        } else {
            ObjType* found = LookUpMemberType(*instance, holder);
            instance->SetType(found != nullptr ? found : UndefinedFor(instance, holder));
            matchConnections = found != nullptr;
        }
    } else if (instance->GetSingleType() == nullptr && NeedsRebinding(*instance)) {
        ObjType* found = LookUpMemberType(*instance, holder);
        ObjType* type = found != nullptr ? found : GetUndefinedPlaceholder(instance->GetIdClass());
        if (type == instance->GetType()) {
            instance->SetType(type);
        } else {
            matchConnections = true;
            // The module's drawing shows the old type until the editor draws it again.
            if (instance->IsCMInst() && holder != nullptr && holder->IsCMType())
                ModuleEditorServices().SetPictureHidden(static_cast<CMType*>(holder)->GetPicture(), true);
            instance->SetType(type);
            instance->ResetAllocation();
            if (holder != nullptr)
                ReportChange(holder, kChangeRevision);
        }
    }
    if (matchConnections)
        CheckParChangesOnBinding(instance);
    if (instance->GetSingleType() != nullptr)
        PlaceTypeMembers(instance->GetType(), flag);
    if (instance->IsCMInst()) {
        void* picture = static_cast<CMInst*>(instance)->GetPicture();
        if (picture != nullptr)
            ModuleEditorServices().RefreshPicture(picture);
    }
}

void PlaceTypeMembers(ObjType* type, int32_t flag) {
    if (type == nullptr)
        return;
    if (type->IsStructType()) {
        PlaceList(static_cast<DataType*>(type)->FirstComponent(), type, flag);
        return;
    }
    if (!type->IsPOUType())
        return;
    auto* pou = static_cast<POUType*>(type);
    if (type->IsFuncType()) {
        PlaceList(pou->FirstParameter(), type, flag);
    } else if (type->IsProgType()) {
        PlaceLists(pou,
                   {pou->FirstParameter(), pou->FirstVariable(), pou->FirstSysGenVar(), pou->FirstFBInst(),
                    pou->FirstExternalVariable(),
                    type->IsSingleProgType() ? pou->FirstCommunicationVariable() : nullptr},
                   flag);
        PlaceList(pou->FirstCMInst(), type, flag);
    } else if (type->IsFBType()) {
        PlaceLists(pou,
                   {pou->FirstParameter(), pou->FirstVariable(), pou->FirstSysGenVar(),
                    pou->FirstExtensibleParameter(), pou->FirstFBInst(), pou->FirstExternalVariable(),
                    pou->FirstCMInst()},
                   flag);
    } else if (type->IsCMType()) {
        if (type->IsRootModType())
            PlaceLists(pou, {pou->FirstGlobalVariable(), pou->FirstProgram(), pou->FirstDiagramInst()}, flag);
        if (type->IsSingleModType())
            PlaceList(pou->FirstCommunicationVariable(), type, flag);
        PlaceLists(pou,
                   {pou->FirstParameter(), pou->FirstSysGenVar(), pou->FirstVariable(), pou->FirstFBInst(),
                    pou->FirstExternalVariable(), pou->FirstCMInst()},
                   flag);
    } else if (type->IsDiagramType()) {
        if (type->IsReusableDiagramType())
            PlaceList(pou->FirstParameter(), type, flag);
        if (type->IsSingleDiagramType())
            PlaceList(pou->FirstCommunicationVariable(), type, flag);
        PlaceLists(pou,
                   {pou->FirstSysGenVar(), pou->FirstVariable(), pou->FirstFBInst(), pou->FirstCMInst(),
                    pou->FirstDiagramInst()},
                   flag);
    }
}

void PlaceContainerTypes(TypeDefs& container, int32_t flag) {
    for (int32_t idClass = kIdClassData; idClass <= kIdClassFunction; ++idClass)
        for (ObjType* type = container.FirstOfKind(idClass); type != nullptr;
             type = static_cast<ObjType*>(SuccElem(type)))
            PlaceTypeMembers(type, flag);
}

void SetContainerTypeCompiler(ContainerTypeCompiler compiler) {
    NoteHookSlot("SetContainerTypeCompiler", compiler != nullptr);
    gContainerTypeCompiler = compiler;
}

void CompileContainerTypes(TypeDefs& container) {
    if (gContainerTypeCompiler == nullptr)
        return;
    for (int32_t idClass = kIdClassData; idClass < kIdClassFunction; ++idClass)
        for (ObjType* type = container.FirstOfKind(idClass); type != nullptr;
             type = static_cast<ObjType*>(SuccElem(type)))
            gContainerTypeCompiler(*type, idClass != kIdClassData);
}

void ReplaceTypeMembers(ObjType& type) {
    const CString name = type.GetName();
    ModuleEditorServices().BeginTypeReplacement(name);
    PlaceTypeMembers(&type, 0);
    ModuleEditorServices().EndTypeReplacement(name);
}

void BuildDataMemberName(ObjInst* instance, int32_t offset, DataMemberContext& context, int32_t& depth) {
    for (int32_t step = 0; instance != nullptr && step < kMaxPlacementDepth; ++step) {
        if (context.pathText != nullptr && instance->GetDescription() != nullptr)
            *context.pathText = instance->CopyDescription();
        context.found = instance;
        if (context.collectNames) {
            PushPathName(instance->OwnIdent());
            ++depth;
        }
        const ObjType* type = instance->GetType();
        const bool enter = type != nullptr && type->IsStructType() &&
                           (context.byLimit ? type->PeekCompilerData() != nullptr &&
                                                  type->PeekCompilerData()->instanceSize > context.limit
                                            : depth <= context.maxDepth);
        if (enter) {
            ObjInst* component = nullptr;
            int32_t componentOffset = 0;
            for (void* e = static_cast<const DataType*>(type)->LastComponent(); e != nullptr;
                 e = e == static_cast<const DataType*>(type)->FirstComponent() ? nullptr : PredElem(e)) {
                auto* candidate = static_cast<ObjInst*>(e);
                auto* data = static_cast<DataInstCompilerData*>(candidate->PeekCompilerData());
                const int32_t at = data != nullptr ? (data->placement & 0xFFFF) : 0;
                if (at <= offset) {
                    component = candidate;
                    componentOffset = at;
                    break;
                }
            }
            if (component != nullptr) {
                instance = component;
                offset -= componentOffset;
                continue;
            }
        }
        const uint32_t attributes =
            instance->IsDataInst() ? static_cast<const DataInst*>(instance)->GetAttributes() : 0;
        if ((attributes & 0x004) != 0) {
            context.kind = 2;
            context.offsetFound = offset;
        } else if ((attributes & 0x002) != 0) {
            context.kind = 4;
        } else if (instance->IsParameter()) {
            context.kind = 3;
        } else if (instance->IsVariable() || instance->IsStructComponent() || instance->IsArrayComponent() ||
                   instance->IsCommunicationVariable()) {
            context.kind = 1;
        } else {
            context.kind = 0;
        }
        return;
    }
}

ObjInst* BuildPOUName(ObjInst* start, int32_t offset, bool pushNames) {
    ObjInst* current = start;
    ObjInst* out = start;
    while (offset > 1) {
        if (current == nullptr) {
            mPrint(0, "BuildPOUName(): NULL pointer detected. Offset: %d  PathName: %s ", offset,
                   JoinNameStack().GetString());
            return out;
        }
        auto* type = static_cast<POUType*>(current->GetType());
        ObjInst* found = nullptr;
        int32_t foundOffset = 0;
        if (type != nullptr && type->IsPOUType()) {
            for (void* first :
                 {static_cast<void*>(type->FirstProgram()), static_cast<void*>(type->FirstFBInst()),
                  static_cast<void*>(type->FirstCMInst()), static_cast<void*>(type->FirstDiagramInst())}) {
                for (void* e = first; e != nullptr && found == nullptr; e = SuccElem(e)) {
                    auto* sub = static_cast<ObjInst*>(e);
                    auto* data = static_cast<POUInstCompilerData*>(sub->PeekCompilerData());
                    const ObjType* subType = sub->GetType();
                    if (data == nullptr || subType == nullptr || subType->PeekCompilerData() == nullptr ||
                        !subType->IsPOUType())
                        continue;
                    const int32_t pouOffset = data->placement & 0xFFFF;
                    const int32_t subtree =
                        static_cast<const POUTypeCompilerData*>(subType->PeekCompilerData())->subtreeSize;
                    if (pouOffset + subtree >= offset) {
                        found = sub;
                        foundOffset = pouOffset;
                    }
                }
                if (found != nullptr)
                    break;
            }
        }
        if (found == nullptr) {
            mPrint(0, "BuildPOUName(): NULL pointer detected. Offset: %d  PathName: %s ", offset,
                   JoinNameStack().GetString());
            mPrint(0, "BuildPOUName(): POU Instance: %s ", current->GetName().GetString());
            return out;
        }
        if (pushNames)
            PushPathName(found->OwnIdent());
        offset = static_cast<int16_t>(offset - foundOffset);
        current = found;
        out = found;
    }
    return out;
}
