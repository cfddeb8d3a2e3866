#pragma once
// Member operations for the open programming interface: the object translation creates and replaces
// the members of POU types, new types, code blocks and new POUs of an application through these
// operations when an automation client hands it a document. Names and placement are checked before
// anything is built, so a failure leaves the model unchanged; it is reported as an open-interface
// result code and the number of the user text that the caller loads from the language resources.

#include "runtime/base/cstring.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"

#include <cstdint>

class CMInst;
class CodeBlockType;
class DiagramInst;
class MessageBucket;
class ObjInst;
class ObjType;
class POUType;
class ProgInst;
class Signal;
class SourceCodeUnit;
class TypeDefs;

// The result codes of the type library's enumeration that these operations use.
namespace model_oi {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kName = static_cast<int32_t>(0x80040BC5u);
inline constexpr int32_t kPath = static_cast<int32_t>(0x80040BC6u);
inline constexpr int32_t kAlreadyExist = static_cast<int32_t>(0x80040BC8u);
inline constexpr int32_t kMaxNoExceeded = static_cast<int32_t>(0x80040BC9u);
inline constexpr int32_t kDoesntExist = static_cast<int32_t>(0x80040BCCu);
inline constexpr int32_t kType = static_cast<int32_t>(0x80040BCEu);

// Resource numbers of the user texts.
inline constexpr int32_t kTextNotFound = 21007;
inline constexpr int32_t kTextNotInUnit = 21028;
inline constexpr int32_t kTextName = 21029;
inline constexpr int32_t kTextPath = 21030;
inline constexpr int32_t kTextAlreadyExists = 21085;
inline constexpr int32_t kTextTooManyBlocks = 21088;
inline constexpr int32_t kTextBlockKind = 21138;
inline constexpr int32_t kTextInvalidName = 20422;
} // namespace model_oi

struct OIResult {
    int32_t code = model_oi::kOk;
    int32_t text = 0; // resource number of the user text, 0 for none
    CString argument; // what the text names (the path so far, the unit's name)
    bool Ok() const { return code == model_oi::kOk; }
    void Fail(int32_t resultCode, int32_t textNumber, const CString& what = CString()) {
        code = resultCode;
        text = textNumber;
        argument = what;
    }
};

// Which list a variable or parameter goes to.
enum class OIVariableList { kVariables, kExternalVariables, kGlobalVariables };

// One member to insert: its declaration texts, its GUID text (may be empty), the member it replaces
// (null to insert at the front, or with append at the end of its list), and the translation's
// no-check flag for trusted input.
struct OIMemberRequest {
    DeclarationRow row;
    CString guid;
    void* position = nullptr;
    bool append = false;
    bool noCheck = false;
    // The caller has checked the name and its use by its own rules (the open interface's documents).
    bool nameChecked = false;
    MessageBucket* messages = nullptr;
    OIVariableList variableList = OIVariableList::kVariables;
    bool extensibleParameter = false;
};

// What the operations tell the layers above: the project view, the post-edit check of the owner, the
// copy-paste manager and the project model's notice of a deleted type. Registered by the open
// interface; without one nobody is told.
class IOpenInterfaceNotices {
public:
    virtual ~IOpenInterfaceNotices() = default;
    virtual void ReportChangedObject(ObjType* type) = 0;
    virtual void ReportUnitChanged(SourceCodeUnit* unit) = 0;
    virtual void PostEditCheck(ObjType* owner) = 0;
    virtual void ReleaseFromCopyPaste(ObjType* type) = 0;
    virtual void TypeDeleted(SourceCodeUnit* unit, const CString& name) = 0;
    // An application's root module type, or a library's type container (the other one null).
    virtual void UnitObjects(SourceCodeUnit* unit, POUType** applicationRoot, TypeDefs** library) = 0;
};
void SetOpenInterfaceNotices(IOpenInterfaceNotices* notices);

// Insert or replace; the new member, or null with the result set.
CMInst* OIInsertCMInst(POUType* owner, OIMemberRequest& request, OIResult& result);
DiagramInst* OIInsertDiagramInst(POUType* owner, OIMemberRequest& request, OIResult& result);
ObjInst* OIInsertFBInst(POUType* owner, OIMemberRequest& request, OIResult& result);
ObjInst* OIInsertCommunicationVariable(POUType* owner, OIMemberRequest& request, OIResult& result);
ObjInst* OIInsertParameter(POUType* owner, OIMemberRequest& request, OIResult& result);
ObjInst* OIInsertVariable(POUType* owner, OIMemberRequest& request, OIResult& result);
Signal* OIInsertSignal(POUType* owner, OIMemberRequest& request, OIResult& result);

// The instance's connections of the named parameters replaced by the values parsed from the texts
// (names[i] takes texts[i]); a text that does not parse gives a name error and changes nothing.
bool OISetConnectionValues(ObjInst* instance, const CString* names, const CString* texts, int32_t count,
                           OIResult& result);

// New members of the application's root module type, each with a single type of its own.
CMInst* OICreateApplicationControlModule(POUType* root, const CString& name, OIResult& result);
ProgInst* OICreateApplicationProgram(POUType* root, const CString& name, OIResult& result);
DiagramInst* OICreateApplicationDiagram(POUType* root, const CString& name, OIResult& result);

// A new reusable type of the id class (0 to 5) in the unit's container.
ObjType* OICreateType(TypeDefs& container, const CString& name, int32_t idClass, OIResult& result);

// A code block of the language kind (as below) with its text, in no list and owned by no type yet.
CodeBlockType* MakeCodeBlock(int32_t kind, const char* ident, const CString& text);

// A new code block of a language kind (0 Structured Text, 1 Instruction List, 2 Function Block
// Diagram, 3 Ladder, 5 function diagram; 4, the sequences, come from the compiler) with its text,
// replacing the position block or first.
CodeBlockType* OIInsertCodeBlock(POUType* owner, int32_t kind, const CString& name, const CString& text,
                                 CodeBlockType* position, bool noCheck, OIResult& result);

// A dotted path from an application's root module type (programs, diagram and control-module
// instances) or a library's container (function-block, control-module and diagram types); further
// parts are function-block instances, sub-modules and diagram instances. The object found, or null.
void* ResolveObjectPath(const CString& path, POUType* applicationRoot, TypeDefs* library,
                        const CString& unitName, OIResult& result);

// The same with the unit named by the path's first part (found in the project).
void* ResolveObjectPathFromText(const CString& path, OIResult& result);

void DeleteMember(ObjInst* member, bool notify);
void DeleteSignal(Signal* signal, bool report);
// A reusable type leaves its container and is deleted; a single type stays. False for null.
bool DeleteType(ObjType* type);
