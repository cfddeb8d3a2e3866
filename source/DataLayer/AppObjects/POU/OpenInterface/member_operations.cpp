#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/guid.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/active_unit_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Parameters/value_texts.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/member_lookups.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <utility>
#include <vector>

namespace {

IOpenInterfaceNotices* gOINotices = nullptr;

inline constexpr int kMaxSignalName = 64;
inline constexpr int32_t kMaxCodeBlocks = 100;

enum class OIMemberKind {
    kCMInst,
    kDiagramInst,
    kFBInst,
    kCommunicationVariable,
    kParameter,
    kVariable,
    kSignal
};

int32_t DeclarationKindOf(OIMemberKind kind) {
    switch (kind) {
    case OIMemberKind::kCMInst:
        return kDeclCMInstance;
    case OIMemberKind::kDiagramInst:
        return kDeclDiagramInstance;
    case OIMemberKind::kFBInst:
        return kDeclFBInstance;
    case OIMemberKind::kCommunicationVariable:
        return kDeclCommunicationVariable;
    case OIMemberKind::kParameter:
        return kDeclParameter;
    case OIMemberKind::kSignal:
        return kDeclSignal;
    case OIMemberKind::kVariable:
        break;
    }
    return kDeclVariable;
}

bool IsSingleType(const ObjType* type) {
    return type != nullptr &&
           (type->IsSingleProgType() || type->IsSingleModType() || type->IsSingleDiagramType());
}

// A single module type whose instance lies, at some depth, in the application's root module type.
bool IsSingleModuleWithinRoot(const ObjType* type) {
    if (type == nullptr || !type->IsSingleModType())
        return false;
    for (const ObjType* t = type; t != nullptr; t = t->GetOwnerType())
        if (t->IsRootModType())
            return true;
    return false;
}

MemberList VariableListOf(OIVariableList list) {
    switch (list) {
    case OIVariableList::kExternalVariables:
        return MemberList::ExternalVariables;
    case OIVariableList::kGlobalVariables:
        return MemberList::GlobalVariables;
    case OIVariableList::kVariables:
        break;
    }
    return MemberList::Variables;
}

// The last member of the list a member of the kind goes to, and how many the list holds.
void* LastOfKind(OIMemberKind kind, const POUType& owner, const OIMemberRequest& request, int32_t& count) {
    switch (kind) {
    case OIMemberKind::kCMInst:
        count = owner.CountCMInsts();
        return owner.LastCMInst();
    case OIMemberKind::kDiagramInst:
        count = owner.CountDiagramInsts();
        return owner.LastDiagramInst();
    case OIMemberKind::kFBInst:
        count = owner.CountFBInsts();
        return owner.LastFBInst();
    case OIMemberKind::kCommunicationVariable:
        count = owner.CountCommunicationVariables();
        return owner.LastCommunicationVariable();
    case OIMemberKind::kParameter:
        count = request.extensibleParameter ? owner.CountExtensibleParameters() : owner.CountParameters();
        return request.extensibleParameter ? owner.LastExtensibleParameter() : owner.LastParameter();
    case OIMemberKind::kSignal:
        count = owner.CountSignals();
        return owner.LastSignal();
    case OIMemberKind::kVariable:
        break;
    }
    switch (request.variableList) {
    case OIVariableList::kExternalVariables:
        count = owner.CountExternalVariables();
        return owner.LastExternalVariable();
    case OIVariableList::kGlobalVariables:
        count = owner.CountGlobalVariables();
        return owner.LastGlobalVariable();
    case OIVariableList::kVariables:
        break;
    }
    count = owner.CountVariables();
    return owner.LastVariable();
}

bool PlacementAllowed(OIMemberKind kind, POUType* owner, const OIMemberRequest& request) {
    switch (kind) {
    case OIMemberKind::kFBInst:
        return !request.row.type.IsEmpty() && IsValidQualifiedName(request.row.type);
    case OIMemberKind::kCommunicationVariable:
        return IsSingleType(owner) || IsSingleType(owner->GetOwnerType());
    case OIMemberKind::kParameter:
        return owner->HasMemberList(request.extensibleParameter ? MemberList::ExtensibleParameters
                                                                : MemberList::Parameters);
    case OIMemberKind::kVariable:
        return owner->HasMemberList(VariableListOf(request.variableList));
    case OIMemberKind::kSignal:
        return IsSingleModuleWithinRoot(owner) || owner->IsSingleDiagramType() || owner->IsSingleProgType() ||
               owner->IsFuncType();
    case OIMemberKind::kCMInst:
    case OIMemberKind::kDiagramInst:
        break;
    }
    return true;
}

CString PositionName(OIMemberKind kind, const void* position) {
    if (position == nullptr)
        return CString();
    if (kind == OIMemberKind::kSignal)
        return static_cast<const Signal*>(position)->GetName();
    return static_cast<const ObjInst*>(position)->GetName();
}

bool NamesEqual(const CString& a, const CString& b) {
    char x[kIdentLength];
    char y[kIdentLength];
    CStringToIdent(a, x);
    CStringToIdent(b, y);
    return IdentEqual(x, y);
}

bool HasSignalNamed(const POUType* owner, const CString& name) {
    for (Signal* s = owner->FirstSignal(); s != nullptr; s = static_cast<Signal*>(SuccElem(s)))
        if (s->GetName().CompareNoCase(name) == 0)
            return true;
    return false;
}

bool CheckName(OIMemberKind kind, POUType* owner, const OIMemberRequest& request, OIResult& result) {
    const CString& name = request.row.name;
    if (kind == OIMemberKind::kSignal) {
        if (name.IsEmpty() || name.GetLength() > kMaxSignalName || name.Find('\\') >= 0) {
            result.Fail(model_oi::kName, model_oi::kTextName);
            return false;
        }
        if (name.CompareNoCase(PositionName(kind, request.position)) != 0 && HasSignalNamed(owner, name)) {
            result.Fail(model_oi::kAlreadyExist, model_oi::kTextAlreadyExists);
            return false;
        }
        return true;
    }
    char ident[kIdentLength];
    if (name.IsEmpty() || name.GetLength() > kIdentLength ||
        !CheckIdentifierColumn(name, 0, 0, ident, nullptr)) {
        result.Fail(model_oi::kName, model_oi::kTextName);
        return false;
    }
    if (!NamesEqual(name, PositionName(kind, request.position)) && owner->FindMember(ident) != nullptr) {
        result.Fail(model_oi::kAlreadyExist, model_oi::kTextAlreadyExists);
        return false;
    }
    return true;
}

void InsertAfter(OIMemberKind kind, POUType* owner, const OIMemberRequest& request, void* member,
                 void* predecessor) {
    auto* instance = static_cast<ObjInst*>(member);
    auto* before = static_cast<ObjInst*>(predecessor);
    switch (kind) {
    case OIMemberKind::kCMInst:
        owner->InsertCMInstAfter(static_cast<CMInst*>(instance), static_cast<CMInst*>(before));
        break;
    case OIMemberKind::kDiagramInst:
        owner->InsertDiagramInstAfter(static_cast<DiagramInst*>(instance), static_cast<DiagramInst*>(before));
        break;
    case OIMemberKind::kFBInst:
        owner->InsertFBInstAfter(static_cast<FBInst*>(instance), static_cast<FBInst*>(before));
        break;
    case OIMemberKind::kCommunicationVariable:
        owner->InsertCommunicationVariableAfter(static_cast<CommunicationVariable*>(instance),
                                                static_cast<CommunicationVariable*>(before));
        break;
    case OIMemberKind::kParameter:
        if (request.extensibleParameter)
            owner->InsertExtensibleParameterAfter(static_cast<Parameter*>(instance),
                                                  static_cast<Parameter*>(before));
        else
            owner->InsertParameterAfter(static_cast<Parameter*>(instance), static_cast<Parameter*>(before));
        break;
    case OIMemberKind::kVariable:
        if (request.variableList == OIVariableList::kExternalVariables)
            owner->InsertExternalVariableAfter(instance, before);
        else if (request.variableList == OIVariableList::kGlobalVariables)
            owner->InsertGlobalVariableAfter(instance, before);
        else
            owner->InsertVariableAfter(instance, before);
        break;
    case OIMemberKind::kSignal:
        owner->InsertSignalAfter(static_cast<Signal*>(member), static_cast<Signal*>(predecessor));
        break;
    }
}

void NotifyEdited(ObjType* owner) {
    ReportChange(owner, kChangeEdit);
    if (gOINotices != nullptr) {
        gOINotices->ReportChangedObject(owner);
        gOINotices->PostEditCheck(owner);
    }
}

void* InsertOIMember(OIMemberKind kind, POUType* owner, OIMemberRequest& request, OIResult& result) {
    Assertion(owner != nullptr, "NULL");
    if (request.position != nullptr) {
        const ObjType* holder = kind == OIMemberKind::kSignal
                                    ? static_cast<Signal*>(request.position)->GetHoldingType()
                                    : static_cast<ObjInst*>(request.position)->GetHoldingType();
        Assertion(holder == owner, "Wrong owner");
    }
    if (!request.noCheck && !request.nameChecked && !CheckName(kind, owner, request, result))
        return nullptr;
    if (!PlacementAllowed(kind, owner, request)) {
        result.Fail(model_oi::kPath, model_oi::kTextPath);
        return nullptr;
    }
    void* predecessor = request.position != nullptr ? PredElem(request.position) : nullptr;
    int32_t index = request.position != nullptr
                        ? static_cast<int32_t>(ElemPosition(request.position, ListHeadOf(request.position)))
                        : 1;
    if (request.position == nullptr && request.append) {
        int32_t count = 0;
        predecessor = LastOfKind(kind, *owner, request, count);
        index = count + 1;
    }

    ActiveObjectScope object(owner);
    ActiveUnitScope unit(owner);
    HeapObj* built = nullptr;
    const bool ok = DeclarationFromTexts(DeclarationKindOf(kind), owner, request.row, index, !request.noCheck,
                                         request.messages, &built);
    if (!ok || built == nullptr) {
        DeleteHeapObject(built);
        result.Fail(model_oi::kName, model_oi::kTextName);
        return nullptr;
    }
    GUID guid;
    if (!request.guid.IsEmpty() && GuidFromString(request.guid.str(), &guid) &&
        (kind == OIMemberKind::kCMInst || kind == OIMemberKind::kDiagramInst ||
         kind == OIMemberKind::kFBInst))
        static_cast<POUInst*>(static_cast<ObjInst*>(built))->SetInstGUID(guid);
    if (request.position != nullptr) {
        if (kind == OIMemberKind::kSignal)
            DeleteSignal(static_cast<Signal*>(request.position), false);
        else
            DeleteMember(static_cast<ObjInst*>(request.position), false);
        request.position = nullptr;
    }
    InsertAfter(kind, owner, request, built, predecessor);
    if (kind != OIMemberKind::kSignal)
        PlaceInstance(static_cast<ObjInst*>(built), owner, 0);
    NotifyEdited(owner);
    return built;
}

bool CheckNewName(const CString& name, const POUType* root, OIResult& result) {
    char ident[kIdentLength];
    if (name.IsEmpty() || name.GetLength() > kIdentLength ||
        !CheckIdentifierColumn(name, 0, 0, ident, nullptr)) {
        result.Fail(model_oi::kName, model_oi::kTextName);
        return false;
    }
    if (root->FindMember(ident) != nullptr) {
        result.Fail(model_oi::kAlreadyExist, model_oi::kTextAlreadyExists);
        return false;
    }
    return true;
}

int32_t ParameterTypeCode(const ObjInst* instance, const CString& name) {
    Parameter* parameter = nullptr;
    ObjType* type = nullptr;
    FindInstanceTypeParameter(name, instance, &parameter, &type);
    return type != nullptr ? type->GetTypeCode() : 0;
}

} // namespace

