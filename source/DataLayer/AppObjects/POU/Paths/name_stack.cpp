#include "source/DataLayer/AppObjects/POU/Paths/name_stack.h"

#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"

#include <cstring>

namespace {

void* gNameStack = nullptr;
void* gSpareNames = nullptr;

// The scanner's numbers of the two separators of a dotted path.
constexpr int32_t kPathDotSymbol = 14;
constexpr int32_t kPathColonSymbol = 305;

char* TakeSpareName(const char* ident) {
    char* element = nullptr;
    if (!Empty(gSpareNames)) {
        element = static_cast<char*>(First(gSpareNames));
        TakeOut(element);
        std::memcpy(element, ident, kIdentLength);
    } else {
        element = NewIdent(ident);
    }
    return element;
}

void ReturnNames(void* list) {
    while (!Empty(list)) {
        void* element = First(list);
        TakeOut(element);
        AppendToList(&gSpareNames, element);
    }
}

void AppendPathName(void** list, const CString& text) {
    char ident[kIdentLength];
    TextToIdent(ident, text.GetString());
    AppendToList(list, TakeSpareName(ident));
}

} // namespace

void PushPathName(const char* ident) {
    AppendToList(&gNameStack, TakeSpareName(ident));
}

void ClearNameStack() {
    ReturnNames(gNameStack);
}

int32_t NameStackDepth() {
    return Empty(gNameStack) ? 0 : static_cast<int32_t>(Cardinality(gNameStack));
}

CString JoinNameStack() {
    CString text;
    if (Empty(gNameStack))
        return text;
    for (void* e = First(gNameStack); e != nullptr; e = SuccElem(e)) {
        CString name;
        IdentToCString(static_cast<const char*>(e), name);
        if (!text.IsEmpty())
            text += ".";
        text += name;
    }
    return text;
}

char* FirstStackName() {
    return Empty(gNameStack) ? nullptr : static_cast<char*>(First(gNameStack));
}

void* ParseDottedPath(const char* text) {
    void* list = nullptr;
    bool ok = false;
    {
        ModelScan scan(ModelScannerKind::kMain, std::string(text != nullptr ? text : ""));
        if (scan.Symbol() == model_symbol::kIdentifier) {
            AppendPathName(&list, CString(scan.TokenText().c_str()));
            scan.Next();
            ok = true;
            if (scan.Symbol() == kPathColonSymbol) {
                scan.Next();
                ok = scan.Symbol() == model_symbol::kIdentifier;
                if (ok) {
                    AppendPathName(&list, CString(scan.TokenText().c_str()));
                    scan.Next();
                }
            }
            while (ok && scan.Symbol() == kPathDotSymbol) {
                scan.Next();
                ok = scan.Symbol() == model_symbol::kIdentifier;
                if (ok) {
                    AppendPathName(&list, CString(scan.TokenText().c_str()));
                    scan.Next();
                }
            }
            ok = ok && scan.AtEnd();
        }
    }
    if (!ok)
        DisposeNamePath(&list);
    return list;
}

void DisposeNamePath(void** list) {
    if (*list == nullptr)
        return;
    ReturnNames(*list);
    DisposeList(list);
}

void InitNameStack() {
    char blank[kIdentLength];
    std::memset(blank, ' ', sizeof blank);
    for (int i = 0; i < 5; ++i)
        AppendToList(&gSpareNames, NewIdent(blank));
}

int32_t SpareNameCount() {
    return Empty(gSpareNames) ? 0 : static_cast<int32_t>(Cardinality(gSpareNames));
}
