#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_reader.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsNoHardwareDescription = 23056;
constexpr uint32_t kIdsSimulationRefused = 23118;

bool SamePath(const CString& a, const CString& b) {
    return FileUtility::mergePaths(a, "").CompareNoCase(FileUtility::mergePaths(b, "").GetString()) == 0;
}

} // namespace

ControllerReader::ControllerReader(ControlSystem* controller)
    : FOUReader(controller), ControllerDataDirector(controller) {}

ControllerReader::~ControllerReader() = default;

std::unique_ptr<FOUReader> MakeControllerReader(FileOrganizationUnit* unit) {
    return std::make_unique<ControllerReader>(static_cast<ControlSystem*>(unit));
}

CString ControllerReader::GetUnitName() {
    return m_controller->GetName();
}

void ControllerReader::CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) {
    m_provider = std::make_unique<ControllerXMLDataProvider>(root, !fromCentralStorage);
}

void ControllerReader::ReleaseDataProvider() {
    m_provider.reset();
}

void ControllerReader::ReadContent() {
    try {
        FOUReader::ReadContent();
    } catch (const SourceCodeVersionError&) {
        throw;
    } catch (const SourceError& error) {
        m_controller->SetSourceCodeStatus(kSourceCodeStatusBad);
        throw SourceError(error.GetMessageId(), m_controller->GetName(), error.GetNativeMessage(), error,
                          true);
    }
}

void ControllerReader::Direct() {
    ProcessRootProperties();
    ProcessAdminInfo();
    ProcessVersionInfo();
    ProcessAccessInfo();
    ProcessConnectedHardwareLibraries();
    ProcessHardwareUnits();
    ProcessConnectedApplications();
    ProcessTasks();
    ProcessAccessVariables();
    ProcessControllerProperties();
    ProcessDistributedApplications();
    ProcessCommonControllerSettings();
}

void ControllerReader::ProcessRootProperties() {
    ControllerRootProperties properties;
    Provider().GetRootProperties(properties);
    m_controller->SetName(properties.Name);
    ControllerModelServices& services = GetControllerModelServices();
    if (services.HasControllerConfig(*m_controller)) {
        services.SetControllerConfigName(*m_controller, properties.Name);
        if (services.RenameAccessVariableTable(*m_controller, properties.Name) != 0)
            mPrint(1, "Failed to set access variables name in controller %s.", properties.Name.GetString());
    }
    m_controller->SetBuildVersionText(properties.BuildVersion);
    m_controller->SetSystemIdentity(properties.SystemIdentity);
    m_controller->SetSaveDate(properties.SaveDate);
}

void ControllerReader::ProcessVersionInfo() {
    CVersion version = m_controller->GetVersion();
    Provider().GetVersionInfo(version);
    m_controller->SetVersion(version);
}

void ControllerReader::ProcessAccessInfo() {
    ControllerAccessInfo access;
    Provider().GetAccessInfo(access);
    m_controller->SetIdentityGUID(access.Guid);
    m_controller->SetState(access.State);
}

void ControllerReader::ProcessConnectedHardwareLibraries() {
    std::vector<FOUProperties> entries;
    Provider().GetConnectedHardwareLibraries(entries);
    for (const FOUProperties& entry : entries) {
        auto* reference = new HWLibraryRef();
        reference->SetName(entry.Name);
        reference->SetVersion(entry.Version, true);
        reference->SetGUID(entry.Guid);
        reference->SetFilePath(FileUtility::mergePaths(m_controller->GetDirectory(), entry.FilePath));
        m_controller->InsertHWLibraryRef(reference);
        CheckHWLibraryReference(*reference, entry);
    }
}

void ControllerReader::CheckHWLibraryReference(HWLibraryRef& reference, const FOUProperties& entry) {
    const HWLibraryUnit* library = reference.GetTarget();
    if (library == nullptr) {
        m_pendingLibraries.push_back(entry);
        return;
    }
    if (library->GetName().CompareNoCase(entry.Name.GetString()) != 0 ||
        !(library->GetVersion() == entry.Version) ||
        !SamePath(GetStoredHWLibraryPath(*m_controller, reference), entry.FilePath))
        m_rewriteNeeded = true;
}

void ControllerReader::ResolvePendingHardwareLibraries() {
    m_pendingLibraries.clear();
    for (HWLibraryRef* reference = m_controller->FirstHWLibraryRef(); reference != nullptr;
         reference = static_cast<HWLibraryRef*>(SuccElem(reference))) {
        if (reference->GetTarget() != nullptr)
            continue;
        FOUProperties entry;
        entry.Name = reference->GetName();
        entry.Version = reference->GetVersion();
        entry.Guid = reference->GetGUID();
        entry.FilePath = GetStoredHWLibraryPath(*m_controller, *reference);
        reference->Resolve();
        CheckHWLibraryReference(*reference, entry);
    }
}

