#include "source/ApplicationLayer/appexecution/Runtime/Base/guid_tuple.h"

#include "platform/os/guid_source.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<CRCTraceQuery> gTraceQuery{nullptr};

// The first ten GUID bytes are shown.
void TraceGuidBytes(const CRC& crc, const uint8_t* bytes) {
    char items[8 + 10 * 6 + 1] = "char[]  ";
    size_t used = std::strlen(items);
    for (int i = 0; i < 10; ++i)
        used += static_cast<size_t>(std::snprintf(items + used, sizeof items - used, "0x%02x  ", bytes[i]));
    mPrint(3, "%s (\"%s\") CRC=%u", items, "m_head.guid.data", static_cast<unsigned>(crc.GetCRC()));
}

} // namespace

CRCResult GUIDTuple::AddToCRC(CRC& crc) {
    uint8_t bytes[sizeof m_Guid];
    std::memcpy(bytes, &m_Guid, sizeof bytes);
    CRCResult result = crc.AddUChar(bytes, sizeof bytes);
    const CRCTraceQuery query = gTraceQuery.load();
    if (query != nullptr && query())
        TraceGuidBytes(crc, bytes);
    if (result == CRC_SUCCESS && Name != nullptr)
        result = CalcPStringCRC(Name, &crc);
    return result;
}

GUIDTuple* CreateGUIDTuple(const char* name) {
    auto* tuple = new GUIDTuple();
    tuple->m_Guid = platform::os::NewGuid();
    if (name != nullptr)
        tuple->Name = __CreateString(0, name);
    return tuple;
}

void DisposeGUIDTuple(GUIDTuple** tuple) {
    if (*tuple == nullptr)
        return;
    DeleteString(&(*tuple)->Name);
    delete *tuple;
    *tuple = nullptr;
}

bool GUIDsEqual(const GUIDTuple* a, const GUIDTuple* b) {
    return a->m_Guid == b->m_Guid;
}

GUID GUIDTupleToGUID(const GUIDTuple* tuple) {
    return tuple->m_Guid;
}

void SetGUIDFromGUID(GUIDTuple* tuple, const GUID& guid) {
    tuple->m_Guid = guid;
}

void SetGUIDTupleTraceQuery(CRCTraceQuery query) {
    NoteHookSlot("SetGUIDTupleTraceQuery", query != nullptr);
    gTraceQuery.store(query);
}
