#pragma once
// Code blocks: the named pieces of a POU type's code, one language each, owned by the type (or, for
// the actions of SFC steps and the conditions of transitions, by the sequence node that holds them).
// A block compiles its code for the caller, who owns the compiled code and hands it back to the block
// to be freed; the block keeps its text and its compiler messages.

#include "runtime/base/ident.h"
#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include <memory>
#include <string>

class ObjInst;
class POUType;
class SeqNodeBase;
class SeqRootBase;

// Results of CompileAndCheck and CheckCode, and of Compile.
inline constexpr int32_t kCodeParseFailed = 1;
inline constexpr int32_t kCodeCheckFailed = 3;
inline constexpr int32_t kCodeOk = 4;

// Tab kinds of the code-tab message that says where a block's messages come from.
inline constexpr int32_t kCodeTabBlock = 0;
inline constexpr int32_t kCodeTabStepAction = 1;
inline constexpr int32_t kCodeTabTransition = 2;

class CodeBlockType : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vCodeBlockType)
    CodeBlockType& operator=(const CodeBlockType&) = delete;
    ~CodeBlockType() override;

    // A new, unlinked copy of the block.
    virtual CodeBlockType* Clone() const = 0;
    virtual bool Refresh() { return true; }
    virtual bool Resolve() { return true; }
    virtual bool Unresolve() { return true; }
    // Parses the block with its owner as the compile scope; kCodeOk, or kCodeParseFailed with the
    // code freed and null.
    virtual int32_t Compile(void*& code);
    virtual void DeleteCompiledCode(void*& code) = 0;

    virtual bool IsSTCommon() const { return false; }
    virtual bool IsStructuredText() const { return false; }
    virtual bool IsInstructionList() const { return false; }
    virtual bool IsSingleExpression() const { return false; }
    virtual bool IsSequenceList() const { return false; }
    virtual bool IsSTInSequence() const { return false; }
    virtual bool IsSTLadderDiagram() const { return false; }
    virtual bool IsSTFunctionBlock() const { return false; }
    virtual bool IsTransitionExpr() const { return false; }
    virtual bool IsProgLanguage() const { return false; }
    virtual bool IsFunctionDiagram() const { return false; }

    // The owner: the POU type (given as its ObjType pointer), or for step actions and transition
    // conditions the sequence node that holds the block.
    virtual void SetOwner(void* owner) { owner_ = owner; }
    // The POU type the block belongs to.
    virtual POUType* GetOwner() const;
    virtual void GetName(char* ident) const = 0;
    virtual void RenameReferences(const char*, const char*) {}
    virtual bool HasCode() const { return false; }
    // Feeds the owner's search-and-navigation data from the compiled code.
    virtual void BuildSearchData(void* code) = 0;
    virtual int32_t ExtendCompiledCode(void*& code, POUType* pou, bool& extended);
    // Seeds the messages with the ones that say where later messages come from.
    virtual void ResetMessages() {}

    // Parse and checks: kCodeOk with the code handed out, otherwise kCodeCheckFailed and no code.
    int32_t CompileAndCheck(void*& code);
    // The same, but the code is always freed.
    int32_t CheckCode();
    // The name as a trimmed text.
    void GetNameString(CString& text) const;
    void CollectMessages(MessageBucket& bucket) const { messages_.CopyInto(bucket); }
    MessageBucket& GetMessages() { return messages_; }
    // Clears the compile state and the messages, seeds them again and returns the text (or for a
    // sequence block its sequence root, the editors' compiled form of an SFC).
    void* ResetState();
    void ClearMessages() { ResetState(); }
    // Whether the block belongs to a diagram type and is not its function diagram.
    bool IsDiagramCodeBlock() const;

