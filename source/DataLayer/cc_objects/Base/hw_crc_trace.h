#pragma once
// The trace lines of the hardware CRCs. While the hardware interface's CRC trace switch is on, every
// value that a hardware record adds to a CRC is followed by one bare session-log line with the value,
// the field's name and the CRC's value after the addition, so that a checksum that differs from the
// controller's can be followed value by value.

#include "runtime/base/crc.h"
#include "runtime/base/string_crc.h"

#include <cstdint>

// The hardware interface registers its switch; without one tracing is off.
void SetHWCRCTraceQuery(CRCTraceQuery query);
bool IsHWCRCTraceOn();

// Each writes its line only while tracing is on.
void TraceCRCFloat(const CRC& crc, float value, const char* name);
void TraceCRCInt32(const CRC& crc, int32_t value, const char* name);
void TraceCRCUInt32(const CRC& crc, uint32_t value, const char* name);
void TraceCRCUInt16(const CRC& crc, uint16_t value, const char* name);
void TraceCRCBool(const CRC& crc, bool value, const char* name);
// "char[]  " and each byte as "0x%02x  " (at most 16 bytes are shown).
void TraceCRCBytes(const CRC& crc, const uint8_t* bytes, uint32_t count, const char* name);
