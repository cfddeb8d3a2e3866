#pragma once
// The instance lists of POU elements read back: "FunctionBlocks", "ControlModules" (reusable control
// modules and single control modules, with their connections) and "DiagramInstances". Each child
// becomes one instance in the content builder that the element's reader fills and commits; a name or
// type the model refuses is reported in the builder's bucket and only that child is skipped. The
// position of a child (for the messages) counts every child of the list.

#include "runtime/base/cstring.h"

#include <cstdint>

class CMInst;
class MessageBucket;
class POUInst;
struct DeclarationRow;
class OIComponent;
class OIContentBuilder;
class POUType;
namespace platform::xml {
class Node;
}

void ReadFunctionBlocks(OIComponent& component, const platform::xml::Node& element,
                        OIContentBuilder& builder);
// A "SingleControlModule" child gives no instance in a function-block or program type.
void ReadControlModules(OIComponent& component, const platform::xml::Node& element,
                        OIContentBuilder& builder);
void ReadDiagramInstances(OIComponent& component, const platform::xml::Node& element,
                          OIContentBuilder& builder);

// The same for a list read on its own: the owner's list is replaced by what the element describes.
void ReadFunctionBlockList(OIComponent& component, const platform::xml::Node& element, POUType& owner,
                           MessageBucket& bucket);
void ReadControlModuleList(OIComponent& component, const platform::xml::Node& element, POUType& owner,
                           MessageBucket& bucket);
void ReadDiagramInstanceList(OIComponent& component, const platform::xml::Node& element, POUType& owner,
                             MessageBucket& bucket);

// The instance part of a "SingleControlModule" element: task connection, visibility, access level,
// safety type, "InstGuid" under "Use Guids", description and connections (which replace the
// instance's).
void ReadSingleControlModuleInstance(OIComponent& component, const platform::xml::Node& element,
                                     CMInst& instance, MessageBucket& bucket);
// The connections of a "CMConnections" element (null: none) replace the instance's: the first of each
// formal name counts, an empty or unreadable actual parameter adds nothing.
void ReadCMConnections(const platform::xml::Node& element, CMInst& instance, MessageBucket* bucket);

// What the list readers and the operations on one instance share: the row of an instance element
// (name, type, task connection, levels, and the two placement flags with the schema's defaults), the
// placement flags as the document states them, a parseable GUID text, the task connection (in the
// storage's form as it stands, elsewhere only a valid one), the description (null for an empty
// text) and the text of an element's first child element.
DeclarationRow OIInstanceRow(const platform::xml::Node& element);
void ApplyOIPlacementFlags(POUInst& instance, uint8_t aspectObject, uint8_t exposeProperties);
void ApplyOIInstanceGuid(POUInst& instance, const CString& text);
void ApplyOITaskConnection(bool storageForm, POUInst& instance, const CString& task);
void SetOIInstanceDescription(POUInst& instance, const CString& text);
CString OIFirstChildElementText(const platform::xml::Node& element);
// The children of a control-module element in their order ("CMInstGraphics", "CMConnections",
// "Description", "GraphPos"); the first one out of it ends the walk. The description is trimmed, its
// line feeds completed when asked. The "CMConnections" element found (a null node without one).
platform::xml::Node WalkOIModuleChildren(const platform::xml::Node& element, bool completeLineFeeds,
                                         CString& graphics, CString& description);

// The list readers and the instance-part reader, for the readers of types, applications and single
// control modules.
void RegisterOIInstanceListReaders();
