#include "platform/workplace/workplace_programs.h"

#include "platform/os/child_process.h"
#include "platform/registry/registry.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::workplace {

namespace {

constexpr size_t kMaxOutput = 1u << 20;

os::WinError FromErrno(int error) {
    return os::WinErrorFromErrno(error);
}

} // namespace

bool FindRegisteredProgram(const std::string& className, std::string& program) {
    registry::Key key;
    if (registry::Key::Open(registry::Root::Classes, className, registry::Access::Read, key) !=
        os::kErrorSuccess)
        return false;
    return key.GetString("Program", program) == os::kErrorSuccess && !program.empty();
}

os::WinError RunProgram(const std::vector<std::string>& argv, int& exitCode, std::string& output) {
    output.clear();
    exitCode = -1;
    if (argv.empty())
        return os::kErrorInvalidParameter;
    // A program named by its path is checked here: a start under emulation may not report its own
    // failure.
    if (argv[0].find('/') != std::string::npos && ::access(argv[0].c_str(), X_OK) != 0)
        return FromErrno(errno);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return FromErrno(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    const int started =
        ::posix_spawnp(&child, arguments[0], &actions, &attributes, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    if (started != 0) {
        ::close(pipeEnds[0]);
        return FromErrno(started);
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        if (output.size() < kMaxOutput)
            output.append(buffer, std::min(static_cast<size_t>(count), kMaxOutput - output.size()));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return FromErrno(errno);
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return os::kErrorSuccess;
}

std::vector<std::string> RunningProgramNames() {
    std::vector<std::string> names;
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr)
        return names;
    while (dirent* entry = ::readdir(processes)) {
        const std::string id = entry->d_name;
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream commandLine("/proc/" + id + "/cmdline", std::ios::binary);
        std::string first;
        if (!std::getline(commandLine, first, '\0') || first.empty())
            continue;
        names.push_back(first.substr(first.find_last_of('/') + 1));
    }
    ::closedir(processes);
    return names;
}

} // namespace platform::workplace
