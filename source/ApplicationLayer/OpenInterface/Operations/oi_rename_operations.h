#pragma once
// Renaming reusable types and POU instances through the open interface: the checks first, then the
// model (the instances' type references, the diagram code that names a renamed instance), then the
// stored documents of the type or of the instance's owner at once.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class OpenIF;

HRESULT RenameDataType(OpenIF* scope, const CString& typePath, const CString& newName);
HRESULT RenameControlModuleType(OpenIF* scope, const CString& typePath, const CString& newName);
HRESULT RenameDiagramType(OpenIF* scope, const CString& typePath, const CString& newName);
HRESULT RenameFunctionBlockType(OpenIF* scope, const CString& typePath, const CString& newName);

HRESULT RenameControlModule(OpenIF* scope, const CString& instancePath, const CString& newName);
HRESULT RenameDiagram(OpenIF* scope, const CString& instancePath, const CString& newName);
HRESULT RenameDiagramInstance(OpenIF* scope, const CString& instancePath, const CString& newName);
HRESULT RenameFunctionBlock(OpenIF* scope, const CString& instancePath, const CString& newName);
HRESULT RenameProgram(OpenIF* scope, const CString& instancePath, const CString& newName);
