#pragma once
// The creation of reusable function-block, control-module and diagram types in an application or
// library, with their first content read by the document reader of the kind (registered at start-up;
// a kind without a reader creates empty types only).

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class MessageBucket;
class OIComponent;
class ObjType;
class OpenIF;
class SourceCodeUnit;

// The kinds as the automation client names them.
inline constexpr int32_t kOITypeKindControlModule = 1;
inline constexpr int32_t kOITypeKindDiagram = 2;
inline constexpr int32_t kOITypeKindFunctionBlock = 3;

// Checks the document's root element and reads the document into the type; a failure leaves the
// component's result and text.
using OITypeDocumentReader = HRESULT (*)(OIComponent& component, ObjType& type, const CString& content,
                                         MessageBucket& bucket);
void SetOITypeDocumentReader(int32_t kind, OITypeDocumentReader reader);
// The readers of function-block, control-module and diagram type documents for their kinds.
void RegisterOITypeDocumentReaders();

// What every new type needs first: a name of 1 to 32 characters, a unit that may be changed and is
// reserved where the project asks for it.
HRESULT CheckNewTypeArguments(OIComponent& component, const CString& name, SourceCodeUnit* unit);

// NewFunctionBlockType, NewControlModuleType, NewDiagramType: the name (1 to 32 characters, a valid
// identifier not used by a type of the kind in the unit) and the unit's checks, then the empty type;
// a content is read by the kind's reader, and a content that fails (or that no reader can read,
// E_NOTIMPL) deletes the new type again. messages receives the messages document in every case but
// a null argument; the new type becomes the scope's object in work.
HRESULT NewType(OpenIF* scope, const CString& name, SourceCodeUnit* unit, const CString& content,
                int32_t kind, std::u16string* messages);
