#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block_readers.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_sfc_code_block.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_checks.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"

#include <memory>
#include <string>

namespace px = platform::xml;

namespace {

constexpr int32_t kMaxBlocksOfPOU = 100;
constexpr int32_t kMaxBlockNameLength = 24;
constexpr uint32_t kOIMsgBlockKind = 21138;
constexpr uint32_t kOIMsgTooManyBlocks = 21088;

const char* const kKindElements[] = {"STCodeBlock", "SFCCodeBlock", "FBDCodeBlock",
                                     "LDCodeBlock", "ILCodeBlock",  "FDCodeBlock"};

// The element's own text, without white space at its ends.
std::string TrimmedText(const px::Node& element) {
    const std::string text = ElementOwnText(element);
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

int32_t KindOfBlock(CodeBlockType* block) {
    if (dynamic_cast<StructuredTextType*>(block) != nullptr)
        return OI_ST;
    if (dynamic_cast<InstructionListType*>(block) != nullptr)
        return OI_IL;
    if (dynamic_cast<STFunctionBlockType*>(block) != nullptr)
        return OI_FBD;
    if (dynamic_cast<STLadderDiagramType*>(block) != nullptr)
        return OI_LD;
    if (dynamic_cast<SequenceListType*>(block) != nullptr)
        return OI_SFC;
    if (dynamic_cast<FunctionDiagramType*>(block) != nullptr)
        return OI_FD;
    return OI_ST;
}

// The model's numbering of the languages it creates itself.
int32_t ModelKind(int32_t kind) {
    switch (kind) {
    case OI_IL:
        return 1;
    case OI_FBD:
        return 2;
    case OI_LD:
        return 3;
    case OI_FD:
        return 5;
    default:
        return 0;
    }
}

bool IsDiagramOwner(const POUType& owner) {
    return owner.IsDiagramType() || owner.IsSingleDiagramType();
}

// A diagram holds only structured text, sequences and its function diagram, and only a diagram
// holds a function diagram.
HRESULT CheckBlockKind(OIComponent& component, int32_t kind, const POUType& owner) {
    const bool diagram = IsDiagramOwner(owner);
    if (kind < OI_ST || kind > OI_FD || (kind == OI_FD && !diagram) ||
        (diagram && kind != OI_ST && kind != OI_SFC && kind != OI_FD)) {
        component.SetError(kOIMsgBlockKind);
        return OI_E_TYPE;
    }
    return S_OK;
}

// The name (unless in the storage's form) and the number of blocks.
HRESULT CheckNewBlock(OIComponent& component, const POUType& owner, CodeBlockType* existing,
                      const CString& name) {
    if (!component.IsSourceCodeForm()) {
        char ident[kIdentLength];
        CStringToIdent(name, ident);
        if (name.IsEmpty() || name.GetLength() > kMaxBlockNameLength || !IsValidObjectName(name, true)) {
            component.SetError(kOIMsgBadName);
            return OI_E_NAME;
        }
        for (CodeBlockType* b = owner.FirstCodeBlock(); b != nullptr;
             b = static_cast<CodeBlockType*>(SuccElem(b))) {
            char other[kIdentLength];
            b->GetName(other);
            if (b != existing && CompareIdent32(ident, other, false)) {
                component.SetError(kOIMsgNameInUse);
                return OI_E_ALREADYEXIST;
            }
        }
    }
    if (existing == nullptr && owner.CountCodeBlocks() >= kMaxBlocksOfPOU) {
        component.SetError(kOIMsgTooManyBlocks);
        return OI_E_MAXNOEXCEEDED;
    }
    return S_OK;
}

void PlaceSequenceBlock(POUType& owner, CodeBlockType* block, CodeBlockType* existing) {
    void* predecessor = existing != nullptr ? PredElem(existing) : nullptr;
    const bool wasFirst = existing != nullptr && predecessor == nullptr;
    if (existing != nullptr) {
        TakeOut(existing);
        DeleteHeapObject(existing);
    }
    owner.AppendCodeBlock(block);
    if (predecessor != nullptr) {
        TakeOut(block);
        IntoAfter(block, predecessor);
    } else if (wasFirst && owner.FirstCodeBlock() != block) {
        TakeOut(block);
        Into(block, owner.FirstCodeBlock());
    }
    ReportChange(&owner, kChangeEdit);
}

HRESULT ModelFailure(OIComponent& component, const OIResult& result) {
    CString text;
    LoadOIText(static_cast<uint32_t>(result.text), text);
    component.SetResult(E_FAIL);
    component.SetMessage(result.argument.IsEmpty() ? text : result.argument + text);
    return static_cast<HRESULT>(result.code);
}

} // namespace

CString ReadTextCodeBlock(const px::Node& element) {
    CString text;
    if (px::Node code = FirstChildElement(element))
        GetElementText(text, code);
    return text;
}

CString ReadILCodeBlock(const px::Node& element) {
    std::string text;
    for (px::Node row = FirstChildElement(element); row; row = NextElementSibling(row)) {
        px::Node cursor = FirstChildElement(row);
        if (cursor && cursor.Name() == "ILRowComment") {
            text += "(*" + TrimmedText(cursor) + "\tcommentline\t\t*)\r\n";
            continue;
        }
        std::string fields[4];
        const char* const names[] = {"Label", "Instruction", "Operand", "Description"};
        for (int i = 0; i < 4; ++i)
            if (cursor && cursor.Name() == names[i]) {
                fields[i] = TrimmedText(cursor);
                cursor = NextElementSibling(cursor);
            }
        std::string line = fields[0];
        if (!fields[0].empty() && fields[0] != "(#" && fields[0] != "#)")
            line += ":";
        line += "\t" + fields[1] + "\t" + fields[2] + "\t";
        if (!fields[3].empty())
            line += "(*" + fields[3] + "*)";
        text += line + "\r\n";
    }
    return CString(text.empty() ? "\r\n" : text.c_str());
}

CString ReadFDCodeBlock(const px::Node& element) {
    px::Node diagram = FirstChildElement(element);
    if (!diagram)
        return CString();
    std::string text = diagram.Xml();
    // The serialisation begins with its own declaration, which the stored diagram does not carry.
    if (text.compare(0, 5, "<?xml") == 0) {
        const size_t end = text.find("?>");
        text.erase(0, end == std::string::npos ? text.size() : text.find_first_not_of("\r\n", end + 2));
    }
    for (const char* declaration : {" xmlns=\"TavSourceCodeSchema3_0\"", " xmlns=\"TavOpenIFSchema3_0\""})
        for (size_t at = text.find(declaration); at != std::string::npos; at = text.find(declaration, at))
            text.erase(at, std::char_traits<char>::length(declaration));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return CString(text.c_str());
}

namespace {

constexpr int32_t kMaxListChildren = 100;

// Text nodes of white space only are not children as the list counts them (the parser of the
// documents' first readers dropped them).
bool IsLayoutText(const px::Node& node) {
    if (node.Type() != px::NodeType::Text)
        return false;
    const std::string text = node.Value();
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

void ReadCodeBlocks(OIComponent& component, const px::Node& element, OIContentBuilder& builder) {
    builder.StartCodeBlocks();
    int32_t examined = 0;
    for (px::Node child = element.FirstChild(); child && examined < kMaxListChildren;
         child = child.NextSibling()) {
        if (IsLayoutText(child))
            continue;
        ++examined;
        if (child.Type() != px::NodeType::Element)
            continue;
        const std::string name = child.Name();
        int32_t kind = OI_ST;
        while (kind <= OI_FD && name != kKindElements[kind])
            ++kind;
        if (kind > OI_FD)
            continue;
        char ident[kIdentLength];
        CStringToIdent(OIAttributeText(child, "Name"), ident);
        if (kind == OI_SFC) {
            std::unique_ptr<SeqBlock> sequence(ReadSFCCodeBlock(component, child, builder.Owner()));
            sequence->SetName(ident);
            SeqRootBase* root = sequence.release();
            builder.AddCodeBlock(new SequenceListType(root));
            continue;
        }
        const CString text = kind == OI_IL   ? ReadILCodeBlock(child)
                             : kind == OI_FD ? ReadFDCodeBlock(child)
                                             : ReadTextCodeBlock(child);
        builder.AddCodeBlock(MakeCodeBlock(ModelKind(kind), ident, text));
    }
}

HRESULT SetCodeBlockContent(OIComponent& component, int32_t kind, CodeBlockType* existing, POUType& owner,
                            const CString& newName, const CString& content, MessageBucket& bucket) {
    (void)bucket;
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(&owner);
    if (kind < OI_ST || kind > OI_FD) {
        component.SetError(kOIMsgBlockKind);
        return OI_E_TYPE;
    }
    const px::Node root = component.ParseOpenIFDocument(content);
    if (!root)
        return component.GetResult();
    if (root.Name() != kKindElements[kind]) {
        component.SetError(kOIMsgXmlRoot);
        return OI_E_XML;
    }
    CString name = newName;
    if (existing != nullptr) {
        std::string attribute;
        root.GetAttribute("Name", attribute);
        name = attribute.c_str();
    }
    HRESULT checked = CheckBlockKind(component, kind, owner);
    if (SUCCEEDED(checked))
        checked = CheckNewBlock(component, owner, existing, name);
    if (FAILED(checked))
        return checked;
    if (kind == OI_SFC) {
        std::unique_ptr<SeqBlock> sequence;
        try {
            sequence.reset(ReadSFCCodeBlock(component, root, owner));
        } catch (const OpenIFError& error) {
            component.SetResult(E_FAIL);
            component.SetMessage(error.GetMessage());
            return error.GetCode();
        }
        char ident[kIdentLength];
        CStringToIdent(name, ident);
        sequence->SetName(ident);
        SeqRootBase* root = sequence.release();
        PlaceSequenceBlock(owner, new SequenceListType(root), existing);
        return S_OK;
    }
    CString text;
    switch (kind) {
    case OI_IL:
        text = ReadILCodeBlock(root);
        break;
    case OI_FD:
        text = ReadFDCodeBlock(root);
        break;
    default:
        text = ReadTextCodeBlock(root);
        break;
    }
    // The name was checked above, by the rules of the open interface.
    OIResult result;
    if (OIInsertCodeBlock(&owner, ModelKind(kind), name, text, existing, true, result) == nullptr)
        return ModelFailure(component, result);
    return S_OK;
}

// A new block without content: no code, or an empty chart.
HRESULT NewEmptyCodeBlock(OIComponent& component, int32_t kind, POUType& owner, const CString& name) {
    HRESULT checked = CheckBlockKind(component, kind, owner);
    if (SUCCEEDED(checked))
        checked = CheckNewBlock(component, owner, nullptr, name);
    if (FAILED(checked))
        return checked;
    if (kind == OI_SFC) {
        char ident[kIdentLength];
        CStringToIdent(name, ident);
        auto* chart = new SeqBlock(ident);
        // The switches an empty chart document would get from its defaults.
        chart->SetSequenceFlags(SeqBlock::kSequenceControl);
        SeqRootBase* sequence = chart;
        PlaceSequenceBlock(owner, new SequenceListType(sequence), nullptr);
        return S_OK;
    }
    OIResult result;
    if (OIInsertCodeBlock(&owner, ModelKind(kind), name, CString(), nullptr, true, result) == nullptr)
        return ModelFailure(component, result);
    return S_OK;
}

HRESULT SetCodeBlock(OpenIF* scope, const CString& codeBlockPath, const CString& content,
                     std::u16string* messages) {
    return RunOIOperation<OICodeBlock>(scope, [&](OICodeBlock& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        messages->clear();
        CodeBlockType* block = component.FindCodeBlockByPath(codeBlockPath);
        if (block == nullptr)
            return component.GetResult();
        auto* owner = static_cast<POUType*>(block->GetOwner());
        result = component.CheckTypeModifiable(owner, true);
        if (FAILED(result))
            return result;
        MessageBucket bucket;
        result =
            SetCodeBlockContent(component, KindOfBlock(block), block, *owner, CString(), content, bucket);
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        return result;
    });
}

HRESULT NewCodeBlock(OpenIF* scope, const CString& pouPath, int32_t kind, const CString& name,
                     const CString& content, std::u16string* messages) {
    return RunOIOperation<OICodeBlock>(scope, [&](OICodeBlock& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        messages->clear();
        if (name.IsEmpty()) {
            component.SetError(kOIMsgBadName);
            return OI_E_NAME;
        }
        component.SetName(name);
        ObjType* type = component.FindObjTypeByPath(pouPath);
        if (type == nullptr)
            return component.GetResult();
        if (OpenIF* current = component.GetScope())
            current->SetObjectInWork(type);
        if (type->IsRootModType()) {
            component.SetError(kOIMsgBadPath);
            return OI_E_PATH;
        }
        if (!type->IsPOUType()) {
            component.SetError(kOIMsgBlockKind);
            return OI_E_TYPE;
        }
        result = component.CheckTypeModifiable(type, true);
        if (SUCCEEDED(result))
            result = component.CheckReserved(OITypeReservationOwner(type));
        if (FAILED(result))
            return result;
        MessageBucket bucket;
        auto& owner = *static_cast<POUType*>(type);
        result = content.IsEmpty()
                     ? NewEmptyCodeBlock(component, kind, owner, name)
                     : SetCodeBlockContent(component, kind, nullptr, owner, name, content, bucket);
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        return result;
    });
}