protected:
    CodeBlockType() = default;
    // The owner is kept; state and messages start empty.
    CodeBlockType(const CodeBlockType& other) : HeapObj(), owner_(other.owner_) {}

    void* RawOwner() const { return owner_; }
    // The field ResetState hands out: the text or the sequence root.
    virtual void* StateField() const { return nullptr; }
    // The seeding of ResetMessages: the owner's unit and type messages, then the code tab.
    void SeedMessages(const CString& location, int32_t tabKind);
    void ClearWords();

private:
    // Parse (and check when asked) with the owner as the active object.
    int32_t Translate(void*& code, bool check);

    uint32_t words_[4] = {0, 0, 0, 0};
    MessageBucket messages_;
    uint32_t word_ = 0;
    void* owner_ = nullptr;
    void* savedScope_ = nullptr;
};

// A code block with a source text (a long text the block owns).
class TextBlockType : public CodeBlockType {
public:
    ~TextBlockType() override;
    const void* GetText() const { return text_; }
    CString GetTextString() const;
    // Takes the text over (the caller's pointer is cleared); the state is reset before and after.
    void SetText(SuperStr& text);
    void SetTextCopy(const void* text);

protected:
    TextBlockType();
    TextBlockType(const TextBlockType& other);
    void* StateField() const override { return text_; }
    // Replaces the text by a copy (an empty text for null) without touching state or messages.
    void CopyTextFrom(const void* text);

private:
    SuperStr text_ = nullptr;
};

// A lone expression; it has no name and no code of its own.
class SingleExpressionType : public TextBlockType {
public:
    SingleExpressionType() = default;
    CodeBlockType* Clone() const override;
    void DeleteCompiledCode(void*& code) override;
    bool IsSingleExpression() const override { return true; }
    void GetName(char* ident) const override;
    void BuildSearchData(void* code) override;

protected:
    SingleExpressionType(const SingleExpressionType& other) = default;
};

// The condition of one SFC transition; its owner is the transition node.
class TransitionExprType final : public SingleExpressionType {
public:
    explicit TransitionExprType(SeqNodeBase* node);
    CodeBlockType* Clone() const override;
    bool IsTransitionExpr() const override { return true; }
    POUType* GetOwner() const override;
    void ResetMessages() override;
    SeqNodeBase* GetNode() const;

private:
    TransitionExprType(const TransitionExprType& other) = default;
};

// A named code block in a programming language.
class ProgLanguageType : public TextBlockType {
public:
    bool IsProgLanguage() const override { return true; }
    void GetName(char* ident) const override { CopyIdent(name_, ident); }
    void GetLanguageName(char* ident) const { CopyIdent(name_, ident); }
    void BuildSearchData(void* code) override;

protected:
    explicit ProgLanguageType(const char* ident) { CopyIdent(ident, name_); }
    ProgLanguageType(const ProgLanguageType& other) = default;
    // The location of the block's messages: its name.
    void SeedNamedMessages(int32_t tabKind);

private:
    char name_[kIdentLength];
    uint32_t word_ = 0;
};

// Instruction List text.
class InstructionListType final : public ProgLanguageType {
public:
    explicit InstructionListType(const char* ident) : ProgLanguageType(ident) {}
    CodeBlockType* Clone() const override;
    void DeleteCompiledCode(void*& code) override;
    bool IsInstructionList() const override { return true; }
    bool HasCode() const override;
    void ResetMessages() override { SeedNamedMessages(kCodeTabBlock); }

private:
    InstructionListType(const InstructionListType& other) = default;
};

// Text compiled by the Structured Text compiler.
class STCommonType : public ProgLanguageType {
public:
    STCommonType(const char* ident, const void* text);
    bool IsSTCommon() const override { return true; }
    bool HasCode() const override;
    void DeleteCompiledCode(void*& code) override;
    void ResetMessages() override { SeedNamedMessages(kCodeTabBlock); }

protected:
    STCommonType(const STCommonType& other) = default;
};

