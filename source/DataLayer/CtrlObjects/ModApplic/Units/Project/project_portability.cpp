#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project_portability.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/portability_check.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_portability.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kLabelName = 20322;
constexpr int32_t kLabelTypeName = 20445;
constexpr int32_t kLabelInitialValue = 20447;
constexpr int32_t kLabelTaskName = 20405;
constexpr int32_t kLabelDescription = 20098;

IPortabilityServices gDefaultPortabilityServices;
IPortabilityServices* gPortabilityServices = &gDefaultPortabilityServices;

IPortabilityServices& Services() {
    return *gPortabilityServices;
}

struct CheckedText {
    CString object;
    CString kind;
    CString prefix;               // the description before " : "
    bool describeWithWord = true; // else the description ends with the whole checked text
    int32_t number = -1;
    CString label;
    CString location;
    bool skipDoubleUnderscore = false;
};

bool StartsWithTwoUnderscores(const CString& text) {
    return text.GetLength() > 2 && text[0] == '_' && text[1] == '_';
}

// One message when the text holds a character outside 7-bit ASCII.
bool CheckText(MessageBucket& bucket, const CString& text, const CheckedText& what) {
    int32_t start = 0;
    int32_t end = 0;
    CString word;
    if (!FindNonAsciiWord(text, start, end, word))
        return false;
    if (what.skipDoubleUnderscore && StartsWithTwoUnderscores(word))
        return false;
    PortabilityFinding finding;
    finding.object = what.object;
    finding.source = what.kind;
    finding.description = what.prefix + " : " + (what.describeWithWord ? word : text);
    finding.number = what.number;
    finding.label = what.label;
    finding.start = start;
    finding.end = end;
    finding.location = what.location;
    AddPortabilityMessage(bucket, finding);
    return true;
}

CString JoinKind(const CString& path, const char* word) {
    return path.IsEmpty() ? CString(word) : path + "." + word;
}

const char* TypeListKindWord(const ObjType* first) {
    if (first == nullptr)
        return nullptr;
    if (first->IsFuncType())
        return "function";
    if (first->IsDataType())
        return "datatype";
    if (first->IsCMType())
        return "cmtype";
    if (first->IsDiagramType())
        return "diagramtype";
    if (first->IsProgType())
        return "program";
    if (first->IsFBType())
        return "fbtype";
    return nullptr;
}

const char* MemberKindWord(const ObjInst* first, bool global) {
    if (first == nullptr)
        return nullptr;
    if (first->IsParameter())
        return static_cast<const DataInst*>(first)->IsPlainModuleVariable() ? "externalvariable"
                                                                            : "parameter";
    if (global)
        return "globalvariable";
    if (first->IsVariable())
        return "variable";
    if (first->IsStructComponent())
        return "structcomponent";
    if (first->IsCommunicationVariable())
        return "communicationvariable";
    if (first->IsProgInst())
        return "program";
    if (first->IsFBInst())
        return "fbinst";
    if (first->IsCMInst())
        return first->GetType() != nullptr && first->GetType()->IsSingleModType() ? "singlemodtype"
                                                                                  : "cminst";
    if (first->IsDiagramInst())
        return first->GetType() != nullptr && first->GetType()->IsSingleDiagramType() ? "diagram"
                                                                                      : "diagraminst";
    return nullptr;
}

void VerifyMember(ObjInst& member, const CString& kindPath, int32_t position, bool unnumbered,
                  MessageBucket& bucket) {
    if (member.GetSingleType() != nullptr) {
        VerifyType(*member.GetSingleType(), kindPath, bucket);
        return;
    }
    CheckedText what;
    what.object = Services().GetFullInstancePath(member);
    what.kind = kindPath;
    what.prefix = what.object;
    what.describeWithWord = false;
    what.number = unnumbered ? -1 : position;
    const CString name = member.GetName();
    if (!StartsWithTwoUnderscores(name)) {
        what.label = unnumbered ? CString() : Services().GetLabelText(kLabelName);
        CheckText(bucket, name, what);
    }
    if (const ObjType* type = member.GetType()) {
        what.label = unnumbered ? CString() : Services().GetLabelText(kLabelTypeName);
        CheckText(bucket, type->GetName(), what);
    }
    if (member.IsDataInst()) {
        what.label = unnumbered ? CString() : Services().GetLabelText(kLabelInitialValue);
        CheckText(bucket, GetInitialValueText(static_cast<const DataInst&>(member)), what);
    }
    if (member.IsFBInst()) {
        if (const char* task = static_cast<POUInst&>(member).GetTaskName(); task != nullptr) {
            what.label = Services().GetLabelText(kLabelTaskName);
            CheckText(bucket, task, what);
        }
    }
    what.label = Services().GetLabelText(kLabelDescription);
    CheckText(bucket, member.CopyDescription(), what);
}

