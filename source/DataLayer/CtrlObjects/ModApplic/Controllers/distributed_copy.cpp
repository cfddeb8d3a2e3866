#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/download_parts.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <utility>

namespace {

IDownloadPartServices gNoDownloadPartServices;
IDownloadPartServices* gDownloadPartServices = &gNoDownloadPartServices;

template <class T> T* Taken(T*& part) {
    return std::exchange(part, nullptr);
}

} // namespace

void SetDownloadPartServices(IDownloadPartServices* services) {
    NoteHookSlot("SetDownloadPartServices", services != nullptr);
    gDownloadPartServices = services != nullptr ? services : &gNoDownloadPartServices;
}

IDownloadPartServices& DownloadPartServices() {
    return *gDownloadPartServices;
}

ControlSystem* ControlSystem::NewDistributedCopy() {
    DestroyDistributedCopy();
    distributedCopy_ = new ControlSystem(GetName().GetString(), "");
    distributedCopy_->SetSystemAddress(GetSystemIdentity());
    return distributedCopy_;
}

void ControlSystem::DestroyDistributedCopy() {
    if (distributedCopy_ == nullptr)
        return;
    DownloadPartServices().ReleaseFromHardwareLists(*distributedCopy_);
    delete std::exchange(distributedCopy_, nullptr);
}

void ControlSystem::ReleaseDownloadParts() {
    IDownloadPartServices& services = DownloadPartServices();
    DestroyDistributedCopy();
    if (downloadParts_.crcRecord != nullptr)
        services.ReleaseCRCRecord(downloadParts_.crcRecord);
    if (downloadParts_.runtimeCRCConfiguration != nullptr)
        services.ReleaseRuntimeCRCConfiguration(downloadParts_.runtimeCRCConfiguration);
    services.ReleaseParts(downloadParts_);
    downloadParts_ = DownloadParts();
}

void ControlSystem::RestoreDistributedCopy(UnpackedDownloadParts& data) {
    IDownloadPartServices& services = DownloadPartServices();
    ControlSystem* copy = NewDistributedCopy();
    DownloadParts& parts = copy->downloadParts_;
    parts.text = std::exchange(data.text, CString());
    parts.configurationRecord = Taken(data.configurationRecord);
    parts.hardwareData = Taken(data.hardwareData);
    parts.variableAccess = Taken(data.variableAccess);
    parts.furtherPart = Taken(data.furtherPart);
    parts.taskConfiguration = Taken(data.taskConfiguration);
    copy->SetCommonControllerSettings(Taken(data.commonSettings));
    parts.crcRecord = Taken(data.crcRecord);
    void* runtimeCRC = Taken(data.runtimeCRCConfiguration);
    if (parts.hardwareData != nullptr)
        services.SetHardwareDataOwner(parts.hardwareData, copy);
    if (parts.furtherPart != nullptr)
        services.SetFurtherPartOwner(parts.furtherPart, copy);
    if (parts.taskConfiguration != nullptr)
        services.SetTaskConfigurationOwner(parts.taskConfiguration, copy);
    if (parts.crcRecord != nullptr)
        services.SetCRCRecordOwner(parts.crcRecord, copy);
    // The copy keeps no runtime CRC configuration.
    if (runtimeCRC != nullptr)
        services.ReleaseRuntimeCRCConfiguration(runtimeCRC);
}

void ControlSystem::SaveDistributedCopy() {
    IDownloadPartServices& services = DownloadPartServices();
    ControlSystem* copy = NewDistributedCopy();
    DownloadParts& parts = copy->downloadParts_;
    if (downloadParts_.hardwareData != nullptr) {
        parts.hardwareData = services.DuplicateHardwareData(downloadParts_.hardwareData);
        if (parts.hardwareData != nullptr)
            services.SetHardwareDataOwner(parts.hardwareData, copy);
    }
    if (downloadParts_.variableAccess != nullptr)
        parts.variableAccess = services.DuplicateVariableAccess(downloadParts_.variableAccess);
    if (downloadParts_.furtherPart != nullptr)
        parts.furtherPart = services.DuplicateFurtherPart(downloadParts_.furtherPart, *copy);
    if (downloadParts_.taskConfiguration != nullptr) {
        parts.taskConfiguration = services.DuplicateTaskConfiguration(downloadParts_.taskConfiguration);
        if (parts.taskConfiguration != nullptr)
            services.SetTaskConfigurationOwner(parts.taskConfiguration, copy);
    }
    if (GetCommonControllerSettings() != nullptr)
        copy->SetCommonControllerSettings(
            services.DuplicateCommonSettings(GetCommonControllerSettings(), *copy));
}

void ControlSystem::PutCRCRecords(void* crcRecord, void* runtimeCRCConfiguration) {
    IDownloadPartServices& services = DownloadPartServices();
    if (downloadParts_.crcRecord != nullptr)
        services.ReleaseCRCRecord(downloadParts_.crcRecord);
    if (downloadParts_.runtimeCRCConfiguration != nullptr)
        services.ReleaseRuntimeCRCConfiguration(downloadParts_.runtimeCRCConfiguration);
    downloadParts_.crcRecord = crcRecord;
    downloadParts_.runtimeCRCConfiguration = runtimeCRCConfiguration;
    if (crcRecord != nullptr)
        services.SetCRCRecordOwner(crcRecord, this);
}
