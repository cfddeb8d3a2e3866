#pragma once
// Serial and parallel ports as Linux tty devices (termios), for the serial-port driver of the
// controller system layer.
//
// Port names. The system names its ports the Windows way; one rule turns a name into a device path:
//   1. A leading "\\.\" (the Windows device namespace) is dropped.
//   2. "COM<n>" (n from 1 to 999, any letter case) is the COM prefix followed by n - 1; the prefix is
//      "/dev/ttyS" unless the caller configures another. "LPT<n>" likewise with the LPT prefix,
//      "/dev/lp" by default. So "COM1" is /dev/ttyS0 and "\\.\COM12" is /dev/ttyS11.
//   3. A path that begins with "/dev/" stays as it is.
//   4. A bare name of letters, digits, '_', '-' and '.' (not beginning with '.') is "/dev/<name>".
//   5. Every other name is refused.
// The path, with its links followed, must then lie under /dev/ and be a character device; so no
// setting or name can make the driver open an ordinary file or a disk.

#include "platform/os/win_error.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::os {

// Codes of the driver that Linux has no errno for.
constexpr WinError kErrorOperationAborted = 995; // the device hung up or went away
constexpr WinError kErrorIoPending = 997;

struct PortNameRule {
    const char* comPrefix = "/dev/ttyS";
    const char* lptPrefix = "/dev/lp";
};

// The checked device path for a port name (rules above). On refusal: false, with kErrorInvalidName for
// a name outside the rule, kErrorFileNotFound for a missing device, kErrorAccessDenied for a path that
// leaves /dev/ or is no character device.
bool PortDevicePath(const char* name, const PortNameRule& rule, std::string& path, WinError& error);

enum class Parity : uint8_t { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
enum class StopBits : uint8_t { One = 0, OneAndHalf = 1, Two = 2 };
enum class DtrControl : uint8_t { Disable = 0, Enable = 1, Handshake = 2 };
enum class RtsControl : uint8_t { Disable = 0, Enable = 1, Handshake = 2, Toggle = 3 };

// Line parameters and flow control of a port (the driver's device control block). What termios holds
// is read from the device; the rest (line control modes, flow limits) is what was last set.
struct PortControl {
    uint32_t baudRate = 9600;
    uint8_t byteSize = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    bool parityCheck = false;
    bool ctsOutFlow = false;
    bool dsrOutFlow = false;
    bool dsrSensitivity = false;
    bool txContinueOnXoff = false;
    bool outX = false; // XON/XOFF on output
    bool inX = false;  // XON/XOFF on input
    DtrControl dtrControl = DtrControl::Enable;
    RtsControl rtsControl = RtsControl::Enable;
    char xonChar = 17;
    char xoffChar = 19;
    uint16_t xonLimit = 2048;
    uint16_t xoffLimit = 512;
};

// Modem status bits and the line event of the carrier-detect line, as the system keeps them.
constexpr uint32_t kModemCtsOn = 0x10;
constexpr uint32_t kModemDsrOn = 0x20;
constexpr uint32_t kModemRingOn = 0x40;
constexpr uint32_t kModemRlsdOn = 0x80;
constexpr uint32_t kEventRlsd = 0x20;

// File kinds of an open handle.
constexpr uint32_t kFileTypeUnknown = 0;
constexpr uint32_t kFileTypeDisk = 1;
constexpr uint32_t kFileTypeChar = 2;
constexpr uint32_t kFileTypePipe = 3;

class TtyPort {
public:
    // Opens an existing device for reading and writing, for this opener alone: a port another opener
    // holds gives kErrorAccessDenied. nonBlocking: reads and writes return at once with what they could
    // do; otherwise a write waits until the device took every byte.
    static std::unique_ptr<TtyPort> Open(const std::string& path, bool nonBlocking, WinError& error);
    ~TtyPort();
    TtyPort(const TtyPort&) = delete;
    TtyPort& operator=(const TtyPort&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    uint32_t FileType() const;

    bool GetControl(PortControl& control, WinError& error) const;
    bool SetControl(const PortControl& control, WinError& error);
    // Raw bytes, no translation, no echo; reads return at once with what has arrived.
    bool SetReadReturnsAtOnce(WinError& error);
    // Fails on a terminal without modem lines (a pseudo-terminal) unless a line source answers for it.
    bool ReadModemStatus(uint32_t& status, WinError& error) const;
    bool FlushInput();

    // Bytes moved, 0 when nothing could move at once, -1 on failure with the error.
    int32_t Read(void* buffer, uint32_t count, WinError& error);
    int32_t Write(const void* buffer, uint32_t count, WinError& error);

private:
    TtyPort(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
    PortControl lastSet_;
};

// Pseudo-terminals have no modem lines. A test gives the lines of the device at path through this
// source: it returns true with the status bits for a path it answers for. nullptr removes it.
using ModemLineSource = bool (*)(const char* path, uint32_t* status);
void SetModemLineSource(ModemLineSource source);

} // namespace platform::os
