#pragma once
// The typed heap and its lists as a host service for plug-ins, which call through this interface
// table instead of linking against the host. Elements cross it as element pointers (the header
// layout of the heap is part of the contract), secure lists as SecureList pointers.
// Results: S_OK, or E_FAIL when a required pointer argument is nil. A nil list or element that the
// underlying operation accepts gives the empty result (nil, 0 or true) and S_OK.

#include "runtime/base/callback.h"
#include "runtime/base/hresult.h"

#include <cstddef>
#include <cstdint>

class SecureList;

// The slot order is the binary contract with plug-ins built separately from the system.
class IHeapCallback : public ICallback {
public:
    virtual HRESULT RegisterDynamicElemType(const char* name, uint32_t* type) = 0; // 0 when exhausted
    virtual HRESULT NewDynamicElem(uint32_t size, uint32_t type, void** elem) = 0; // types 1500..1999
    virtual HRESULT DisposeElem(void* elem) = 0;
    virtual HRESULT MoveListAndDispose(void** sourceList, void* destinationList) = 0;
    virtual HRESULT Cardinality(void* list, uint32_t* count) = 0;
    virtual HRESULT CountFrom(void* elem, uint32_t* count) = 0;
    virtual HRESULT ClearList(void* list) = 0;
    virtual HRESULT DisposeList(void** list) = 0;
    virtual HRESULT Empty(void* list, bool* empty) = 0;
    virtual HRESULT First(void* list, void** elem) = 0;
    virtual HRESULT IntoAfter(void* elem, void* anchor) = 0;
    virtual HRESULT ListHeadOf(void* elem, void** list) = 0;
    virtual HRESULT InList(void* elem, bool* linked) = 0;
    virtual HRESULT Into(void* elem, void* anchor) = 0; // before the anchor; the head: append
    virtual HRESULT IntoAfter2(void* elem, void* anchor) = 0;
    virtual HRESULT Last(void* list, void** elem) = 0;
    virtual HRESULT ConcatList(void* sourceList, void* destinationList) = 0;
    virtual HRESULT NewList(void** list) = 0;
    virtual HRESULT NthElem(void* list, int32_t n, void** elem) = 0;
    virtual HRESULT ElemPosition(void* elem, void* list, uint32_t* position) = 0;
    virtual HRESULT Into2(void* elem, void* anchor) = 0;
    virtual HRESULT PredElem(void* elem, void** pred) = 0;
    virtual HRESULT SuccElem(void* elem, void** succ) = 0;
    virtual HRESULT TakeOut(void* elem) = 0;
    virtual HRESULT NewSecureList(SecureList** list) = 0;
    virtual HRESULT SecureCardinality(SecureList* list, uint32_t* count) = 0;
    virtual HRESULT SecureClear(SecureList* list) = 0;
    virtual HRESULT DeleteSecureList(SecureList** list) = 0;
    virtual HRESULT SecureEmpty(SecureList* list, bool* empty) = 0;
    virtual HRESULT SecureTakeFirst(SecureList* list, void** elem) = 0;
    virtual HRESULT SecureAppend(void** elem, SecureList* list) = 0;
    virtual HRESULT SecureInsertFirst(void** elem, SecureList* list) = 0;
    virtual HRESULT SecureTakeLast(SecureList* list, void** elem) = 0;
    virtual HRESULT SecureMoveToList(SecureList* list, void* destinationList) = 0;
    virtual HRESULT SecureMoveFromList(void* sourceList, SecureList* list) = 0;
    virtual HRESULT SecureTakeNth(SecureList* list, int32_t n, void** elem) = 0;
};

// The host's implementation: a stateless heap element of type vCHeap_CallbackFacade holding only
// its virtual-table pointer.
class CHeap_CallbackFacade final : public IHeapCallback {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* facade);

    HRESULT RegisterDynamicElemType(const char* name, uint32_t* type) override;
    HRESULT NewDynamicElem(uint32_t size, uint32_t type, void** elem) override;
    HRESULT DisposeElem(void* elem) override;
    HRESULT MoveListAndDispose(void** sourceList, void* destinationList) override;
    HRESULT Cardinality(void* list, uint32_t* count) override;
    HRESULT CountFrom(void* elem, uint32_t* count) override;
    HRESULT ClearList(void* list) override;
    HRESULT DisposeList(void** list) override;
    HRESULT Empty(void* list, bool* empty) override;
    HRESULT First(void* list, void** elem) override;
    HRESULT IntoAfter(void* elem, void* anchor) override;
    HRESULT ListHeadOf(void* elem, void** list) override;
    HRESULT InList(void* elem, bool* linked) override;
    HRESULT Into(void* elem, void* anchor) override;
    HRESULT IntoAfter2(void* elem, void* anchor) override;
    HRESULT Last(void* list, void** elem) override;
    HRESULT ConcatList(void* sourceList, void* destinationList) override;
    HRESULT NewList(void** list) override;
    HRESULT NthElem(void* list, int32_t n, void** elem) override;
    HRESULT ElemPosition(void* elem, void* list, uint32_t* position) override;
    HRESULT Into2(void* elem, void* anchor) override;
    HRESULT PredElem(void* elem, void** pred) override;
    HRESULT SuccElem(void* elem, void** succ) override;
    HRESULT TakeOut(void* elem) override;
    HRESULT NewSecureList(SecureList** list) override;
    HRESULT SecureCardinality(SecureList* list, uint32_t* count) override;
    HRESULT SecureClear(SecureList* list) override;
    HRESULT DeleteSecureList(SecureList** list) override;
    HRESULT SecureEmpty(SecureList* list, bool* empty) override;
    HRESULT SecureTakeFirst(SecureList* list, void** elem) override;
    HRESULT SecureAppend(void** elem, SecureList* list) override;
    HRESULT SecureInsertFirst(void** elem, SecureList* list) override;
    HRESULT SecureTakeLast(SecureList* list, void** elem) override;
    HRESULT SecureMoveToList(SecureList* list, void* destinationList) override;
    HRESULT SecureMoveFromList(void* sourceList, SecureList* list) override;
    HRESULT SecureTakeNth(SecureList* list, int32_t n, void** elem) override;
};

// Registers the facade's element size and creates a facade; the caller registers it with the
// host-service registry, which owns it from then on.
CHeap_CallbackFacade* NewHeapCallbackFacade();
