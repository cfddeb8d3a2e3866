#pragma once
// Reads a stored controller document into the loaded controller: its name, identity, version and
// state, its hardware-library and application references, the identity of its hardware description
// document, its tasks, its access-variable document, its hardware simulation flag, its distribution
// settings and its common settings. The unit documents it references are read afterwards by the read
// visitor.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_data_provider.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"

#include <memory>
#include <vector>

class ControlSystem;
class HWLibraryRef;

namespace TavSourceCodeStorage {

class ControllerReader : public FOUReader, public ControllerDataDirector {
public:
    explicit ControllerReader(ControlSystem* controller);
    ~ControllerReader() override;

    // The document into the controller; status good, or bad and the walk's error raised again under
    // the controller's name. A document of an older build is left to the upgrade.
    void ReadContent() override;
    void ReleaseDataProvider() override;
    const char* GetRootNodeName() override { return "Controller"; }
    CString GetUnitName() override;

    // The hardware references come before the applications are connected.
    void Direct() override;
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

    // Once every unit of the project is read: each still unresolved hardware-library reference is
    // resolved again and checked, or stays pending.
    void ResolvePendingHardwareLibraries();
    const std::vector<FOUProperties>& GetPendingHardwareLibraries() const { return m_pendingLibraries; }

protected:
    void CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) override;
    // A resolved reference that differs from its entry makes the document to be written again; an
    // unresolved one goes on the pending list.
    void CheckHWLibraryReference(HWLibraryRef& reference, const FOUProperties& entry);
    IControllerDataProvider& Provider() { return *m_provider; }

    std::unique_ptr<IControllerDataProvider> m_provider;
    std::vector<FOUProperties> m_pendingLibraries;
};

// The plain reader of a controller never read before.
std::unique_ptr<FOUReader> MakeControllerReader(FileOrganizationUnit* unit);

// A template's controller document read into a controller being made from it: the controller takes
// over the template's settings and references but keeps its own version, identity and state, and
// counts as never stored. A controller that already has hardware keeps it and connects none of the
// template's applications.
class ControllerTemplateReader : public ControllerReader {
public:
    ControllerTemplateReader(ControlSystem* controller, const CString& text);

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override {}
    void ProcessVersionInfo() override {}
    void ProcessAccessInfo() override {}
    void ProcessHardwareUnits() override;
    void ProcessConnectedApplications() override;
    void ProcessAccessVariables() override;

    const CString& GetText() const { return m_text; }
    bool ConnectsApplications() const { return m_connectApplications; }

private:
    CString m_text;
    bool m_connectApplications = true;
};

} // namespace TavSourceCodeStorage
