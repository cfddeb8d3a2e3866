#include "source/DataLayer/AppObjects/POU/Parameters/parameter_value_tables.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/string_convert.h"
#include "source/DataLayer/AppObjects/POU/Base/active_unit_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/instance_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Parameters/silent_check.h"
#include "source/DataLayer/AppObjects/POU/Parameters/value_texts.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"

#include <algorithm>
#include <cctype>

namespace {

IParameterTableServices* gTableServices = nullptr;
IConnectionApplier* gConnectionApplier = nullptr;
std::vector<CConnectionEditorCall*> gOpenTables;

inline constexpr int32_t kWorkTextMaximum = 420;

std::string FoldedName(const CString& name) {
    std::string folded = name.str();
    for (char& ch : folded)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return folded;
}

CString TableIdentName(const char* ident) {
    CString name;
    IdentToCString(ident, name);
    return name;
}

void InsertListNames(const void* first, CStringArray& sorted) {
    for (const void* e = first; e != nullptr; e = SuccElem(e))
        InsertSortedName(static_cast<const ObjInst*>(e)->GetName(), sorted);
}

// A member's text in the dialog: its type reference, the direction of a parameter, its description.
CString MemberText(const ObjInst* member) {
    CString text = member->GetTypeRefName();
    if (member->IsParameter()) {
        const auto* parameter = static_cast<const Parameter*>(member);
        if (parameter->IsInput())
            text += " in";
        else if (parameter->IsOutput())
            text += " out";
    }
    const CString description = member->CopyDescription();
    if (!description.IsEmpty())
        text += " " + description;
    return text;
}

void InsertTableMember(const ObjInst* member, CConnectionEditorCall* table) {
    const int32_t at = InsertSortedName(member->GetName(), table->memberNames);
    if (at >= 0)
        table->memberTexts.insert(table->memberTexts.begin() + at, MemberText(member));
}

ObjType* TableHolderType(const CConnectionEditorCall* table) {
    return table != nullptr && table->instance != nullptr ? table->instance->GetHoldingType() : nullptr;
}

void RemoveFromOpenTables(CConnectionEditorCall* table, bool* found) {
    auto it = std::find(gOpenTables.begin(), gOpenTables.end(), table);
    *found = it != gOpenTables.end();
    if (*found)
        gOpenTables.erase(it);
}

const ParameterTableCallbacks kTableCallbacks = {CloseParameterValueTable, GetCandidateList, GetCandidateHint,
                                                 GetParameterValueText, ApplyTableCallback};

ParameterValueRow RowOf(const CConnectionEditorCall* table) {
    ParameterValueRow row;
    row.headers = &table->names;
    row.values = &table->values;
    row.notes = &table->notes;
    return row;
}

} // namespace

void SetParameterTableServices(IParameterTableServices* services) {
    NoteHookSlot("SetParameterTableServices", services != nullptr);
    gTableServices = services;
}

void SetConnectionApplier(IConnectionApplier* applier) {
    NoteHookSlot("SetConnectionApplier", applier != nullptr);
    gConnectionApplier = applier;
}

CConnectionEditorCall::CConnectionEditorCall(ObjInst* inst)
    : instance(inst), workText(__NewString(0, kWorkTextMaximum)) {}

CConnectionEditorCall::~CConnectionEditorCall() {
    DeleteString(&workText);
}

const std::vector<CConnectionEditorCall*>& OpenParameterValueTables() {
    return gOpenTables;
}

void OpenParameterValueTableDefault(ObjInst* instance) {
    OpenParameterValueTable(instance, -1, -1);
}

CConnectionEditorCall* OpenParameterValueTable(ObjInst* instance, int32_t, int32_t) {
    if (instance == nullptr)
        return nullptr;
    if (gTableServices != nullptr && gTableServices->IsInstanceDialogOpen(instance))
        return nullptr;
    for (CConnectionEditorCall* open : gOpenTables)
        if (open->instance == instance)
            return nullptr;
    ObjType* holder = instance->GetHoldingType();
    if (holder != nullptr && gTableServices != nullptr)
        gTableServices->EnsureLoaded(holder);
    ObjType* type = instance->GetType();
    if (type != nullptr && !IsUndefinedPlaceholder(type) && gTableServices != nullptr)
        gTableServices->EnsureLoaded(type);
    auto* table = new CConnectionEditorCall(instance);
    gOpenTables.push_back(table);
    FillParameterValueTable(table, true);
    return table;
}

void FillParameterValueTable(CConnectionEditorCall* table, bool show) {
    table->names.clear();
    table->values.clear();
    table->notes.clear();
    const ObjInst* instance = table->instance;
    const ObjType* type = instance->GetType();
    if (type != nullptr && type->IsPOUType()) {
        for (Parameter* p = static_cast<const POUType*>(type)->FirstParameter(); p != nullptr;
             p = static_cast<Parameter*>(SuccElem(p))) {
            char ident[kIdentLength];
            p->GetIdent(ident);
            table->names.push_back(TableIdentName(ident));
            const ParAlias* alias = FindParAlias(instance, ident);
            CString value;
            if (alias != nullptr)
                GetParAliasValueText(alias, value);
            table->values.push_back(value);
            if (alias == nullptr)
                table->notes.emplace_back(kNoteReadOnly);
            else if (type->HasSubKind() && p->GetBatchFlag() != 0)
                table->notes.emplace_back(kNoteBatchParameter);
            else
                table->notes.emplace_back();
        }
    }
    const CString name = instance->GetName();
    __CStringTopString(name, &table->workText, 0);
    if (show) {
        CollectCandidateNames(instance, table->candidateNames);
        if (gTableServices != nullptr)
            gTableServices->ShowTable(table, kTableCallbacks);
    }
}

