#pragma once
// Look-ups of members by data offset and by dotted path, the comparison of the types bound to two sets
// of control-module instances, and the instance flags that hardware I/O types add to.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <vector>

class CMInst;
class CodeBlockType;
class DataInst;
class DiagramInst;
class FBInst;
class ObjInst;
class ObjType;
class Parameter;

// In a list of data instances ordered by data offset, the one whose data words cover the offset; null
// when the first starts after it or the list ends first.
DataInst* FindDataInstanceAtOffset(DataInst* first, int32_t offset);
// Over the type's system-generated variables, variables, communication variables, global variables,
// project-constant variables and parameters; then the extensible parameters, each taking the type's
// POU word of words from the first one's offset on.
DataInst* FindDataMemberAtOffset(ObjType* type, int32_t offset);
// The data offset of the member a dotted path reaches, relative to the type (16-bit sum); ok false
// when the text is no path or a part names no member.
uint16_t GetMemberPathOffset(ObjType* type, const CString& path, bool* ok);
// The GUIDs of the directly bound types of the given control-module instances that the type's own
// control-module instances do not match one for one (onlyInList), and those of the type's that the
// list does not (onlyInType). Instances without a bound type are skipped.
void DiffBoundTypeGUIDs(ObjType* type, const std::vector<ObjInst*>& instances, std::vector<GUID>& onlyInType,
                        std::vector<GUID>& onlyInList);
// A function-block instance of that name, else a sub-module, else (in diagram types) a diagram
// instance.
ObjInst* FindModuleOrFBInstance(const CString& text, ObjType* type);
// Members of one kind by identifier (IdentEqual) and by text (turned into an identifier first); null
// when the type is no POU type or has no such member.
FBInst* FindFBInstance(const ObjType* type, const char* ident);
FBInst* FindFBInstanceByText(const ObjType* type, const CString& text);
DiagramInst* FindDiagramInstance(const ObjType* type, const char* ident);
DiagramInst* FindDiagramInstanceByText(const ObjType* type, const CString& text);
ObjInst* FindGlobalVariable(const ObjType* type, const char* ident);
ObjInst* FindGlobalVariableByText(const ObjType* type, const CString& text);
// The first parameter of the instance's type named so, and its type; both null when none.
void FindInstanceTypeParameter(const CString& name, const ObjInst* instance, Parameter** parameter,
                               ObjType** parameterType);
// Searches programs, diagram, control-module and function-block instances of the type and, through
// each one's type, their members; nameLength receives the summed lengths of the names on the way.
ObjInst* FindInstanceByIdentity(ObjType* type, const char* ident, int32_t* nameLength);
// The instance's flag word, with the I/O flag added when its type is a hardware I/O type; the
// aggregated form ORs in the low 12 bits of every component's, recursively.
uint32_t GetFlags(DataInst* instance);
uint32_t GetAggregatedFlags(DataInst* instance);

// The first code block of the active type whose name equals the identifier (IdentEqual); null when
// none or without an active POU type.
CodeBlockType* FindActiveCodeBlock(const char* ident);