void VerifyMemberList(ObjInst* first, const CString& kindPath, bool global, MessageBucket& bucket) {
    const char* word = MemberKindWord(first, global);
    const CString listKind = word != nullptr ? JoinKind(kindPath, word) : kindPath;
    const bool unnumbered =
        word != nullptr && (std::string(word) == "singlemodtype" || std::string(word) == "cminst");
    int32_t position = 1;
    for (ObjInst* member = first; member != nullptr; member = static_cast<ObjInst*>(SuccElem(member)))
        VerifyMember(*member, listKind, position++, unnumbered, bucket);
}

// The page number of the diagram page that holds the position: the nearest "<Page PageNo=\"" before.
int32_t DiagramPageNumber(const std::string& xml, size_t position) {
    if (position == 0 || position + 14 >= xml.size())
        return -1;
    const size_t page = xml.rfind("Page PageNo=\"", position);
    if (page == std::string::npos)
        return -1;
    return std::atoi(xml.c_str() + page + 13);
}

// The "Id" attribute of the element that holds the position: forward to the element's end, else back.
CString DiagramElementId(const std::string& xml, size_t position) {
    const size_t elementEnd = xml.find('>', position);
    size_t id = xml.find("Id=\"", position);
    if (id == std::string::npos || (elementEnd != std::string::npos && id > elementEnd))
        id = xml.rfind("Id=\"", position);
    if (id == std::string::npos)
        return CString();
    const size_t value = id + 4;
    const size_t close = xml.find('"', value);
    return CString(xml.substr(value, close == std::string::npos ? std::string::npos : close - value));
}

std::string NarrowDiagramText(const std::u16string& xml) {
    std::string text;
    text.reserve(xml.size());
    for (char16_t c : xml)
        text += c < 256 ? static_cast<char>(c) : '?';
    return text;
}