void RefreshParameterValueTables(const ObjType* type) {
    for (CConnectionEditorCall* table : gOpenTables)
        if (table->instance != nullptr && table->instance->GetHoldingType() == type)
            CollectCandidateNames(table->instance, table->candidateNames);
}

void CloseParameterValueTable(CConnectionEditorCall* table, bool accept) {
    if (table == nullptr)
        return;
    bool found = false;
    RemoveFromOpenTables(table, &found);
    ApplyParameterValueTable(table, accept);
    if (found)
        delete table;
}

void ApplyParameterValueTable(CConnectionEditorCall* table, bool accept) {
    if (!accept || table == nullptr || table->instance == nullptr)
        return;
    void* list = nullptr;
    if (!BuildParAliasesFromTable(table->instance, RowOf(table), true, &list))
        return;
    ReplaceParAliasList(table->instance, list);
    ObjType* holder = table->instance->GetHoldingType();
    if (holder == nullptr)
        return;
    {
        ActiveObjectScope object(holder);
        ActiveUnitScope unit(holder);
        ReportChange(holder, kChangeEdit);
        SilentCheckModule(holder);
        if (gTableServices != nullptr)
            gTableServices->BroadcastWindowEvent(kCheckedWindowEvent);
    }
    if (gTableServices != nullptr)
        gTableServices->TypeModified(holder);
}

const CStringArray* GetCandidateList(const CStringArray* nameParts, CConnectionEditorCall* table) {
    if (nameParts != nullptr && !nameParts->empty()) {
        CollectPathMemberNames(table, *nameParts);
        return &table->memberNames;
    }
    return &table->candidateNames;
}

void GetCandidateHint(CString& text, const CString& name, CConnectionEditorCall* table) {
    text = " ";
    ObjType* holder = TableHolderType(table);
    if (holder == nullptr)
        return;
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    const ObjInst* member = holder->FindMember(ident);
    if (member == nullptr)
        return;
    member->GetDescriptionString(table->workText);
    text =
        member->GetTypeName() + " " + CString(StringTextPtr(table->workText), StringLength(table->workText));
}

void GetParameterValueText(CString& text, const CString& name, CConnectionEditorCall* table) {
    text = CString();
    for (size_t i = 0; i < table->names.size() && i < table->values.size(); ++i)
        if (table->names[i].CompareNoCase(name) == 0)
            text = table->values[i];
}

bool ApplyTableCallback(CConnectionEditorCall* table) {
    return table != nullptr && ApplyParAliasesFromTable(table->instance, RowOf(table), true, false);
}

void CollectCandidateNames(const ObjInst* instance, CStringArray& sorted) {
    sorted.clear();
    const ObjType* holder = instance != nullptr ? instance->GetHoldingType() : nullptr;
    if (holder == nullptr || !holder->IsPOUType())
        return;
    const auto* pou = static_cast<const POUType*>(holder);
    InsertListNames(pou->FirstFBInst(), sorted);
    InsertListNames(pou->FirstParameter(), sorted);
    InsertListNames(pou->FirstExternalVariable(), sorted);
    InsertListNames(pou->FirstGlobalVariable(), sorted);
    InsertListNames(pou->FirstVariable(), sorted);
    InsertListNames(pou->FirstExtensibleParameter(), sorted);
}

bool FindSortedName(const CString& name, const CStringArray& sorted, int32_t* position) {
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(sorted.size());
    while (low < high) {
        const int32_t middle = (low + high) / 2;
        const int compare = sorted[static_cast<size_t>(middle)].CompareNoCase(name);
        if (compare == 0) {
            *position = middle;
            return true;
        }
        if (compare < 0)
            low = middle + 1;
        else
            high = middle;
    }
    *position = low;
    return false;
}

int32_t InsertSortedName(const CString& name, CStringArray& sorted) {
    if (name.GetLength() >= 2 && name[0] == '_' && name[1] == '_')
        return -1;
    int32_t position = 0;
    if (FindSortedName(name, sorted, &position))
        return -1;
    sorted.insert(sorted.begin() + position, name);
    return position;
}

ObjType* GetPathPartsType(CConnectionEditorCall* table, const CStringArray& nameParts) {
    ObjType* holder = TableHolderType(table);
    return holder != nullptr ? GetPathPartsType(holder, nameParts) : nullptr;
}

