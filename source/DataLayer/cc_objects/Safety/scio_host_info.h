#pragma once
// The record of one safety connection of a safety-I/O host: the unit's F-parameter block, the unit's
// hardware address, the host's identifier and the SIL of the host's application.

#include <cstdint>

class CHWAddress;
struct HWFParameterBlob;

// Element type vHWSCIOHostInfo.
struct HWSCIOHostInfo {
    HWFParameterBlob* fParameterBlob;
    CHWAddress* address;
    // An identifier of the message layer: length byte, 32 characters, terminator.
    uint8_t hostIdentifier[34];
    uint8_t applicationSIL;
    uint16_t words[6];
};

uint32_t HWSCIOHostInfoSize();
void InitHWSCIOHostInfo(HWSCIOHostInfo* record);
// Takes over the blob; nil when no memory is left.
HWSCIOHostInfo* NewHWSCIOHostInfo(HWFParameterBlob* blob);
HWSCIOHostInfo* CopyHWSCIOHostInfo(const HWSCIOHostInfo* record);
void DeleteHWSCIOHostInfo(HWSCIOHostInfo** record);
