#pragma once
// The safety access table of a compiled safety application: one element per variable that the
// controller's safety layer checks, keyed by the CRC of the variable's path, in 997 chained buckets.

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/pstring.h"
#include "source/DataLayer/cc_objects/Base/hash_table.h"

#include <cstdint>

// The key of the table: its hash is the key itself, so an element's bucket is its key modulo 997.
struct SATKey {
    uint16_t value;
};
inline uint32_t HashTableKeyHash(const SATKey& key) {
    return key.value;
}

// One element, 16 bytes as the runtime image packs it; it owns its path text.
class HashVal {
public:
    TYPED_HEAP_ALLOCATION(vSAT)
    HashVal(uint16_t key, uint8_t flags, uint8_t check, uint16_t area, uint16_t offset, pString path)
        : m_key(key), m_flags(flags), m_check(check), m_area(area), m_offset(offset), m_path(path) {}
    ~HashVal() { DeleteString(&m_path); }
    HashVal(const HashVal&) = delete;
    HashVal& operator=(const HashVal&) = delete;

    uint16_t GetKey() const { return m_key; }
    uint8_t GetFlags() const { return m_flags; }
    uint8_t GetCheck() const { return m_check; }
    uint16_t GetArea() const { return m_area; }
    uint16_t GetOffset() const { return m_offset; }
    const CountedString* GetPath() const { return m_path; }

    // What the table's chains need.
    uint32_t GetHash() const { return m_key; }
    uint32_t KnownHash() const { return m_key; }
    bool HasKey(const SATKey& key) const { return key.value == m_key; }
    HashVal* GetNext() const { return m_next; }
    void SetNext(HashVal* next) { m_next = next; }

private:
    HashVal* m_next = nullptr;
    uint16_t m_key;
    uint8_t m_flags;
    uint8_t m_check;
    uint16_t m_area;
    uint16_t m_offset;
    pString m_path;
};

class SATHashTable final : public CHashTable<SATKey, HashVal> {
public:
    TYPED_HEAP_ALLOCATION(vSAT)
    static constexpr uint32_t kBucketCount = 997;
    SATHashTable() : CHashTable<SATKey, HashVal>("SAT", kBucketCount) {}
};

// A copy of the table: each element of the source, bucket by bucket and each chain in order, gets a
// copy with its own path text at the end of its bucket's chain, so that chains keep their order.
SATHashTable* CopySATHashTable(const SATHashTable& source);
