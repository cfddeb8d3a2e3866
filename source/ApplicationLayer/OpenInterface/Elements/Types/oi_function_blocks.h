#pragma once
// Function-block types, function-block instances and functions in documents: "FunctionBlockType",
// "FunctionBlock", "Function" and their lists, and the operations that fetch them.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class FBType;
class FuncType;
class MessageBucket;
class ObjType;
class OIComponent;
class OpenIF;
class POUInst;
class POUType;
class TypeDefs;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// A rest path hands over to the walk below the type; otherwise the element (a new document when
// standalone), with declarations and code under full content, else the instances to the depth.
void WriteFunctionBlockType(XMLTextWriter& writer, const OIComponent& component, const FBType& type,
                            bool standalone, const CString& restPath, int32_t depth);
// The unit's function-block types, or with a rest path the one its first item names (OpenIFError
// OI_E_DOESNTEXIST when there is none).
void WriteFunctionBlockTypes(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& unit,
                             const CString& restPath, int32_t depth);
void WriteFunctionBlock(XMLTextWriter& writer, const OIComponent& component, const POUInst& instance,
                        bool standalone, const CString& restPath, int32_t depth);
// Nothing in compact form for a type without function-block instances.
void WriteFunctionBlocks(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                         const CString& restPath, int32_t depth);
void WriteFunction(XMLTextWriter& writer, const OIComponent& component, const FuncType& function);
// The listed functions of the unit, or with a rest path the function it names (listed or not).
void WriteFunctions(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& unit,
                    const CString& restPath);

HRESULT GetFunctionBlock(OpenIF* scope, const CString& functionBlockPath, XMLTextWriter& writer);
// 1 in copy mode for a type that is protected and not overridden, else 0.
HRESULT GetFunctionBlockType(OpenIF* scope, const CString& functionBlockTypePath, XMLTextWriter& writer);
// The storage's entry: no look-up, no reservation refresh.
HRESULT GetFunctionBlockType(OpenIF* scope, const FBType& type, XMLTextWriter& writer);

// Reads a "FunctionBlockType" element into the type: the header and attributes, then the children in
// their fixed order, replacing the type's declarations, instances, code and description as a whole.
// S_OK, or the failure with the component's code and text; a failing header or member read leaves
// the members as they were.
HRESULT ReadFunctionBlockType(OIComponent& component, const platform::xml::Node& element, FBType& type,
                              MessageBucket& bucket);
// Parses and validates the document, checks its root and reads it.
HRESULT ReadFunctionBlockTypeDocument(OIComponent& component, FBType& type, const CString& content,
                                      MessageBucket& bucket);
// The same for the type-creating and type-replacing frames (the type must be a function-block type).
HRESULT ReadFunctionBlockTypeDocumentOf(OIComponent& component, ObjType& type, const CString& content,
                                        MessageBucket& bucket);
// SetFunctionBlockType: the content of the type at "unit.type" replaced by the document's; messages
// receives the messages document once the checks have passed.
HRESULT SetFunctionBlockType(OpenIF* scope, const CString& functionBlockTypePath, const CString& content,
                             std::u16string* messages);
// The storage's entry: the same for the type it holds, in its own scope.
HRESULT ImportFunctionBlockType(OpenIF* scope, FBType& type, const CString& content,
                                std::u16string* messages);
