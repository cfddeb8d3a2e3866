#pragma once
// Where the content of a controller comes from: a loaded controller of the model, or a parsed
// controller document. Readers take the document's, the writer the model's, a refresher both.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_xml_translator.h"

#include <memory>
#include <vector>

class CSourceCodeParser;
class ControlSystem;
class CVersion;
class HWLibraryRef;

namespace TavSourceCodeStorage {

class IControllerDataProvider {
public:
    virtual ~IControllerDataProvider() = default;
    virtual void GetRootProperties(ControllerRootProperties& properties) = 0;
    virtual void GetVersionInfo(CVersion& version) = 0;
    virtual void GetAccessInfo(ControllerAccessInfo& access) = 0;
    virtual void GetConnectedHardwareLibraries(std::vector<FOUProperties>& libraries) = 0;
    virtual void GetConnectedApplications(ConnectedApplicationsData& applications) = 0;
    virtual void GetHardwareUnits(const GUID& controller, HWUnitRefData& unit) = 0;
    virtual void GetTasks(TasksData& tasks) = 0;
    virtual void GetAccessVariables(GUID& accessVariables) = 0;
    virtual void GetControllerProperties(bool& hwSimulation) = 0;
    virtual void GetDistributedApplications(DistributedAppsData& applications) = 0;
    virtual void GetCommonControllerSettings(XMLNode& settings) = 0;
};

// Answers from a loaded controller; what the model cannot give is warned about in the session log.
class ControllerDataProvider final : public IControllerDataProvider {
public:
    explicit ControllerDataProvider(ControlSystem& controller);
    ~ControllerDataProvider() override;

    void GetRootProperties(ControllerRootProperties& properties) override;
    void GetVersionInfo(CVersion& version) override;
    void GetAccessInfo(ControllerAccessInfo& access) override;
    void GetConnectedHardwareLibraries(std::vector<FOUProperties>& libraries) override;
    void GetConnectedApplications(ConnectedApplicationsData& applications) override;
    void GetHardwareUnits(const GUID& controller, HWUnitRefData& unit) override;
    void GetTasks(TasksData& tasks) override;
    void GetAccessVariables(GUID& accessVariables) override;
    void GetControllerProperties(bool& hwSimulation) override;
    void GetDistributedApplications(DistributedAppsData& applications) override;
    // Written by the object XML translation and parsed again; SourceError (23000) when it fails.
    void GetCommonControllerSettings(XMLNode& settings) override;

private:
    ControlSystem& m_controller;
    std::unique_ptr<CSourceCodeParser> m_parser;
};

// Answers from a parsed document; an incomplete element logs the storage's warning with the
// getter's name and gives what was read. Without a root element every getter raises E_POINTER.
class ControllerXMLDataProvider final : public IControllerDataProvider {
public:
    // hwRefFromDocument: the hardware description identity is the document's HWUnitRef; clear, it is
    // the first hardware-unit document the storage lists under the controller.
    ControllerXMLDataProvider(const XMLNode& root, bool hwRefFromDocument);
    ~ControllerXMLDataProvider() override;

    void GetRootProperties(ControllerRootProperties& properties) override;
    void GetVersionInfo(CVersion& version) override;
    void GetAccessInfo(ControllerAccessInfo& access) override;
    void GetConnectedHardwareLibraries(std::vector<FOUProperties>& libraries) override;
    void GetConnectedApplications(ConnectedApplicationsData& applications) override;
    void GetHardwareUnits(const GUID& controller, HWUnitRefData& unit) override;
    void GetTasks(TasksData& tasks) override;
    void GetAccessVariables(GUID& accessVariables) override;
    void GetControllerProperties(bool& hwSimulation) override;
    void GetDistributedApplications(DistributedAppsData& applications) override;
    void GetCommonControllerSettings(XMLNode& settings) override;

private:
    XMLNode Select(const char* xpath, const char* getter) const;

    XMLNode m_root;
    bool m_hwRefFromDocument;
    ControllerXMLTranslator m_translator;
};

// The path a controller stores for a hardware-library reference: the symbolic folder of the
// system's hardware libraries, else the library's folder relative to the controller's (absolute when
// there is none); an unresolved reference's own path.
CString GetStoredHWLibraryPath(const ControlSystem& controller, const HWLibraryRef& reference);

} // namespace TavSourceCodeStorage
