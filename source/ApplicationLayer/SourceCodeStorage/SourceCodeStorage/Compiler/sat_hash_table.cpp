#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Compiler/sat_hash_table.h"

#include "runtime/base/error_handler.h"

#include <vector>

#ifdef __i386__
static_assert(sizeof(HashVal) == 16, "a safety access table element is 16 bytes");
#endif

SATHashTable* CopySATHashTable(const SATHashTable& source) {
    auto* copy = new SATHashTable();
    std::vector<const HashVal*> order;
    order.reserve(source.GetCount());
    for (uint32_t bucket = 0; bucket < source.GetBucketCount(); ++bucket)
        for (const HashVal* element = source.GetBucket(bucket); element != nullptr;
             element = element->GetNext())
            order.push_back(element);
    // The table links at the head of a chain: inserting in reverse order leaves each chain in the
    // order the source was visited in, as appending at its end would.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const HashVal* element = *it;
        pString path = element->GetPath() != nullptr ? DuplicateString(0, element->GetPath()) : nullptr;
        copy->Insert(new HashVal(element->GetKey(), element->GetFlags(), element->GetCheck(),
                                 element->GetArea(), element->GetOffset(), path));
    }
    Assertion(copy->GetCount() == source.GetCount(), "SAT copy count differs");
    return copy;
}
