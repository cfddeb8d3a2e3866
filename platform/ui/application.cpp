#include "platform/ui/application.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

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
pid_t gSignalWatcherProcess = 0;
QtMessageHandler gQtMessageHandler = nullptr;

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool HeadlessPlatform(const QString& name) {
    return name == u"offscreen" || name == u"minimal";
}

sigset_t ExitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

void WakeMainLoop() {
    if (gSignalPipe[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(gSignalPipe[1], &byte, 1);
    }
}

// The exit signals are taken here, synchronously, and never by a handler: under the user-mode
// emulation a thread that returns from a signal handler comes back with the thread-local storage of
// the thread started last.
void WatchSignals() {
    const sigset_t set = ExitSignals();
    for (;;) {
        int signal = ::sigwaitinfo(&set, nullptr);
        if (signal < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (gExitRequested.exchange(true)) {
            // A second request before the first was served: the signal's default way.
            std::signal(signal, SIG_DFL);
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, signal);
            ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
            std::raise(signal);
            ::_exit(128 + signal);
        }
        WakeMainLoop();
    }
}

void DrainSignalPipe() {
    char bytes[16];
    while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

// Modal windows run event loops of their own: an exit request ends them, as closing them would, so
// that the request reaches the main loop.
void CloseModalWindows() {
    QWidget* last = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == last)
            break; // it refused to close
        last = modal;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
}

void AttachSignalPipe() {
    if (!gApplication || gSignalPipe[0] < 0)
        return;
    static QSocketNotifier* notifier = [] {
        auto* watch = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read);
        QObject::connect(watch, &QSocketNotifier::activated, [] {
            DrainSignalPipe();
            if (gExitRequested.load())
                CloseModalWindows();
        });
        return watch;
    }();
    (void)notifier;
}

// Qt's notice that XDG_RUNTIME_DIR is not set says nothing about this program, which keeps its
// runtime files in a folder of its own either way.
void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    if (gQtMessageHandler)
        gQtMessageHandler(type, context, message);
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
    gQtMessageHandler = qInstallMessageHandler(&FilterQtMessages);
    gApplication = new QApplication(gArgc, gArgv);
    gHasDisplay = !HeadlessPlatform(QGuiApplication::platformName());
    gInitialised = chosen || gHasDisplay;
    AttachSignalPipe();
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
    // Blocked here, and so in every thread started from here on; only the watcher takes them.
    sigset_t set = ExitSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // One watcher per process (a forked child has none of its parent's threads).
    if (gSignalWatcherProcess != ::getpid()) {
        gSignalWatcherProcess = ::getpid();
        std::thread(&WatchSignals).detach();
    }
    AttachSignalPipe();
}

void RequestExit() {
    gExitRequested.store(true);
    WakeMainLoop();
}

bool ExitRequested() {
    return gExitRequested.load();
}

bool TakeExitRequest() {
    return gExitRequested.exchange(false);
}

} // namespace platform::ui
