#include "source/UILayer/ApplicationUI/ApplicationComponents/GraphicsEngine/interaction_loop.h"

#include "platform/ui/application.h"
#include "source/ApplicationLayer/Distribution/exit_command.h"

namespace {

// The default of IdleDelayInEdit, in seconds.
constexpr double kIdleDelayInEdit = 0.005;

} // namespace

int32_t IdleWaitMilliseconds() {
    return static_cast<int32_t>(kIdleDelayInEdit * 1000.0);
}

// Until the toolkit's events exist, a pass is one wait for the window system's events; an exit
// request (the main window closed, a termination signal) is the exit command.
void InteractionMainLoop() {
    for (;;) {
        platform::ui::WaitForEvents(IdleWaitMilliseconds());
        if (platform::ui::TakeExitRequest())
            ExitCommand();
    }
}
