#pragma once
// What the POU type and instance elements share: the placement attributes of an instance, the type's
// internal change time, and the walk below a type that writes its instances to a depth or follows a
// rest path down to one of them.

#include "runtime/base/cstring.h"

#include <cstdint>

class OIComponent;
class ObjType;
class POUInst;
class POUType;
class XMLTextWriter;

// Text ids of the walks: the prefixes before a missing object's name (then "does not exist").
inline constexpr uint32_t kOIMsgControlModuleTypePrefix = 21015;
inline constexpr uint32_t kOIMsgTypePrefix = 21017;
inline constexpr uint32_t kOIMsgInstancePrefix = 21018;
inline constexpr uint32_t kOIMsgProgramPrefix = 21019;
inline constexpr uint32_t kOIMsgDiagramPrefix = 21045;

// TaskConnection (not for an instance of a reusable diagram type), Guid with "Use Guids", AspectObject
// and ExposePropertiesInParent; the optional ones left out in reduced form.
void WriteTaskConnectionAttributes(XMLTextWriter& writer, const OIComponent& component, const POUInst& inst);
// InternalChangeTime with version information and not reduced, when the time converts.
void WriteInternalChangeTime(XMLTextWriter& writer, const OIComponent& component, const ObjType& type);
// Whether the writers leave out the type's variables, instances and code.
bool HidesProtectedContent(const OIComponent& component, const ObjType& type);

// The walk below a type. An empty path writes the instance lists one level less deep (nothing at depth
// 0); otherwise the first item names an instance of the type, written with the rest of the path.
// Throws OpenIFError (OI_E_DOESNTEXIST) for a name that is no instance of the type.
void WriteTypeChildren(XMLTextWriter& writer, const OIComponent& component, const POUType& type,
                       const CString& path, int32_t depth);
// The type of a POU instance, or null when it is unbound or no POU type.
const POUType* InstanceTypeOf(const POUInst& inst);