void SetOpenInterfaceNotices(IOpenInterfaceNotices* notices) {
    NoteHookSlot("SetOpenInterfaceNotices", notices != nullptr);
    gOINotices = notices;
}

CMInst* OIInsertCMInst(POUType* owner, OIMemberRequest& request, OIResult& result) {
    return static_cast<CMInst*>(
        static_cast<ObjInst*>(InsertOIMember(OIMemberKind::kCMInst, owner, request, result)));
}

DiagramInst* OIInsertDiagramInst(POUType* owner, OIMemberRequest& request, OIResult& result) {
    return static_cast<DiagramInst*>(
        static_cast<ObjInst*>(InsertOIMember(OIMemberKind::kDiagramInst, owner, request, result)));
}

ObjInst* OIInsertFBInst(POUType* owner, OIMemberRequest& request, OIResult& result) {
    return static_cast<ObjInst*>(InsertOIMember(OIMemberKind::kFBInst, owner, request, result));
}

ObjInst* OIInsertCommunicationVariable(POUType* owner, OIMemberRequest& request, OIResult& result) {
    return static_cast<ObjInst*>(
        InsertOIMember(OIMemberKind::kCommunicationVariable, owner, request, result));
}

ObjInst* OIInsertParameter(POUType* owner, OIMemberRequest& request, OIResult& result) {
    return static_cast<ObjInst*>(InsertOIMember(OIMemberKind::kParameter, owner, request, result));
}

