#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/objects/value_type.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/parameter_trace.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The module model's work lists of matching.
void* gMatchedWork = nullptr;
void* gUnmatchedWork = nullptr;
IParAliasSearch* gParAliasSearch = nullptr;

inline constexpr int32_t kObjOpSearch = 39;
inline constexpr int32_t kObjOpMemoryUse = 110;
inline constexpr int32_t kTraceUnmatched = 81910;

void* NewParAliasWorkList() {
    void* head = nullptr;
    __NewList(0, &head);
    return head;
}

AliasHolder* AliasHolderOf(const ObjInst* instance) {
    if (instance == nullptr)
        return nullptr;
    auto* mutableInstance = const_cast<ObjInst*>(instance);
    if (instance->IsModInst())
        return static_cast<ModInst*>(mutableInstance);
    if (instance->IsFBInst() || instance->IsProgInst())
        return static_cast<FBInst*>(mutableInstance);
    return nullptr;
}

void FreeTagged(TaggedValue*& tagged) {
    if (tagged == nullptr)
        return;
    if (tagged->ValType == kValString || tagged->ValType == kValDuration || tagged->ValType == kValTime)
        DeleteString(&tagged->Value.s);
    delete tagged;
    tagged = nullptr;
}

void FreeValue(ParAlias* alias) {
    switch (alias->kind) {
    case kParAliasText:
    case kParAliasCompilerText:
        DeleteString(&alias->value.text);
        break;
    case kParAliasTagged:
        FreeTagged(alias->value.tagged);
        break;
    default:
        alias->value.object = nullptr;
        break;
    }
}

TaggedValue* CopyTagged(const TaggedValue* tagged) {
    if (tagged == nullptr)
        return nullptr;
    auto* copy = new TaggedValue(*tagged);
    if ((tagged->ValType == kValString || tagged->ValType == kValDuration || tagged->ValType == kValTime) &&
        tagged->Value.s != nullptr)
        copy->Value.s = DuplicateString(0, tagged->Value.s);
    return copy;
}

pString NewText(const CString& text) {
    return __CreateString(0, text.GetString());
}

CString ParAliasTextOf(const CountedString* s) {
    return s != nullptr ? CString(StringTextPtr(s), StringLength(s)) : CString();
}

// The connection's text split into the dotted names of a path; an index part stays with its name.
std::vector<std::string> DottedNames(const CString& text) {
    std::vector<std::string> names;
    std::string current;
    for (char ch : text.str()) {
        if (ch == '.') {
            names.push_back(current);
            current.clear();
        } else if (ch != ' ') {
            current += ch;
        }
    }
    names.push_back(current);
    return names;
}

bool IsWordSymbol(int32_t symbol) {
    return symbol == model_symbol::kIdentifier || symbol == model_symbol::kInteger;
}

// The text's parts by the main scanner, joined again: a blank only between two words.
bool SplitIntoParts(const CString& text, CString& joined) {
    joined = CString();
    int32_t previous = 0;
    bool any = false;
    ModelScan scan(ModelScannerKind::kMain, text);
    for (; !scan.AtEnd(); scan.Next()) {
        const int32_t symbol = scan.Symbol();
        if (any && IsWordSymbol(previous) && IsWordSymbol(symbol))
            joined += ' ';
        joined += CString(scan.TokenText());
        previous = symbol;
        any = true;
    }
    return any;
}

} // namespace

bool ParAliasHasValue(const ParAlias* alias) {
    return alias != nullptr && (alias->kind == kParAliasText || alias->kind == kParAliasObject);
}

bool ParAliasHasAnyValue(const ParAlias* alias) {
    return ParAliasHasValue(alias) || (alias != nullptr && alias->kind == kParAliasCompilerText);
}

ParAlias* NewParAlias(const char* name) {
    auto* alias = static_cast<ParAlias*>(NewElem(0, sizeof(ParAlias), 0, vParAlias));
    std::memset(alias, 0, sizeof(ParAlias));
    CopyIdent(name, alias->name);
    return alias;
}

