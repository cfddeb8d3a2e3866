#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_refresher.h"

#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <cstring>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

bool SameGuidBytes(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

bool SameTime(const DateAndTime& a, const DateAndTime& b) {
    return a.Date == b.Date && a.Time == b.Time;
}

} // namespace

ControllerRefresher::ControllerRefresher(ControlSystem* controller, bool highIntegrityFullRead)
    : ControllerReader(controller), m_highIntegrityFullRead(highIntegrityFullRead), m_model(*controller) {}

ControllerRefresher::~ControllerRefresher() = default;

std::unique_ptr<FOUReader> MakeControllerRefresher(FileOrganizationUnit* unit) {
    return std::make_unique<ControllerRefresher>(static_cast<ControlSystem*>(unit), false);
}

bool ControllerRefresher::GetRecordedRename(CString& oldName) const {
    if (m_renamed)
        oldName = m_oldName;
    return m_renamed;
}

void ControllerRefresher::ReadDocument() {
    const bool fullHighIntegrity =
        m_highIntegrityFullRead && GetRefreshModelServices().IsHighIntegrityController(*m_controller);
    if (m_controller->GetSourceCodeStatus() == kSourceCodeStatusGood && !fullHighIntegrity)
        m_reader.ReadChangedAndParse();
    else
        m_reader.ReadAndParse();
}

void ControllerRefresher::ProcessRootProperties() {
    ControllerRootProperties stored;
    Provider().GetRootProperties(stored);
    ControllerRootProperties loaded;
    m_model.GetRootProperties(loaded);
    if (stored.Equals(loaded))
        return;
    const CString oldName = m_controller->GetName();
    ControllerReader::ProcessRootProperties();
    if (stored.Name != loaded.Name) {
        m_renamed = true;
        m_oldName = oldName;
        GetControllerModelServices().RenameController(*m_controller, oldName, stored.Name);
    }
    if (stored.SaveDate != loaded.SaveDate)
        m_changed = true;
}

void ControllerRefresher::ProcessVersionInfo() {
    CVersion stored = m_controller->GetVersion();
    Provider().GetVersionInfo(stored);
    if (stored == m_controller->GetVersion())
        return;
    m_controller->SetVersion(stored);
    m_changed = true;
}

void ControllerRefresher::ProcessAccessInfo() {
    ControllerAccessInfo stored;
    Provider().GetAccessInfo(stored);
    ControllerAccessInfo loaded;
    m_model.GetAccessInfo(loaded);
    if (SameGuidBytes(stored.Guid, loaded.Guid) && stored.State == loaded.State)
        return;
    m_controller->SetIdentityGUID(stored.Guid);
    m_controller->SetState(stored.State);
    m_changed = true;
}

void ControllerRefresher::ProcessConnectedHardwareLibraries() {
    std::vector<FOUProperties> stored;
    Provider().GetConnectedHardwareLibraries(stored);
    std::vector<FOUProperties> loaded;
    m_model.GetConnectedHardwareLibraries(loaded);
    bool same = stored.size() == loaded.size();
    for (size_t i = 0; same && i < stored.size(); ++i)
        same = stored[i].Equals(loaded[i]);
    if (same)
        return;
    std::vector<FOUProperties> changed;
    for (auto s = stored.begin(); s != stored.end();) {
        auto l = loaded.begin();
        while (l != loaded.end() && !SameGuidBytes(l->Guid, s->Guid))
            ++l;
        if (l == loaded.end()) {
            ++s;
            continue;
        }
        // A different file path alone is no change.
        if (s->Name != l->Name || !(s->Version == l->Version))
            changed.push_back(*s);
        loaded.erase(l);
        s = stored.erase(s);
    }
    for (const FOUProperties& gone : loaded) {
        m_controller->DeleteHWLibraryRef(gone.Name.GetString());
        m_changed = true;
    }
    for (const FOUProperties& entry : changed) {
        m_changed = true;
        HWLibraryRef* reference = m_controller->FindHWLibraryRefByGUID(entry.Guid);
        if (reference == nullptr)
            continue;
        reference->Unbind();
        reference->SetName(entry.Name);
        reference->SetVersion(entry.Version, true);
        reference->SetFilePath(FileUtility::mergePaths(m_controller->GetDirectory(), entry.FilePath));
        reference->Resolve();
        CheckHWLibraryReference(*reference, entry);
    }
    for (const FOUProperties& entry : stored) {
        auto* reference = new HWLibraryRef();
        reference->SetName(entry.Name);
        reference->SetVersion(entry.Version, true);
        reference->SetGUID(entry.Guid);
        reference->SetFilePath(FileUtility::mergePaths(m_controller->GetDirectory(), entry.FilePath));
        m_controller->InsertHWLibraryRef(reference);
        CheckHWLibraryReference(*reference, entry);
        m_changed = true;
    }
}

