#pragma once
// Creating and renaming controllers through the open interface: the names, the project's reservation
// and the hardware types are checked here; the documents are made and renamed by the source-code
// storage.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class HWLibraryUnit;
class HWType;
class OpenIF;

// The controller type text split at its first full stop into the type's name and the processor's.
void SplitControllerTypeText(const CString& text, CString& typeName, CString& processorName);
// The basic hardware library a controller type needs, by the type's name: "BasicHIHwLib" for a name
// ending in " HI", "LoopCheckHwLib" for the loop-check controller, else "BasicHwLib".
CString BasicHWLibraryForType(const CString& typeName);
// The processor a high-integrity or loop-check controller type gets when none is named: the type of
// the library with the default identity of the controller type's identity; null for other types.
HWType* DefaultProcessorType(HWLibraryUnit& library, const HWType& controllerType);

// directory is not used: the controller goes into the project's directory. templateName names the
// hardware library that holds the controller type; empty, the basic one.
HRESULT NewController(OpenIF* scope, const CString& name, const CString& controllerType,
                      const CString& directory, const CString& guidText, const CString& templateName);
HRESULT RenameController(OpenIF* scope, const CString& name, const CString& newName);