ParAlias* NewCallParAlias(const char* name, const CString& text, int32_t source1, int32_t source2,
                          int64_t position, int32_t source3) {
    ParAlias* alias = NewParAlias(name);
    alias->kind = kParAliasCompilerText;
    alias->value.text = NewText(text);
    alias->origin.words[0] = static_cast<uint32_t>(source1);
    alias->origin.words[1] = static_cast<uint32_t>(source2);
    alias->origin.words[2] = static_cast<uint32_t>(static_cast<uint64_t>(position));
    alias->origin.words[3] = static_cast<uint32_t>(static_cast<uint64_t>(position) >> 32);
    alias->origin.words[4] = static_cast<uint32_t>(source3);
    return alias;
}

void DeleteParAlias(ParAlias* alias) {
    if (alias == nullptr)
        return;
    TakeOut(alias);
    FreeValue(alias);
    void* element = alias;
    FreeElem(&element);
}

void* GetParAliasList(const ObjInst* instance) {
    AliasHolder* holder = AliasHolderOf(instance);
    return holder != nullptr ? holder->ParAliasList() : nullptr;
}

bool ParAliasNameEqual(const char* a, const char* b) {
    return IdentEqual(a, b);
}

ParAlias* FindParAlias(const ObjInst* instance, const char* name) {
    for (void* e = First(GetParAliasList(instance)); e != nullptr; e = SuccElem(e))
        if (ParAliasNameEqual(static_cast<ParAlias*>(e)->name, name))
            return static_cast<ParAlias*>(e);
    return nullptr;
}

void RemoveParAliases(const char* name, ObjInst* instance) {
    for (void* e = First(GetParAliasList(instance)); e != nullptr;) {
        void* next = SuccElem(e);
        if (ParAliasNameEqual(static_cast<ParAlias*>(e)->name, name))
            DeleteParAlias(static_cast<ParAlias*>(e));
        e = next;
    }
    if (instance != nullptr && instance->GetHoldingType() != nullptr)
        ReportChange(instance->GetHoldingType(), kChangeRevision);
}

void SetParAlias(ObjInst* instance, bool isObject, const char* name, const CString& text, void* object,
                 bool* keep) {
    RemoveParAliases(name, instance);
    ParAlias* alias = NewParAlias(name);
    bool kept = keep != nullptr && *keep;
    if (isObject) {
        alias->kind = kParAliasObject;
        alias->value.object = object;
    } else if (kept) {
        CString joined;
        if (!SplitIntoParts(text, joined)) {
            kept = false;
        } else {
            alias->kind = kParAliasText;
            alias->value.text = NewText(joined);
        }
    }
    if (keep != nullptr)
        *keep = kept;
    AliasHolder* holder = AliasHolderOf(instance);
    if (kept && holder != nullptr)
        holder->AppendParAlias(alias);
    else
        DeleteParAlias(alias);
    if (instance != nullptr && instance->GetHoldingType() != nullptr)
        ReportChange(instance->GetHoldingType(), kChangeRevision);
}

ParAlias* CopyParAlias(const ParAlias* alias) {
    if (alias == nullptr)
        return nullptr;
    ParAlias* copy = NewParAlias(alias->name);
    copy->kind = alias->kind;
    switch (alias->kind) {
    case kParAliasText:
    case kParAliasCompilerText:
        copy->value.text = alias->value.text != nullptr ? DuplicateString(0, alias->value.text) : nullptr;
        break;
    case kParAliasTagged:
        copy->value.tagged = CopyTagged(alias->value.tagged);
        break;
    default:
        copy->value.object = alias->value.object;
        break;
    }
    return copy;
}

void* CopyParAliasList(const void* list) {
    void* copies = nullptr;
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        AppendToList(&copies, CopyParAlias(static_cast<const ParAlias*>(e)));
    return copies;
}

void DeleteParAliasList(void** list) {
    if (list == nullptr || *list == nullptr)
        return;
    while (void* e = First(*list))
        DeleteParAlias(static_cast<ParAlias*>(e));
    DisposeList(list);
}

void ReplaceParAliasList(ObjInst* instance, void* list) {
    AliasHolder* holder = AliasHolderOf(instance);
    if (holder == nullptr) {
        DeleteParAliasList(&list);
        return;
    }
    DeleteParAliasList(holder->ParAliasSlot());
    *holder->ParAliasSlot() = list;
}

