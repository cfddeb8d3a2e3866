#pragma once
// The tasks and the execution order of an application's diagrams from one "ExecutionOrder"
// document: the named diagrams first, in the document's order, then the others in their former
// order. The whole document is checked before anything changes; the units whose diagrams changed
// task and the application's order are written to the storage at once.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class OpenIF;

enum TavOpenIFExecutionInstanceType : int32_t { OI_DIAGRAMS = 0 };

// messages receives the warnings of names that were skipped as a messages document.
HRESULT SetExecutionOrder(OpenIF* scope, int32_t typeOfExecutionInstance, const CString& applicationName,
                          const CString& executionOrderContent, std::u16string* messages);