void VerifyCodeBlock(CodeBlockType& block, const CString& typeKindPath, MessageBucket& bucket) {
    POUType* owner = block.GetOwner();
    CString name;
    block.GetNameString(name);
    const CString typePath = owner != nullptr ? Services().GetFullTypePath(*owner, false) : CString();
    CheckedText what;
    what.object = typePath + "." + name;
    what.kind = typeKindPath + ".codeblock";
    what.prefix = what.object;
    what.number = 1;
    int32_t start = 0;
    int32_t end = 0;
    CString word;
    if (FindNonAsciiWord(name, start, end, word)) {
        PortabilityFinding finding;
        finding.object = what.object;
        finding.source = what.kind;
        finding.description = what.object;
        finding.number = 1;
        finding.start = start;
        finding.end = end;
        AddPortabilityMessage(bucket, finding);
    }
    what.number = -1;
    what.skipDoubleUnderscore = true;
    if (block.IsSTCommon() || block.IsStructuredText() || block.IsSTFunctionBlock() ||
        block.IsSTLadderDiagram()) {
        CheckText(bucket, static_cast<TextBlockType&>(block).GetTextString(), what);
    } else if (block.IsFunctionDiagram()) {
        const std::string xml = NarrowDiagramText(static_cast<FunctionDiagramType&>(block).GetXml());
        if (!FindNonAsciiWord(CString(xml), start, end, word) || StartsWithTwoUnderscores(word))
            return;
        PortabilityFinding finding;
        finding.object = what.object;
        finding.source = what.kind;
        finding.description = what.object + " : " + word;
        finding.number = DiagramPageNumber(xml, static_cast<size_t>(start));
        finding.start = start;
        finding.end = end;
        const CString id = DiagramElementId(xml, static_cast<size_t>(start));
        finding.location = id.IsEmpty() ? word : id;
        AddPortabilityMessage(bucket, finding);
    } else if (block.IsInstructionList()) {
        const CString text = static_cast<TextBlockType&>(block).GetTextString();
        if (!FindNonAsciiWord(text, start, end, word))
            return;
        const std::string s = text.str();
        int32_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < static_cast<size_t>(start); ++i)
            if (s[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        int32_t tabs = 1;
        for (size_t i = lineStart; i < static_cast<size_t>(start); ++i)
            tabs += s[i] == '\t' ? 1 : 0;
        PortabilityFinding finding;
        finding.object = what.object;
        finding.source = what.kind;
        finding.description = what.object + " : " + word;
        finding.number = line;
        finding.label = CString(std::to_string(tabs));
        finding.start = start;
        finding.end = end;
        AddPortabilityMessage(bucket, finding);
    } else if (block.IsSequenceList()) {
        auto* root = dynamic_cast<SeqBlock*>(static_cast<SequenceListType&>(block).GetSequence());
        if (root == nullptr || owner == nullptr)
            return;
        PortabilityVerificationVisitor visitor(&bucket, Services().GetFullTypePath(*owner, true) + "." + name,
                                               what.kind);
        root->Accept(visitor);
    }
}

void VerifySignals(const ObjType& type, Signal* first, const CString& kindPath, MessageBucket& bucket) {
    const CString typePath = Services().GetFullTypePath(type, false);
    CheckedText what;
    what.kind = kindPath + ".signal";
    what.describeWithWord = false;
    int32_t position = 1;
    for (Signal* signal = first; signal != nullptr; signal = static_cast<Signal*>(SuccElem(signal))) {
        what.object = typePath + "." + signal->GetName();
        what.prefix = what.object;
        what.number = position++;
        what.label = Services().GetLabelText(kLabelName);
        for (const CString* name : {&signal->GetName(), &signal->GetMemberPath()})
            if (!StartsWithTwoUnderscores(*name))
                CheckText(bucket, *name, what);
        if (const void* description = signal->GetDescription(); description != nullptr) {
            CString text;
            SuperStrToCString(description, text);
            what.label = Services().GetLabelText(kLabelDescription);
            CheckText(bucket, text, what);
        }
    }
}

IProjectConstant* NextConstant(IProjectConstant* constant) {
    return static_cast<IProjectConstant*>(static_cast<HeapObj*>(SuccElem(static_cast<HeapObj*>(constant))));
}

CString CountedText(const CountedString* text) {
    return text != nullptr ? CString(StringTextPtr(text), StringLength(text)) : CString();
}

// The value the owner gives the constant: a library's value, else the project's override.
const CountedString* OwnerValue(const IProjectConstant& constant, const LibraryUnit* library) {
    if (library != nullptr)
        return constant.FindLibraryValue(library) != nullptr ? constant.GetLibraryValueText(library)
                                                             : nullptr;
    return constant.GetOverrideValue();
}

bool HasOwnerValue(const IProjectConstant& constant, const LibraryUnit* library) {
    return library != nullptr ? constant.FindLibraryValue(library) != nullptr
                              : constant.GetOverrideValue() != nullptr;
}

void CheckConstant(const IProjectConstant& constant, const LibraryUnit* library, const CString& owner,
                   const CString& kindPath, MessageBucket& bucket) {
    CString path;
    constant.GetFullNameText(path);
    CString name;
    constant.GetNameText(name);
    CheckedText what;
    what.object = owner + "." + path;
    what.kind = kindPath;
    what.prefix = what.object;
    what.describeWithWord = false;
    CheckText(bucket, name, what);
    CheckText(bucket, CountedText(OwnerValue(constant, library)), what);
}

void VerifyConstantGroup(const IProjectConstant& group, const LibraryUnit* library, const CString& owner,
                         const CString& kindPath, MessageBucket& bucket) {
    const CString groupKind = JoinKind(kindPath, "projectconstant");
    for (IProjectConstant* child = group.FirstChild(); child != nullptr; child = NextConstant(child)) {
        if (!child->IsGroup() || (library != nullptr && child->FindLibraryValue(library) != nullptr)) {
            if (HasOwnerValue(*child, library))
                CheckConstant(*child, library, owner, groupKind, bucket);
            continue;
        }
        const IProjectConstant* below =
            library != nullptr ? child->FindFirstWithLibraryValue(library) : child->FindFirstOverridden();
        if (below == nullptr)
            continue;
        CheckConstant(*child, library, owner, groupKind, bucket);
        VerifyConstantGroup(*child, library, owner, groupKind, bucket);
    }
}

void VerifyTypeList(ObjType* first, const CString& unitKind, MessageBucket& bucket) {
    const char* word = TypeListKindWord(first);
    const CString kindPath = word != nullptr ? JoinKind(unitKind, word) : unitKind;
    for (ObjType* type = first; type != nullptr; type = static_cast<ObjType*>(SuccElem(type)))
        VerifyType(*type, kindPath, bucket);
}

} // namespace

