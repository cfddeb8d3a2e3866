#include "source/DataLayer/cc_objects/Base/hw_crc_trace.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<CRCTraceQuery> gTraceQuery{nullptr};

unsigned Value(const CRC& crc) {
    return static_cast<unsigned>(crc.GetCRC());
}

} // namespace

void SetHWCRCTraceQuery(CRCTraceQuery query) {
    NoteHookSlot("SetHWCRCTraceQuery", query != nullptr);
    gTraceQuery.store(query);
}

bool IsHWCRCTraceOn() {
    const CRCTraceQuery query = gTraceQuery.load();
    return query != nullptr && query();
}

void TraceCRCFloat(const CRC& crc, float value, const char* name) {
    if (IsHWCRCTraceOn())
        mPrint(3, "float   %e (\"%s\") CRC=%u\n", static_cast<double>(value), name, Value(crc));
}

void TraceCRCInt32(const CRC& crc, int32_t value, const char* name) {
    if (IsHWCRCTraceOn())
        mPrint(3, "INT32 0x%08x (\"%s\") CRC=%u", static_cast<unsigned>(value), name, Value(crc));
}

void TraceCRCUInt32(const CRC& crc, uint32_t value, const char* name) {
    if (IsHWCRCTraceOn())
        mPrint(3, "UINT32 0x%08x (\"%s\") CRC=%u", static_cast<unsigned>(value), name, Value(crc));
}

void TraceCRCUInt16(const CRC& crc, uint16_t value, const char* name) {
    if (IsHWCRCTraceOn())
        mPrint(3, "UINT16 0x%04x (\"%s\") CRC=%u", static_cast<unsigned>(value), name, Value(crc));
}

void TraceCRCBool(const CRC& crc, bool value, const char* name) {
    if (IsHWCRCTraceOn())
        mPrint(3, "bool    %s      (\"%s\") CRC=%u", value ? "true " : "false", name, Value(crc));
}

void TraceCRCBytes(const CRC& crc, const uint8_t* bytes, uint32_t count, const char* name) {
    if (!IsHWCRCTraceOn())
        return;
    char items[8 + 16 * 6 + 1] = "char[]  ";
    size_t used = std::strlen(items);
    for (uint32_t i = 0; i < std::min<uint32_t>(count, 16); ++i)
        used += static_cast<size_t>(std::snprintf(items + used, sizeof items - used, "0x%02x  ", bytes[i]));
    mPrint(3, "%s (\"%s\") CRC=%u", items, name, Value(crc));
}