void CopyParAliases(const ObjInst* source, ObjInst* target) {
    AliasHolder* holder = AliasHolderOf(target);
    if (holder == nullptr)
        return;
    for (void* e = First(GetParAliasList(source)); e != nullptr; e = SuccElem(e)) {
        auto* alias = static_cast<ParAlias*>(e);
        if (alias->kind != kParAliasCompilerText && alias->kind != kParAliasTagged)
            continue;
        if (ParAlias* present = FindParAlias(target, alias->name)) {
            if (present->kind != kParAliasNone)
                continue;
            DeleteParAlias(present);
        }
        holder->AppendParAlias(CopyParAlias(alias));
    }
    void* unmatched = NewParAliasWorkList();
    MatchParAliases(target, unmatched);
    DeleteParAliasList(&unmatched);
}

void GetParAliasValueText(const ParAlias* alias, CString& text) {
    text = CString();
    if (alias == nullptr)
        return;
    if (alias->kind == kParAliasText || alias->kind == kParAliasCompilerText) {
        text = ParAliasTextOf(alias->value.text);
    } else if (alias->kind == kParAliasTagged && alias->value.tagged != nullptr) {
        pString out = __NewString(0, 400);
        ValueToString(alias->value.tagged, out);
        text = ParAliasTextOf(out);
        DeleteString(&out);
    }
}

void FreeParAliasValues(void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        FreeValue(static_cast<ParAlias*>(e));
}

bool HasNoCompilerParAliases(const void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        const int32_t kind = static_cast<ParAlias*>(e)->kind;
        if (kind == kParAliasCompilerText || kind == kParAliasTagged)
            return false;
    }
    return true;
}

void MatchParAliases(ObjInst* instance, void* unmatched) {
    AliasHolder* holder = AliasHolderOf(instance);
    if (holder == nullptr || holder->ParAliasList() == nullptr)
        return;
    void** own = holder->ParAliasSlot();
    void* matched = gMatchedWork;
    void* localMatched = nullptr;
    if (matched == nullptr)
        matched = localMatched = NewParAliasWorkList();
    ObjType* type = instance->GetType();
    if (type != nullptr && type->IsPOUType()) {
        for (Parameter* p = static_cast<POUType*>(type)->FirstParameter(); p != nullptr;
             p = static_cast<Parameter*>(SuccElem(p))) {
            char name[kIdentLength];
            p->GetIdent(name);
            for (void* e = First(*own); e != nullptr; e = SuccElem(e)) {
                if (ParAliasNameEqual(static_cast<ParAlias*>(e)->name, name)) {
                    TakeOut(e);
                    Into(e, matched);
                    break;
                }
            }
        }
    }
    while (void* e = First(*own)) {
        TakeOut(e);
        Into(e, unmatched);
    }
    while (void* e = First(matched)) {
        TakeOut(e);
        Into(e, *own);
    }
    if (localMatched != nullptr)
        DisposeList(&localMatched);
}

void ReportUnmatchedParAliases(ObjInst* instance, void* unmatched) {
    AliasHolder* holder = AliasHolderOf(instance);
    if (holder == nullptr)
        return;
    ObjType* type = instance->GetType();
    CString typeText;
    if (type != nullptr && !type->IsPlaceholderType())
        typeText = type->GetQualifiedFullName();
    else
        typeText = instance->GetTypeRefName();
    while (void* e = First(unmatched)) {
        auto* alias = static_cast<ParAlias*>(e);
        CString name;
        IdentToCString(alias->name, name);
        const CString text = typeText + ":" + name;
        TakeOut(e);
        holder->AppendParAlias(e);
        if (ModelTraceLevel() == kTraceUnmatched) {
            const bool single = type != nullptr && type->IsSingleModType();
            const bool noParameters = type == nullptr || !type->IsPOUType() ||
                                      static_cast<POUType*>(type)->FirstParameter() == nullptr;
            mPrint(-1, "Invalid connection - formal parameter not found:\n   %s%s%s", text.GetString(),
                   single ? " (Single module)" : "", noParameters ? " (No parameters at all!)" : "");
        }
    }
}

