#pragma once
// Parameter connections (aliases) of control-module and function-block instances: one small heap
// element per connection that names the formal parameter and holds what it is connected to. The
// instance keeps them in one list; binding an instance to its type sorts them into the order of the
// type's parameters.

#include "runtime/base/cstring.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"

#include <cstdint>
#include <string>
#include <vector>

class ObjInst;
class POUInst;
struct TaggedValue;

// What a connection holds.
inline constexpr int32_t kParAliasNone = 0;
inline constexpr int32_t kParAliasText = 1;
inline constexpr int32_t kParAliasObject = 2;
inline constexpr int32_t kParAliasCompilerText = 3;
inline constexpr int32_t kParAliasTagged = 4;

// The source reference of a compiler-made connection: two 32-bit values, a 64-bit value (low word
// first) and a last 32-bit value; all zero for connections made by the model or the editors.
struct ParAliasOrigin {
    uint32_t words[5];
};
static_assert(sizeof(ParAliasOrigin) == 20, "the origin is 20 bytes");

struct ParAlias {
    char name[kIdentLength];
    ParAliasOrigin origin;
    int32_t kind;
    union {
        pString text;        // kinds 1 and 3
        void* object;        // kind 2, the caller's reference
        TaggedValue* tagged; // kind 4, owned
    } value;
};

bool ParAliasHasValue(const ParAlias* alias);    // kinds 1 and 2
bool ParAliasHasAnyValue(const ParAlias* alias); // kinds 1, 2 and 3

// A connection of kind 0 with the zero origin; name is a 32-character identifier.
ParAlias* NewParAlias(const char* name);
// The compiler's connection for a parameter of a function-block call: kind 3 with the text.
ParAlias* NewCallParAlias(const char* name, const CString& text, int32_t source1, int32_t source2,
                          int64_t position, int32_t source3);
// Frees the value by kind and the connection itself; nothing for null.
void DeleteParAlias(ParAlias* alias);

// The instance's connection list (null when it has none) and its first connection of that name.
void* GetParAliasList(const ObjInst* instance);
ParAlias* FindParAlias(const ObjInst* instance, const char* name);
// Connection names compare as identifiers (case folded, up to the blank, a quoted name up to its
// closing apostrophe).
bool ParAliasNameEqual(const char* a, const char* b);

// Removes every connection of that name and reports a revision change on the instance's holder.
void RemoveParAliases(const char* name, ObjInst* instance);
// Replaces the connections of that name by one holding the object (object flag) or the text made of
// the scanned parts of text; keep is cleared when the text has no parts, and only a connection whose
// keep flag stays set is kept. Ends with a revision change on the holder.
void SetParAlias(ObjInst* instance, bool isObject, const char* name, const CString& text, void* object,
                 bool* keep);
// The source's compiler-made and tagged connections copied onto the target, then the target's
// connections matched to its type and the unmatched ones deleted.
void CopyParAliases(const ObjInst* source, ObjInst* target);

// The text of the connection's value (the text of kinds 1 and 3, the tagged value's text of kind 4).
void GetParAliasValueText(const ParAlias* alias, CString& text);
// Frees the values of every connection of the list (the connections stay).
void FreeParAliasValues(void* list);
bool HasNoCompilerParAliases(const void* list);
ParAlias* CopyParAlias(const ParAlias* alias);
void* CopyParAliasList(const void* list);
// Deletes every connection of the list with its value and frees the head; *list becomes null.
void DeleteParAliasList(void** list);
// The instance takes the list as its connection list; its previous one is deleted.
void ReplaceParAliasList(ObjInst* instance, void* list);

// Sorts the instance's connections into the order of its type's parameters; the ones that name no
// parameter go to the unmatched list. Nothing when the instance has no connections.
void MatchParAliases(ObjInst* instance, void* unmatched);
// Moves the unmatched connections back to the end of the instance's list (they are kept) and, at
// model trace level 81910, names each on standard output.
void ReportUnmatchedParAliases(ObjInst* instance, void* unmatched);
// The binding check: matching and the report of unmatched connections, when "CheckParChanges" is on.
void CheckParChangesOnBinding(ObjInst* instance);

// The element type's handler of the object operations: delete, copy, query, project search (39,
// through the registered search), memory use (110).
void ParAliasOperation(void** ref, int32_t operation, uint32_t* result, void* argument);

// The project search's part of connection texts; the search registers it. Without one, operation
// 39 finds nothing.
class IParAliasSearch {
public:
    virtual ~IParAliasSearch() = default;
    virtual bool StopRequested() = 0;
    // The search option for connection texts.
    virtual bool SearchesConnectionTexts() = 0;
    // Whether the dotted names of a connection text match the pattern.
    virtual bool Matches(const std::vector<std::string>& names) = 0;
    // The action bits: 1 open the editor and select, 2 select, 8 add a result line.
    virtual int32_t Actions() = 0;
    virtual void OpenAndSelect(void* picture) = 0;
    virtual void Select(void* picture) = 0;
    // The result line's parts: the found-parameter text, the instance's path, the connection's name.
    virtual void AddResultLine(const CString& foundText, const CString& path, const CString& name) = 0;
    // The search replaces and replacing is allowed; the text with the pattern replaced.
    virtual bool ReplaceAllowed() = 0;
    virtual CString Replace(const CString& text) = 0;
};
void SetParAliasSearch(IParAliasSearch* search);
// A matching connection of the instance under operation: the search's actions on the picture of the
// instance's type, and the replacement (compiler-made connections only) reported as an edit.
void SearchParAliasHit(ParAlias* alias);

// The two work lists of the module model; made at module set-up.
void InitParAliases();
