#pragma once
// Editor frames made by kind: an editor hands over the routine that builds its document template and
// the frame kind, and gets the new frame back, made by the window framework in its usual way.

#include <cstdint>
#include <memory>

class CDocTemplate;
class CFrameWnd;
class CWinApp;

// Builds the editor's document template; the application takes it over.
using DocTemplateRoutine = std::unique_ptr<CDocTemplate> (*)();

// Language resource string: the editor window could not be created.
inline constexpr uint32_t kIdsComponentCreationFailed = 819;

// The frame class a frame kind must produce; null for the kinds that are not checked.
const char* RequiredFrameClass(int32_t kind);

// The application's part in making frames by kind. The common frame records itself here before its
// window is made, so one object at a time takes the record (the last one constructed).
class ComponentCreation {
public:
    explicit ComponentCreation(CWinApp& app);
    ~ComponentCreation();
    ComponentCreation(const ComponentCreation&) = delete;
    ComponentCreation& operator=(const ComponentCreation&) = delete;

    // Runs the file-new shell command on a document manager with just the routine's template and
    // hands the frame to the window layer. The new frame; null when the shell command failed (the
    // user is told).
    CFrameWnd* Create(DocTemplateRoutine routine, int32_t kind);

    bool IsCreatingComponent() const { return m_creatingComponent != 0; }

    // The frame made last, while a creation runs.
    CFrameWnd* m_pLastCreatedWindow = nullptr;
    uint8_t m_creatingComponent = 0;

private:
    CWinApp& m_app;
};
