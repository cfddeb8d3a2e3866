#pragma once
// Variables that no user declared: compiler temporaries, sequence step variables, the ends of a
// graphical connection, defaults, literals, batch attributes and project-constant references. Each is
// made by one routine that checks that its data type can be reached by name from the POU's unit,
// binds it and files it among the POU's system-generated variables.

#include "runtime/base/cstring.h"
#include "runtime/system/objects/value_type.h"

#include <cstdint>

class DataInst;
class DefGenVar;
class ObjInst;
class ObjType;
class Parameter;
class ProjGenVar;
class SourceCodeUnit;
class SysGenVar;

// The POU model's resource texts by key ("VISIBLERR": "%1" the type, "%2" the unit); module set-up
// registers the loaded texts.
using POUModelTextSource = CString (*)(const char* key);
void SetPOUModelTextSource(POUModelTextSource source);

// Kinds 2 to 6, 8 and 9 (kind 7 has its own routine). Null when the type is not a structured or
// simple type other than the any-type, or when it cannot be reached (then notFound is set and
// messageText holds the problem).
SysGenVar* CreateGeneratedVariable(ObjType* dataType, const char* typeName, ObjType* scopeType,
                                   const char* variableName, int32_t kind, bool* notFound,
                                   CString* messageText);
// A graphical connection's variable: the four end objects' identifiers and list positions, the end
// value; a resolve problem is reported as an error.
SysGenVar* CreateGraphConnectionVariable(ObjType* dataType, ObjType* scopeType, ObjInst* const ends[4],
                                         const int32_t positions[4], int32_t endValue);
SysGenVar* CreateBatchVariable(ObjType* dataType, ObjType* scopeType, int32_t value,
                               const char* variableName);
SysGenVar* CreateSequenceVariable(ObjType* dataType, ObjType* scopeType, int32_t value,
                                  const char* variableName);

// A project constant's variable, bound to the constant's type object and not filed anywhere; the
// value is taken over.
ProjGenVar* CreateProjectConstantVariable(ObjType* type, int32_t valueKind, const TaggedValue& value);
// The scope's variable of the constant at the dotted path, made and filed when there is none yet.
ProjGenVar* GetProjectConstantVariable(ObjType* scope, const char* constantPath);

// The member instance a default stands for, and the parameter of its type (whose position is
// written back when it had moved).
ObjInst* DefGenVarGetInstance(const DefGenVar* variable);
Parameter* DefGenVarGetParameter(DefGenVar* variable);

// The type an instance's stored type reference names as seen from the unit; null when ambiguous.
ObjType* ResolveInstanceTypeRef(const ObjInst* instance, SourceCodeUnit* unit, bool keepCursors);

// The generated-variable creators' report of a resolve problem (the declaration variant).
void ReportResolveProblem(int32_t level, const CString& problemText);

// A reference problem found by linking, as a compiler message of the scope.
struct ReferenceProblem {
    int32_t kind = 0; // 1 to 6
    bool suppressed = false;
    CString objectText;
    CString typeText;
};
void ReportReferenceProblem(const ReferenceProblem& problem, ObjType* scope, const CString& context);
void ReportReferenceProblemEx(const ReferenceProblem& problem, ObjType* scope, const CString& context);
