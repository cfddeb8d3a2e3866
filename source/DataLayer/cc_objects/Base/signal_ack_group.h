#pragma once
// One acknowledge group of signals as the hardware interface keeps it in its list: the group's
// identity and its number of signals, both part of the configuration's CRC.

#include "runtime/base/crc.h"
#include "runtime/base/heap.h"

#include <cstddef>
#include <cstdint>

class SignalAckGroup : public CRCAble {
public:
    // Groups live on the typed heap.
    TYPED_HEAP_ALLOCATION(vSignalAckGroup)

    SignalAckGroup(uint32_t groupID, uint32_t size) : m_groupID(groupID), m_size(size) {}
    SignalAckGroup(const SignalAckGroup& other) = default;
    SignalAckGroup& operator=(const SignalAckGroup&) = delete;
    ~SignalAckGroup() override = default;

    // m_groupID, then m_size, each traced.
    CRCResult AddToCRC(CRC& crc) override;

    uint32_t m_groupID;
    uint32_t m_size;
};

// The object-operation handler of group elements: pack (76) and unpack (77) of both fields; without an
// object the status becomes 15. Registered by InitHWModelObjects.
void SignalAckGroupObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument);
