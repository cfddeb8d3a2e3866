#include "platform/os/process.h"

#include "platform/os/child_process.h"
#include "platform/os/file_system.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::os {

namespace {

bool (*g_consoleHandler)(uint32_t) = nullptr;

// Entered with the stack realigned: qemu's user-mode emulation may deliver a signal on a stack that is
// not 16-byte aligned, which the sanitizers' frame layout relies on.
__attribute__((force_align_arg_pointer)) void ConsoleSignal(int sig) {
    uint32_t event = sig == SIGINT    ? kConsoleInterruptEvent
                     : sig == SIGQUIT ? kConsoleBreakEvent
                                      : kConsoleCloseEvent;
    bool handled = g_consoleHandler && g_consoleHandler(event);
    if (handled && event != kConsoleCloseEvent)
        return;
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

bool WriteText(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

int ReadProcessNice() {
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    return errno != 0 ? 0 : nice;
}

} // namespace

uint32_t ProcessId() {
    return static_cast<uint32_t>(::getpid());
}

int StartingNice() {
    static const int nice = ReadProcessNice();
    return nice;
}

namespace {
// Read before main runs: later, the main thread's own value may have been changed.
[[maybe_unused]] const int gStartingNiceRead = StartingNice();
} // namespace

int ClampedNice(int nice) {
    return nice < -20 ? -20 : nice > 19 ? 19 : nice;
}

std::string UserName() {
    struct passwd* pw = ::getpwuid(::geteuid());
    if (pw && pw->pw_name)
        return pw->pw_name;
    const char* user = ::getenv("USER");
    return user ? std::string(user) : std::string();
}

void ErrorBeep() {
    int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    WriteText(fd, "\a");
    ::close(fd);
}

WinError StartDetachedProcess(const std::vector<std::string>& argv, std::string_view workingFolder) {
    if (argv.empty() || argv[0].empty())
        return kErrorInvalidParameter;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::string folder = NativePath(workingFolder);

    // The exec error of the grandchild comes back through a pipe that closes on a successful exec.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return LastErrno();
    pid_t child = ::fork();
    if (child < 0) {
        WinError error = LastErrno();
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (child == 0) {
        // The middle process ends at once, so that the program is nobody's zombie.
        ::close(report[0]);
        ::setsid();
        ResetSignalsForExec();
        pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        int err = 0;
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            err = errno;
        if (err == 0) {
            ::execvp(args[0], args.data());
            err = errno;
        }
        [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    do {
        n = ::read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof err))
        return WinErrorFromErrno(err);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return kErrorNotEnoughMemory;
    return kErrorSuccess;
}

WinError RedirectStandardStreams(int fd) {
    if (fd < 0)
        return kErrorInvalidHandle;
    if (fd != STDOUT_FILENO && ::dup2(fd, STDOUT_FILENO) < 0)
        return LastErrno();
    if (fd != STDERR_FILENO && ::dup2(fd, STDERR_FILENO) < 0)
        return LastErrno();
    return kErrorSuccess;
}

WinError OpenConsole(std::string_view title) {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return LastErrno();
    std::fflush(stdout);
    std::fflush(stderr);
    WinError error = RedirectStandardStreams(fd);
    if (error == kErrorSuccess) {
        std::string setup = "\033]0;";
        for (char c : title)
            setup += (c == '\a' || c == '\033') ? ' ' : c;
        // Black on white, then clear the screen so the whole window takes the colours.
        setup += "\a\033[30;47m\033[2J\033[H";
        WriteText(fd, setup);
    }
    ::close(fd);
    return error;
}

WinError SetConsoleEventHandler(bool (*handler)(uint32_t event)) {
    g_consoleHandler = handler;
    struct sigaction action {};
    action.sa_handler = ConsoleSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGQUIT, SIGHUP})
        if (::sigaction(sig, &action, nullptr) != 0)
            return LastErrno();
    return kErrorSuccess;
}

} // namespace platform::os
