#pragma once
// The hardware interface's flat entry points over the hardware definitions that the object documents
// of a hardware type need: where a channel's value lies in the unit's I/O area, and the texts of the
// unit-status bits. They keep no state; the definition module's accessors answer.

#include <cstdint>

class CString;
class IHWTypeInfo;
struct HWChannelInfo;

// Where a channel's value lies, from its copy routine and copy parameters.
struct HWChannelCopyInfo {
    uint32_t ByteOffset = 0;
    uint32_t BitOffset = 0;
    uint32_t BitLength = 0;
    bool ByteSwap = false;
};

// All fields zero for a routine without a layout, with a line in the session log.
void HWIGetChannelCopyInfo(HWChannelInfo* channel, HWChannelCopyInfo& info);

// The user text of a status bit (one-bit mask); 1002 and the empty text when the type defines none.
uint32_t HWIGetStatusBitText(IHWTypeInfo* type, uint32_t bit, CString& text);
// "Error"/"Warning", "Alarm" (" (AutoAck)")/"Event", "High"/"Medium"/"Low"; empty where the bit is in
// no mask.
void HWIGetStatusBitSeverityTexts(IHWTypeInfo* type, uint32_t bit, CString& typeText, CString& actionText,
                                  CString& severityText);
// The NE 107 category of the bit; empty when it has none.
CString HWIGetStatusBitNE107Text(IHWTypeInfo* type, uint32_t bit);
// The code name of a status value (0 or one bit): kind 0 the standard status, kind 1 the extended
// status. Any other value or kind leaves the text as it was.
void HWIGetStatusCodeName(uint32_t value, int32_t kind, CString& text);
