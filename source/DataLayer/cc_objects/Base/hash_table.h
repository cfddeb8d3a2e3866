#pragma once
// The name-keyed hash table of the hardware model's indexes: a fixed number of buckets, each a chain
// linked through the elements themselves, new elements at the head of their chain. Names are hashed and
// compared without regard to letter case, so "Motor.Speed" and "MOTOR.SPEED" share one key.
//
// An element provides GetHash() (the name hash of its key, which the element remembers), KnownHash() (the
// hash it remembered when it was entered), HasKey(key), GetNext() and SetNext(). Chains are compared by
// the remembered hash first, so a long chain costs no key texts. The table owns the elements it holds
// and deletes them with itself.

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/hw_names.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

// The case-insensitive hash of every name-keyed table; 0 for an empty text.
inline uint32_t NameHash(const std::string& text) {
    return HashHWName(text.c_str());
}

// Key equality of the tables: same length, letters compared without regard to case.
inline bool NamesEqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y && std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

// The hash of a table key; a table over another key type provides an overload beside that type.
inline uint32_t HashTableKeyHash(const std::string& key) {
    return NameHash(key);
}

template <class Key, class Element> class CHashTable {
public:
    TYPED_HEAP_ALLOCATION(vHashTable)

    CHashTable(const char* name, uint32_t bucketCount) : m_BucketCount(bucketCount) {
        Assertion(bucketCount > 0, "CHashTable without buckets");
        m_Buckets = static_cast<Element**>(NewElem(0, bucketCount * sizeof(Element*), 0, vHashTable));
        std::memset(static_cast<void*>(m_Buckets), 0, bucketCount * sizeof(Element*));
        m_pName = name;
    }
    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;

    // Every element still held is deleted.
    virtual ~CHashTable() {
        for (uint32_t i = 0; i < m_BucketCount; ++i) {
            Element* element = m_Buckets[i];
            m_Buckets[i] = nullptr;
            while (element != nullptr) {
                Element* next = element->GetNext();
                element->SetNext(nullptr);
                delete element;
                element = next;
            }
        }
        m_Count = 0;
        void* buckets = m_Buckets;
        DisposeElem(&buckets);
        m_Buckets = nullptr;
        m_pName = nullptr;
    }

    const char* GetName() const { return m_pName; }
    uint32_t GetBucketCount() const { return m_BucketCount; }
    uint32_t GetCount() const { return m_Count; }

    // The chain head of a bucket; an index outside the table is an internal error.
    Element* GetBucket(uint32_t index) const {
        Assertion(index < m_BucketCount, "CHashTable bucket index out of range");
        return m_Buckets[index];
    }
    uint32_t BucketOf(const Key& key) const { return HashTableKeyHash(key) % m_BucketCount; }
    // The first element in bucket order, or null for an empty table.
    Element* GetFirst() const {
        for (uint32_t i = 0; m_Count > 0 && i < m_BucketCount; ++i) {
            if (m_Buckets[i] != nullptr)
                return m_Buckets[i];
        }
        return nullptr;
    }

    // The first element with the key (the most recently inserted of equal keys), or null; bucketIndex,
    // when given, receives the key's bucket either way.
    Element* Find(const Key& key, uint32_t* bucketIndex = nullptr) const {
        const uint32_t hash = HashTableKeyHash(key);
        const uint32_t bucket = hash % m_BucketCount;
        if (bucketIndex != nullptr)
            *bucketIndex = bucket;
        for (Element* element = GetBucket(bucket); element != nullptr; element = element->GetNext()) {
            if (element->KnownHash() == hash && element->HasKey(key))
                return element;
        }
        return nullptr;
    }

    // Links the element at the head of its key's chain; the table owns it from now on.
    void Insert(Element* element) {
        const uint32_t bucket = element->GetHash() % m_BucketCount;
        element->SetNext(m_Buckets[bucket]);
        m_Buckets[bucket] = element;
        ++m_Count;
    }

    // Unlinks the element, found in its chain by identity; an element the table does not hold is
    // ignored. The element is not freed: it belongs to the caller again.
    void Remove(Element* element) {
        const uint32_t bucket = element->KnownHash() % m_BucketCount;
        Element* previous = nullptr;
        Element* current = m_Buckets[bucket];
        while (current != nullptr && current != element) {
            previous = current;
            current = current->GetNext();
        }
        if (current == nullptr)
            return;
        if (previous == nullptr)
            m_Buckets[bucket] = element->GetNext();
        else
            previous->SetNext(element->GetNext());
        element->SetNext(nullptr);
        --m_Count;
    }

private:
    const char* m_pName = nullptr;
    uint32_t m_BucketCount = 0;
    Element** m_Buckets = nullptr;
    uint32_t m_Count = 0;
};

// Bucket count of the connection tables.
constexpr uint32_t kConnectionHashBuckets = 997;
