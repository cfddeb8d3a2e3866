#pragma once
// Small routines of the storage back end that the storage, the project explorer, the distribution and
// the open interface share: save-date texts, storage messages, the folders of a unit's files on disk,
// and the lists of where a name is referenced.

#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/file_utility.h"

#include <cstdint>
#include <list>

// ---- Save dates: the runtime's date-and-time value (day in the low, millisecond in the high word) ----

// An empty text gives 0 with ok set; otherwise ok tells whether the system's date-and-time format
// parsed it (the value is returned in either case).
uint64_t CStringToDateAndTime(const CString& text, bool& ok);
// "YYYY-MM-DD-HH:MI:SS.TTT".
CString DateAndTimeToCString(uint64_t value, bool& ok);

// ---- Messages ----

// The user-interface text, a blank and the detail (when there is one) to the output pane.
void ReportStorageMessage(uint32_t textId, const char* detail);
void ReportStorageMessage(uint32_t textId, const CString& detail);

// ---- Folders ----

// The facts of a project unit that name its folders; the project model fills them.
struct UnitFolderFacts {
    FileUtility::UnitFacts unit;
    CString directory; // the unit's directory below the projects folder
};

// The projects folder joined with the loaded project's own directory.
CString GetProjectFullDirectory();
CString GetAcofFolder();
// With useFilePath the unit's file name (kind prefix, name and version); else the kind prefix
// ("A_", "C_", "L_", "H_") and the name.
CString GetUnitFolderName(const UnitFolderFacts& unit, bool useFilePath);
CString GetUnitFolder(const UnitFolderFacts& unit, bool useFilePath);
CString GetCompilerOutputFolder(const UnitFolderFacts& unit, bool useFilePath);
// "Tav" and the local node identifier, "." and ":" made "_".
CString GetWorkplaceFolderName();
CString GetWorkplaceOutputFolder(const UnitFolderFacts& unit, bool useFilePath);
void GetWorkplaceOutputPath(const UnitFolderFacts& unit, pString& path, bool useFilePath);

// The communication stack tells the local node's identifier (its IP address, ":" and the node number
// when that is over 1); empty until it does.
using LocalNodeIdentifierQuery = CString (*)();
void SetLocalNodeIdentifierQuery(LocalNodeIdentifierQuery query);

// ---- Where a name is referenced ----

// A provider answers a reference query into a text buffer of size bytes: entries ended by the byte
// 0xA3 (the hardware connections' entries with the owner, 0xA4 and the path); false when the buffer
// is too small.
using ReferenceProvider = bool (*)(const char* name, const char* prefix, int32_t first, int32_t second,
                                   uint32_t size, char* buffer);
// The hardware application list and the access-variable module register their providers.
void SetReferenceProviders(ReferenceProvider hardwareConnections, ReferenceProvider accessVariables);

// Lists, sorted, where the name is referenced by hardware connections and access variables; with
// withOwners each entry is followed by its owner alone. False when a provider keeps failing.
bool ResolveEncodedReferenceList(const CountedString* name, CString prefix, int32_t first, int32_t second,
                                 std::list<CString>& out, bool withOwners);
