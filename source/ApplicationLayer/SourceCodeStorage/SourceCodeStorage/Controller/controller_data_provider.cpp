#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_data_provider.h"

#include "runtime/base/codepage.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/current_version_texts.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"

#include <list>

namespace TavSourceCodeStorage {

namespace {

constexpr char kControllerModelProvider[] = "TavSourceCodeStorage::ControllerDataProvider::";
constexpr char kControllerXmlProvider[] = "TavSourceCodeStorage::ControllerXMLDataProvider::";

CString ControllerModelMethod(const char* getter) {
    return CString(kControllerModelProvider) + getter;
}

void WarnIncompleteController(const char* getter) {
    LogIncompleteAttributes((CString(kControllerXmlProvider) + getter).GetString());
}

} // namespace

CString GetStoredHWLibraryPath(const ControlSystem& controller, const HWLibraryRef& reference) {
    const HWLibraryUnit* library = reference.GetTarget();
    if (library == nullptr)
        return reference.GetFilePath();
    CString folder = library->GetDirectory();
    if (library->SymbolicLibraryPath(folder))
        return folder;
    return RelativeFolder(controller.GetDirectory(), library->GetDirectory());
}

// ---- The model's side ----

ControllerDataProvider::ControllerDataProvider(ControlSystem& controller)
    : m_controller(controller), m_parser(std::make_unique<CSourceCodeParser>()) {}

ControllerDataProvider::~ControllerDataProvider() = default;

void ControllerDataProvider::GetRootProperties(ControllerRootProperties& properties) {
    ControllerModelServices& services = GetControllerModelServices();
    properties.Name = m_controller.GetName();
    properties.SyntaxVersion = CurrentSyntaxVersionText();
    properties.ProductVersion = CurrentProductVersionText();
    properties.SystemIdentity = m_controller.GetSystemIdentity();
    properties.ControllerType.Empty();
    const CString method = ControllerModelMethod("GetRootProperties");
    if (!services.HasHWConfiguration(m_controller)) {
        mPrint(1, "HWConfiguration was not available in controller %s. Method: %s",
               m_controller.GetName().GetString(), method.GetString());
    } else {
        int32_t errorCode = 0;
        if (!services.GetControllerTypeName(m_controller, properties.ControllerType, errorCode)) {
            properties.ControllerType.Empty();
            mPrint(1, "Failed to get controller type for controller %s. ErrorCode: %d. Method: %s",
                   m_controller.GetName().GetString(), errorCode, method.GetString());
        }
        if (properties.ControllerType.GetLength() > 100)
            properties.ControllerType = properties.ControllerType.Left(100);
    }
    properties.BuildVersion = m_controller.GetBuildVersionText();
    properties.SaveDate = m_controller.GetSaveDate();
    properties.CodePage = SystemAnsiCodePage();
}

void ControllerDataProvider::GetVersionInfo(CVersion& version) {
    version = m_controller.GetVersion();
}

void ControllerDataProvider::GetAccessInfo(ControllerAccessInfo& access) {
    access.Guid = m_controller.GetIdentityGUID();
    access.State = m_controller.GetState();
}

void ControllerDataProvider::GetConnectedHardwareLibraries(std::vector<FOUProperties>& libraries) {
    libraries.clear();
    for (HWLibraryRef* reference = m_controller.FirstHWLibraryRef(); reference != nullptr;
         reference = static_cast<HWLibraryRef*>(SuccElem(reference))) {
        FOUProperties& library = libraries.emplace_back();
        library.Name = reference->GetName();
        library.Version = reference->GetVersion();
        library.FilePath = GetStoredHWLibraryPath(m_controller, *reference);
        const HWLibraryUnit* target = reference->GetTarget();
        library.Guid = target != nullptr ? target->GetIdentityGUID() : reference->GetGUID();
    }
}

// The model's application-list stamp carries its information in its date code alone: its date and
// time, which the document holds, are zero.
void ControllerDataProvider::GetConnectedApplications(ConnectedApplicationsData& applications) {
    ControllerModelServices& services = GetControllerModelServices();
    applications.ApplicationListTS = {0, 0};
    applications.Applications.clear();
    for (FOURef* reference = m_controller.FirstApplicationRef(); reference != nullptr;
         reference = static_cast<FOURef*>(SuccElem(reference))) {
        ConnectedApplicationData& application = applications.Applications.emplace_back();
        application.Name = reference->GetName();
        application.Version = reference->GetVersion();
        const FileOrganizationUnit* target = reference->GetTarget();
        application.Guid = target != nullptr ? target->GetIdentityGUID() : reference->GetGUID();
        if (!services.GetApplicationStamps(m_controller, application.Name, application.VarConnTS,
                                           application.AnalogAttributesTS)) {
            application.VarConnTS = {0, 0};
            application.AnalogAttributesTS = {0, 0};
        }
    }
}

void ControllerDataProvider::GetHardwareUnits(const GUID&, HWUnitRefData& unit) {
    unit.Position.Empty();
    unit.Guid = GUID{};
    if (!GetControllerModelServices().GetHWDescriptionGuid(m_controller, unit.Guid)) {
        unit.Guid = GUID{};
        mPrint(1, "Failed to get HWDescription for controller %s. Method: %s",
               m_controller.GetName().GetString(), ControllerModelMethod("GetHardwareUnits").GetString());
    }
}

void ControllerDataProvider::GetTasks(TasksData& tasks) {
    ControllerModelServices& services = GetControllerModelServices();
    if (services.HasTaskConfiguration(m_controller))
        tasks.TaskStructureTS = services.GetTaskStructureStamp(m_controller);
    else
        mPrint(1, "Failed to get task configuration for controller %s. Method: %s",
               m_controller.GetName().GetString(), ControllerModelMethod("GetTasks").GetString());
    tasks.Tasks.clear();
    services.GetTasks(m_controller, tasks.Tasks);
}

void ControllerDataProvider::GetAccessVariables(GUID& accessVariables) {
    accessVariables = m_controller.GetAccessVariablesGuid();
}

void ControllerDataProvider::GetControllerProperties(bool& hwSimulation) {
    hwSimulation = GetControllerModelServices().GetHWSimulation(m_controller);
}

// One entry per pair of a connected application and another controller that runs it.
void ControllerDataProvider::GetDistributedApplications(DistributedAppsData& applications) {
    ControllerModelServices& services = GetControllerModelServices();
    const bool hasSettings = services.HasDistributionSettings(m_controller);
    applications.DistributedAppsTS =
        hasSettings ? services.GetDistributionStamp(m_controller) : DateAndTime{0, 0};
    applications.Applications.clear();
    for (ApplicationUnit* application = m_controller.FirstApplication(); application != nullptr;
         application = m_controller.NextApplication(application)) {
        for (FOURef* target = application->FirstTargetSystemRef(); target != nullptr;
             target = static_cast<FOURef*>(SuccElem(target))) {
            if (target->GetName().CompareNoCase(m_controller.GetName().GetString()) == 0)
                continue;
            DistributedApplicationData& entry = applications.Applications.emplace_back();
            entry.Name = application->GetName();
            entry.TargetSystemName = target->GetName();
            if (hasSettings)
                entry.IntervalTime =
                    services.GetIntervalTime(m_controller, entry.Name, entry.TargetSystemName);
            else
                mPrint(
                    1,
                    "Failed to get interval time for distribute application %s in controller %s. Method: %s",
                    entry.Name.GetString(), m_controller.GetName().GetString(),
                    ControllerModelMethod("GetDistributedApplications").GetString());
        }
    }
}

void ControllerDataProvider::GetCommonControllerSettings(XMLNode& settings) {
    XMLTextWriter writer;
    CString errorText;
    const HRESULT hr = GetObjectXmlServices().GetControllerSettings(m_controller, writer, errorText);
    if (FAILED(hr))
        throw SourceError(hr, kIdsSourceWrite, __FILE__,
                          "TavSourceCodeStorage::ControllerDataProvider::GetCommonControllerSettings",
                          __LINE__, m_controller.GetName(), errorText + " (OpenIF::GetControllerSettings)",
                          true);
    settings = m_parser->LoadXML(writer.GetTextView());
}

// ---- The document's side ----

ControllerXMLDataProvider::ControllerXMLDataProvider(const XMLNode& root, bool hwRefFromDocument)
    : m_root(root), m_hwRefFromDocument(hwRefFromDocument) {}

ControllerXMLDataProvider::~ControllerXMLDataProvider() = default;

XMLNode ControllerXMLDataProvider::Select(const char* xpath, const char* getter) const {
    const CString method = CString(kControllerXmlProvider) + getter;
    if (!m_root)
        RaiseDocumentAccessError(method.GetString(), __LINE__, E_POINTER, "No controller document is loaded");
    if (xpath == nullptr)
        return m_root;
    return GuardDocumentAccess(method.GetString(), __LINE__, [&] { return m_root.SelectSingleNode(xpath); });
}

void ControllerXMLDataProvider::GetRootProperties(ControllerRootProperties& properties) {
    if (!m_translator.TranslateRootProperties(Select(nullptr, "GetRootProperties"), properties))
        WarnIncompleteController("GetRootProperties");
}

void ControllerXMLDataProvider::GetVersionInfo(CVersion& version) {
    if (!m_translator.TranslateVersionInfo(Select("./tav:VersionInfo", "GetVersionInfo"), version))
        WarnIncompleteController("GetVersionInfo");
}

void ControllerXMLDataProvider::GetAccessInfo(ControllerAccessInfo& access) {
    if (!m_translator.TranslateAccessInfo(Select("./tav:AccessInfo", "GetAccessInfo"), access))
        WarnIncompleteController("GetAccessInfo");
}

void ControllerXMLDataProvider::GetConnectedHardwareLibraries(std::vector<FOUProperties>& libraries) {
    if (!m_translator.TranslateConnectedHardwareLibraries(
            Select("./tav:ConnectedHardwareLibraries", "GetConnectedHardwareLibraries"), libraries))
        WarnIncompleteController("GetConnectedHardwareLibraries");
}

void ControllerXMLDataProvider::GetConnectedApplications(ConnectedApplicationsData& applications) {
    if (!m_translator.TranslateConnectedApplications(
            Select("./tav:ConnectedApplications", "GetConnectedApplications"), applications))
        WarnIncompleteController("GetConnectedApplications");
}

void ControllerXMLDataProvider::GetHardwareUnits(const GUID& controller, HWUnitRefData& unit) {
    const XMLNode element = Select("./tav:ControllerSourceBlocks/tav:HardwareUnits", "GetHardwareUnits");
    if (m_hwRefFromDocument) {
        if (!m_translator.TranslateHardwareUnits(element, unit))
            WarnIncompleteController("GetHardwareUnits");
        return;
    }
    std::list<StoredNamedRecord> units;
    try {
        CStorageInterface::Instance().ListHWUnits(controller, units);
    } catch (const SourceError& error) {
        throw SourceError(kIdsSourceRead, CString(),
                          error.GetNativeMessage() + " (CStorageInterface::ListHWUnits)", error, true);
    }
    unit.Position.Empty();
    unit.Guid = units.empty() ? GUID{} : units.front().guid;
    if (units.empty())
        WarnIncompleteController("GetHardwareUnits");
}

void ControllerXMLDataProvider::GetTasks(TasksData& tasks) {
    if (!m_translator.TranslateTasks(Select("./tav:ControllerSourceBlocks/tav:Tasks", "GetTasks"), tasks))
        WarnIncompleteController("GetTasks");
}

void ControllerXMLDataProvider::GetAccessVariables(GUID& accessVariables) {
    if (!m_translator.TranslateAccessVariables(
            Select("./tav:ControllerSourceBlocks/tav:AccessVariablesRef", "GetAccessVariables"),
            accessVariables))
        WarnIncompleteController("GetAccessVariables");
}

void ControllerXMLDataProvider::GetControllerProperties(bool& hwSimulation) {
    if (!m_translator.TranslateControllerProperties(
            Select("./tav:ControllerProperties", "GetControllerProperties"), hwSimulation))
        WarnIncompleteController("GetControllerProperties");
}

void ControllerXMLDataProvider::GetDistributedApplications(DistributedAppsData& applications) {
    if (!m_translator.TranslateDistributedApplications(
            Select("./tav:DistributedApps", "GetDistributedApplications"), applications))
        WarnIncompleteController("GetDistributedApplications");
}

void ControllerXMLDataProvider::GetCommonControllerSettings(XMLNode& settings) {
    settings = Select("./tav:CommonControllerSettings", "GetCommonControllerSettings");
    if (!settings)
        WarnIncompleteController("GetCommonControllerSettings");
}

} // namespace TavSourceCodeStorage