ObjInst* OIInsertVariable(POUType* owner, OIMemberRequest& request, OIResult& result) {
    return static_cast<ObjInst*>(InsertOIMember(OIMemberKind::kVariable, owner, request, result));
}

Signal* OIInsertSignal(POUType* owner, OIMemberRequest& request, OIResult& result) {
    return static_cast<Signal*>(InsertOIMember(OIMemberKind::kSignal, owner, request, result));
}

bool OISetConnectionValues(ObjInst* instance, const CString* names, const CString* texts, int32_t count,
                           OIResult& result) {
    if (instance == nullptr)
        return false;
    std::vector<ParAlias*> parsed;
    for (int32_t i = 0; i < count; ++i) {
        char ident[kIdentLength];
        CStringToIdent(names[i], ident);
        ParAlias* alias = NewParAlias(ident);
        parsed.push_back(alias);
        if (!ParseConnectionValue(texts[i], alias, ParameterTypeCode(instance, names[i]))) {
            for (ParAlias* p : parsed)
                DeleteParAlias(p);
            result.Fail(model_oi::kName, model_oi::kTextName, names[i]);
            return false;
        }
    }
    for (ParAlias* alias : parsed) {
        // An existing connection keeps its place in the list and takes the new value; further ones
        // of the same name go.
        if (ParAlias* existing = FindParAlias(instance, alias->name)) {
            std::swap(existing->origin, alias->origin);
            std::swap(existing->kind, alias->kind);
            std::swap(existing->value, alias->value);
            DeleteParAlias(alias);
            for (void* e = SuccElem(existing); e != nullptr;) {
                void* next = SuccElem(e);
                if (ParAliasNameEqual(static_cast<ParAlias*>(e)->name, existing->name))
                    DeleteParAlias(static_cast<ParAlias*>(e));
                e = next;
            }
            continue;
        }
        if (instance->IsModInst())
            static_cast<ModInst*>(instance)->AppendParAlias(alias);
        else if (instance->IsFBInst() || instance->IsProgInst())
            static_cast<FBInst*>(instance)->AppendParAlias(alias);
        else
            DeleteParAlias(alias);
    }
    if (ObjType* holder = instance->GetHoldingType())
        NotifyEdited(holder);
    return true;
}

