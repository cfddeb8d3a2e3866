#include "source/UILayer/BasicUI/Basiccomponents/Window/component_windows.h"

#include "platform/ui/doc_template.h"

#include <algorithm>
#include <vector>

namespace {

// Only the user-interface thread makes and closes frames.
std::vector<ComponentWindow>& Windows() {
    static std::vector<ComponentWindow> windows;
    return windows;
}

} // namespace

void AddComponentWindow(CFrameWnd* frame, std::unique_ptr<CDocManager> docManager, int32_t kind) {
    if (!frame)
        return;
    ComponentWindow entry;
    entry.frame = frame;
    entry.docManager = std::move(docManager);
    entry.kind = kind;
    Windows().push_back(std::move(entry));
}

const ComponentWindow* FindComponentWindow(const CFrameWnd* frame) {
    for (const ComponentWindow& entry : Windows())
        if (entry.frame == frame)
            return &entry;
    return nullptr;
}

void RemoveComponentWindow(const CFrameWnd* frame) {
    std::vector<ComponentWindow>& windows = Windows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [frame](const ComponentWindow& entry) { return entry.frame == frame; }),
                  windows.end());
}
