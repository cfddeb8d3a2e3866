#pragma once
// Walks over a compiled hardware tree: the visitor sees a unit, then, when it says go on and neither
// skips nor stops, the unit's children in order.

#include <cstdint>

struct HWUnitRecord;

struct HWVisitResult {
    uint8_t goOn = 1;
    uint8_t skipChildren = 0;
    uint8_t stop = 0;
};

class IHWUnitVisitor {
public:
    virtual ~IHWUnitVisitor() = default;
    virtual HWVisitResult& Visit(HWVisitResult& result, HWUnitRecord* unit, void* context) = 0;
};

// The result of the last visit; a stop ends the whole walk. Nothing is visited for null.
HWVisitResult HWIVisitHWTree(HWUnitRecord* unit, IHWUnitVisitor& visitor, void* context);
