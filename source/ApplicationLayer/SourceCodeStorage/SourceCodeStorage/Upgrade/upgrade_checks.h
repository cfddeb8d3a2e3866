#pragma once
// The questions the upgrade of an older project asks before and after it rewrites the project: are
// the libraries and hardware libraries it needs present, which is the newest stored version of a
// hardware library; and the copy of hardware-unit folders. Findings go to the session log with the
// prefix "Upgrade: ".

#include "runtime/base/cstring.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <set>
#include <string>

class CCO_HWUnit;
class Project;

namespace TavSourceCodeStorage {

// Names (with their versions) of libraries the project needs that are not loaded; true when none.
bool CollectMissingLibraries(Project& project, std::set<std::string>& missing);
// The same for hardware libraries; basicMissing tells that a basic hardware library is among them.
bool CollectMissingHWLibraries(Project& project, std::set<std::string>& missing, bool& basicMissing);
// True when the upgrade may go on: nothing is missing, or the user chose to go on without what is
// missing (never without a basic hardware library).
bool CheckRequiredLibrariesForUpgrade(Project& project);
// The newest version of the hardware library of that name in the central storage, with its GUID text.
bool FindNewestHWLibraryVersion(const CString& name, CVersion& version, CString& guidText);
// True unless a controller of the project uses the status channel of the old fieldbus library's
// interface unit and the user keeps the old library; false too when the library's interface type or
// its status channel cannot be found.
bool AskReplaceFieldbusHWLibrary(Project& project);
// The end of an upgrade in the messages window and the session log. A failure closes the project
// unless keepProject; without either flag the user is told first.
void ReportUpgradeEnd(bool failed, bool reported, bool keepProject);
// Copies the folder of the unit's GUID and, last child first, those of the units below it.
void CopyHWUnitFolders(const CString& sourceRoot, const CString& targetRoot, CCO_HWUnit* unit);

} // namespace TavSourceCodeStorage