void CheckParChangesOnBinding(ObjInst* instance) {
    if (instance == nullptr || !instance->IsCMInst() || !CheckParChanges())
        return;
    void* local = nullptr;
    void* unmatched = gUnmatchedWork;
    if (unmatched == nullptr)
        unmatched = local = NewParAliasWorkList();
    MatchParAliases(instance, unmatched);
    if (!Empty(unmatched))
        ReportUnmatchedParAliases(instance, unmatched);
    if (local != nullptr)
        DisposeList(&local);
}

void SetParAliasSearch(IParAliasSearch* search) {
    NoteHookSlot("SetParAliasSearch", search != nullptr);
    gParAliasSearch = search;
}

void ParAliasOperation(void** ref, int32_t operation, uint32_t* result, void* argument) {
    auto* alias = static_cast<ParAlias*>(*ref);
    switch (operation) {
    case kObjOpDelete:
        DeleteParAlias(alias);
        *ref = nullptr;
        break;
    case kObjOpCopy:
    case kObjOpCopyAlt:
        if (result != nullptr)
            *result = heap_detail::ToLink(CopyParAlias(alias));
        break;
    case kObjOpQuery:
        if (result != nullptr)
            *result = 0;
        break;
    case kObjOpSearch: {
        if (alias->kind != kParAliasCompilerText || gParAliasSearch == nullptr)
            break;
        if (gParAliasSearch->StopRequested()) {
            if (result != nullptr)
                *result = 4;
            break;
        }
        if (!gParAliasSearch->SearchesConnectionTexts()) {
            if (result != nullptr)
                *result = 0;
            break;
        }
        if (gParAliasSearch->Matches(DottedNames(ParAliasTextOf(alias->value.text))))
            SearchParAliasHit(alias);
        break;
    }
    case kObjOpMemoryUse:
        if (argument != nullptr) {
            uint32_t size = ElemMemSize(alias);
            if ((alias->kind == kParAliasText || alias->kind == kParAliasCompilerText) &&
                alias->value.text != nullptr)
                size += ElemMemSize(alias->value.text);
            else if (alias->kind == kParAliasTagged && alias->value.tagged != nullptr)
                size += sizeof(TaggedValue);
            *static_cast<int32_t*>(argument) += static_cast<int32_t>(size);
        }
        break;
    default:
        break;
    }
}

void SearchParAliasHit(ParAlias* alias) {
    auto* object = static_cast<HeapObj*>(GetObjectUnderOperation());
    Assertion(object != nullptr, "NULL");
    Assertion(IsInstanceElement(object), "Bad cast");
    auto* instance = static_cast<ObjInst*>(object);
    if (gParAliasSearch == nullptr)
        return;
    void* picture = nullptr;
    if (instance->GetType() != nullptr && instance->GetType()->IsCMType())
        picture = static_cast<CMType*>(instance->GetType())->GetPicture();
    const int32_t actions = gParAliasSearch->Actions();
    CString name;
    IdentToCString(alias->name, name);
    if ((actions & 1) != 0)
        gParAliasSearch->OpenAndSelect(picture);
    if ((actions & 2) != 0)
        gParAliasSearch->Select(picture);
    if ((actions & 8) != 0)
        gParAliasSearch->AddResultLine(FoundParameterText(), instance->GetQualifiedInstanceName(), name);
    if (gParAliasSearch->ReplaceAllowed()) {
        Assertion(alias->kind == kParAliasCompilerText, "ReplVarRef");
        const CString replaced = gParAliasSearch->Replace(ParAliasTextOf(alias->value.text));
        DeleteString(&alias->value.text);
        alias->value.text = NewText(replaced);
        if (ObjType* holder = instance->GetHoldingType())
            ReportChange(holder, kChangeEdit);
    }
}

void InitParAliases() {
    if (gMatchedWork == nullptr)
        gMatchedWork = NewParAliasWorkList();
    if (gUnmatchedWork == nullptr)
        gUnmatchedWork = NewParAliasWorkList();
    SetObjectOperationHandler(vParAlias, ParAliasOperation);
}
