#pragma once
// The serial-channel object as the serial-port driver and the modem channels use it: its port, its
// stored settings, its state, and the read operation with the reopen after an aborted read. The
// communication stack owns its channels and keeps them in the channel list below; in this system it
// adds none, so the lookups report none.

#include "runtime/system/serial/serial_port.h"

#include <cstdint>

struct ModemChannel;

struct SerialChannel {
    ModemChannel* modem = nullptr; // the modem record of a modem channel
    uint32_t state = 0;            // 0 ok, 2 failed
    uint8_t error = 0;
    uint8_t closed = 0;
    uint8_t open = 0;
    uint8_t number = 0;
    uint16_t baudRate = 0;
    uint8_t byteSize = 8;
    uint8_t stopBits = 1;
    uint32_t parity = 0;
    uint32_t flowControl = 0;
    uint8_t modemChannel = 0;
    SerialHandle handle = nullptr;
    SerialDataRecord* data = nullptr;
    COMMStatusOverlapped* status = nullptr;
    // Stored for the reopen.
    int32_t overlappedSize = 1;
    uint32_t sendBufferSize = 1024;
};

inline constexpr uint32_t kChannelOk = 0;
inline constexpr uint32_t kChannelFailed = 2;

// Opens and configures the port of the channel with the settings, and stores them for a reopen.
bool OpenChannel(SerialChannel* channel, uint8_t number, int32_t overlappedSize, uint32_t sendBufferSize,
                 uint16_t baudRate, uint8_t byteSize, uint8_t stopBits, uint32_t parity,
                 uint32_t flowControl);
void CloseChannel(SerialChannel* channel);
inline uint8_t GetChannelNumber(const SerialChannel* channel) {
    return channel->number;
}

// Carrier present on the channel's line; absent without its status record.
bool ReadCarrier(SerialChannel* channel);
// Reads at most *count bytes into buffer; *count becomes what was read. A modem channel that is not
// connected reads only when forced.
void SerialChannelRead(SerialChannel* channel, uint8_t* buffer, uint32_t* count, bool forced);

// The communication stack's channel list.
void AddSerialChannel(SerialChannel* channel);
void RemoveSerialChannel(SerialChannel* channel);
SerialChannel* FindSerialChannel(uint32_t number);
bool SerialChannelExists(uint32_t number);
