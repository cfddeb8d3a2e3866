#pragma once
// The hardware library step of a project upgrade: the basic hardware libraries of the controllers
// and a fixed list of library families are moved to the newest versions in the central storage.

#include "runtime/base/cstring.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <vector>

namespace TavSourceCodeStorage {

// One library family with a newer version in the storage.
struct HWLibraryUpgrade {
    CString name;
    CVersion version;
    CString guidText;
};
using HWLibraryUpgradeList = std::vector<HWLibraryUpgrade>;

inline constexpr char kBasicHWLibrary[] = "BasicHWLib";
inline constexpr char kBasicHIHWLibrary[] = "BasicHIHWLib";

// What the superseded basic libraries came to: 0 none in the project, 1 replaced, 2 stop.
enum class BasicLibraryDecision { NoneHeld = 0, Replaced = 1, Stop = 2 };

} // namespace TavSourceCodeStorage
