#pragma once
// The parts a download hands to a controller: objects of the runtime, variable-access, task and
// compile-output layers, which the controller owns but only those layers can copy, re-own and release.

#include "runtime/base/cstring.h"

class ControlSystem;

// The controller's parts (its common controller settings are a member of their own).
struct DownloadParts {
    CString text;
    void* configurationRecord = nullptr;
    void* hardwareData = nullptr;
    void* variableAccess = nullptr;
    void* furtherPart = nullptr;
    void* taskConfiguration = nullptr;
    void* crcRecord = nullptr;
    void* runtimeCRCConfiguration = nullptr;
};

// What unpacked download data gives up: a text, the configuration record, the hardware data, the
// variable-access data, the further part, the task configuration, the common controller settings, the
// CRC record and the runtime CRC configuration record. The receiver owns them.
struct UnpackedDownloadParts : DownloadParts {
    void* commonSettings = nullptr;
};

// The layers that own the parts' kinds; they register at their set-up. Until then no part exists to
// copy or release.
class IDownloadPartServices {
public:
    virtual ~IDownloadPartServices() = default;
    // The hardware model's lists let go of a controller about to be destroyed.
    virtual void ReleaseFromHardwareLists(ControlSystem&) {}
    virtual void SetHardwareDataOwner(void*, ControlSystem*) {}
    virtual void SetFurtherPartOwner(void*, ControlSystem*) {}
    virtual void SetTaskConfigurationOwner(void*, ControlSystem*) {}
    virtual void SetCRCRecordOwner(void*, ControlSystem*) {}
    // Each part's own copy operation; the further part and the common settings take their owner.
    virtual void* DuplicateHardwareData(const void*) { return nullptr; }
    virtual void* DuplicateVariableAccess(const void*) { return nullptr; }
    virtual void* DuplicateFurtherPart(const void*, ControlSystem& /*owner*/) { return nullptr; }
    virtual void* DuplicateTaskConfiguration(const void*) { return nullptr; }
    virtual void* DuplicateCommonSettings(const void*, ControlSystem& /*owner*/) { return nullptr; }
    // Each releases the record with all its entries and clears the pointer.
    virtual void ReleaseCRCRecord(void*& record) { record = nullptr; }
    virtual void ReleaseRuntimeCRCConfiguration(void*& record) { record = nullptr; }
    // The configuration record, hardware data, variable-access data, further part and task
    // configuration of a controller that goes.
    virtual void ReleaseParts(DownloadParts&) {}
    // The task configuration, the variable-access data and the further part alone; each clears the
    // pointer.
    virtual void ReleaseTaskConfiguration(void*& part) { part = nullptr; }
    virtual void ReleaseVariableAccess(void*& part) { part = nullptr; }
    virtual void ReleaseFurtherPart(void*& part) { part = nullptr; }
};
void SetDownloadPartServices(IDownloadPartServices* services);
IDownloadPartServices& DownloadPartServices();
