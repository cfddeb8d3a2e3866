#pragma once
// The delete operations of the open interface for types, instances and members. Each runs its
// checks first (protection, unit state, reservation, use), then changes the model, then removes the
// stored object at once where it has a document of its own; a refused check changes nothing. The
// message of a failure is left in the scope.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class OpenIF;

// Types of the class (data, control module, diagram, function block).
HRESULT DeleteDataType(OpenIF* scope, const CString& dataTypePath);
HRESULT DeleteControlModuleType(OpenIF* scope, const CString& controlModuleTypePath);
HRESULT DeleteDiagramType(OpenIF* scope, const CString& diagramTypePath);
HRESULT DeleteFunctionBlockType(OpenIF* scope, const CString& functionBlockTypePath);

// Instances stored with a document of their own.
HRESULT DeleteControlModule(OpenIF* scope, const CString& controlModulePath);
HRESULT DeleteSingleControlModule(OpenIF* scope, const CString& singleControlModulePath);
HRESULT DeleteDiagram(OpenIF* scope, const CString& diagramPath);
HRESULT DeleteProgram(OpenIF* scope, const CString& programPath);

// Instances inside a type: the owning type is written by the normal save of changed units.
HRESULT DeleteDiagramInstance(OpenIF* scope, const CString& diagramInstancePath);
HRESULT DeleteFunctionBlock(OpenIF* scope, const CString& functionBlockPath);

// Members of a type.
HRESULT DeleteParameter(OpenIF* scope, int32_t typeOfParameter, const CString& parameterPath);
HRESULT DeleteVariable(OpenIF* scope, int32_t typeOfVariable, const CString& variablePath);
HRESULT DeleteSignal(OpenIF* scope, int32_t typeOfSignal, const CString& signalName,
                     const CString& pathToParent);
HRESULT DeleteCodeBlock(OpenIF* scope, const CString& codeBlockPath);
