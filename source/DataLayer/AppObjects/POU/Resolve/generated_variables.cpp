#include "source/DataLayer/AppObjects/POU/Resolve/generated_variables.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_reports.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <cstring>

namespace {

constexpr int32_t kAnyTypeCode = 20;
constexpr uint32_t kGeneratedFlag = 0x2;
constexpr uint32_t kKeptFlag = 0x8;
constexpr const char kMultiSize[] = "MultiSize";

POUModelTextSource gTextSource = nullptr;

CString ModelText(const char* key) {
    if (gTextSource != nullptr)
        return gTextSource(key);
    return std::strcmp(key, "VISIBLERR") == 0 ? CString("type %1 cannot be reached from %2") : CString(key);
}

CString IdentText(const char* ident) {
    CString text;
    IdentToCString(ident, text);
    return text;
}

void Replace(CString& text, const char* what, const CString& with) {
    for (int at = text.Find(what); at >= 0; at = text.Find(what, at + with.GetLength()))
        text = text.Left(at) + with + text.Mid(at + static_cast<int>(std::strlen(what)));
}

SysGenVar* NewVariableOfKind(int32_t kind, const char* name) {
    ident blank;
    TextToIdent(blank, "");
    switch (kind) {
    case kVarCompGen:
        return new CompGenVar(name);
    case kVarSeqGen:
        return new SeqGenVar(name);
    case kVarGraphGen:
        return new GraphGenVar(blank);
    case kVarDefGen:
        return new DefGenVar(blank);
    case kVarLitGen:
        return new LitGenVar(blank);
    case kVarSTBatchGen:
        return new STBatchGenVar(name);
    case 9:
        return new FDCompGenVar("");
    default:
        AssertFailed("VariableVariant");
    }
}

uint32_t FlagsOfKind(int32_t kind) {
    switch (kind) {
    case kVarCompGen:
    case kVarLitGen:
        return kGeneratedFlag;
    case 9:
        return 0;
    default:
        return kKeptFlag;
    }
}

// Literals go last; every other kind goes first, behind nothing but the "MultiSize" variable.
void FileGenerated(POUType* scope, SysGenVar* variable, int32_t kind) {
    if (kind == kVarLitGen) {
        scope->AppendSysGenVar(variable);
        return;
    }
    ident multiSize;
    TextToIdent(multiSize, kMultiSize);
    auto* first = static_cast<ObjInst*>(scope->FirstSysGenVar());
    const bool keepFirst =
        first != nullptr && first->IsSysGenVar() && CompareIdent32(first->OwnIdent(), multiSize, false);
    scope->PrependSysGenVar(variable);
    if (keepFirst)
        scope->PrependSysGenVar(first);
}

bool IsGeneratableType(const ObjType* type) {
    return type != nullptr &&
           (type->IsStructType() || (type->IsSimpleType() && type->GetTypeCode() != kAnyTypeCode));
}

SysGenVar* CreateReported(ObjType* dataType, ObjType* scopeType, const char* name, int32_t kind) {
    bool notFound = false;
    CString problem;
    ident typeName;
    if (dataType != nullptr)
        CopyIdent(dataType->OwnIdent(), typeName);
    else
        TextToIdent(typeName, "");
    SysGenVar* variable =
        CreateGeneratedVariable(dataType, typeName, scopeType, name, kind, &notFound, &problem);
    if (notFound) {
        ResolveDialogBytes().declarationReport = true;
        ReportResolveProblem(kResolveError, problem);
    }
    return variable;
}

} // namespace

void SetPOUModelTextSource(POUModelTextSource source) {
    NoteHookSlot("SetPOUModelTextSource", source != nullptr);
    gTextSource = source;
}

