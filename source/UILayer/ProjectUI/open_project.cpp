#include "source/UILayer/ProjectUI/open_project.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"

namespace {
OpenProjectRoutine gOpenProject = nullptr;
} // namespace

void SetOpenProjectRoutine(OpenProjectRoutine routine) {
    NoteHookSlot("SetOpenProjectRoutine", routine != nullptr);
    gOpenProject = routine;
}

void OpenProjectByName(bool first, bool second, const char* fileName) {
    if (gOpenProject) {
        gOpenProject(first, second, fileName);
        return;
    }
    mPrint(1, "OpenProjectByName: no project explorer to open %s", fileName ? fileName : "");
}
