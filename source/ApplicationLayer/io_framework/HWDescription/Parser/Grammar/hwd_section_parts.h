#pragma once
// Small productions that the configuration, redundancy, diagnostics and unit-status sections share:
// byte lists, the status bits that keywords name, and the fail mode of the interface and connection
// sections. Each reads at the current symbol and stores nothing once the parse has stopped.

#include <cstdint>

class HWDParser;
struct HWByteData;

namespace hwd {

// The bit of the status word that a keyword names; 0 for any other symbol. The user-defined and the
// device-specific keyword of one number name the same bit.
uint32_t StatusWordBit(int32_t symbol);
// The bit of the extended-status word that a keyword names; 0 for any other symbol.
uint32_t ExtStatusWordBit(int32_t symbol);
// One status-word or extended-status keyword: its bit is ORed into the mask while the parse runs.
void StatusType(HWDParser& parser, uint32_t& mask);
void ExtStatusType(HWDParser& parser, uint32_t& mask);

// Integers as bytes for as long as they come, the first 255 kept; while the parse runs the slot's
// element is replaced by the new list (also an empty one).
void ByteData(HWDParser& parser, HWByteData*& slot);

// An integer required at the current symbol, read while the parse runs with the reader of its width
// (which reports an overflow and cuts the value); 0 when the parse has stopped.
uint8_t RequiredUChar(HWDParser& parser);
uint16_t RequiredUShort(HWDParser& parser);
uint32_t RequiredULong(HWDParser& parser);

// "NOFAIL" 1 or "FAIL" 2; any other symbol is a syntax error.
uint32_t FailMode(HWDParser& parser);

// The obsolete connection data of a configuration entry, read and dropped with an information:
// "DPCONNDATA" with its slave data, and "BASICIOCONNDATA" or "GENERICIOCONNDATA".
void DPConnData(HWDParser& parser);
void BasicIOConnData(HWDParser& parser);

} // namespace hwd