SysGenVar* CreateGeneratedVariable(ObjType* dataType, const char* typeName, ObjType* scopeType,
                                   const char* variableName, int32_t kind, bool* notFound,
                                   CString* messageText) {
    if (notFound != nullptr)
        *notFound = false;
    if (scopeType == nullptr || !scopeType->IsPOUType() || !IsGeneratableType(dataType))
        return nullptr;
    SourceCodeUnit* scopeUnit = scopeType->GetSourceCodeUnit();
    SourceCodeUnit* dataUnit = dataType->GetSourceCodeUnit();
    ident qualifier;
    TextToIdent(qualifier, dataUnit != nullptr ? ModelUnitServices().GetName(dataUnit).GetString() : "");

    ObjType* found = nullptr;
    if (IModelResolveServices* services = ModelResolveServices()) {
        if (scopeUnit != nullptr)
            found = services->ResolveQualifiedTypeRef(scopeUnit, qualifier, typeName, 0);
        if (found == nullptr && dataUnit != nullptr) {
            SourceCodeUnit* unit = services->FindProjectUnit(IdentText(qualifier).GetString());
            found = unit != nullptr ? services->FindObjTypeLocal(unit, typeName, 0) : nullptr;
            if (found != nullptr && !found->IsVisible())
                found = nullptr;
        }
    } else if (dataUnit == scopeUnit) {
        found = dataType; // without a project every type is in the one scope
    }
    if (found == nullptr) {
        CString text = ModelText("VISIBLERR");
        Replace(text, "%1", IdentText(typeName));
        Replace(text, "%2", scopeUnit != nullptr ? ModelUnitServices().GetName(scopeUnit) : CString());
        text = ": " + text + ".";
        if (messageText != nullptr)
            *messageText = text;
        if (notFound != nullptr)
            *notFound = true;
        return nullptr;
    }

    SysGenVar* variable = NewVariableOfKind(kind, variableName);
    variable->SetTypeNameIdent(typeName);
    variable->SetTypeQualifierIdent(qualifier);
    variable->SetDeclarationKind(kind == kVarLitGen ? 4 : 1, TaggedValue{kValUndefined, {}});
    variable->SetType(found);
    variable->SetAttributeWord(variable->GetAttributes() | FlagsOfKind(kind));

    auto* scope = static_cast<POUType*>(scopeType);
    FileGenerated(scope, variable, kind);
    if (scopeUnit != nullptr)
        ModelUnitServices().MarkChanged(scopeUnit);
    if (IsChangeTrackingOn()) {
        CommitPendingRevision();
        scope->GetDeclarationStamp().UpdateDateCode();
        if (IsUndefinedPlaceholder(scope) || IsRecursivePlaceholder(scope))
            scope->GetInterfaceStamp().UpdateDateCode();
        scope->ClearCache();
    }
    return variable;
}

SysGenVar* CreateGraphConnectionVariable(ObjType* dataType, ObjType* scopeType, ObjInst* const ends[4],
                                         const int32_t positions[4], int32_t endValue) {
    SysGenVar* variable = CreateReported(dataType, scopeType, "", kVarGraphGen);
    if (variable == nullptr)
        return nullptr;
    auto* graph = static_cast<GraphGenVar*>(variable);
    for (int i = 0; i < 4; ++i) {
        if (ends[i] != nullptr)
            graph->SetEndIdent(i, ends[i]->OwnIdent());
        graph->SetValue(i, positions[i]);
    }
    graph->SetValue(4, endValue);
    return variable;
}

SysGenVar* CreateBatchVariable(ObjType* dataType, ObjType* scopeType, int32_t value,
                               const char* variableName) {
    SysGenVar* variable = CreateReported(dataType, scopeType, variableName, kVarSTBatchGen);
    if (variable != nullptr)
        static_cast<STBatchGenVar*>(variable)->SetValue(value);
    return variable;
}

SysGenVar* CreateSequenceVariable(ObjType* dataType, ObjType* scopeType, int32_t value,
                                  const char* variableName) {
    SysGenVar* variable = CreateReported(dataType, scopeType, variableName, kVarSeqGen);
    if (variable != nullptr)
        static_cast<SeqGenVar*>(variable)->SetValue(value);
    return variable;
}

ProjGenVar* CreateProjectConstantVariable(ObjType* type, int32_t valueKind, const TaggedValue& value) {
    ident name;
    const ObjInst* single = type->FirstInstance();
    CopyIdent(type->IsReusable() || single == nullptr ? type->OwnIdent() : single->OwnIdent(), name);
    auto* variable = new ProjGenVar(name);
    variable->SetAttributeWord(variable->GetAttributes() | kAttrConstant);
    variable->SetConstantValue(valueKind, value);
    variable->SetType(type);
    if (valueKind == static_cast<int32_t>(kValString) && value.Value.s != nullptr)
        variable->SetStringLength(StringLength(value.Value.s) + 2);
    return variable;
}

