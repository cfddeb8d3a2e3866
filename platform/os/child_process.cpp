#include "platform/os/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform::os {

WinError StartChildProcess(const std::vector<std::string>& argv, uint32_t& processId) {
    processId = 0;
    if (argv.empty() || argv[0].empty())
        return kErrorInvalidParameter;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const bool searchPath = argv[0].find('/') == std::string::npos;

    // The exec error comes back through a pipe that a successful exec closes.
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
        ::close(report[0]);
        ResetSignalsForExec();
        if (searchPath)
            ::execvp(args[0], args.data());
        else
            ::execv(args[0], args.data());
        int err = errno;
        [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    int err = 0;
    ssize_t n;
    do {
        n = ::read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof err)) {
        // The child ended without becoming the program: collect it.
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return WinErrorFromErrno(err);
    }
    processId = static_cast<uint32_t>(child);
    return kErrorSuccess;
}

void ResetSignalsForExec() {
    struct sigaction dflt {};
    dflt.sa_handler = SIG_DFL;
    ::sigemptyset(&dflt.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction current {};
        // Numbers the system keeps for itself fail here and are left alone.
        if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            ::sigaction(sig, &dflt, nullptr);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

bool ChildProcessEnded(uint32_t processId, int* exitCode) {
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(static_cast<pid_t>(processId), &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done != static_cast<pid_t>(processId))
        return done < 0; // not a child (any more): nothing to wait for
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

void EndChildProcess(uint32_t processId, uint32_t waitMs) {
    const pid_t pid = static_cast<pid_t>(processId);
    if (pid <= 0 || ChildProcessEnded(processId))
        return;
    // Until it is collected the child keeps its id, so the signals cannot reach another process.
    ::kill(pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < end) {
        if (ChildProcessEnded(processId))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument)
                args.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        args.push_back(current);
    return args;
}

} // namespace platform::os
