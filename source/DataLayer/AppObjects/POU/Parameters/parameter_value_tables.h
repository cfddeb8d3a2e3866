#pragma once
// Parameter value tables: what the init-value dialogs show and edit of one control-module instance.
// Parallel lists of the parameters of the instance's type, their connection texts and an access note,
// the sorted names a parameter could be connected to, and the members a dotted name leads to. The
// model builds, refreshes and applies the tables; the dialog code shows them.

#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ObjInst;
class ObjType;
class CConnectionEditorCall;

// The notes of a parameter.
inline constexpr const char* kNoteReadOnly = "ReadOnly";
inline constexpr const char* kNoteBatchParameter = "BatchParameter";

// The call-backs handed to the dialog with a table, in this order.
struct ParameterTableCallbacks {
    void (*close)(CConnectionEditorCall* table, bool accept);
    const CStringArray* (*candidates)(const CStringArray* nameParts, CConnectionEditorCall* table);
    void (*hint)(CString& text, const CString& name, CConnectionEditorCall* table);
    void (*valueText)(CString& text, const CString& name, CConnectionEditorCall* table);
    bool (*apply)(CConnectionEditorCall* table);
};

// What the tables need of the layers above: the init-value dialogs (whether one is open for an
// instance, showing a table), the storage (loading a type, the notice of a modified one), the legacy
// windows' broadcast and the project constants' members. Registered by the user interface; without
// it no table is shown and nothing is loaded.
class IParameterTableServices {
public:
    virtual ~IParameterTableServices() = default;
    virtual bool IsInstanceDialogOpen(const ObjInst* instance) = 0;
    virtual void ShowTable(CConnectionEditorCall* table, const ParameterTableCallbacks& callbacks) = 0;
    virtual void EnsureLoaded(ObjType* type) = 0;
    virtual void TypeModified(ObjType* type) = 0;
    virtual void BroadcastWindowEvent(int32_t event) = 0;
    // The sub-constants of the project constant at the dotted path: names and value texts; false
    // when no constant has that path.
    virtual bool ProjectConstantMembers(const CString& path, CStringArray& names, CStringArray& texts) = 0;
};
void SetParameterTableServices(IParameterTableServices* services);

class CConnectionEditorCall {
public:
    explicit CConnectionEditorCall(ObjInst* instance);
    virtual ~CConnectionEditorCall();
    CConnectionEditorCall(const CConnectionEditorCall&) = delete;
    CConnectionEditorCall& operator=(const CConnectionEditorCall&) = delete;

    CStringArray names;
    CStringArray values;
    CStringArray notes;
    CStringArray candidateNames;
    CStringArray memberNames;
    CStringArray memberTexts;
    ObjInst* instance;
    pString workText; // at most 420 characters
};

// The tables open at the moment, in the order they were opened.
const std::vector<CConnectionEditorCall*>& OpenParameterValueTables();

void OpenParameterValueTableDefault(ObjInst* instance);
// Nothing when a dialog for the instance is open already; otherwise a new table, filled and shown.
// The two further values are handed on to the dialog's filling unchanged.
CConnectionEditorCall* OpenParameterValueTable(ObjInst* instance, int32_t first, int32_t second);
void FillParameterValueTable(CConnectionEditorCall* table, bool show);
// Refills the candidate names of every open table whose instance the type holds.
void RefreshParameterValueTables(const ObjType* type);
// Out of the list of open tables, applied when accepted, deleted.
void CloseParameterValueTable(CConnectionEditorCall* table, bool accept);
// With accept: the instance's connections rebuilt from the table's values, the holder's change
// reported, checked silently and the storage told.
void ApplyParameterValueTable(CConnectionEditorCall* table, bool accept);

// The call-backs.
const CStringArray* GetCandidateList(const CStringArray* nameParts, CConnectionEditorCall* table);
void GetCandidateHint(CString& text, const CString& name, CConnectionEditorCall* table);
void GetParameterValueText(CString& text, const CString& name, CConnectionEditorCall* table);
bool ApplyTableCallback(CConnectionEditorCall* table);

// The names of the holder's function-block instances, parameters, external, global and other
// variables and extensible parameters, sorted.
void CollectCandidateNames(const ObjInst* instance, CStringArray& sorted);
// Binary insertion without duplicates (names compared without case); "__" names are left out.
// The position inserted at, or -1 when nothing was inserted.
int32_t InsertSortedName(const CString& name, CStringArray& sorted);
// The position of the name, or of its insertion point; true when it is there.
bool FindSortedName(const CString& name, const CStringArray& sorted, int32_t* position);
// The member names and texts that a dotted name typed in the dialog leads to.
void CollectPathMemberNames(CConnectionEditorCall* table, const CStringArray& nameParts);
// The type a path reaches from the holder of the table's instance.
ObjType* GetPathPartsType(CConnectionEditorCall* table, const CStringArray& nameParts);

// One row of value texts with its column headers and notes, as a table hands it to the connection
// builder.
struct ParameterValueRow {
    const CStringArray* headers = nullptr;
    const CStringArray* values = nullptr;
    const CStringArray* notes = nullptr;
};
// A new connection list for the instance from the row (existing plain connections kept); false, with
// nothing built, when a column lies outside the row.
bool BuildParAliasesFromTable(const ObjInst* instance, const ParameterValueRow& row, bool byName,
                              void** list);

// The build's status handler of connections applied to a running controller; registered by the
// build. Without one, applying from a table does nothing and fails.
class IConnectionApplier {
public:
    virtual ~IConnectionApplier() = default;
    virtual bool Apply(ObjInst* instance, void* connection) = 0;
    virtual bool Commit() = 0;
};
void SetConnectionApplier(IConnectionApplier* applier);
bool ApplyParAliasesFromTable(ObjInst* instance, const ParameterValueRow& row, bool byName, bool skipPlain);

// Name maps of the init-value dialogs: entries by name (without case), each pointing back to its map.
class NameMap;
class NameMapEntry {
public:
    virtual ~NameMapEntry() = default;
    virtual bool IsValid() const { return false; }
    NameMap* map = nullptr;
    int32_t state = 0;
};
class NameMap {
public:
    int32_t state = 0;
    std::multimap<std::string, std::unique_ptr<NameMapEntry>> entries;
};
void NameMapInsert(NameMap& map, const CString& name, NameMapEntry* entry);
bool NameMapRemove(NameMap& map, const CString& name);
void NameMapInsertChecked(NameMap& map, const CString& name, NameMapEntry* entry);
