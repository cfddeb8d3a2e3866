#include "platform/ui/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace platform::ui {

namespace {

// Qt keeps references to the argument count and vector for the life of the application object.
int gArgc = 1;
char* gArgv[2] = {nullptr, nullptr};

QApplication* gApplication = nullptr;
bool gInitialised = false;
bool gHasDisplay = false;

std::atomic<bool> gExitRequested{false};
int gSignalPipe[2] = {-1, -1};

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool HeadlessPlatform(const QString& name) {
    return name == u"offscreen" || name == u"minimal";
}

// Entered with the stack realigned: qemu's user-mode emulation may deliver a signal on a stack that is
// not 16-byte aligned, which the sanitizers' frame layout relies on.
__attribute__((force_align_arg_pointer)) void OnExitSignal(int signal) {
    if (gExitRequested.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    if (gSignalPipe[1] >= 0) {
        int saved = errno;
        char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(gSignalPipe[1], &byte, 1);
        errno = saved;
    }
}

sigset_t ExitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

void DrainSignalPipe() {
    char bytes[16];
    while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace

bool InitApplication(const char* programName) {
    if (gApplication)
        return gInitialised;
    // Without a usable display the framework would end the process; it runs unseen instead. A
    // platform chosen through QT_QPA_PLATFORM is taken as it is.
    bool chosen = EnvironmentSet("QT_QPA_PLATFORM");
    if (!chosen) {
        std::string platforms;
        if (EnvironmentSet("WAYLAND_DISPLAY"))
            platforms += "wayland;";
        if (EnvironmentSet("DISPLAY"))
            platforms += "xcb;";
        platforms += "offscreen";
        qputenv("QT_QPA_PLATFORM", platforms.c_str());
    }
    // Qt's own event dispatcher, not glib's: a signal that reached glib's wait stalled the event loop
    // under the user-mode emulation the i386 program runs in on 64-bit kernels.
    if (!EnvironmentSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    static std::string name = programName && *programName ? programName : "tavrin";
    gArgv[0] = name.data();
    gApplication = new QApplication(gArgc, gArgv);
    gHasDisplay = !HeadlessPlatform(QGuiApplication::platformName());
    gInitialised = chosen || gHasDisplay;
    return gInitialised;
}

bool ApplicationExists() {
    return gApplication != nullptr;
}

bool HasDisplay() {
    return gApplication && gHasDisplay;
}

bool OnUiThread() {
    return gApplication && QThread::currentThread() == gApplication->thread();
}

std::vector<ScreenInfo> Screens() {
    std::vector<ScreenInfo> screens;
    if (!gApplication)
        return screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        ScreenInfo info;
        info.name = screen->name().toStdString();
        info.logicalDpiX = static_cast<int32_t>(screen->logicalDotsPerInchX() + 0.5);
        info.logicalDpiY = static_cast<int32_t>(screen->logicalDotsPerInchY() + 0.5);
        info.height = screen->geometry().height();
        info.width = screen->geometry().width();
        screens.push_back(std::move(info));
    }
    return screens;
}

void ProcessPendingEvents() {
    if (OnUiThread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitForEvents(int32_t timeoutMs) {
    if (timeoutMs < 0)
        timeoutMs = 0;
    if (!gApplication) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    // The timer's expiry is itself an event, so the wait ends by the time-out at the latest.
    static QTimer* wake = [] {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        return timer;
    }();
    wake->start(timeoutMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake->stop();
}

void WatchExitSignals() {
    if (gSignalPipe[0] < 0 && ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        gSignalPipe[0] = gSignalPipe[1] = -1;
    // The pipe wakes a wait at once; the flag alone would be seen at the next time-out.
    if (gApplication && gSignalPipe[0] >= 0) {
        static QSocketNotifier* notifier = [] {
            auto* watch = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read);
            QObject::connect(watch, &QSocketNotifier::activated, [] { DrainSignalPipe(); });
            return watch;
        }();
        (void)notifier;
    }
    struct sigaction action = {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    sigset_t set = ExitSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ReceiveExitSignals() {
    sigset_t set = ExitSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void RequestExit() {
    gExitRequested.store(true);
    if (gSignalPipe[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(gSignalPipe[1], &byte, 1);
    }
}

bool TakeExitRequest() {
    return gExitRequested.exchange(false);
}

} // namespace platform::ui