CString IPortabilityServices::GetFullTypePath(const ObjType& type, bool) {
    return type.GetUnitQualifiedFullName();
}

CString IPortabilityServices::GetFullInstancePath(const ObjInst& instance) {
    const ObjType* holder = instance.GetHoldingType();
    return holder != nullptr ? GetFullTypePath(*holder, false) + "." + instance.GetName()
                             : instance.GetName();
}

CString IPortabilityServices::GetLabelText(int32_t) {
    return CString();
}

void SetPortabilityServices(IPortabilityServices* services) {
    NoteHookSlot("SetPortabilityServices", services != nullptr);
    gPortabilityServices = services != nullptr ? services : &gDefaultPortabilityServices;
}

void VerifyType(ObjType& type, const CString& kindPath, MessageBucket& bucket) {
    const CString path = Services().GetFullTypePath(type, false);
    CheckedText what;
    what.object = path;
    what.kind = kindPath;
    what.prefix = path;
    if (!type.IsRootModType()) {
        what.describeWithWord = false;
        CheckText(bucket, type.GetName(), what);
        what.describeWithWord = true;
    }
    if (const void* description = type.GetDescription(); description != nullptr) {
        CString text;
        SuperStrToCString(description, text);
        CheckText(bucket, text, what);
    }
    if (type.IsPOUType()) {
        auto& pou = static_cast<POUType&>(type);
        VerifyMemberList(pou.FirstParameter(), kindPath, false, bucket);
        VerifyMemberList(pou.FirstExtensibleParameter(), kindPath, false, bucket);
        VerifyMemberList(pou.FirstVariable(), kindPath, false, bucket);
        VerifyMemberList(pou.FirstGlobalVariable(), kindPath, true, bucket);
        VerifyMemberList(pou.FirstCommunicationVariable(), kindPath, false, bucket);
        VerifySignals(type, pou.FirstSignal(), kindPath, bucket);
        VerifyMemberList(pou.FirstExternalVariable(), kindPath, false, bucket);
        VerifyMemberList(pou.FirstFBInst(), kindPath, false, bucket);
        VerifyMemberList(pou.FirstCMInst(), kindPath, false, bucket);
        VerifyMemberList(pou.FirstDiagramInst(), kindPath, false, bucket);
        VerifyMemberList(pou.FirstProgram(), kindPath, false, bucket);
        for (CodeBlockType* block = pou.FirstCodeBlock(); block != nullptr;
             block = static_cast<CodeBlockType*>(SuccElem(block)))
            VerifyCodeBlock(*block, kindPath, bucket);
        if (type.IsCMType())
            Services().VerifyModuleGraphics(static_cast<CMType&>(type), bucket, kindPath);
    } else if (type.IsDataType()) {
        VerifyMemberList(static_cast<DataType&>(type).FirstComponent(), kindPath, false, bucket);
    }
}

