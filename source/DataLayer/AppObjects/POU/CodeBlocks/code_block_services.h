#pragma once
// What the code blocks need of the layers above the model: the compiler (parsing, checks, scanners,
// the statement support of Structured Text), the code graphics that hold compiled statement lists,
// and the search-and-navigation data. Each is registered by its layer at module set-up; until then a
// block compiles to nothing, answers HasCode by a plain look at its text and adds no search data.

#include "runtime/base/cstring.h"

#include <cstdint>

class CodeBlockType;
class ObjInst;
class POUType;
class SequenceListType;
class StructuredTextType;

// Compiled objects that their code block frees through their virtual destructor (compiled
// sequences and function diagrams).
class CompiledObject {
public:
    virtual ~CompiledObject() = default;
};

// A compiler made for one block; deleted after each use.
class CodeBlockCompiler {
public:
    virtual ~CodeBlockCompiler() = default;
    // Fills the compiled code; 0 on success.
    virtual int32_t Compile(void*& code) = 0;
    // 2 after a successful parse.
    virtual int32_t GetState() const = 0;
    // 2 when the checks pass.
    virtual int32_t Check() = 0;
};

// Scanners of the text languages and the symbols the blocks look at.
inline constexpr int32_t kScannerIL = 2;
inline constexpr int32_t kScannerST = 4;
inline constexpr int32_t kSymbolEndOfText = 417;
inline constexpr int32_t kSymbolILSkipA = 7;
inline constexpr int32_t kSymbolILSkipB = 63;

class ICodeBlockCompilerServices {
public:
    virtual ~ICodeBlockCompilerServices() = default;
    // Null when no compiler can be made for the block.
    virtual CodeBlockCompiler* CreateCompiler(CodeBlockType& block) = 0;
    virtual void OpenStatementCheckContext() = 0;
    virtual void CloseStatementCheckContext() = 0;
    // Under the scanner lock, with the previous scanner selected again afterwards: the first symbol
    // of the text (IL skips symbols 7 and 63); kSymbolEndOfText for a text without any.
    virtual int32_t FirstCodeSymbol(int32_t scanner, const CString& text) = 0;
    // Unlinks and deletes a compiled statement list, or an expression tree; the pointer is cleared.
    virtual void DeleteStatementList(void*& code) = 0;
    virtual void DeleteExpression(void*& code) = 0;
    // The block's "CodeblockAttributes" variable, made in the owner POU type; null when none.
    virtual ObjInst* CreateAttributesVariable(StructuredTextType& block) = 0;
    // Adds the statements that keep the attributes variable and completes the statements.
    virtual int32_t ExtendStructuredText(void*& code, POUType* pou, ObjInst* attributes) = 0;
};
void SetCodeBlockCompilerServices(ICodeBlockCompilerServices* services);
ICodeBlockCompilerServices& CodeBlockCompilerServices();

// The code graphics' registry of compiled statement lists.
class ICodeGraphicsRegistry {
public:
    virtual ~ICodeGraphicsRegistry() = default;
    // Removes every entry that points at the statement list.
    virtual void ReleaseStatementList(const void* code) = 0;
};
void SetCodeGraphicsRegistry(ICodeGraphicsRegistry* registry);
ICodeGraphicsRegistry& CodeGraphicsRegistry();

// The search-and-navigation data of a POU type, fed from its compiled code blocks.
class ICodeSearchData {
public:
    virtual ~ICodeSearchData() = default;
    virtual void WalkStatements(POUType* owner, void* code) = 0;
    virtual void WalkExpression(POUType* owner, void* code) = 0;
    virtual void WalkSequence(POUType* owner, SequenceListType& block) = 0;
    virtual void AddDiagram(POUType* owner, void* diagram) = 0;
};
void SetCodeSearchData(ICodeSearchData* searchData);
ICodeSearchData& CodeSearchData();