CMInst* OICreateApplicationControlModule(POUType* root, const CString& name, OIResult& result) {
    if (!CheckNewName(name, root, result))
        return nullptr;
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    auto* instance = new CMInst(ident);
    instance->SetSingleType(new SingleModType(ident));
    root->AppendCMInst(instance);
    PlaceInstance(instance, root, 0);
    NotifyEdited(root);
    return instance;
}

ProgInst* OICreateApplicationProgram(POUType* root, const CString& name, OIResult& result) {
    if (!CheckNewName(name, root, result))
        return nullptr;
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    auto* program = new ProgInst(ident);
    program->SetSingleType(new SingleProgType(ident));
    root->AppendProgram(program);
    PlaceInstance(program, root, 0);
    NotifyEdited(root);
    return program;
}

DiagramInst* OICreateApplicationDiagram(POUType* root, const CString& name, OIResult& result) {
    if (!CheckNewName(name, root, result))
        return nullptr;
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    auto* diagram = new DiagramInst(ident);
    diagram->SetSingleType(new SingleDiagramType(ident));
    root->AppendDiagramInst(diagram);
    PlaceInstance(diagram, root, 0);
    NotifyEdited(root);
    return diagram;
}

ObjType* OICreateType(TypeDefs& container, const CString& name, int32_t idClass, OIResult& result) {
    Assertion(idClass >= kIdClassData && idClass <= kIdClassFunction, "Wrong IdClass");
    char ident[kIdentLength];
    if (name.IsEmpty() || name.GetLength() > kIdentLength ||
        !CheckIdentifierColumn(name, 0, 0, ident, nullptr)) {
        result.Fail(model_oi::kName, model_oi::kTextInvalidName);
        return nullptr;
    }
    if (container.FindObjType(ident, idClass) != nullptr) {
        result.Fail(model_oi::kAlreadyExist, model_oi::kTextAlreadyExists);
        return nullptr;
    }
    ObjType* type = nullptr;
    switch (idClass) {
    case kIdClassData:
        type = new StructType(ident);
        break;
    case kIdClassCM:
        type = new ReusableModType(ident);
        break;
    case kIdClassDiagram:
        type = new ReusableDiagramType(ident);
        break;
    case kIdClassFB:
        type = new FBType(ident);
        break;
    case kIdClassProgram:
        type = new ReusableProgType(ident);
        break;
    default:
        type = new FuncType(ident);
        break;
    }
    container.Insert(type);
    if (container.GetUnit() != nullptr)
        ModelUnitServices().MarkChanged(container.GetUnit());
    if (gOINotices != nullptr)
        gOINotices->ReportUnitChanged(container.GetUnit());
    return type;
}

