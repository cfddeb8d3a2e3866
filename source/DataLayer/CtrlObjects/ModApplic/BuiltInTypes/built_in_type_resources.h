#pragma once
// The structured data types of the controller runtime that the program carries as "DataType"
// documents in its resources of type "XML", numbers 800 to 849, one row per document in load order.

#include <cstdint>

struct BuiltInTypeResource {
    uint16_t resourceId;
    const char* name;
    int32_t typeId; // 0: the id the document gives stays
};

inline constexpr int kBuiltInTypeResourceCount = 50;
extern const BuiltInTypeResource BuiltInTypeResources[kBuiltInTypeResourceCount];

// Registers the carried documents as the program's resources (once per process is enough; later
// calls register the same bytes again).
void RegisterBuiltInTypeDocuments();
// The carried bytes of one document; null when the number is not one of them.
const uint8_t* BuiltInTypeDocument(uint16_t resourceId, uint32_t* size);
