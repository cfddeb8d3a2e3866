#pragma once
// The common frame of the editors: the frame class every editor frame derives from.

#include "platform/ui/frame_window.h"

class CCommonFrame : public CFrameWnd {
public:
    const char* GetRuntimeClassName() const override { return "CCommonFrame"; }

    // Tells the application that this frame is the one being made, before its window exists.
    bool PreCreateWindow() override;
};

// Where the application records the frame made last; the application registers it (with its own
// context) while it can take the record.
using FrameCreationRecorder = void (*)(void* context, CFrameWnd* frame);
void SetFrameCreationRecorder(FrameCreationRecorder recorder, void* context);
// Clears the recorder when it is still the one registered with this context.
void ClearFrameCreationRecorder(void* context);