CodeBlockType* MakeCodeBlock(int32_t kind, const char* ident, const CString& text) {
    SuperStr source = nullptr;
    CStringToSuperString(text, &source);
    CodeBlockType* block = nullptr;
    switch (kind) {
    case 0:
        block = new StructuredTextType(ident, source);
        break;
    case 1: {
        auto* il = new InstructionListType(ident);
        il->SetTextCopy(source);
        block = il;
        break;
    }
    case 2:
        block = new STFunctionBlockType(ident, source);
        break;
    case 3:
        block = new STLadderDiagramType(ident, source);
        break;
    default:
        block = new FunctionDiagramType(ident, std::u16string(text.str().begin(), text.str().end()));
        break;
    }
    DisposeSuperString(&source);
    return block;
}

CodeBlockType* OIInsertCodeBlock(POUType* owner, int32_t kind, const CString& name, const CString& text,
                                 CodeBlockType* position, bool noCheck, OIResult& result) {
    Assertion(owner != nullptr, "NULL");
    Assertion(position == nullptr || position->GetOwner() == owner, "Wrong owner");
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    if (!noCheck) {
        if (name.IsEmpty() || name.GetLength() > kIdentLength ||
            !CheckIdentifierColumn(name, 0, 0, ident, nullptr)) {
            result.Fail(model_oi::kName, model_oi::kTextName);
            return nullptr;
        }
        char other[kIdentLength];
        for (CodeBlockType* b = owner->FirstCodeBlock(); b != nullptr;
             b = static_cast<CodeBlockType*>(SuccElem(b))) {
            if (b == position)
                continue;
            b->GetName(other);
            if (IdentEqual(ident, other)) {
                result.Fail(model_oi::kAlreadyExist, model_oi::kTextAlreadyExists);
                return nullptr;
            }
        }
    }
    if (position == nullptr && owner->CountCodeBlocks() > kMaxCodeBlocks) {
        result.Fail(model_oi::kMaxNoExceeded, model_oi::kTextTooManyBlocks);
        return nullptr;
    }
    // Function diagrams live in diagram types; the sequences are made by the compiler's reader.
    const bool accepted = (kind >= 0 && kind <= 3) || (kind == 5 && owner->IsDiagramType());
    if (!accepted) {
        result.Fail(model_oi::kType, model_oi::kTextBlockKind);
        return nullptr;
    }
    CodeBlockType* block = MakeCodeBlock(kind, ident, text);
    void* predecessor = position != nullptr ? PredElem(position) : nullptr;
    if (position != nullptr) {
        TakeOut(position);
        DeleteHeapObject(position);
    }
    // A new block goes first, or where the replaced one stood.
    owner->AppendCodeBlock(block);
    TakeOut(block);
    if (predecessor != nullptr)
        IntoAfter(block, predecessor);
    else if (CodeBlockType* first = owner->FirstCodeBlock())
        Into(block, first);
    else
        owner->AppendCodeBlock(block);
    NotifyEdited(owner);
    return block;
}

