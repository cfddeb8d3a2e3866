#pragma once
// The identity of a runtime object that must be recognised across downloads (an event source, a
// hardware unit, a communication variable, an alarm condition): its GUID with an optional name, or a
// reference to the string variable that supplies the name.

#include "runtime/base/crc.h"
#include "runtime/base/guid.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_crc.h"

#include <cstddef>
#include <cstdint>

class GUIDTuple : public CRCAble {
public:
    // Tuples live on the typed heap.
    TYPED_HEAP_ALLOCATION(vGUIDAndNameTuple)

    // The zero GUID, no name and no name variable.
    GUIDTuple() = default;
    GUIDTuple(const GUIDTuple&) = delete;
    GUIDTuple& operator=(const GUIDTuple&) = delete;
    // The name stays with DisposeGUIDTuple.
    ~GUIDTuple() override = default;

    // The 16 GUID bytes, then the name when there is one.
    CRCResult AddToCRC(CRC& crc) override;

    GUID m_Guid;           // in the platform's memory layout, read and written as one block
    uint16_t Off = 0xFFFF; // cell of the name variable; 0xFFFF none
    uint16_t Idx = 0;      // instance of the name variable
    pString Name = nullptr;
};

// A new tuple with a fresh GUID and a copy of the name (none for null).
GUIDTuple* CreateGUIDTuple(const char* name);
// The tuple's name and the tuple; the reference becomes null.
void DisposeGUIDTuple(GUIDTuple** tuple);
bool GUIDsEqual(const GUIDTuple* a, const GUIDTuple* b);
GUID GUIDTupleToGUID(const GUIDTuple* tuple);
void SetGUIDFromGUID(GUIDTuple* tuple, const GUID& guid);

// The runtime's CRC trace switch; while it answers true the CRC addition writes its trace line.
void SetGUIDTupleTraceQuery(CRCTraceQuery query);
