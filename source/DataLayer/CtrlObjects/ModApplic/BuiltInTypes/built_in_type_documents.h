#pragma once
// The bytes of the carried documents, generated at configure time from the folder "documents".

#include <cstdint>

struct CarriedDocument {
    uint16_t resourceId;
    const uint8_t* bytes;
    uint32_t size;
};

// Ends with a row whose bytes are null.
extern const CarriedDocument kCarriedBuiltInTypeDocuments[];