void VerifyUnitConstants(LibraryUnit* library, MessageBucket& bucket) {
    if (CurrentProject == nullptr || CurrentProject->GetProjectConstantRoot() == nullptr)
        return;
    const CString owner = library != nullptr ? library->GetName() : CurrentProject->GetName();
    VerifyConstantGroup(*CurrentProject->GetProjectConstantRoot(), library, owner,
                        library != nullptr ? "library" : "project", bucket);
}

void VerifyUnit(SourceCodeUnit& unit, MessageBucket& bucket) {
    const CString kind = unit.IsLibraryUnit() ? "library" : "application";
    if (unit.IsLibraryUnit())
        VerifyUnitConstants(static_cast<LibraryUnit*>(&unit), bucket);
    CheckedText what;
    what.object = unit.GetName();
    what.kind = kind;
    what.prefix = unit.GetName();
    what.describeWithWord = false;
    CheckText(bucket, unit.GetName(), what);
    if (unit.IsApplicationUnit())
        if (ObjType* root = static_cast<ApplicationUnit&>(unit).GetRootModType())
            VerifyType(*root, kind, bucket);
    TypeDefs* types = unit.GetTypeDefs();
    if (types == nullptr)
        return;
    for (int32_t idClass :
         {kIdClassFunction, kIdClassData, kIdClassFB, kIdClassCM, kIdClassDiagram, kIdClassProgram})
        VerifyTypeList(types->FirstOfKind(idClass), kind, bucket);
}

void VerifyControllers(MessageBucket& bucket) {
    if (CurrentProject == nullptr)
        return;
    static const struct {
        int32_t protocol;
        const char* text;
    } kProtocols[] = {{1, "MMS"}, {3, "BrenBus"}, {4, "Trevo"}};
    for (ControlSystem* controller = CurrentProject->FirstControlSystem(); controller != nullptr;
         controller = static_cast<ControlSystem*>(SuccElem(controller))) {
        const CString named = controller->GetNamedVersion();
        CheckedText what;
        what.object = named;
        what.kind = "hwunit";
        what.prefix = named;
        what.describeWithWord = false;
        CheckText(bucket, controller->GetName(), what);
        Services().VerifyHardwareTree(*controller, bucket);
        for (const CString& task : Services().GetTaskNames(*controller)) {
            what.object = named + "." + task;
            what.kind = "controller.task";
            what.prefix = named;
            CheckText(bucket, task, what);
        }
        for (const auto& protocol : kProtocols)
            for (const auto& variable :
                 Services().GetAccessVariables(controller->GetName(), protocol.protocol)) {
                if (variable.number < 1)
                    continue;
                what.object = controller->GetName() + "." + variable.text;
                what.kind = "controller.accessvariable";
                what.prefix = controller->GetName() + "." + protocol.text;
                what.number = variable.number;
                CheckText(bucket, variable.text, what);
                what.number = -1;
            }
    }
}

void VerifyProject(MessageBucket& bucket) {
    if (CurrentProject == nullptr)
        return;
    CheckedText what;
    what.object = CurrentProject->GetName();
    what.kind = "project";
    what.prefix = CurrentProject->GetName();
    what.describeWithWord = false;
    CheckText(bucket, CurrentProject->GetName(), what);
    VerifyUnitConstants(nullptr, bucket);
    if (LibraryUnit* system = GetSystemLib())
        VerifyUnit(*system, bucket);
    for (LibraryUnit* library = CurrentProject->FirstLibrary(); library != nullptr;
         library = static_cast<LibraryUnit*>(SuccElem(library)))
        VerifyUnit(*library, bucket);
    for (ApplicationUnit* application = CurrentProject->FirstApplication(); application != nullptr;
         application = static_cast<ApplicationUnit*>(SuccElem(application)))
        VerifyUnit(*application, bucket);
    VerifyControllers(bucket);
}

void VerifyProjectPortability() {
    MessageBucket* bucket = Services().SelectResultBucket();
    if (bucket == nullptr)
        return;
    const auto start = std::chrono::steady_clock::now();
    Services().BeginResultRun(*bucket);
    VerifyProject(*bucket);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Services().EndResultRun(*bucket, elapsed.count());
    Services().ShowResultTab();
}
