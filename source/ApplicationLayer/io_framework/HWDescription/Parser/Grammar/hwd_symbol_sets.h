#pragma once
// The symbol sets with which the productions choose between alternatives and end their loops. They are
// numbered 1 to 30; the names say where each is tested.

#include <cstdint>

enum HWDSymbolSetId : int32_t {
    kSetDownloadNames = 1,       // the two download-names keywords of the unit block
    kSetCreateSubUnits = 2,      // the two sub-unit creation keywords
    kSetAttributes = 3,          // the attribute keywords
    kSetSubUnitTypeItems = 4,    // the items of a sub-unit type list
    kSetOldInterfaces = 5,       // interface keywords that are no longer supported
    kSetRedundancyOptions = 6,   // backup position offset and backup in pair
    kSetVisibility = 7,          // parameter visibility
    kSetParamStateInfo = 8,      // OSP and safe-state information of a parameter
    kSetOldIOData = 9,           // the obsolete basic and generic I/O data
    kSetParamAreas = 10,         // parameter areas with offsets
    kSetParamTypeFlags = 11,     // parameter type flags
    kSetChannelConflicts = 12,   // conflict information of a channel
    kSetChannelIntIn = 13,       // integer inputs of a channel
    kSetChannelIntOut = 14,      // integer outputs of a channel
    kSetDiagPositions = 15,      // position kinds of a diagnostics entry
    kSetDiagActions = 16,        // diagnostic value actions
    kSetDiagStatusActions = 17,  // set 16 without NOACTION
    kSetStatusWords = 18,        // the status words
    kSetExtStatusWords = 19,     // the extended status words
    kSetUnitStatusTexts = 20,    // status and extended status words
    kSetDeviceSpecific = 21,     // device-specific and extended status words of the severities
    kSetGeneralIndications = 22, // general error and warning
    kSetTriggers = 23,           // event and alarm
    kSetValueKinds = 24,         // word and byte values of a configuration
    kSetInValues = 25,
    kSetOutValues = 26,
    kSetConfValues = 27,
    kSetConnData = 28,    // connection data of a configuration
    kSetOldConnData = 29, // the obsolete basic and generic connection data
    kSetSynchronize = 30, // both spellings of the data exchange synchronisation
};
inline constexpr int32_t kHWDSymbolSetCount = 30;

// One bit per symbol: symbol n is bit n mod 8 of byte n div 8.
struct HWDSymbolSet {
    uint8_t bits[49];

    void Clear();
    void Add(int32_t symbol);
    void AddRange(int32_t first, int32_t last);
    bool Contains(int32_t symbol) const {
        return symbol >= 0 && symbol < 392 && (bits[symbol >> 3] >> (symbol & 7) & 1) != 0;
    }
};

// The union of two sets.
HWDSymbolSet SymbolSetUnion(const HWDSymbolSet& a, const HWDSymbolSet& b);
