#include "source/DataLayer/cc_objects/Base/signal_ack_group.h"

#include "runtime/base/heap.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/cc_objects/Base/hw_crc_trace.h"

#include <cstring>

namespace {
constexpr uint32_t kNoGroup = 15;
} // namespace

CRCResult SignalAckGroup::AddToCRC(CRC& crc) {
    CRCResult result = crc.AddUInt32(m_groupID);
    TraceCRCUInt32(crc, m_groupID, "m_groupID");
    if (result != CRC_SUCCESS)
        return result;
    result = crc.AddUInt32(m_size);
    TraceCRCUInt32(crc, m_size, "m_size");
    return result;
}

void SignalAckGroupObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (*status != kPackOk || (operation != kOpPack && operation != kOpUnpack))
        return;
    if (operation == kOpUnpack && *ref == UnpackPlaceholder())
        *ref = new SignalAckGroup(0, 0);
    if (*ref == nullptr) {
        *status = kNoGroup;
        return;
    }
    auto* group = static_cast<SignalAckGroup*>(*ref);
    auto* seq = static_cast<pByteSeq>(argument);
    PackUnpackDWord(&group->m_groupID, operation, seq, status);
    PackUnpackDWord(&group->m_size, operation, seq, status);
}
