#pragma once
// The records an application document is exchanged in between its data providers and the reader,
// refresher and writer: one record per element of the document.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"

#include <cstdint>
#include <vector>

namespace TavSourceCodeStorage {

// Application types as the document knows them; 4 has no text.
inline constexpr int32_t kApplicationTypeNormal = 1;
inline constexpr int32_t kApplicationTypeVMT = 2;
inline constexpr int32_t kApplicationTypeCTA = 3;
inline constexpr int32_t kApplicationTypeCTA51 = 5;

class ApplicationRootProperties : public FOURootProperties {
public:
    ApplicationRootProperties() = default;
    ApplicationRootProperties(const ApplicationRootProperties&) = default;
    ApplicationRootProperties& operator=(const ApplicationRootProperties&) = default;
    ~ApplicationRootProperties() override;

    int32_t Type = 0;
    CString TaskConnection;
};

struct ApplicationAdminInfo {
    bool SimulationMark = false;
    int32_t SILLevel = 0; // 0 NonSIL, 1 SIL2, 2 SIL3
    CString EncPassword;  // the protected form
    CString Password;     // plain, from documents of older systems only
    uint16_t MaxNumberOfForces = 0;
};

struct AccessRecord {
    GUID Guid{};
    int32_t State = 0;
};

// A separately stored unit as its container lists it: its name and its identity.
struct TypeReference {
    TypeReference();
    ident Name;
    GUID Guid{};
};
using TypeReferenceList = std::vector<TypeReference>;
using UnitReferenceList = std::vector<FOUProperties>;

// The six reference lists in document order.
enum class SourceBlockList {
    DataTypes,
    FunctionBlockTypes,
    ControlModuleTypes,
    DiagramTypes,
    Diagrams,
    Programs
};

} // namespace TavSourceCodeStorage
