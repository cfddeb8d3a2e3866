#include "platform/os/tty.h"



#include "platform/os/hook_ledger.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform::os {

namespace {

std::atomic<ModemLineSource> g_lineSource{nullptr};

struct BaudEntry {
    uint32_t rate;
    speed_t code;
};
constexpr BaudEntry kBaudRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool BaudCode(uint32_t rate, speed_t& code) {
    for (const BaudEntry& e : kBaudRates) {
        if (e.rate == rate) {
            code = e.code;
            return true;
        }
    }
    return false;
}

uint32_t BaudRate(speed_t code) {
    for (const BaudEntry& e : kBaudRates) {
        if (e.code == code)
            return e.rate;
    }
    return 0;
}

// ENOTTY and EINVAL: the terminal has no modem lines (a pseudo-terminal).
bool NoModemLines(int err) {
    return err == ENOTTY || err == EINVAL;
}

// A hang-up or a vanished device aborts the port's I/O; the driver then reopens it.
WinError IoError(int err) {
    if (err == EIO || err == ENXIO || err == ENODEV)
        return kErrorOperationAborted;
    return WinErrorFromErrno(err);
}

// A read that returns at once gives 0 bytes both for "nothing yet" and for a hung-up terminal.
bool HungUp(int fd) {
    struct pollfd p {
        fd, POLLIN, 0
    };
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool ParsePortNumber(const char* digits, unsigned& number) {
    if (*digits == '\0' || std::strlen(digits) > 3)
        return false;
    number = 0;
    for (const char* p = digits; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        number = number * 10 + static_cast<unsigned>(*p - '0');
    }
    return number >= 1;
}

bool BareDeviceName(const char* name) {
    if (*name == '\0' || *name == '.')
        return false;
    for (const char* p = name; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// The path the rule gives for the name, not yet checked on disk.
bool MapName(const char* name, const PortNameRule& rule, std::string& path) {
    if (std::strncmp(name, "\\\\.\\", 4) == 0)
        name += 4;
    const bool com = strncasecmp(name, "COM", 3) == 0;
    if ((com || strncasecmp(name, "LPT", 3) == 0) && name[3] >= '0' && name[3] <= '9') {
        unsigned number = 0;
        if (!ParsePortNumber(name + 3, number))
            return false;
        const char* prefix = com ? rule.comPrefix : rule.lptPrefix;
        if (prefix == nullptr)
            return false;
        path = prefix + std::to_string(number - 1);
        return true;
    }
    if (std::strncmp(name, "/dev/", 5) == 0) {
        path = name;
        return true;
    }
    if (BareDeviceName(name)) {
        path = std::string("/dev/") + name;
        return true;
    }
    return false;
}

} // namespace

bool PortDevicePath(const char* name, const PortNameRule& rule, std::string& path, WinError& error) {
    std::string mapped;
    if (name == nullptr || !MapName(name, rule, mapped)) {
        error = kErrorInvalidName;
        return false;
    }
    char resolved[PATH_MAX];
    if (realpath(mapped.c_str(), resolved) == nullptr) {
        error = errno == ENOENT ? kErrorFileNotFound : WinErrorFromErrno(errno);
        return false;
    }
    struct stat st {};
    if (std::strncmp(resolved, "/dev/", 5) != 0 || stat(resolved, &st) != 0 || !S_ISCHR(st.st_mode)) {
        error = kErrorAccessDenied;
        return false;
    }
    path = resolved;
    error = kErrorSuccess;
    return true;
}

std::unique_ptr<TtyPort> TtyPort::Open(const std::string& path, bool nonBlocking, WinError& error) {
    // Always opened without waiting: a serial port without carrier would otherwise block the open.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = WinErrorFromErrno(errno);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        error = kErrorAccessDenied;
        return nullptr;
    }
    // Not shared: one opener among the programs that take the lock, and no later opener at all.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        error = kErrorAccessDenied;
        return nullptr;
    }
    if (isatty(fd))
        ioctl(fd, TIOCEXCL);
    if (!nonBlocking) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            error = WinErrorFromErrno(errno);
            ::close(fd);
            return nullptr;
        }
    }
    error = kErrorSuccess;
    return std::unique_ptr<TtyPort>(new TtyPort(fd, path));
}

TtyPort::~TtyPort() {
    if (isatty(fd_))
        ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

uint32_t TtyPort::FileType() const {
    struct stat st {};
    if (fstat(fd_, &st) != 0)
        return kFileTypeUnknown;
    if (S_ISCHR(st.st_mode))
        return kFileTypeChar;
    if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))
        return kFileTypeDisk;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return kFileTypePipe;
    return kFileTypeUnknown;
}

bool TtyPort::GetControl(PortControl& control, WinError& error) const {
    struct termios t {};
    if (tcgetattr(fd_, &t) != 0) {
        error = WinErrorFromErrno(errno);
        return false;
    }
    control = lastSet_;
    control.baudRate = BaudRate(cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5:
        control.byteSize = 5;
        break;
    case CS6:
        control.byteSize = 6;
        break;
    case CS7:
        control.byteSize = 7;
        break;
    default:
        control.byteSize = 8;
        break;
    }
    if ((t.c_cflag & PARENB) == 0)
        control.parity = Parity::None;
    else if ((t.c_cflag & CMSPAR) != 0)
        control.parity = (t.c_cflag & PARODD) != 0 ? Parity::Mark : Parity::Space;
    else
        control.parity = (t.c_cflag & PARODD) != 0 ? Parity::Odd : Parity::Even;
    control.parityCheck = (t.c_iflag & INPCK) != 0;
    if ((t.c_cflag & CSTOPB) == 0)
        control.stopBits = StopBits::One;
    else if (lastSet_.stopBits != StopBits::OneAndHalf)
        control.stopBits = StopBits::Two;
    control.ctsOutFlow = (t.c_cflag & CRTSCTS) != 0;
    if (!control.ctsOutFlow && control.rtsControl == RtsControl::Handshake)
        control.rtsControl = RtsControl::Enable;
    control.outX = (t.c_iflag & IXON) != 0;
    control.inX = (t.c_iflag & IXOFF) != 0;
    control.xonChar = static_cast<char>(t.c_cc[VSTART]);
    control.xoffChar = static_cast<char>(t.c_cc[VSTOP]);
    error = kErrorSuccess;
    return true;
}

