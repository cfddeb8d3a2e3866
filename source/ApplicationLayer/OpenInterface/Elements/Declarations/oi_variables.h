#pragma once
// The variables of a POU type in documents: "Variable", "ExternalVariable" and "GlobalVariable" with
// their lists, written and read in one place.

#include <vector>

class DataInst;
class OIComponent;
class OIContentBuilder;
class ObjType;
class POUType;
class XMLTextWriter;
struct OIGraphNode;
namespace platform::xml {
class Node;
}

// Standalone: a new document in document mode. With nodes and a control-module owner, a GraphNode
// for each node of the variable (named by the node's dotted name).
void WriteVariable(XMLTextWriter& writer, const OIComponent& component, const DataInst& variable,
                   const ObjType& owner, bool standalone, const std::vector<OIGraphNode>* nodes);
void WriteVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                    const std::vector<OIGraphNode>* nodes);
// Without initial value. Graph nodes as for variables, named by the node's display name.
void WriteExternalVariable(XMLTextWriter& writer, const OIComponent& component, const DataInst& variable,
                           const ObjType& owner, bool standalone, const std::vector<OIGraphNode>* nodes);
void WriteExternalVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                            const std::vector<OIGraphNode>* nodes);
void WriteGlobalVariable(XMLTextWriter& writer, const OIComponent& component, const DataInst& variable,
                         const ObjType& owner, bool standalone, const std::vector<OIGraphNode>* nodes);
void WriteGlobalVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                          const std::vector<OIGraphNode>* nodes);

// The children of a "Variables" or "ExternalVariables" element into the builder's list; the
// "GraphNode" children go to nodes when given. Refused children leave their messages in the
// builder's bucket.
void ReadVariables(const platform::xml::Node& element, OIContentBuilder& builder,
                   std::vector<OIGraphNode>* nodes);
void ReadExternalVariables(const platform::xml::Node& element, OIContentBuilder& builder,
                           std::vector<OIGraphNode>* nodes);
// The children of a "GlobalVariables" element (an application's root module) into the builder's
// global-variable list, whatever their element names; "GraphNode" children as for variables.
void ReadGlobalVariables(const platform::xml::Node& element, OIContentBuilder& builder,
                         std::vector<OIGraphNode>* nodes);