void* ResolveObjectPath(const CString& path, POUType* applicationRoot, TypeDefs* library,
                        const CString& unitName, OIResult& result) {
    std::vector<CString> parts;
    int start = 0;
    for (CString part = path.Tokenize(".", start); start >= 0; part = path.Tokenize(".", start))
        parts.push_back(part.Trim());
    if (parts.empty()) {
        result.Fail(model_oi::kPath, model_oi::kTextPath, path);
        return nullptr;
    }
    void* object = nullptr;
    ObjType* type = nullptr;
    char ident[kIdentLength];
    CStringToIdent(parts[0], ident);
    if (applicationRoot != nullptr) {
        ObjInst* member = applicationRoot->FindMember(ident);
        if (member != nullptr && (member->IsProgInst() || member->IsDiagramInst() || member->IsCMInst())) {
            object = member;
            type = member->GetType();
        }
    } else if (library != nullptr) {
        for (int32_t idClass : {kIdClassFB, kIdClassCM, kIdClassDiagram})
            if (object == nullptr)
                if (ObjType* found = library->FindObjType(ident, idClass)) {
                    object = found;
                    type = found;
                }
        if (object == nullptr && parts.size() == 1) {
            result.Fail(model_oi::kDoesntExist, model_oi::kTextNotInUnit, unitName);
            return nullptr;
        }
    }
    CString sofar = parts[0];
    if (object == nullptr) {
        result.Fail(model_oi::kDoesntExist, model_oi::kTextNotFound, sofar);
        return nullptr;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        sofar += "." + parts[i];
        ObjInst* next = type != nullptr ? FindModuleOrFBInstance(parts[i], type) : nullptr;
        if (next == nullptr) {
            result.Fail(model_oi::kDoesntExist, model_oi::kTextNotFound, sofar);
            return nullptr;
        }
        object = next;
        type = next->GetType();
    }
    return object;
}

void* ResolveObjectPathFromText(const CString& path, OIResult& result) {
    const int dot = path.Find('.');
    CString unitName = dot >= 0 ? path.Left(dot) : path;
    unitName.Trim();
    char ident[kIdentLength];
    CStringToIdent(unitName, ident);
    IModelResolveServices* services = ModelResolveServices();
    SourceCodeUnit* unit =
        services != nullptr && !unitName.IsEmpty() ? services->FindProjectUnit(ident) : nullptr;
    if (unit == nullptr) {
        result.Fail(model_oi::kDoesntExist, model_oi::kTextNotFound, unitName);
        return nullptr;
    }
    POUType* root = nullptr;
    TypeDefs* library = nullptr;
    if (gOINotices != nullptr)
        gOINotices->UnitObjects(unit, &root, &library);
    return ResolveObjectPath(dot >= 0 ? path.Mid(dot + 1) : CString(), root, library, unitName, result);
}

void DeleteMember(ObjInst* member, bool notify) {
    if (member == nullptr)
        return;
    ObjType* holder = member->GetHoldingType();
    TakeOut(member);
    DeleteHeapObject(member);
    if (holder != nullptr) {
        ReportChange(holder, kChangeEdit);
        if (notify && gOINotices != nullptr)
            gOINotices->ReportChangedObject(holder);
    }
}

void DeleteSignal(Signal* signal, bool report) {
    if (signal == nullptr)
        return;
    ObjType* holder = signal->GetHoldingType();
    if (report && holder != nullptr)
        ReportChange(holder, kChangeEdit);
    if (gOINotices != nullptr)
        gOINotices->ReportUnitChanged(holder != nullptr ? FindLookupUnit(holder) : nullptr);
    TakeOut(signal);
    DeleteHeapObject(signal);
}

bool DeleteType(ObjType* type) {
    if (type == nullptr)
        return false;
    SourceCodeUnit* unit = FindLookupUnit(type);
    if (gOINotices != nullptr)
        gOINotices->ReleaseFromCopyPaste(type);
    if (type->IsReusable()) {
        const CString name = type->GetName();
        // Out of the container first, so that its index and search cursor let go of the type while it
        // is still linked.
        if (TypeDefs* container = type->GetContainer())
            container->Forget(type);
        TakeOut(type);
        DeleteHeapObject(type);
        if (gOINotices != nullptr)
            gOINotices->TypeDeleted(unit, name);
    }
    if (unit != nullptr) {
        ModelUnitServices().MarkChanged(unit);
        if (gOINotices != nullptr)
            gOINotices->ReportUnitChanged(unit);
    }
    return true;
}