bool TtyPort::SetControl(const PortControl& control, WinError& error) {
    struct termios t {};
    if (tcgetattr(fd_, &t) != 0) {
        error = WinErrorFromErrno(errno);
        return false;
    }
    speed_t speed = 0;
    if (!BaudCode(control.baudRate, speed) || control.byteSize < 5 || control.byteSize > 8) {
        error = kErrorInvalidParameter;
        return false;
    }
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag = (t.c_cflag & ~CSIZE) | kSizes[control.byteSize - 5];
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (control.parity) {
    case Parity::None:
        break;
    case Parity::Odd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case Parity::Even:
        t.c_cflag |= PARENB;
        break;
    case Parity::Mark:
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case Parity::Space:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (control.parityCheck)
        t.c_iflag |= INPCK;
    else
        t.c_iflag &= ~INPCK;
    // Linux knows one and two stop bits; one and a half is two at the line.
    if (control.stopBits == StopBits::One)
        t.c_cflag &= ~CSTOPB;
    else
        t.c_cflag |= CSTOPB;
    // Linux couples CTS output flow and RTS handshaking in one flag.
    if (control.ctsOutFlow || control.rtsControl == RtsControl::Handshake)
        t.c_cflag |= CRTSCTS;
    else
        t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (control.outX)
        t.c_iflag |= IXON;
    if (control.inX)
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(control.xonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(control.xoffChar);
    t.c_cflag |= CREAD | CLOCAL;
    if (tcsetattr(fd_, TCSANOW, &t) != 0) {
        error = WinErrorFromErrno(errno);
        return false;
    }
    // The output lines. A terminal without modem lines takes the settings without them.
    int dtr = TIOCM_DTR;
    if (ioctl(fd_, control.dtrControl == DtrControl::Disable ? TIOCMBIC : TIOCMBIS, &dtr) != 0 &&
        !NoModemLines(errno)) {
        error = WinErrorFromErrno(errno);
        return false;
    }
    if (control.rtsControl == RtsControl::Enable || control.rtsControl == RtsControl::Disable) {
        int rts = TIOCM_RTS;
        if (ioctl(fd_, control.rtsControl == RtsControl::Disable ? TIOCMBIC : TIOCMBIS, &rts) != 0 &&
            !NoModemLines(errno)) {
            error = WinErrorFromErrno(errno);
            return false;
        }
    }
    lastSet_ = control;
    error = kErrorSuccess;
    return true;
}

bool TtyPort::SetReadReturnsAtOnce(WinError& error) {
    struct termios t {};
    if (tcgetattr(fd_, &t) != 0) {
        error = WinErrorFromErrno(errno);
        return false;
    }
    cfmakeraw(&t);
    t.c_cflag |= CREAD | CLOCAL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &t) != 0) {
        error = WinErrorFromErrno(errno);
        return false;
    }
    error = kErrorSuccess;
    return true;
}

bool TtyPort::ReadModemStatus(uint32_t& status, WinError& error) const {
    const ModemLineSource source = g_lineSource.load(std::memory_order_acquire);
    if (source != nullptr && source(path_.c_str(), &status)) {
        error = kErrorSuccess;
        return true;
    }
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) != 0) {
        error = NoModemLines(errno) ? kErrorInvalidFunction : WinErrorFromErrno(errno);
        return false;
    }
    status = ((lines & TIOCM_CTS) != 0 ? kModemCtsOn : 0) | ((lines & TIOCM_DSR) != 0 ? kModemDsrOn : 0) |
             ((lines & TIOCM_RI) != 0 ? kModemRingOn : 0) | ((lines & TIOCM_CD) != 0 ? kModemRlsdOn : 0);
    error = kErrorSuccess;
    return true;
}

bool TtyPort::FlushInput() {
    return tcflush(fd_, TCIFLUSH) == 0;
}

int32_t TtyPort::Read(void* buffer, uint32_t count, WinError& error) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, count);
        if (n == 0 && count > 0 && HungUp(fd_)) {
            error = kErrorOperationAborted;
            return -1;
        }
        if (n >= 0) {
            error = kErrorSuccess;
            return static_cast<int32_t>(n);
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            error = kErrorSuccess;
            return 0;
        }
        error = IoError(errno);
        return -1;
    }
}

int32_t TtyPort::Write(const void* buffer, uint32_t count, WinError& error) {
    const char* bytes = static_cast<const char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n < 0) {
            error = IoError(errno);
            return done > 0 ? static_cast<int32_t>(done) : -1;
        }
        break;
    }
    error = kErrorSuccess;
    return static_cast<int32_t>(done);
}

void SetModemLineSource(ModemLineSource source) {
    NoteHookSlot("SetModemLineSource", source != nullptr);
    g_lineSource.store(source, std::memory_order_release);
}

} // namespace platform::os
