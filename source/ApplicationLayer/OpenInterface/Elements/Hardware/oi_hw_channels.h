#pragma once
// The HWChannels of a hardware unit: each channel of its type with the variable or signal connected to
// it and its analogue attributes, written and read in one place.

#include "runtime/base/cstring.h"

#include <cstdint>

class ControlSystem;
class MessageBucket;
class OIComponent;
class XMLTextWriter;
struct HWChannelInfo;
namespace CC_Objects {
class IHWUnit;
}
namespace platform::xml {
class Node;
}

// The HWChannel elements (without the HWChannels around them); channel types outside the storage's
// form, connection time stamps with version information.
void WriteHWChannels(XMLTextWriter& writer, const ControlSystem* controller, CC_Objects::IHWUnit& unit,
                     bool writeChannelType, bool writeTimeStamps);

// Applies an HWChannels element: every HWChannel is matched to a channel of the unit (by name where
// the type names its channels and the document's names are usable, else by number) and its connection
// replaced; channels that cannot be matched are reported in the bucket.
void ReadHWChannels(const OIComponent& component, CC_Objects::IHWUnit& unit,
                    const platform::xml::Node& channels, MessageBucket& bucket);

// One channel element's data given to the unit's matching channel; the cursor is where the search
// starts and becomes the matched channel. False when nothing matched.
bool ApplyHWChannel(const ControlSystem& controller, CC_Objects::IHWUnit& unit, bool namesUsable, bool isLast,
                    uint16_t number, const CString& name, bool signal, const CString& variablePath,
                    const CString& ioDescription, const CString& minText, const CString& maxText,
                    const CString& fractionText, const CString& unitText, bool reversed,
                    HWChannelInfo*& cursor);
