#include "source/UILayer/BasicUI/BasicComponents/common_frame.h"

namespace {
FrameCreationRecorder gRecorder = nullptr;
void* gRecorderContext = nullptr;
} // namespace

void SetFrameCreationRecorder(FrameCreationRecorder recorder, void* context) {
    gRecorder = recorder;
    gRecorderContext = context;
}

void ClearFrameCreationRecorder(void* context) {
    if (gRecorderContext == context) {
        gRecorder = nullptr;
        gRecorderContext = nullptr;
    }
}

bool CCommonFrame::PreCreateWindow() {
    if (gRecorder)
        gRecorder(gRecorderContext, this);
    return CFrameWnd::PreCreateWindow();
}