void CollectPathMemberNames(CConnectionEditorCall* table, const CStringArray& nameParts) {
    table->memberNames.clear();
    table->memberTexts.clear();
    if (nameParts.empty())
        return;
    ObjType* type = GetPathPartsType(table, nameParts);
    if (type != nullptr && (type->IsStructType() || type->IsFBType())) {
        // A protected type shows its members once its password was given.
        IModelUnitContext* units = ModelUnitContext();
        if (units != nullptr ? units->IsProtectedAndNotOverridden(*type) : type->IsProtected())
            return;
        if (type->IsStructType()) {
            for (const void* e = static_cast<DataType*>(type)->FirstComponent(); e != nullptr;
                 e = SuccElem(e))
                InsertTableMember(static_cast<const ObjInst*>(e), table);
        } else {
            for (Parameter* p = static_cast<POUType*>(type)->FirstParameter(); p != nullptr;
                 p = static_cast<Parameter*>(SuccElem(p)))
                if (p->IsInput() || p->IsOutput())
                    InsertTableMember(p, table);
        }
        return;
    }
    if (gTableServices == nullptr)
        return;
    CString path;
    for (const CString& part : nameParts)
        path += (path.IsEmpty() ? "" : ".") + part;
    CStringArray names;
    CStringArray texts;
    if (!gTableServices->ProjectConstantMembers(path, names, texts))
        return;
    for (size_t i = 0; i < names.size(); ++i) {
        const int32_t at = InsertSortedName(names[i], table->memberNames);
        if (at >= 0)
            table->memberTexts.insert(table->memberTexts.begin() + at,
                                      names[i] + " " + (i < texts.size() ? texts[i] : CString()));
    }
}

bool BuildParAliasesFromTable(const ObjInst* instance, const ParameterValueRow& row, bool byName,
                              void** list) {
    *list = nullptr;
    const ObjType* type = instance != nullptr ? instance->GetType() : nullptr;
    if (type == nullptr || !type->IsPOUType() || row.values == nullptr)
        return true;
    void* built = nullptr;
    int32_t index = 0;
    for (Parameter* p = static_cast<const POUType*>(type)->FirstParameter(); p != nullptr;
         p = static_cast<Parameter*>(SuccElem(p)), ++index) {
        char ident[kIdentLength];
        p->GetIdent(ident);
        const ParAlias* existing = FindParAlias(instance, ident);
        if (existing != nullptr && ParAliasHasValue(existing)) {
            AppendToList(&built, CopyParAlias(existing));
            continue;
        }
        int32_t column = index;
        if (byName && row.headers != nullptr) {
            column = -1;
            const CString name = TableIdentName(ident);
            for (size_t c = 0; c < row.headers->size(); ++c)
                if ((*row.headers)[c].CompareNoCase(name) == 0) {
                    column = static_cast<int32_t>(c);
                    break;
                }
        }
        if (column == -1)
            continue;
        if (column < 0 || static_cast<size_t>(column) >= row.values->size()) {
            DeleteParAliasList(&built);
            return false;
        }
        if (row.notes != nullptr && static_cast<size_t>(column) < row.notes->size()) {
            const CString& note = (*row.notes)[static_cast<size_t>(column)];
            if (!note.IsEmpty() && note != kNoteBatchParameter)
                continue;
        }
        CString text = (*row.values)[static_cast<size_t>(column)];
        text.Trim();
        if (text.IsEmpty())
            continue;
        if (text[0] == '\'' && (text.GetLength() == 1 || text[text.GetLength() - 1] != '\''))
            text += "'";
        ParAlias* alias = NewParAlias(ident);
        const ObjType* parameterType = p->GetType();
        if (ParseConnectionValue(text, alias, parameterType != nullptr ? parameterType->GetTypeCode() : 0))
            AppendToList(&built, alias);
        else
            DeleteParAlias(alias);
    }
    *list = built;
    return true;
}

bool ApplyParAliasesFromTable(ObjInst* instance, const ParameterValueRow& row, bool byName, bool skipPlain) {
    void* list = nullptr;
    if (!BuildParAliasesFromTable(instance, row, byName, &list))
        return false;
    bool ok = gConnectionApplier != nullptr;
    if (ok) {
        for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
            const auto* alias = static_cast<const ParAlias*>(e);
            if (skipPlain && (alias->kind == kParAliasText || alias->kind == kParAliasObject))
                continue;
            ok = gConnectionApplier->Apply(instance, e) && ok;
        }
        ok = gConnectionApplier->Commit() && ok;
    }
    DeleteParAliasList(&list);
    return ok;
}

void NameMapInsert(NameMap& map, const CString& name, NameMapEntry* entry) {
    NameMapRemove(map, name);
    entry->map = &map;
    map.entries.emplace(FoldedName(name), std::unique_ptr<NameMapEntry>(entry));
}

bool NameMapRemove(NameMap& map, const CString& name) {
    return map.entries.erase(FoldedName(name)) > 0;
}

void NameMapInsertChecked(NameMap& map, const CString& name, NameMapEntry* entry) {
    const int32_t entryState = entry->state;
    const bool valid = entry->IsValid();
    NameMapInsert(map, name, entry);
    if (map.state == 2 || map.state == 4 || valid)
        return;
    map.state = (entryState == 2 || entryState == 3) ? 4 : 3;
}
