#pragma once
// Keeps the central storage's SFC viewer in step with the SFC code of a stored POU type: after the
// type's document was written, every SFC code block whose viewer aspect is on gets its viewer
// description transferred, and the type is completed once all of them were taken. A failure never
// stops the save; it ends in at most one message box per type.

#include "runtime/base/cstring.h"

#include <cstdint>

class INySFCViewer;
class POUType;
class CodeBlockType;

namespace TavSourceCodeStorage {

class SFCViewerManager {
public:
    // Asks the storage for the viewer; a storage without one leaves the manager unavailable.
    SFCViewerManager();
    // The given viewer (null: unavailable), taken with a reference of its own.
    explicit SFCViewerManager(INySFCViewer* viewer);
    virtual ~SFCViewerManager();
    SFCViewerManager(const SFCViewerManager&) = delete;
    SFCViewerManager& operator=(const SFCViewerManager&) = delete;

    void Update(POUType* type);

private:
    bool IsAvailable();
    bool UpdateBlock(CodeBlockType* block, CString& message);
    bool Transfer(POUType* type, const CString& chart, const std::string& description);
    void ShowMessage(const CString& text, uint32_t icon);

    bool m_bShowMessages = true;
    bool m_bAvailable = false;
    INySFCViewer* m_pSFCViewer = nullptr;
};

} // namespace TavSourceCodeStorage
