#pragma once
// Tests only: a pseudo-terminal pair. The code under test opens the slave side by its path as it opens a
// serial port; the test plays the device on the master side.

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace platform::os::testing {

// Bytes written to one side of a pseudo-terminal reach the other a moment later.
inline bool WaitReadable(int fd, int timeoutMs = 5000) {
    struct pollfd p {
        fd, POLLIN, 0
    };
    return ::poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN) != 0;
}

class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        char name[64];
        if (ptsname_r(master_, name, sizeof name) != 0)
            return;
        slave_ = name;
        struct termios t {};
        tcgetattr(master_, &t);
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
    }
    ~PtyPair() { CloseMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return master_ >= 0 && !slave_.empty(); }
    int Master() const { return master_; }
    const std::string& SlavePath() const { return slave_; }
    // The number N of /dev/pts/N.
    int Number() const { return std::atoi(slave_.c_str() + slave_.rfind('/') + 1); }

    void CloseMaster() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

    bool Send(const std::string& bytes) const {
        return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // What arrives within timeoutMs after the first byte, or nothing when no byte comes in that time.
    std::string Receive(int timeoutMs = 1000) const {
        std::string out;
        struct pollfd p {
            master_, POLLIN, 0
        };
        while (::poll(&p, 1, out.empty() ? timeoutMs : 20) > 0 && (p.revents & POLLIN) != 0) {
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }

private:
    int master_ = -1;
    std::string slave_;
};

} // namespace platform::os::testing
