#pragma once
// The markers of the latest compiled output of a unit: small text files in the unit's compiler-output
// folder that name the workplace whose output is the newest of its kind ("LatestBUM.ip" for the
// hardware, "LatestColdRetain.ip" for cold-retain values, "LatestCompiler.ip" for the rest). Each
// workstation keeps its output in a sub-folder of its workplace's name; the newest domain files are
// copied from the workplace the marker names.

#include "runtime/base/cstring.h"

#include <cstdint>

struct UnitFolderFacts;

// The whole marker of the folder; false when it cannot be read.
bool ReadLatestBUM(const CString& folder, CString& workplace);
bool ReadLatestColdRetain(const CString& folder, CString& workplace);
bool ReadLatestCompiler(const CString& folder, CString& workplace);

// This workstation's workplace name into the unit's marker.
bool WriteLatestBUM(const UnitFolderFacts& unit, bool useFilePath = false);
bool WriteLatestColdRetain(const UnitFolderFacts& unit, bool useFilePath = false);
bool WriteLatestCompiler(const UnitFolderFacts& unit, bool useFilePath = false);
// Into a folder given relative to the project folder.
bool WriteLatestColdRetain(const CString& relativeFolder);
bool WriteLatestCompiler(const CString& relativeFolder);

// The distribution's name of a domain file of a kind (0 to 12) made from a source name; with
// companion, the name of the file that goes with it (kinds 0, 1 and 2), which carries the second
// extension. Empty when there is none.
using DomainFileNamer = CString (*)(const CString& source, int32_t kind, bool companion);
void SetDomainFileNamer(DomainFileNamer namer);

// Copies the kind's domain file from the workplace the marker names into the target folder, when that
// is another workplace than the own one. True when something was copied.
bool CopyLatestDomainFile(const CString& source, const CString& sourceFolder, const CString& targetFolder,
                          const CString& ownWorkplace, int32_t kind);
// A path: from its folder's workplace sub-folders into its folder.
bool CopyLatestDomainFile(const CString& path, int32_t kind);
// A unit: from its compiler-output folder into this workstation's output folder.
bool CopyLatestDomainFile(const UnitFolderFacts& unit, int32_t kind, bool useFilePath = false);