// A Structured Text code block, with its generated attributes variable once resolved.
class StructuredTextType : public STCommonType {
public:
    StructuredTextType(const char* ident, const void* text) : STCommonType(ident, text) {}
    CodeBlockType* Clone() const override;
    bool IsStructuredText() const override { return true; }
    bool Resolve() override;
    bool Unresolve() override;
    int32_t ExtendCompiledCode(void*& code, POUType* pou, bool& extended) override;
    ObjInst* GetResolvedEntry() const { return resolved_; }

protected:
    // The clone starts without its attributes variable.
    StructuredTextType(const StructuredTextType& other) : STCommonType(other) {}

private:
    ObjInst* resolved_ = nullptr;
};

// One action of one SFC step; its owner is the step node.
class STInSequenceType final : public StructuredTextType {
public:
    STInSequenceType(const char* ident, SeqNodeBase* node);
    CodeBlockType* Clone() const override;
    bool IsSTInSequence() const override { return true; }
    POUType* GetOwner() const override;
    void ResetMessages() override;
    SeqNodeBase* GetNode() const;

private:
    STInSequenceType(const STInSequenceType& other) = default;
};

// The code block of a Function Block Diagram, held as Structured Text.
class STFunctionBlockType final : public STCommonType {
public:
    STFunctionBlockType(const char* ident, const void* text) : STCommonType(ident, text) {}
    CodeBlockType* Clone() const override;
    bool IsSTFunctionBlock() const override { return true; }

private:
    STFunctionBlockType(const STFunctionBlockType& other) = default;
};

// The code block of a Ladder diagram, held as Structured Text.
class STLadderDiagramType final : public STCommonType {
public:
    STLadderDiagramType(const char* ident, const void* text) : STCommonType(ident, text) {}
    CodeBlockType* Clone() const override;
    bool IsSTLadderDiagram() const override { return true; }

private:
    STLadderDiagramType(const STLadderDiagramType& other) = default;
};

// A function diagram, held as its XML text, which clones share.
class FunctionDiagramType final : public ProgLanguageType {
public:
    // An empty text is the empty diagram "<FunctionDiagram/>".
    FunctionDiagramType(const char* ident, std::u16string xml);

    CodeBlockType* Clone() const override;
    // Function diagrams are compiled by their own compiler; this one is an internal error.
    int32_t Compile(void*& code) override;
    void DeleteCompiledCode(void*& code) override;
    bool IsFunctionDiagram() const override { return true; }
    bool HasCode() const override { return true; }
    void RenameReferences(const char* oldName, const char* newName) override;
    void BuildSearchData(void* code) override;
    void ResetMessages() override { SeedNamedMessages(kCodeTabBlock); }

    const std::u16string& GetXml() const { return *xml_; }
    void SetXml(std::u16string xml);
    bool SharesXmlWith(const FunctionDiagramType& other) const { return xml_ == other.xml_; }
    bool IsEmpty() const;

private:
    FunctionDiagramType(const FunctionDiagramType& other);

    std::shared_ptr<const std::u16string> xml_;
};

// An SFC code block: it owns the root of its sequence structure.
class SequenceListType final : public CodeBlockType {
public:
    // Takes the sequence over (the caller's pointer is cleared).
    explicit SequenceListType(SeqRootBase*& sequence);
    ~SequenceListType() override;

    CodeBlockType* Clone() const override;
    bool Refresh() override;
    void DeleteCompiledCode(void*& code) override;
    bool IsSequenceList() const override { return true; }
    void SetOwner(void* owner) override;
    void GetName(char* ident) const override;
    bool HasCode() const override { return true; }
    void BuildSearchData(void* code) override;
    void ResetMessages() override;
    SeqRootBase* GetSequence() const { return sequence_; }

protected:
    void* StateField() const override;

private:
    SequenceListType(const SequenceListType& other);

    SeqRootBase* sequence_ = nullptr;
};

// The function diagram's references renamed in its XML text without parsing it.
std::u16string RenameDiagramReferences(const std::u16string& xml, const char* oldName, const char* newName);

// Module set-up: the "WriteSEQST" setting.
void DefineCodeBlockSettings();