ProjGenVar* GetProjectConstantVariable(ObjType* scope, const char* constantPath) {
    IModelResolveServices* services = ModelResolveServices();
    if (services == nullptr || scope == nullptr || !scope->IsPOUType())
        return nullptr;
    ObjType* type = nullptr;
    int32_t valueKind = 0;
    TaggedValue value{kValUndefined, {}};
    if (!services->LookupProjectConstant(scope, constantPath, &type, &valueKind, &value) || type == nullptr)
        return nullptr;
    auto* pou = static_cast<POUType*>(scope);
    for (void* e = pou->FirstProjGenVar(); e != nullptr; e = SuccElem(e)) {
        auto* existing = static_cast<ProjGenVar*>(e);
        if (existing->GetType() == type) {
            FreeTaggedValue(value);
            return existing;
        }
    }
    ProjGenVar* variable = CreateProjectConstantVariable(type, valueKind, value);
    pou->AppendProjGenVar(variable);
    return variable;
}

ObjInst* DefGenVarGetInstance(const DefGenVar* variable) {
    ObjType* holder = variable->GetHoldingType();
    return holder != nullptr ? holder->FindMember(variable->GetInstanceIdent()) : nullptr;
}

Parameter* DefGenVarGetParameter(DefGenVar* variable) {
    ObjInst* instance = DefGenVarGetInstance(variable);
    ObjType* type = instance != nullptr ? instance->GetType() : nullptr;
    if (type == nullptr || !type->IsPOUType())
        return nullptr;
    auto* pou = static_cast<POUType*>(type);
    int32_t position = 1;
    for (Parameter* p = pou->FirstParameter(); p != nullptr;
         p = static_cast<Parameter*>(SuccElem(p)), ++position)
        if (position == variable->GetValue() &&
            CompareIdent32(p->OwnIdent(), variable->GetParameterIdent(), false))
            return p;
    int32_t kind = 0;
    ObjInst* member = type->FindMemberEx(IdentText(variable->GetParameterIdent()).GetString(), &kind);
    if (member == nullptr || !member->IsParameter())
        return nullptr;
    position = 1;
    for (Parameter* p = pou->FirstParameter(); p != nullptr;
         p = static_cast<Parameter*>(SuccElem(p)), ++position)
        if (p == member)
            variable->SetValue(position);
    return static_cast<Parameter*>(member);
}

ObjType* ResolveInstanceTypeRef(const ObjInst* instance, SourceCodeUnit* unit, bool) {
    if (HeapConsistencyChecks)
        Assertion(instance->GetSingleType() == nullptr, "Not reusable");
    IModelResolveServices* services = ModelResolveServices();
    if (unit == nullptr || services == nullptr)
        return nullptr;
    const int32_t idClass = instance->GetIdClass();
    if (IdentLength(instance->GetTypeQualifierIdent()) > 0)
        return services->ResolveQualifiedTypeRef(unit, instance->GetTypeQualifierIdent(),
                                                 instance->GetTypeNameIdent(), idClass);
    bool another = false;
    ObjType* found = services->FindObjType(unit, instance->GetTypeNameIdent(), idClass, &another);
    return another ? nullptr : found;
}

void ReportResolveProblem(int32_t level, const CString& problemText) {
    ShowResolveProblem(problemText, CString(), CString(), level);
}

static void ReportWithCode(const ReferenceProblem& problem, ObjType* scope, const CString& context,
                           int32_t code) {
    if (code == 0 || scope == nullptr)
        return;
    ReferenceMessageMaker maker = GetReferenceMessageMaker();
    if (maker == nullptr)
        return;
    MessageBase* message = maker(code, scope, problem.objectText, problem.typeText, context);
    if (message == nullptr)
        return;
    PrintResolveMessage(*message);
    scope->GetMessages().Add(message);
}

void ReportReferenceProblem(const ReferenceProblem& problem, ObjType* scope, const CString& context) {
    if (problem.suppressed)
        return;
    static constexpr int32_t kCodes[] = {0, 2014, 2015, 0, 0, 2016, 2017};
    ReportWithCode(problem, scope, context,
                   problem.kind >= 1 && problem.kind <= 6 ? kCodes[problem.kind] : 0);
}

void ReportReferenceProblemEx(const ReferenceProblem& problem, ObjType* scope, const CString& context) {
    if (problem.suppressed)
        return;
    static constexpr int32_t kCodes[] = {0, 2005, 2007, 2018, 2008, 2009, 2019};
    ReportWithCode(problem, scope, context,
                   problem.kind >= 1 && problem.kind <= 6 ? kCodes[problem.kind] : 0);
}
