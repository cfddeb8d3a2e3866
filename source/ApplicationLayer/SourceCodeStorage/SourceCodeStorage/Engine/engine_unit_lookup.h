#pragma once
// Look-ups and small steps the engine's operations share: the application of a root module type, a
// controller of the current project by the name a caller gives, the storage's view of a task, stale
// hardware libraries, marks and tracking of hardware objects.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>

class ApplicationUnit;
class CCO_HWUnit;
class CVersion;
class HWLibraryUnit;
class Project;
class ControlSystem;
class ObjType;
class Task;

namespace TavSourceCodeStorage {

// The application whose root module type this is; null for any other type.
ApplicationUnit* ApplicationOfRoot(ObjType* type);
// A controller of the current project by name; a versioned form ("PLC1 1.0-0") by its name part.
ControlSystem* FindControllerByName(const CString& text);
// The controller whose task list holds the build's task; a task that no controller holds is a
// SourceError with the message under the method's name.
ControlSystem& TaskControllerOrThrow(Task* task, const char* method, uint32_t messageId, int line);

// Hardware libraries taken out of use under this name (any case) and version, or this identity,
// give way to a new one.
void DropStaleHWLibraries(Project& project, const CString& name, const CVersion& version, const GUID& guid);
// The library's device-import, help and icon files count as stored.
void ClearLibraryFileMarks(HWLibraryUnit* library);
// The unit at or below the given one whose path (controller name, ".", address) is the path; null
// when none is.
CCO_HWUnit* FindHWUnitAtPath(CCO_HWUnit* unit, const CString& path);
// The library's folder with the hardware libraries' prefix resolved. Without the "HWLibraries" setting
// the prefix would stay and the folder would lie relative to wherever the program runs: a
// SourceStorageError (path not found) with the message under the method's name instead.
CString ResolvedHWLibraryFolder(const HWLibraryUnit* library, const char* method, int line,
                                const CString& subject, uint32_t messageId);
// The entity tracker learns the unit and every unit below it.
void TrackHWUnitTree(CCO_HWUnit* unit);

// Texts that mark a path as a controller's hardware or its access variables rather than the
// controller itself.
inline constexpr uint32_t kIdsHardwareMarker = 20221;
inline constexpr uint32_t kIdsAccessVariablesMarker = 20439;

} // namespace TavSourceCodeStorage
