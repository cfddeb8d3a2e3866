#pragma once
// A controller read before whose stored document another user changed: read like the reader does,
// but every piece is compared with what the controller holds and only what differs changes, so that
// references, tasks and settings that did not change keep their objects. It tells whether anything
// changed and whether the controller got a new name.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"

#include <memory>

namespace TavSourceCodeStorage {

class ControllerRefresher : public ControllerReader, public IUnitRefresher {
public:
    ControllerRefresher(ControlSystem* controller, bool highIntegrityFullRead);
    ~ControllerRefresher() override;

    // Only what changed since the controller was read, unless its last read failed or a full read of
    // a high-integrity controller is asked for.
    void ReadDocument() override;

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override {}
    void ProcessVersionInfo() override;
    void ProcessAccessInfo() override;
    void ProcessConnectedHardwareLibraries() override;
    void ProcessConnectedApplications() override;
    void ProcessHardwareUnits() override;
    void ProcessTasks() override;
    void ProcessAccessVariables() override;
    void ProcessControllerProperties() override;
    void ProcessDistributedApplications() override;
    void ProcessCommonControllerSettings() override;

    bool IsChanged() const { return m_changed; }
    bool IsRenamed() const { return m_renamed; }
    const CString& GetOldName() const { return m_oldName; }

    // What the refresh visitor asks.
    void ProcessUnchanged() override {}
    bool HasChangedModel() const override { return m_changed; }
    bool GetRecordedRename(CString& oldName) const override;

private:
    bool m_highIntegrityFullRead;
    ControllerDataProvider m_model;
    bool m_changed = false;
    bool m_renamed = false;
    CString m_oldName;
};

// The controller kind's refresher for a controller read before (the plain reader for one never read).
std::unique_ptr<FOUReader> MakeControllerRefresher(FileOrganizationUnit* unit);

} // namespace TavSourceCodeStorage
