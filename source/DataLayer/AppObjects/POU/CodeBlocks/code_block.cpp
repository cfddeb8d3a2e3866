#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"

#include "runtime/base/codepage_convert.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/system/logs/system_variables.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block_services.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/sequence_node.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

namespace {

const std::u16string kEmptyDiagram = u"<FunctionDiagram/>";
constexpr int kLocationMaximum = 100;

CString IdentText(const char* ident) {
    char text[kIdentLength + 1];
    IdentToText(ident, text, sizeof text);
    CString result(text);
    result.Trim();
    return result;
}

CString NodeName(const SeqNodeBase* node) {
    if (node == nullptr)
        return CString();
    char ident[kIdentLength];
    node->GetNodeName(ident);
    return IdentText(ident);
}

// Replaces every occurrence; the number replaced.
int ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
    int count = 0;
    for (size_t pos = text.find(from); pos != std::u16string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
        ++count;
    }
    return count;
}

// One attribute of one element: the whole name, else the name of an owning object (followed by
// "."), else the name of a called one (followed by "(").
void RenameInElement(std::u16string& element, const std::u16string& prefix, const std::u16string& oldName,
                     const std::u16string& newName) {
    for (char16_t follow : {u'"', u'.', u'('})
        if (ReplaceAll(element, prefix + oldName + follow, prefix + newName + follow) != 0)
            return;
}

} // namespace

// --- CodeBlockType -------------------------------------------------------------------------------

CodeBlockType::~CodeBlockType() {
    TakeOut(this);
}

POUType* CodeBlockType::GetOwner() const {
    return owner_ != nullptr ? CastToPOUType(static_cast<ObjType*>(owner_)) : nullptr;
}

void CodeBlockType::ClearWords() {
    for (uint32_t& w : words_)
        w = 0;
}

void* CodeBlockType::ResetState() {
    ClearWords();
    messages_.Clear();
    ResetMessages();
    return StateField();
}

int32_t CodeBlockType::Translate(void*& code, bool check) {
    savedScope_ = GetActiveObject();
    POUType* owner = GetOwner();
    SetActiveObject(owner != nullptr ? static_cast<ObjType*>(owner) : nullptr);
    CodeBlockCompiler* compiler = CodeBlockCompilerServices().CreateCompiler(*this);
    const bool parsed = compiler != nullptr && compiler->Compile(code) == 0;
    int32_t status = parsed ? kCodeOk : kCodeParseFailed;
    if (parsed && check)
        status = compiler->GetState() == 2 && compiler->Check() == 2 ? kCodeOk : kCodeCheckFailed;
    delete compiler;
    if (status != kCodeOk && code != nullptr) {
        DeleteCompiledCode(code);
        code = nullptr;
    }
    SetActiveObject(savedScope_);
    return status;
}

int32_t CodeBlockType::Compile(void*& code) {
    return Translate(code, false);
}

int32_t CodeBlockType::CompileAndCheck(void*& code) {
    const bool withContext = !IsSequenceList();
    if (withContext)
        CodeBlockCompilerServices().OpenStatementCheckContext();
    code = nullptr;
    const int32_t status = Translate(code, true);
    // The context is closed whenever it was opened, also after a failed parse.
    if (withContext)
        CodeBlockCompilerServices().CloseStatementCheckContext();
    return status == kCodeOk ? kCodeOk : kCodeCheckFailed;
}

int32_t CodeBlockType::CheckCode() {
    void* code = nullptr;
    const int32_t status = CompileAndCheck(code);
    if (code != nullptr)
        DeleteCompiledCode(code);
    return status;
}

int32_t CodeBlockType::ExtendCompiledCode(void*&, POUType*, bool& extended) {
    extended = false;
    return 0;
}

void CodeBlockType::GetNameString(CString& text) const {
    char ident[kIdentLength];
    GetName(ident);
    text = IdentText(ident);
}

bool CodeBlockType::IsDiagramCodeBlock() const {
    POUType* owner = GetOwner();
    return owner != nullptr && owner->IsDiagramType() && !IsFunctionDiagram();
}

void CodeBlockType::SeedMessages(const CString& location, int32_t tabKind) {
    IModelMessageServices& services = ModelMessageServices();
    if (POUType* owner = GetOwner())
        services.AddTypeMessages(messages_, owner);
    services.AddCodeTabMessage(messages_, location.Left(kLocationMaximum), tabKind);
}

// --- Text blocks ---------------------------------------------------------------------------------

TextBlockType::TextBlockType() {
    text_ = __CreateString(0, "");
}

TextBlockType::TextBlockType(const TextBlockType& other) : CodeBlockType(other) {
    DuplicateSuperString(other.text_, &text_);
}

TextBlockType::~TextBlockType() {
    DisposeSuperString(&text_);
    ClearWords();
    GetMessages().Clear();
}

CString TextBlockType::GetTextString() const {
    CString text;
    SuperStrToCString(text_, text);
    return text;
}

