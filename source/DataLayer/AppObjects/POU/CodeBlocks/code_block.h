#pragma once
// Code blocks: the named pieces of a POU type's code, one language each, owned by the type (or, for
// the actions and conditions of an SFC, by the sequence node that holds them). This is the family's
// common part; the languages' blocks derive from it.

#include "runtime/base/ident.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include <string>

class CodeBlockType : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vCodeBlockType)
    CodeBlockType& operator=(const CodeBlockType&) = delete;
    ~CodeBlockType() override;

    // A new, unlinked copy of the block.
    virtual CodeBlockType* Clone() const = 0;
    virtual bool Resolve() { return true; }
    virtual bool Unresolve() { return true; }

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

    virtual void SetOwner(void* owner) { owner_ = owner; }
    virtual void* GetOwner() const { return owner_; }
    virtual void GetName(char* ident) const = 0;
    virtual void ResetMessages() {}

    // Copies the block's messages into the bucket.
    void CollectMessages(MessageBucket& bucket) const { messages_.CopyInto(bucket); }
    // Clears the compile state and the messages.
    void ResetState();
    MessageBucket& GetMessages() { return messages_; }

protected:
    CodeBlockType() = default;
    // The owner is kept; state and messages start empty.
    CodeBlockType(const CodeBlockType& other) : HeapObj(), owner_(other.owner_) {}

private:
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

protected:
    TextBlockType();
    TextBlockType(const TextBlockType& other);

private:
    void* text_ = nullptr;
};

// A named code block in a programming language.
class ProgLanguageType : public TextBlockType {
public:
    bool IsProgLanguage() const override { return true; }
    void GetName(char* ident) const override { CopyIdent(name_, ident); }

protected:
    explicit ProgLanguageType(const char* ident) { CopyIdent(ident, name_); }
    ProgLanguageType(const ProgLanguageType& other) = default;

private:
    char name_[kIdentLength];
    uint32_t word_ = 0;
};

// A function diagram, held as its XML text.
class FunctionDiagramType final : public ProgLanguageType {
public:
    // An empty text is the empty diagram "<FunctionDiagram/>".
    FunctionDiagramType(const char* ident, std::u16string xml);

    CodeBlockType* Clone() const override;
    bool IsFunctionDiagram() const override { return true; }
    const std::u16string& GetXml() const { return xml_; }
    bool IsEmpty() const;

private:
    FunctionDiagramType(const FunctionDiagramType& other) = default;

    std::u16string xml_;
};