void ControllerReader::ProcessHardwareUnits() {
    HWUnitRefData unit;
    Provider().GetHardwareUnits(m_controller->GetIdentityGUID(), unit);
    auto fail = [&](HRESULT code) {
        throw SourceError(code, kIdsSourceRead, __FILE__,
                          "TavSourceCodeStorage::ControllerReader::ProcessHardwareUnits", __LINE__,
                          m_controller->GetName(), kIdsNoHardwareDescription, true);
    };
    if (unit.Guid == GUID{})
        fail(E_UNEXPECTED);
    ControllerModelServices& services = GetControllerModelServices();
    if (!services.CreateHWConfiguration(*m_controller))
        fail(E_FAIL);
    services.SetHWDescriptionGuid(*m_controller, unit.Guid);
}

void ControllerReader::ProcessConnectedApplications() {
    ConnectedApplicationsData applications;
    Provider().GetConnectedApplications(applications);
    ControllerModelServices& services = GetControllerModelServices();
    for (const ConnectedApplicationData& entry : applications.Applications) {
        auto* reference = new FOURef();
        reference->SetName(entry.Name);
        reference->SetVersion(entry.Version, true);
        reference->SetGUID(entry.Guid);
        m_controller->AddApplicationRef(reference);
        services.SetApplicationStamps(*m_controller, entry.Name, entry.VarConnTS, entry.AnalogAttributesTS);
        if (reference->GetTarget() == nullptr)
            mPrint(1, "Failed to connect application %s to controller %s.", entry.Name.GetString(),
                   m_controller->GetName().GetString());
    }
    m_controller->SetApplicationListStamp(applications.ApplicationListTS);
}

void ControllerReader::ProcessTasks() {
    TasksData tasks;
    Provider().GetTasks(tasks);
    ControllerModelServices& services = GetControllerModelServices();
    for (const TaskRefData& task : tasks.Tasks)
        services.AddTask(*m_controller, task.Name.GetLength() > 50 ? task.Name.Left(50) : task.Name,
                         task.Guid);
    services.SetTaskStructureStamp(*m_controller, tasks.TaskStructureTS);
}

void ControllerReader::ProcessAccessVariables() {
    GUID accessVariables{};
    Provider().GetAccessVariables(accessVariables);
    m_controller->SetAccessVariablesGuid(accessVariables);
}

void ControllerReader::ProcessControllerProperties() {
    bool hwSimulation = false;
    Provider().GetControllerProperties(hwSimulation);
    if (!GetControllerModelServices().SetHWSimulation(*m_controller, hwSimulation))
        throw SourceError(E_INVALIDARG, kIdsSourceRead, __FILE__,
                          "TavSourceCodeStorage::ControllerReader::ProcessControllerProperties", __LINE__,
                          m_controller->GetName(), kIdsSimulationRefused, true);
}

void ControllerReader::ProcessDistributedApplications() {
    DistributedAppsData applications;
    Provider().GetDistributedApplications(applications);
    ControllerModelServices& services = GetControllerModelServices();
    services.RecreateDistributionSettings(*m_controller);
    for (const DistributedApplicationData& entry : applications.Applications)
        services.AddDistributionSetting(*m_controller, entry.Name, entry.TargetSystemName,
                                        entry.IntervalTime);
    services.SetDistributionStamp(*m_controller, applications.DistributedAppsTS);
}

void ControllerReader::ProcessCommonControllerSettings() {
    XMLNode settings;
    Provider().GetCommonControllerSettings(settings);
    CString errorText;
    const HRESULT hr = GetObjectXmlServices().SetControllerSettings(*m_controller, settings, errorText);
    if (FAILED(hr))
        throw SourceError(hr, kIdsSourceRead, __FILE__,
                          "TavSourceCodeStorage::ControllerReader::ProcessCommonControllerSettings", __LINE__,
                          m_controller->GetName(), errorText + " (OpenIF::SetControllerSettings)", true);
}

// ---- Template ----

ControllerTemplateReader::ControllerTemplateReader(ControlSystem* controller, const CString& text)
    : ControllerReader(controller), m_text(text) {}

void ControllerTemplateReader::ProcessRootProperties() {
    ControllerReader::ProcessRootProperties();
    // Never stored: the next refresh reads it with the reader, not the refresher.
    m_controller->SetSaveDate(0);
}

void ControllerTemplateReader::ProcessHardwareUnits() {
    CCO_HWConfiguration* configuration = m_controller->GetHWConfiguration();
    if (configuration != nullptr && configuration->GetTopHWUnit() != nullptr) {
        m_connectApplications = false;
        return;
    }
    ControllerReader::ProcessHardwareUnits();
}

void ControllerTemplateReader::ProcessConnectedApplications() {
    if (m_connectApplications)
        ControllerReader::ProcessConnectedApplications();
}

void ControllerTemplateReader::ProcessAccessVariables() {
    m_controller->SetAccessVariablesGuid(GUID{});
}

} // namespace TavSourceCodeStorage
