#pragma once
// The records a controller document is exchanged in between its data providers and the reader,
// refresher and writer. Time stamps are the date and time of the model's change stamps.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"

#include <cstdint>
#include <vector>

namespace TavSourceCodeStorage {

using DateAndTime = ChangeStamp::ChangeTime;

inline constexpr char kDefaultSystemIdentity[] = "172.16.0.0";

class ControllerRootProperties : public FOURootProperties {
public:
    ControllerRootProperties() = default;
    ControllerRootProperties(const ControllerRootProperties&) = default;
    ControllerRootProperties& operator=(const ControllerRootProperties&) = default;
    ~ControllerRootProperties() override;

    CString ControllerType;
    CString SystemIdentity = kDefaultSystemIdentity;
};

struct ControllerAccessInfo {
    GUID Guid{};
    int32_t State = 0;
};

struct ConnectedApplicationData {
    CString Name;
    CVersion Version;
    GUID Guid{};
    DateAndTime VarConnTS{0, 0};
    DateAndTime AnalogAttributesTS{0, 0};
};

struct ConnectedApplicationsData {
    DateAndTime ApplicationListTS{0, 0};
    std::vector<ConnectedApplicationData> Applications;
};

struct HWUnitRefData {
    CString Position;
    GUID Guid{}; // the hardware description document
};

struct TaskRefData {
    CString Name;
    GUID Guid{};
};

struct TasksData {
    DateAndTime TaskStructureTS{0, 0};
    std::vector<TaskRefData> Tasks;
};

struct DistributedApplicationData {
    CString Name;
    CString TargetSystemName;
    int32_t IntervalTime = 0;
};

struct DistributedAppsData {
    DateAndTime DistributedAppsTS{0, 0};
    std::vector<DistributedApplicationData> Applications;
};

} // namespace TavSourceCodeStorage
