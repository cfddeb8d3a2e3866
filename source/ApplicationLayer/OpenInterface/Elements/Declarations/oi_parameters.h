#pragma once
// The parameters of a POU type in documents: "Parameter" (function-block, function and diagram
// types), "CMParameter" (control-module types) and "ExtensibleParameter", written and read in one
// place.

#include <vector>

class MessageBucket;
class OIComponent;
class OIContentBuilder;
class ObjType;
class Parameter;
class POUType;
class XMLTextWriter;
struct OIGraphNode;
namespace platform::xml {
class Node;
}

// "CMParameter" for a control-module owner, else "Parameter"; the attribute text only with
// attributeText. Standalone: a new document in document mode. With nodes (control-module owners),
// a GraphNode for each node of the parameter.
void WriteParameter(XMLTextWriter& writer, const OIComponent& component, const Parameter& parameter,
                    const ObjType& owner, bool standalone, bool attributeText,
                    const std::vector<OIGraphNode>* nodes);
// "CMParameters" or "Parameters" with every parameter of the owner in declaration order.
void WriteParameters(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                     bool attributeText, const std::vector<OIGraphNode>* nodes);
void WriteExtensibleParameter(XMLTextWriter& writer, const OIComponent& component, const Parameter& parameter,
                              bool standalone);
void WriteExtensibleParameters(XMLTextWriter& writer, const OIComponent& component, const POUType& owner);

// The children of a "Parameters" or "CMParameters" element into the builder's parameter list; the
// graphics nodes of "AutoPoint" and "GraphNode" children go to nodes when given. Refused children
// leave their messages in the builder's bucket.
void ReadParameters(const platform::xml::Node& element, OIContentBuilder& builder,
                    std::vector<OIGraphNode>* nodes);
void ReadExtensibleParameters(const platform::xml::Node& element, OIContentBuilder& builder);
