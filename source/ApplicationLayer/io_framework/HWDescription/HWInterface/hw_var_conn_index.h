#pragma once
// The variable-connection index of a controller's runtime record: the online-table row of each
// connected variable, keyed by application name and variable name. Both names are counted strings and
// compare as hardware names do (letters without regard to case, digits and full stops exactly).

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/pstring.h"
#include "source/DataLayer/cc_objects/Base/hash_table.h"

#include <cstdint>

// A look-up key borrows the two names; an element keeps copies of its own.
struct tVarConnHashKey {
    const CountedString* application = nullptr;
    const CountedString* variable = nullptr;
};

// The sum of the two names' hashes.
uint32_t HashTableKeyHash(const tVarConnHashKey& key);
bool VarConnHashKeysEqual(const tVarConnHashKey& a, const tVarConnHashKey& b);

class VarConnHashElement {
public:
    TYPED_HEAP_ALLOCATION(vVarConnHashElement)

    // Copies both names.
    VarConnHashElement(uint32_t value, const tVarConnHashKey& key);
    VarConnHashElement(const VarConnHashElement&) = delete;
    VarConnHashElement& operator=(const VarConnHashElement&) = delete;
    ~VarConnHashElement();

    uint32_t GetValue() const { return m_Value; }
    tVarConnHashKey GetKey() const { return {m_Application, m_Variable}; }
    uint32_t GetHash() { return m_Hash = HashTableKeyHash(GetKey()); }
    uint32_t KnownHash() const { return m_Hash; }
    bool HasKey(const tVarConnHashKey& key) const { return VarConnHashKeysEqual(GetKey(), key); }
    VarConnHashElement* GetNext() const { return m_pNext; }
    void SetNext(VarConnHashElement* next) { m_pNext = next; }

private:
    uint32_t m_Value = 0;
    pString m_Application = nullptr;
    pString m_Variable = nullptr;
    VarConnHashElement* m_pNext = nullptr;
    uint32_t m_Hash = 0;
};

using VarConnIndex = CHashTable<tVarConnHashKey, VarConnHashElement>;
