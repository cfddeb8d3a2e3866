#include "runtime/base/heap_callback_facade.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/secure_list.h"

// Plug-ins are built apart from the host, so a nil where the heap operation needs a real element
// or list head is answered with E_FAIL rather than passed on.

void* CHeap_CallbackFacade::operator new(std::size_t size) {
    return ::NewElem(0, static_cast<uint32_t>(size), 0, vCHeap_CallbackFacade);
}

void CHeap_CallbackFacade::operator delete(void* facade) {
    if (facade != nullptr)
        ::FreeElem(&facade);
}

CHeap_CallbackFacade* NewHeapCallbackFacade() {
    static_assert(sizeof(CHeap_CallbackFacade) == 4, "the facade element holds only its table pointer");
    ElementSizeTable[vCHeap_CallbackFacade] = sizeof(CHeap_CallbackFacade);
    return new CHeap_CallbackFacade;
}

HRESULT CHeap_CallbackFacade::RegisterDynamicElemType(const char* name, uint32_t* type) {
    if (name == nullptr || type == nullptr)
        return E_FAIL;
    *type = ::RegisterDynamicElemType(name);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::NewDynamicElem(uint32_t size, uint32_t type, void** elem) {
    if (elem == nullptr || size < 1 || type < kFirstDynamicElemType || type > kLastDynamicElemType)
        return E_FAIL;
    *elem = ::NewElemQuiet(2, size, 0, type);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::DisposeElem(void* elem) {
    if (elem == nullptr)
        return E_FAIL;
    ::DisposeElem(&elem);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::MoveListAndDispose(void** sourceList, void* destinationList) {
    if (sourceList == nullptr || (*sourceList != nullptr && destinationList == nullptr))
        return E_FAIL;
    ::MoveListAndDispose(sourceList, destinationList);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::Cardinality(void* list, uint32_t* count) {
    if (count == nullptr)
        return E_FAIL;
    *count = ::Cardinality(list);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::CountFrom(void* elem, uint32_t* count) {
    if (count == nullptr)
        return E_FAIL;
    *count = ::CountFrom(elem);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::ClearList(void* list) {
    ::ClearList(list);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::DisposeList(void** list) {
    if (list == nullptr)
        return E_FAIL;
    ::DisposeList(list);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::Empty(void* list, bool* empty) {
    if (empty == nullptr)
        return E_FAIL;
    *empty = ::Empty(list);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::First(void* list, void** elem) {
    if (elem == nullptr)
        return E_FAIL;
    *elem = ::First(list);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::IntoAfter(void* elem, void* anchor) {
    if (elem == nullptr || anchor == nullptr)
        return E_FAIL;
    ::IntoAfter(elem, anchor);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::ListHeadOf(void* elem, void** list) {
    if (list == nullptr)
        return E_FAIL;
    *list = ::ListHeadOf(elem);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::InList(void* elem, bool* linked) {
    if (elem == nullptr || linked == nullptr)
        return E_FAIL;
    *linked = ::InList(elem);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::Into(void* elem, void* anchor) {
    if (elem == nullptr || anchor == nullptr)
        return E_FAIL;
    ::Into(elem, anchor);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::IntoAfter2(void* elem, void* anchor) {
    return IntoAfter(elem, anchor);
}

HRESULT CHeap_CallbackFacade::Last(void* list, void** elem) {
    if (elem == nullptr)
        return E_FAIL;
    *elem = ::Last(list);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::ConcatList(void* sourceList, void* destinationList) {
    if (sourceList == nullptr || destinationList == nullptr)
        return E_FAIL;
    ::ConcatList(sourceList, destinationList);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::NewList(void** list) {
    if (list == nullptr)
        return E_FAIL;
    __NewList(2, list);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::NthElem(void* list, int32_t n, void** elem) {
    if (elem == nullptr)
        return E_FAIL;
    *elem = ::NthElem(list, n);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::ElemPosition(void* elem, void* list, uint32_t* position) {
    if (position == nullptr)
        return E_FAIL;
    *position = ::ElemPosition(elem, list);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::Into2(void* elem, void* anchor) {
    return Into(elem, anchor);
}

HRESULT CHeap_CallbackFacade::PredElem(void* elem, void** pred) {
    if (elem == nullptr || pred == nullptr)
        return E_FAIL;
    *pred = ::PredElem(elem);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::SuccElem(void* elem, void** succ) {
    if (elem == nullptr || succ == nullptr)
        return E_FAIL;
    *succ = ::SuccElem(elem);
    return S_OK;
}

HRESULT CHeap_CallbackFacade::TakeOut(void* elem) {
    if (elem == nullptr)
        return E_FAIL;
    ::TakeOut(elem);
    return S_OK;
}

// Secure lists lock themselves; the slots only check the pointers a plug-in hands over.
HRESULT CHeap_CallbackFacade::NewSecureList(SecureList** list) {
    if (list == nullptr)
        return E_FAIL;
    *list = new VolatileSecureList();
    return S_OK;
}
HRESULT CHeap_CallbackFacade::SecureCardinality(SecureList* list, uint32_t* count) {
    if (list == nullptr || count == nullptr)
        return E_FAIL;
    *count = list->Count();
    return S_OK;
}
HRESULT CHeap_CallbackFacade::SecureClear(SecureList* list) {
    if (list == nullptr)
        return E_FAIL;
    list->Clear();
    return S_OK;
}
HRESULT CHeap_CallbackFacade::DeleteSecureList(SecureList** list) {
    if (list == nullptr)
        return E_FAIL;
    delete *list;
    *list = nullptr;
    return S_OK;
}
HRESULT CHeap_CallbackFacade::SecureEmpty(SecureList* list, bool* empty) {
    if (list == nullptr || empty == nullptr)
        return E_FAIL;
    *empty = list->IsEmpty();
    return S_OK;
}
HRESULT CHeap_CallbackFacade::SecureTakeFirst(SecureList* list, void** elem) {
    if (list == nullptr || elem == nullptr)
        return E_FAIL;
    *elem = list->TakeFirst();
    return S_OK;
}
HRESULT CHeap_CallbackFacade::SecureAppend(void** elem, SecureList* list) {
    if (elem == nullptr || list == nullptr)
        return E_FAIL;
    list->Append(elem);
    return S_OK;
}
HRESULT CHeap_CallbackFacade::SecureInsertFirst(void** elem, SecureList* list) {
    if (elem == nullptr || list == nullptr)
        return E_FAIL;
    list->Prepend(elem);
    return S_OK;
}
HRESULT CHeap_CallbackFacade::SecureTakeLast(SecureList* list, void** elem) {
    if (list == nullptr || elem == nullptr)
        return E_FAIL;
    *elem = list->TakeLast();
    return S_OK;
}
HRESULT CHeap_CallbackFacade::SecureMoveToList(SecureList* list, void* destinationList) {
    if (list == nullptr || destinationList == nullptr)
        return E_FAIL;
    list->MoveAllTo(destinationList);
    return S_OK;
}
HRESULT CHeap_CallbackFacade::SecureMoveFromList(void* sourceList, SecureList* list) {
    if (sourceList == nullptr || list == nullptr)
        return E_FAIL;
    list->MoveAllFrom(sourceList);
    return S_OK;
}
HRESULT CHeap_CallbackFacade::SecureTakeNth(SecureList* list, int32_t n, void** elem) {
    if (list == nullptr || elem == nullptr)
        return E_FAIL;
    *elem = list->TakeNth(n);
    return S_OK;
}