void TextBlockType::SetText(SuperStr& text) {
    DisposeSuperString(&text_);
    ResetState();
    text_ = text;
    text = nullptr;
    ResetState();
}

void TextBlockType::CopyTextFrom(const void* text) {
    DisposeSuperString(&text_);
    if (text != nullptr)
        DuplicateSuperString(text, &text_);
    else
        text_ = __CreateString(0, "");
}

void TextBlockType::SetTextCopy(const void* text) {
    SuperStr copy = nullptr;
    DuplicateSuperString(text, &copy);
    SetText(copy);
}

CodeBlockType* SingleExpressionType::Clone() const {
    return new SingleExpressionType(*this);
}

void SingleExpressionType::DeleteCompiledCode(void*& code) {
    if (code != nullptr)
        CodeBlockCompilerServices().DeleteExpression(code);
    code = nullptr;
}

void SingleExpressionType::GetName(char* ident) const {
    TextToIdent(ident, "");
}

void SingleExpressionType::BuildSearchData(void* code) {
    CodeSearchData().WalkExpression(GetOwner(), code);
}

TransitionExprType::TransitionExprType(SeqNodeBase* node) {
    SetOwner(static_cast<void*>(node));
}

CodeBlockType* TransitionExprType::Clone() const {
    return new TransitionExprType(*this);
}

SeqNodeBase* TransitionExprType::GetNode() const {
    return static_cast<SeqNodeBase*>(RawOwner());
}

POUType* TransitionExprType::GetOwner() const {
    return GetNode() != nullptr ? GetNode()->GetOwnerPOU() : nullptr;
}

void TransitionExprType::ResetMessages() {
    SeedMessages(NodeName(GetNode()), kCodeTabTransition);
}

void ProgLanguageType::BuildSearchData(void* code) {
    CodeSearchData().WalkStatements(GetOwner(), code);
}

void ProgLanguageType::SeedNamedMessages(int32_t tabKind) {
    CString name;
    GetNameString(name);
    SeedMessages(name, tabKind);
}

CodeBlockType* InstructionListType::Clone() const {
    return new InstructionListType(*this);
}

// IL compiles to statement lists, which the code graphics may hold as well.
void InstructionListType::DeleteCompiledCode(void*& code) {
    if (code != nullptr) {
        CodeGraphicsRegistry().ReleaseStatementList(code);
        CodeBlockCompilerServices().DeleteStatementList(code);
    }
    code = nullptr;
}

bool InstructionListType::HasCode() const {
    return CodeBlockCompilerServices().FirstCodeSymbol(kScannerIL, GetTextString()) != kSymbolEndOfText;
}

STCommonType::STCommonType(const char* ident, const void* text) : ProgLanguageType(ident) {
    if (text != nullptr)
        CopyTextFrom(text);
}

bool STCommonType::HasCode() const {
    return CodeBlockCompilerServices().FirstCodeSymbol(kScannerST, GetTextString()) != kSymbolEndOfText;
}

void STCommonType::DeleteCompiledCode(void*& code) {
    if (code != nullptr) {
        CodeGraphicsRegistry().ReleaseStatementList(code);
        CodeBlockCompilerServices().DeleteStatementList(code);
    }
    code = nullptr;
}

CodeBlockType* StructuredTextType::Clone() const {
    return new StructuredTextType(*this);
}

bool StructuredTextType::Resolve() {
    if (resolved_ == nullptr)
        resolved_ = CodeBlockCompilerServices().CreateAttributesVariable(*this);
    return true;
}

bool StructuredTextType::Unresolve() {
    resolved_ = nullptr;
    return true;
}

int32_t StructuredTextType::ExtendCompiledCode(void*& code, POUType* pou, bool& extended) {
    extended = true;
    return CodeBlockCompilerServices().ExtendStructuredText(code, pou, resolved_);
}

STInSequenceType::STInSequenceType(const char* ident, SeqNodeBase* node)
    : StructuredTextType(ident, nullptr) {
    SetOwner(static_cast<void*>(node));
}

CodeBlockType* STInSequenceType::Clone() const {
    return new STInSequenceType(*this);
}

SeqNodeBase* STInSequenceType::GetNode() const {
    return static_cast<SeqNodeBase*>(RawOwner());
}

POUType* STInSequenceType::GetOwner() const {
    return GetNode() != nullptr ? GetNode()->GetOwnerPOU() : nullptr;
}

void STInSequenceType::ResetMessages() {
    const SeqNodeBase* node = GetNode();
    CString location = NodeName(node);
    if (node != nullptr && node->IsStepNode()) {
        const char* qualifier = node->GetEntryAction() == this    ? "P1"
                                : node->GetActiveAction() == this ? "N"
                                : node->GetExitAction() == this   ? "P0"
                                                                  : "";
        location += "_";
        location += qualifier;
    }
    SeedMessages(location, kCodeTabStepAction);
}

