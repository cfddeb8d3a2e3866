#pragma once
// The legacy toolkit's list of the editor frames made by kind: each frame with the document manager
// that made it and its frame kind.

#include <cstdint>
#include <memory>

class CDocManager;
class CFrameWnd;

struct ComponentWindow {
    CFrameWnd* frame = nullptr; // not owned: the frame deletes itself
    std::unique_ptr<CDocManager> docManager;
    int32_t kind = 0;
};

// Takes a frame made by kind into the window list; the list owns the document manager from here on.
// A null frame is not taken (its manager is deleted).
void AddComponentWindow(CFrameWnd* frame, std::unique_ptr<CDocManager> docManager, int32_t kind);
// The frame's entry; null when the list does not hold it.
const ComponentWindow* FindComponentWindow(const CFrameWnd* frame);
// Drops the frame's entry with its document manager, before the frame's window is destroyed.
void RemoveComponentWindow(const CFrameWnd* frame);