void ControllerRefresher::ProcessConnectedApplications() {
    ConnectedApplicationsData stored;
    Provider().GetConnectedApplications(stored);
    ConnectedApplicationsData loaded;
    m_model.GetConnectedApplications(loaded);
    auto sameEntry = [](const ConnectedApplicationData& a, const ConnectedApplicationData& b) {
        return a.Name == b.Name && a.Version == b.Version && SameGuidBytes(a.Guid, b.Guid) &&
               SameTime(a.VarConnTS, b.VarConnTS) && SameTime(a.AnalogAttributesTS, b.AnalogAttributesTS);
    };
    bool same = SameTime(stored.ApplicationListTS, loaded.ApplicationListTS) &&
                stored.Applications.size() == loaded.Applications.size();
    for (size_t i = 0; same && i < stored.Applications.size(); ++i)
        same = sameEntry(stored.Applications[i], loaded.Applications[i]);
    if (same)
        return;
    std::vector<ConnectedApplicationData> documentLeft = stored.Applications;
    std::vector<ConnectedApplicationData> modelLeft = loaded.Applications;
    std::vector<ConnectedApplicationData> renamed;
    for (auto s = documentLeft.begin(); s != documentLeft.end();) {
        auto l = modelLeft.begin();
        while (l != modelLeft.end() && !SameGuidBytes(l->Guid, s->Guid))
            ++l;
        if (l == modelLeft.end()) {
            ++s;
            continue;
        }
        if (s->Name != l->Name)
            renamed.push_back(*s);
        modelLeft.erase(l);
        s = documentLeft.erase(s);
    }
    ControllerModelServices& services = GetControllerModelServices();
    for (const ConnectedApplicationData& gone : modelLeft) {
        if (FOURef* reference = m_controller->FindApplicationRefByGUID(gone.Guid))
            m_controller->RemoveApplicationRef(reference);
        m_changed = true;
    }
    for (const ConnectedApplicationData& entry : renamed) {
        m_changed = true;
        FOURef* reference = m_controller->FindApplicationRefByGUID(entry.Guid);
        if (reference == nullptr)
            continue;
        reference->Unbind();
        reference->SetName(entry.Name);
        if (reference->ResolveApplication() == nullptr)
            mPrint(1, "Failed to connect application %s to controller %s during refresh.",
                   entry.Name.GetString(), m_controller->GetName().GetString());
        services.SetApplicationStamps(*m_controller, entry.Name, entry.VarConnTS, entry.AnalogAttributesTS);
    }
    for (const ConnectedApplicationData& entry : documentLeft) {
        auto* reference = new FOURef();
        reference->SetName(entry.Name);
        reference->SetVersion(entry.Version, true);
        reference->SetGUID(entry.Guid);
        m_controller->AddApplicationRef(reference);
        services.SetApplicationStamps(*m_controller, entry.Name, entry.VarConnTS, entry.AnalogAttributesTS);
        if (reference->GetTarget() == nullptr)
            mPrint(1, "Failed to connect application %s to controller %s.", entry.Name.GetString(),
                   m_controller->GetName().GetString());
        m_changed = true;
    }
    m_controller->SetApplicationListStamp(stored.ApplicationListTS);
}

void ControllerRefresher::ProcessHardwareUnits() {
    HWUnitRefData stored;
    Provider().GetHardwareUnits(m_controller->GetIdentityGUID(), stored);
    HWUnitRefData loaded;
    m_model.GetHardwareUnits(m_controller->GetIdentityGUID(), loaded);
    if (stored.Position == loaded.Position && SameGuidBytes(stored.Guid, loaded.Guid))
        return;
    // As the reader, except that a controller keeps the hardware configuration it has.
    ControllerModelServices& services = GetControllerModelServices();
    if (stored.Guid == GUID{} ||
        (!services.HasHWConfiguration(*m_controller) && !services.CreateHWConfiguration(*m_controller))) {
        ControllerReader::ProcessHardwareUnits();
        return;
    }
    services.SetHWDescriptionGuid(*m_controller, stored.Guid);
}

