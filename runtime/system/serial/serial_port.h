#pragma once
// The serial-port driver of the controller system layer: opens a COM or LPT port (or the device a
// "kwchannel<n>" setting names), sets its line parameters, reads and writes plainly or overlapped,
// and watches the carrier-detect line. Ports are Linux tty devices; the port names map to device
// paths by the rule of platform/os/tty.h, whose COM and LPT prefixes come from the settings
// "COMDevicePrefix" (default "/dev/ttyS") and "LPTDevicePrefix" (default "/dev/lp").
//
// Overlapped I/O becomes non-blocking I/O: a read returns at once with what has arrived, and a write
// the device cannot take at once stays outstanding in the send buffer; the driver hands the rest to the
// device whenever the write event is tested, which is how the caller learns that the write completed.

#include <cstdint>

namespace platform::os {
class TtyPort;
}

using SerialHandle = platform::os::TtyPort*;

// An event of the driver's records: manual reset, tested without waiting.
struct SerialEvent {
    uint8_t signalled = 1;
};

// The record of a port opened for overlapped I/O.
struct SerialDataRecord {
    SerialEvent writeEvent;
    SerialEvent receiveEvent;
    uint32_t outstandingWrite = 0; // non-zero while a write started by the driver may still run
    uint32_t bytesWritten = 0;
    uint32_t completedAtOnce = 0;
    uint8_t* sendBuffer = nullptr;
    uint32_t sendBufferSize = 0;
    uint32_t pendingOffset = 0; // the part of the send buffer the device has not taken yet
    uint32_t pendingLength = 0;
};

// The record of the carrier-detect watch.
struct COMMStatusOverlapped {
    SerialEvent event;
    uint8_t waitPending = 0;
    uint32_t eventMask = 0;
    uint32_t modemStatus = 0; // the last modem status word
};

inline constexpr uint32_t kCarrierDetectBit = 128;

// Status words of SerialRead and SerialWrite.
inline constexpr int32_t kSerialFailed = 0;
inline constexpr int32_t kSerialDone = 1;
inline constexpr int32_t kSerialAborted = 995;

// The name of the port a channel opens: its "kwchannel<n>" setting (at most 20 characters), else
// "COM<n>" below 100 ("\\.\COM<n>" above 4) and "LPT<n - 100>" from 100, a parallel port. False when
// the setting is too long.
inline constexpr uint32_t kSerialPortNameSize = 32;
bool SerialPortName(uint32_t channel, char* name, uint32_t size, bool* serialPort);

// Opens the port of the channel. Records not made stay nil. Closing: CloseSerialPort.
bool OpenSerialPort(uint32_t channel, int32_t overlappedSize, uint32_t sendBufferSize, SerialHandle* handle,
                    SerialDataRecord** data, COMMStatusOverlapped** status);
// Closes the port and releases both records; each pointer becomes nil.
void CloseSerialPort(SerialHandle* handle, SerialDataRecord** data, COMMStatusOverlapped** status);

// Parity 0 none, 1 even, 2 odd; stop bits 1 or 2; flow control 0 to 7 (see the driver). Other values
// leave the port's setting. Baud rate 0 changes nothing.
bool ConfigureSerialPort(SerialHandle handle, uint32_t baudRate, uint8_t byteSize, uint8_t stopBits,
                         uint32_t parity, uint32_t flowControl);

// start is 1-based into buffer; *count bytes asked, *count bytes done.
int32_t SerialRead(SerialHandle handle, uint8_t* buffer, uint32_t start, uint32_t* count,
                   SerialDataRecord* data);
int32_t SerialWrite(SerialHandle handle, const uint8_t* buffer, uint32_t start, uint32_t* count,
                    SerialDataRecord* data);

// The carrier of the watch record: the carrier-detect bit of its last modem status word, false without
// a record. A wait that fails releases the record and sets *status nil.
bool WatchCarrier(SerialHandle handle, COMMStatusOverlapped** status);
// Drops what has arrived and was not read yet.
void FlushSerialInput(SerialHandle handle);

// The trace switch of the "bl_serie_debug" setting, read at every open.
bool SerialDebugTraces();
