// The MMS server process. Started by the workstation (with "-Embedding") it creates the readiness mutex
// and then stays until it is told to stop (SIGTERM, SIGINT or SIGHUP) or the process that started it
// ends. "-RegServer" and "-UnregServer" write and remove its class registration in the machine key.
// Its standard streams are the workstation's session log, so it writes only when it fails.

#include "platform/os/file_system.h"
#include "platform/os/named_mutex.h"
#include "platform/os/win_error.h"
#include "platform/registry/registry.h"
#include "runtime/system/host/mms_server_start.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace os = platform::os;
namespace reg = platform::registry;

namespace {

constexpr long kParentCheckNs = 200L * 1000 * 1000;
constexpr char kServerName[] = "MMS Server";

// "-name" or "/name", any case.
bool IsSwitch(const char* argument, const char* name) {
    return (argument[0] == '-' || argument[0] == '/') && ::strcasecmp(argument + 1, name) == 0;
}

std::string Quoted(const std::string& path) {
    std::string text;
    text.reserve(path.size() + 2);
    text.append(1, '"').append(path).append(1, '"');
    return text;
}

int Fail(const char* what, os::WinError error) {
    std::fprintf(stderr, "MMS Server: %s: %s\n", what, os::WinErrorText(error));
    return 1;
}

int Register() {
    reg::Key key;
    os::WinError error = reg::Key::Create(reg::Root::Machine, kMMSServerAppIdKey, key);
    if (error == os::kErrorSuccess)
        error = key.SetString("", kServerName);
    if (error == os::kErrorSuccess &&
        (error = reg::Key::Create(reg::Root::Machine, kMMSServerClassKey, key)) == os::kErrorSuccess) {
        error = key.SetString("", kServerName);
        if (error == os::kErrorSuccess)
            error = key.SetString("AppID", kMMSServerAppId);
    }
    if (error == os::kErrorSuccess &&
        (error = reg::Key::Create(reg::Root::Machine, kMMSServerCommandKey, key)) == os::kErrorSuccess)
        error = key.SetString("", Quoted(os::ExecutablePath()));
    return error == os::kErrorSuccess ? 0 : Fail("registration failed", error);
}

int Unregister() {
    os::WinError error = reg::Key::Delete(reg::Root::Machine, kMMSServerClassKey);
    os::WinError appError = reg::Key::Delete(reg::Root::Machine, kMMSServerAppIdKey);
    if (error == os::kErrorFileNotFound)
        error = appError;
    if (error == os::kErrorSuccess || error == os::kErrorFileNotFound)
        return 0;
    return Fail("unregistration failed", error);
}

int Serve() {
    sigset_t stop;
    ::sigemptyset(&stop);
    ::sigaddset(&stop, SIGTERM);
    ::sigaddset(&stop, SIGINT);
    ::sigaddset(&stop, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    const pid_t parent = ::getppid();

    os::NamedMutex ready;
    bool existed = false;
    if (os::WinError error = ready.Create(kMMSServerReadyMutex, &existed); error != os::kErrorSuccess)
        return Fail("readiness mutex", error);
    // Another server is ready already: it serves the clients.
    if (existed)
        return 0;
    for (;;) {
        struct timespec wait {
            0, kParentCheckNs
        };
        if (::sigtimedwait(&stop, nullptr, &wait) > 0)
            break;
        if (::getppid() != parent)
            break;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (IsSwitch(argv[i], "RegServer"))
            return Register();
        if (IsSwitch(argv[i], "UnregServer"))
            return Unregister();
    }
    return Serve();
}