void ControllerRefresher::ProcessTasks() {
    TasksData stored;
    Provider().GetTasks(stored);
    TasksData loaded;
    m_model.GetTasks(loaded);
    bool same = SameTime(stored.TaskStructureTS, loaded.TaskStructureTS) &&
                stored.Tasks.size() == loaded.Tasks.size();
    for (size_t i = 0; same && i < stored.Tasks.size(); ++i)
        same = stored.Tasks[i].Name == loaded.Tasks[i].Name &&
               SameGuidBytes(stored.Tasks[i].Guid, loaded.Tasks[i].Guid);
    if (same)
        return;
    std::vector<TaskRefData> documentLeft = stored.Tasks;
    std::vector<TaskRefData> modelLeft = loaded.Tasks;
    // Matched by name; a task of the same name under another identity counts as another task.
    for (auto s = documentLeft.begin(); s != documentLeft.end();) {
        auto l = modelLeft.begin();
        while (l != modelLeft.end() && l->Name != s->Name)
            ++l;
        if (l != modelLeft.end() && SameGuidBytes(l->Guid, s->Guid)) {
            modelLeft.erase(l);
            s = documentLeft.erase(s);
        } else {
            ++s;
        }
    }
    ControllerModelServices& services = GetControllerModelServices();
    for (const TaskRefData& gone : modelLeft) {
        services.RemoveTask(*m_controller, gone.Name);
        m_changed = true;
    }
    for (const TaskRefData& task : documentLeft) {
        services.AddTask(*m_controller, task.Name.GetLength() > 50 ? task.Name.Left(50) : task.Name,
                         task.Guid);
        m_changed = true;
    }
    for (const TaskRefData& task : stored.Tasks)
        services.MoveTaskToEnd(*m_controller, task.Name);
    services.SetTaskStructureStamp(*m_controller, stored.TaskStructureTS);
}

void ControllerRefresher::ProcessAccessVariables() {
    GUID stored{};
    Provider().GetAccessVariables(stored);
    if (SameGuidBytes(stored, m_controller->GetAccessVariablesGuid()))
        return;
    m_controller->SetAccessVariablesGuid(stored);
    m_changed = true;
}

void ControllerRefresher::ProcessControllerProperties() {
    bool stored = false;
    Provider().GetControllerProperties(stored);
    bool loaded = false;
    m_model.GetControllerProperties(loaded);
    if (stored == loaded)
        return;
    m_changed = true;
    ControllerReader::ProcessControllerProperties();
}

void ControllerRefresher::ProcessDistributedApplications() {
    DistributedAppsData stored;
    Provider().GetDistributedApplications(stored);
    DistributedAppsData loaded;
    m_model.GetDistributedApplications(loaded);
    bool same = SameTime(stored.DistributedAppsTS, loaded.DistributedAppsTS) &&
                stored.Applications.size() == loaded.Applications.size();
    for (size_t i = 0; same && i < stored.Applications.size(); ++i)
        same = stored.Applications[i].Name == loaded.Applications[i].Name &&
               stored.Applications[i].TargetSystemName == loaded.Applications[i].TargetSystemName &&
               stored.Applications[i].IntervalTime == loaded.Applications[i].IntervalTime;
    if (same)
        return;
    m_changed = true;
    ControllerReader::ProcessDistributedApplications();
}

void ControllerRefresher::ProcessCommonControllerSettings() {
    XMLNode stored;
    Provider().GetCommonControllerSettings(stored);
    XMLNode loaded;
    m_model.GetCommonControllerSettings(loaded);
    ObjectXmlServices& translation = GetObjectXmlServices();
    if (translation.CompareElements(stored, loaded))
        return;
    CString errorText;
    const HRESULT hr = translation.SetControllerSettings(*m_controller, stored, errorText);
    if (FAILED(hr)) {
        SourceError error(hr, kIdsSourceRefresh, __FILE__,
                          "TavSourceCodeStorage::ControllerRefresher::ProcessCommonControllerSettings",
                          __LINE__, m_controller->GetName(), errorText + " (OpenIF::SetControllerSettings)",
                          true);
        throw error;
    }
    m_changed = true;
}

} // namespace TavSourceCodeStorage