CodeBlockType* STFunctionBlockType::Clone() const {
    return new STFunctionBlockType(*this);
}

CodeBlockType* STLadderDiagramType::Clone() const {
    return new STLadderDiagramType(*this);
}

// --- Function diagrams ---------------------------------------------------------------------------

FunctionDiagramType::FunctionDiagramType(const char* ident, std::u16string xml)
    : ProgLanguageType(ident),
      xml_(std::make_shared<const std::u16string>(xml.empty() ? kEmptyDiagram : std::move(xml))) {}

// The XML is shared; the copy has an empty text and no owner.
FunctionDiagramType::FunctionDiagramType(const FunctionDiagramType& other)
    : ProgLanguageType(other), xml_(other.xml_) {
    SetOwner(nullptr);
    CopyTextFrom(nullptr);
}

CodeBlockType* FunctionDiagramType::Clone() const {
    return new FunctionDiagramType(*this);
}

int32_t FunctionDiagramType::Compile(void*&) {
    Assertion(false, "Function diagram compiled as code block");
    return 0;
}

void FunctionDiagramType::DeleteCompiledCode(void*& code) {
    delete static_cast<CompiledObject*>(code);
    code = nullptr;
}

void FunctionDiagramType::RenameReferences(const char* oldName, const char* newName) {
    std::u16string renamed = RenameDiagramReferences(*xml_, oldName, newName);
    if (renamed != *xml_)
        xml_ = std::make_shared<const std::u16string>(std::move(renamed));
}

void FunctionDiagramType::BuildSearchData(void* code) {
    if (code != nullptr)
        CodeSearchData().AddDiagram(GetOwner(), code);
}

void FunctionDiagramType::SetXml(std::u16string xml) {
    xml_ = std::make_shared<const std::u16string>(xml.empty() ? kEmptyDiagram : std::move(xml));
}

bool FunctionDiagramType::IsEmpty() const {
    return *xml_ == kEmptyDiagram;
}

std::u16string RenameDiagramReferences(const std::u16string& xml, const char* oldName, const char* newName) {
    struct Kind {
        const char16_t* open;
        const char16_t* attributes[2];
    };
    static const Kind kinds[] = {{u"<Invocation ", {u"Name", nullptr}},
                                 {u"<DataConnection ", {u"Src", u"Dest"}},
                                 {u"<PageConnector ", {u"Name", nullptr}}};
    const std::u16string oldText = AnsiToUtf16(oldName);
    const std::u16string newText = AnsiToUtf16(newName);
    std::u16string text = xml;
    for (const Kind& kind : kinds) {
        const std::u16string open(kind.open);
        size_t pos = 0;
        for (size_t start = text.find(open, pos); start != std::u16string::npos;
             start = text.find(open, pos)) {
            const size_t end = text.find(u'>', start);
            if (end == std::u16string::npos)
                break;
            const std::u16string element = text.substr(start, end - start);
            std::u16string renamed = element;
            for (const char16_t* attribute : kind.attributes)
                if (attribute != nullptr)
                    RenameInElement(renamed, std::u16string(attribute) + u"=\"", oldText, newText);
            if (renamed != element)
                ReplaceAll(text, element, renamed);
            pos = start + renamed.size();
        }
    }
    return text;
}

// --- Sequences -----------------------------------------------------------------------------------

SequenceListType::SequenceListType(SeqRootBase*& sequence) : sequence_(sequence) {
    sequence = nullptr;
}

SequenceListType::SequenceListType(const SequenceListType& other) : CodeBlockType(other) {
    if (other.sequence_ != nullptr)
        sequence_ = other.sequence_->CloneRoot();
    if (sequence_ != nullptr)
        sequence_->SetOwnerPOU(GetOwner());
}

SequenceListType::~SequenceListType() {
    delete sequence_;
}

CodeBlockType* SequenceListType::Clone() const {
    return new SequenceListType(*this);
}

bool SequenceListType::Refresh() {
    if (sequence_ != nullptr)
        sequence_->Refresh();
    return true;
}

void SequenceListType::DeleteCompiledCode(void*& code) {
    delete static_cast<CompiledObject*>(code);
    code = nullptr;
}

void SequenceListType::SetOwner(void* owner) {
    CodeBlockType::SetOwner(owner);
    if (sequence_ != nullptr)
        sequence_->SetOwnerPOU(GetOwner());
}

void SequenceListType::GetName(char* ident) const {
    if (sequence_ != nullptr)
        sequence_->GetNodeName(ident);
    else
        TextToIdent(ident, "");
}

void SequenceListType::BuildSearchData(void*) {
    CodeSearchData().WalkSequence(GetOwner(), *this);
}

void SequenceListType::ResetMessages() {
    SeedMessages(NodeName(sequence_), kCodeTabBlock);
}

void* SequenceListType::StateField() const {
    return sequence_;
}

void DefineCodeBlockSettings() {
    DefineSysVarBool("WriteSEQST", false);
}
