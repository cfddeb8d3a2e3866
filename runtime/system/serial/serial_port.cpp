#include "runtime/system/serial/serial_port.h"

#include "platform/os/tty.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/settings.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

using platform::os::PortControl;
using platform::os::TtyPort;
using platform::os::WinError;

namespace {

std::atomic<bool> g_debug{false};

constexpr uint32_t kMaxDeviceNameLength = 20;
constexpr uint32_t kWaitTimeout = 258; // what the completion test reports for a write still running
constexpr uint32_t kInvalidHandleValue = 0xFFFFFFFFu;

uint32_t HandleValue(SerialHandle handle) {
    return handle != nullptr ? static_cast<uint32_t>(handle->Fd()) : kInvalidHandleValue;
}

uint32_t Address(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

void ReadDebugSetting() {
    const char* value = GetEnvRef("bl_serie_debug");
    if (value != nullptr)
        g_debug = value[0] == 'y' || value[0] == 'Y';
}

const char* SettingOr(const char* name, const char* fallback) {
    const char* value = GetEnvRef(name);
    return value != nullptr ? value : fallback;
}

// The serial set-up of an opened port; false when the port cannot serve.
bool SetUpSerialPort(TtyPort& port) {
    // The kernel's own queues serve in place of set queue sizes of 4096 bytes.
    WinError error = platform::os::kErrorSuccess;
    PortControl current;
    if (!port.GetControl(current, error)) {
        mPrint(0, "could not GetCommTimeouts");
        return false;
    }
    if (!port.SetReadReturnsAtOnce(error)) {
        mPrint(0, "could not SetCommTimeouts");
        return false;
    }
    return true;
}

// Hands the device what it can take of an outstanding write; true once the write has completed.
bool TestWriteEvent(TtyPort& port, SerialDataRecord& data) {
    if (data.writeEvent.signalled != 0)
        return true;
    WinError error = platform::os::kErrorSuccess;
    const int32_t n = port.Write(data.sendBuffer + data.pendingOffset, data.pendingLength, error);
    if (n > 0) {
        data.pendingOffset += static_cast<uint32_t>(n);
        data.pendingLength -= static_cast<uint32_t>(n);
    }
    if (data.pendingLength == 0 || error != platform::os::kErrorSuccess) {
        data.bytesWritten = data.pendingOffset;
        data.pendingLength = 0;
        data.writeEvent.signalled = 1;
    }
    return data.writeEvent.signalled != 0;
}

} // namespace

bool SerialDebugTraces() {
    return g_debug;
}

bool SerialPortName(uint32_t channel, char* name, uint32_t size, bool* serialPort) {
    char setting[32];
    std::snprintf(setting, sizeof setting, "kwchannel%u", channel);
    *serialPort = true;
    const char* device = GetEnvRef(setting);
    if (device != nullptr) {
        // A longer name would be cut to another device's name.
        if (std::strlen(device) > kMaxDeviceNameLength || std::strlen(device) >= size) {
            mPrint(2, "Setting %s: device name longer than %u characters", setting, kMaxDeviceNameLength);
            return false;
        }
        std::snprintf(name, size, "%s", device);
        return true;
    }
    if (channel < 100) {
        std::snprintf(name, size, "%sCOM%u", channel > 4 ? "\\\\.\\" : "", channel);
    } else {
        std::snprintf(name, size, "LPT%u", channel - 100);
        *serialPort = false;
    }
    return true;
}

bool OpenSerialPort(uint32_t channel, int32_t overlappedSize, uint32_t sendBufferSize, SerialHandle* handle,
                    SerialDataRecord** data, COMMStatusOverlapped** status) {
    *handle = nullptr;
    *data = nullptr;
    *status = nullptr;
    ReadDebugSetting();
    char name[kSerialPortNameSize];
    bool serialPort = true;
    std::string path;
    WinError error = platform::os::kErrorSuccess;
    std::unique_ptr<TtyPort> port;
    const bool named = SerialPortName(channel, name, sizeof name, &serialPort);
    // Parallel ports always work plainly.
    const bool overlapped = overlappedSize > 0 && serialPort;
    if (named) {
        platform::os::PortNameRule rule;
        rule.comPrefix = SettingOr("COMDevicePrefix", rule.comPrefix);
        rule.lptPrefix = SettingOr("LPTDevicePrefix", rule.lptPrefix);
        if (platform::os::PortDevicePath(name, rule, path, error))
            port = TtyPort::Open(path, overlapped, error);
    }
    if (port == nullptr) {
        if (g_debug)
            mPrint(0, "Open channel Invalid handle =%x", kInvalidHandleValue);
        return false;
    }
    if (serialPort && !SetUpSerialPort(*port)) {
        if (g_debug)
            mPrint(0, "Open channel Failed handle =%x", HandleValue(port.get()));
        return false;
    }
    // The carrier-detect watch needs no mask on Linux: WatchCarrier reads the line itself.
    COMMStatusOverlapped* statusRecord = new (std::nothrow) COMMStatusOverlapped;
    if (statusRecord == nullptr)
        mPrint(0, "Error malloc COMMStatusOverlapped");
    SerialDataRecord* dataRecord = nullptr;
    if (overlapped) {
        dataRecord = new (std::nothrow) SerialDataRecord;
        if (dataRecord == nullptr) {
            mPrint(0, "Error malloc kwOverlapped");
            delete statusRecord;
            return false;
        }
        dataRecord->sendBuffer = new (std::nothrow) uint8_t[sendBufferSize > 0 ? sendBufferSize : 1];
        if (dataRecord->sendBuffer == nullptr) {
            // Without its buffer no write could run: the open fails as for the record itself.
            mPrint(0, "Error malloc Sendbuffer");
            delete dataRecord;
            delete statusRecord;
            return false;
        }
        dataRecord->sendBufferSize = sendBufferSize;
    }
    *handle = port.release();
    *data = dataRecord;
    *status = statusRecord;
    if (g_debug)
        mPrint(0, "Open channel handle=%x", HandleValue(*handle));
    return true;
}

void CloseSerialPort(SerialHandle* handle, SerialDataRecord** data, COMMStatusOverlapped** status) {
    delete *handle;
    *handle = nullptr;
    if (*data != nullptr) {
        delete[](*data)->sendBuffer;
        delete *data;
        *data = nullptr;
    }
    delete *status;
    *status = nullptr;
}

bool ConfigureSerialPort(SerialHandle handle, uint32_t baudRate, uint8_t byteSize, uint8_t stopBits,
                         uint32_t parity, uint32_t flowControl) {
    using platform::os::DtrControl;
    using platform::os::Parity;
    using platform::os::RtsControl;
    if (baudRate == 0)
        return true;
    PortControl c;
    WinError error = platform::os::kErrorSuccess;
    if (handle == nullptr || !handle->GetControl(c, error)) {
        mPrint(0, "Could not GetCommState");
        return false;
    }
    c.baudRate = baudRate;
    c.byteSize = byteSize;
    c.xonChar = 17;
    c.xoffChar = 19;
    c.xonLimit = 200;
    c.xoffLimit = 500;
    c.dsrOutFlow = false;
    c.dsrSensitivity = false;
    c.txContinueOnXoff = false;
    switch (parity) {
    case 0:
        c.parity = Parity::None;
        c.parityCheck = false;
        break;
    case 1:
        c.parity = Parity::Even;
        c.parityCheck = true;
        break;
    case 2:
        c.parity = Parity::Odd;
        c.parityCheck = true;
        break;
    default:
        break;
    }
    if (stopBits == 1)
        c.stopBits = platform::os::StopBits::One;
    else if (stopBits == 2)
        c.stopBits = platform::os::StopBits::Two;
    auto softwareFlow = [&c](bool out, bool in) {
        c.ctsOutFlow = false;
        c.dtrControl = DtrControl::Disable;
        c.rtsControl = RtsControl::Disable;
        c.outX = out;
        c.inX = in;
    };
    switch (flowControl) {
    case 0:
        softwareFlow(false, false);
        break;
    case 1:
    case 4:
    case 5:
        softwareFlow(true, true);
        break;
    case 2:
        softwareFlow(true, false);
        break;
    case 3:
        softwareFlow(false, true);
        break;
    case 6:
    case 7:
        c.ctsOutFlow = true;
        c.dtrControl = DtrControl::Enable;
        c.rtsControl = flowControl == 6 ? RtsControl::Toggle : RtsControl::Enable;
        c.outX = false;
        c.inX = false;
        break;
    default:
        break;
    }
    if (!handle->SetControl(c, error)) {
        mPrint(0, " Could not SetCommState err=%d", static_cast<int>(error));
        if (handle->FileType() != platform::os::kFileTypeChar)
            mPrint(0, " Could not GetCommProperties err=%d",
                   static_cast<int>(platform::os::kErrorInvalidHandle));
        return false;
    }
    return true;
}

int32_t SerialRead(SerialHandle handle, uint8_t* buffer, uint32_t start, uint32_t* count,
                   SerialDataRecord* data) {
    if (handle == nullptr || start < 1) {
        *count = 0;
        return kSerialFailed;
    }
    WinError error = platform::os::kErrorSuccess;
    const uint32_t requested = *count;
    if (data == nullptr) {
        const int32_t n = handle->Read(buffer + start - 1, requested, error);
        *count = n > 0 ? static_cast<uint32_t>(n) : 0;
        return n >= 0 ? kSerialDone : kSerialFailed;
    }
    data->receiveEvent.signalled = 0;
    const int32_t n = handle->Read(buffer + start - 1, requested, error);
    data->receiveEvent.signalled = 1;
    if (n >= 0) {
        *count = static_cast<uint32_t>(n);
        return kSerialDone;
    }
    *count = 0;
    int32_t result = kSerialFailed;
    if (error == platform::os::kErrorOperationAborted) {
        mPrint(2, "Operation aborted, trying to re-open serialchannel");
        result = kSerialAborted;
    }
    if (g_debug) {
        mPrint(0, "ReadFile Error handle=%x Err=%d", HandleValue(handle), static_cast<int>(error));
        mPrint(0, "  Buffstart=%x NoBytesReq=%x nobytes add=%x ant=%x", Address(buffer + start - 1),
               requested, Address(count), *count);
        const uint32_t type = handle->FileType();
        if (type == platform::os::kFileTypeChar)
            mPrint(0, "Handle OK");
        else
            mPrint(0, "Handletype not OK =%d", static_cast<int>(type));
    }
    return result;
}

int32_t SerialWrite(SerialHandle handle, const uint8_t* buffer, uint32_t start, uint32_t* count,
                    SerialDataRecord* data) {
    if (handle == nullptr || start < 1) {
        *count = 0;
        return kSerialFailed;
    }
    WinError error = platform::os::kErrorSuccess;
    if (data == nullptr) {
        const int32_t n = handle->Write(buffer + start - 1, *count, error);
        if (n < 0 || error != platform::os::kErrorSuccess) {
            *count = 0;
            return kSerialFailed;
        }
        *count = static_cast<uint32_t>(n);
        return kSerialDone;
    }
    if (data->outstandingWrite != 0) {
        if (!TestWriteEvent(*handle, *data)) {
            if (g_debug)
                mPrint(0, "IsWriteCompleted:Wait-error=%x,handle=%x", kWaitTimeout, HandleValue(handle));
            *count = 0;
            return kSerialDone;
        }
        data->outstandingWrite = 0;
    }
    data->writeEvent.signalled = 0;
    // The send buffer bounds one write; the caller writes the rest later.
    const uint32_t n = std::min(*count, data->sendBufferSize);
    data->outstandingWrite = 1;
    data->completedAtOnce = 0;
    std::memcpy(data->sendBuffer, buffer + start - 1, n);
    data->pendingOffset = 0;
    data->pendingLength = n;
    const int32_t written = handle->Write(data->sendBuffer, n, error);
    if (written < 0 || error != platform::os::kErrorSuccess) {
        if (g_debug)
            mPrint(0, "WriteFile handle %x failed err=%d", HandleValue(handle), static_cast<int>(error));
        // A write that never started is not outstanding: later writes must not wait for it.
        data->outstandingWrite = 0;
        data->pendingLength = 0;
        data->writeEvent.signalled = 1;
        *count = 0;
        return kSerialFailed;
    }
    data->pendingOffset = static_cast<uint32_t>(written);
    data->pendingLength = n - static_cast<uint32_t>(written);
    if (data->pendingLength == 0) {
        data->completedAtOnce = 1;
        data->bytesWritten = n;
        data->writeEvent.signalled = 1;
    }
    *count = n;
    return kSerialDone;
}

bool WatchCarrier(SerialHandle handle, COMMStatusOverlapped** status) {
    COMMStatusOverlapped* record = *status;
    if (record == nullptr)
        return false;
    if (handle == nullptr)
        return (record->modemStatus & kCarrierDetectBit) != 0;
    if (record->waitPending == 0) {
        record->waitPending = 1;
        record->event.signalled = 0;
    }
    // The wait ends when the carrier differs from the last modem status word.
    uint32_t lines = 0;
    WinError error = platform::os::kErrorSuccess;
    if (!handle->ReadModemStatus(lines, error)) {
        delete record;
        *status = nullptr;
        return false;
    }
    if (((lines ^ record->modemStatus) & kCarrierDetectBit) == 0)
        return (record->modemStatus & kCarrierDetectBit) != 0;
    // Completed: the pending mark and the event are reset, and the carrier change brings the new status.
    record->eventMask = platform::os::kEventRlsd;
    record->waitPending = 0;
    record->event.signalled = 0;
    record->modemStatus = lines;
    return (record->modemStatus & kCarrierDetectBit) != 0;
}

void FlushSerialInput(SerialHandle handle) {
    if (handle != nullptr)
        handle->FlushInput();
}
