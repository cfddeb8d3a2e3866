#pragma once
// Control-module types, control-module instances, single control modules and their parameter
// connections in documents: "ControlModuleType", "ControlModule", "SingleControlModule",
// "CMConnection" with their lists, the graphics placements, and the operations that fetch them.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class CMType;
class MessageBucket;
class ObjType;
class OIComponent;
class OpenIF;
class POUInst;
class POUType;
class SingleModType;
class TypeDefs;
class XMLTextWriter;
namespace platform::xml {
class Node;
}
struct ParAlias;

// A rest path hands over to the walk below the type; otherwise the element (a new document when
// standalone), with declarations and code under full content, else the instances to the depth.
void WriteControlModuleType(XMLTextWriter& writer, const OIComponent& component, const CMType& type,
                            bool standalone, const CString& restPath, int32_t depth);
// The unit's reusable control-module types, or with a rest path the one its first item names
// (OpenIFError OI_E_DOESNTEXIST when there is none).
void WriteControlModuleTypes(XMLTextWriter& writer, const OIComponent& component, const TypeDefs& unit,
                             const CString& restPath, int32_t depth);
// Inside a diagram a control module has no graphics: no CMInstGraphics, CMConnections or GraphPos.
void WriteControlModule(XMLTextWriter& writer, const OIComponent& component, const POUInst& instance,
                        bool standalone, const CString& restPath, int32_t depth);
// Single control modules go to their own element. Nothing in compact form for a type without
// control-module instances.
void WriteControlModules(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                         const CString& restPath, int32_t depth);
// One connection per formal parameter of a known type (unconnected ones empty), else one per
// connection the instance holds.
void WriteCMConnections(XMLTextWriter& writer, const POUInst& instance);
void WriteCMConnection(XMLTextWriter& writer, const OIComponent& component, const ParAlias* connection,
                       const CString& parameterName, bool standalone);

// The single control module's own document (the storage's unit document of the type).
void WriteSingleControlModule(XMLTextWriter& writer, const OIComponent& component, const SingleModType& type,
                              bool standalone);
// The element of a single control module inside its holder's lists.
void WriteSingleControlModuleInstance(XMLTextWriter& writer, const OIComponent& component,
                                      const POUInst& instance, bool standalone, const CString& restPath,
                                      int32_t depth);

// An application's root module type as the application document carries it: its global variables,
// variables, signals, control modules, instance values and description.
void WriteRootModType(XMLTextWriter& writer, const OIComponent& component, const POUType& root);

HRESULT GetControlModule(OpenIF* scope, const CString& controlModulePath, XMLTextWriter& writer);
// 1 in copy mode for a type that is protected and not overridden, else 0.
HRESULT GetControlModuleType(OpenIF* scope, const CString& controlModuleTypePath, XMLTextWriter& writer);
HRESULT GetControlModuleType(OpenIF* scope, const CMType& type, XMLTextWriter& writer);
HRESULT GetCMConnection(OpenIF* scope, const CString& connectionPath, XMLTextWriter& writer);
HRESULT GetSingleControlModule(OpenIF* scope, const CString& singleControlModulePath, XMLTextWriter& writer);
HRESULT GetSingleControlModule(OpenIF* scope, const SingleModType& type, XMLTextWriter& writer);
// The storage's entry for the application document.
HRESULT GetRootModType(OpenIF* scope, const POUType& root, XMLTextWriter& writer);

// Reads a "ControlModuleType" element into the type: the header and attributes, the stored graphics
// (a text makes the type's diagram; without one "GraphSize" gives the extent), then the children in
// their fixed order, replacing the type's declarations, instances, code and description as a whole.
// The scope's lists of single control-module types then hold those the read added and removed.
HRESULT ReadControlModuleType(OIComponent& component, const platform::xml::Node& element, CMType& type,
                              MessageBucket& bucket);
HRESULT ReadControlModuleTypeDocument(OIComponent& component, CMType& type, const CString& content,
                                      MessageBucket& bucket);
// The same for the type-creating and type-replacing frames (the type must be a control-module type).
HRESULT ReadControlModuleTypeDocumentOf(OIComponent& component, ObjType& type, const CString& content,
                                        MessageBucket& bucket);
// SetControlModuleType: the content of the reusable type at "unit.type" replaced by the document's.
HRESULT SetControlModuleType(OpenIF* scope, const CString& controlModuleTypePath, const CString& content,
                             std::u16string* messages);
// The storage's entry: the same for the type it holds, in its own scope.
HRESULT ImportControlModuleType(OpenIF* scope, CMType& type, const CString& content,
                                std::u16string* messages);
