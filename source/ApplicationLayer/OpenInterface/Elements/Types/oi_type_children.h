#pragma once
// What the POU type and instance elements share: the placement attributes of an instance, the type's
// internal change time, and the walk below a type that writes its instances to a depth or follows a
// rest path down to one of them.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class OIComponent;
class OpenIF;
class ObjInst;
class ObjType;
class POUInst;
class POUType;
class TypeDefs;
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

// The element writer of a family of types: standalone, rest path and depth as for the element.
using OITypeElementWriter = void (*)(XMLTextWriter& writer, const OIComponent& component, const POUType& type,
                                     bool standalone, const CString& restPath, int32_t depth);
using OITypeKindTest = bool (*)(const ObjType& type);

// A writer asked for a standalone object starts a document without a scope or in document mode.
bool IsOIDocumentMode(const OpenIF* scope);
// 1 tells a copying client that a protected type's content was left out; else 0.
int32_t ProtectedTypeCopyResult(const OpenIF* scope, const ObjType& type);
// The unit's types of the class that the test takes, in list order in the list element; with a rest
// path only the type its first item names, written with the rest (OpenIFError OI_E_DOESNTEXIST, the
// prefix text, the name and "does not exist" when there is none).
void WriteTypeList(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& unit,
                   const CString& restPath, int32_t depth, int32_t idClass, OITypeKindTest accepts,
                   const char* listName, uint32_t missingPrefix, OITypeElementWriter write);
// The worker of a Get...Type operation: the type at the path by class (OI_E_TYPE when the test refuses
// it), its unit's reservation brought up to date, the document; 0, or 1 for a copying client.
HRESULT WriteTypeDocumentAt(OIComponent& component, const CString& path, int32_t idClass,
                            OITypeKindTest accepts, OITypeElementWriter write, XMLTextWriter& writer);
// The type that declares a found instance may be shown: E_ACCESSDENIED with its text otherwise.
HRESULT CheckDeclaringTypeReadable(OIComponent& component, const ObjInst& instance);
// An instance element of its identity and placement, the walk below its type when recursive and its
// description; a rest path hands over to the walk.
void WriteInstanceElement(XMLTextWriter& writer, const OIComponent& component, const POUInst& instance,
                          const char* element, bool standalone, const CString& restPath, int32_t depth);
