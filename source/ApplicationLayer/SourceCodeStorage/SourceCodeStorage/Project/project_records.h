#pragma once
// The in-memory records of the project document's parts, as its translator, its data providers and
// its readers pass them. The caller owns every record.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include <cstdint>
#include <list>

namespace TavSourceCodeStorage {

// The safety-language constraints and their levels; the compiler checks are the compiler settings'
// own (key, level) pairs.
inline constexpr uint32_t kConstraintCount = 15;
inline constexpr uint32_t kSafetyLevelCount = 3; // NonSIL, SIL2, SIL3
inline constexpr uint32_t kLevelAllowed = 0;
inline constexpr uint32_t kLevelWarning = 1;
inline constexpr uint32_t kLevelError = 2;

struct ConstraintLevelData {
    uint32_t Level = kLevelAllowed;
    uint8_t Mandatory = false;
    uint8_t WarningMandatory = false;
    uint8_t ExclLibAllowed = false;
    std::list<CString> ExcludedLibraries;
    bool operator==(const ConstraintLevelData&) const = default;
};

struct ConstraintData {
    uint32_t Index = 0;
    ConstraintLevelData Levels[kSafetyLevelCount];
    bool operator==(const ConstraintData&) const = default;
};

using ConstraintList = std::list<ConstraintData>;
using CompilerSettingList = ::CompilerSettingList;

struct ProjectAdminData {
    ConstraintList Constraints;
    CompilerSettingList CompilerSettings;
};

struct ProjectAccessData {
    GUID Guid{};
    int32_t State = 0;
};

// Colours in red, green and blue, each 0 to 1.
struct FixedColorData {
    int16_t Number = 0;
    float Red = 0, Green = 0, Blue = 0;
};

struct BlinkColorData {
    int16_t Number = 0;
    int16_t OnColor = 0, OffColor = 0;
    float OnTime = 0, OffTime = 0, Phase = 0;
};

struct ColorTableData {
    CString ColorModel;
    std::list<FixedColorData> FixedColors;
    std::list<BlinkColorData> BlinkColors;
};

struct FolderData {
    CString Name;
    GUID Guid{};
    GUID Parent{}; // zero: directly below the root application folder
};

// An application as the project refers to it: with the folder that holds it.
class ApplicationFOUProperties : public FOUProperties {
public:
    GUID Folder{}; // zero: the root application folder
};

struct DifferenceReportSettingsData {
    uint8_t Enabled = false;
    uint8_t StartValuesEnabled = false;
    uint8_t PostponeAllowed = false;
};

using FOUPropertiesList = std::list<FOUProperties>;
using ApplicationPropertiesList = std::list<ApplicationFOUProperties>;
using FolderList = std::list<FolderData>;

// The names of the constraints (0 to 14) in the documents.
const char* ConstraintNameFromIndex(uint32_t index);
// False for a name outside the table.
bool ConstraintIndexFromName(const CString& name, uint32_t& index);
// "NonSIL", "SIL2", "SIL3".
const char* SILLevelElementName(uint32_t level);
// "Allowed", "Warning", "Error"; any other level is written "Allowed".
const char* ConstraintLevelText(uint32_t level);
// Any other text gives 0.
uint32_t ConstraintLevelFromText(const CString& text);

} // namespace TavSourceCodeStorage
