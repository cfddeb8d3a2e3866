#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"

#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

namespace {

namespace px = platform::xml;

void StartVariableElement(XMLTextWriter& writer, const OIComponent& component, const char* element,
                          bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, element);
    else
        writer.StartElement(element);
}

// The nodes of the variable, for a control-module owner only; the dotted name or the display name.
void WriteVariableNodes(XMLTextWriter& writer, const DataInst& variable, const ObjType& owner,
                        const std::vector<OIGraphNode>* nodes, bool displayName) {
    if (nodes == nullptr || !owner.IsCMType())
        return;
    for (const OIGraphNode& node : *nodes)
        if (GraphNodeBelongsTo(node, variable))
            WriteGraphNode(writer, displayName ? node.displayName : node.name, node);
}

template <class Writer>
void WriteVariableList(XMLTextWriter& writer, const char* element, ObjInst* first, Writer&& write) {
    writer.StartElement(element);
    for (ObjInst* v = first; v != nullptr; v = static_cast<ObjInst*>(SuccElem(v)))
        if (v->IsDataInst())
            write(*static_cast<const DataInst*>(v));
    writer.EndElement();
}

// One declaration row from a variable element: the description child first, then the graph nodes
// that follow one another.
DeclarationRow ReadVariableRow(const px::Node& child, bool initialValue, bool batch,
                               std::vector<OIGraphNode>* nodes) {
    DeclarationRow row;
    row.name = OIAttributeText(child, "Name");
    row.type = OIAttributeText(child, "Type");
    row.attributes = OIAttributeText(child, "Attribute");
    if (initialValue)
        row.initialValue = OIAttributeText(child, "InitialValue");
    row.readPermission = OIAttributeText(child, "ReadPermission");
    row.writePermission = OIAttributeText(child, "WritePermission");
    row.authentication = OIAttributeText(child, "AuthenticationLevel");
    if (batch)
        row.batch = OIAttributeText(child, "BatchProperty");
    row.accessLevel = OIAttributeText(child, "AccessLevel");
    row.force = OIAttributeText(child, "SafetyType");
    for (px::Node item = ReadLeadingDescription(child, row.description); item && item.Name() == "GraphNode";
         item = NextElementSibling(item))
        if (nodes != nullptr)
            nodes->push_back(ReadGraphNode(item));
    return row;
}

} // namespace

void WriteVariable(XMLTextWriter& writer, const OIComponent& component, const DataInst& variable,
                   const ObjType& owner, bool standalone, const std::vector<OIGraphNode>* nodes) {
    StartVariableElement(writer, component, "Variable", standalone);
    WriteInstanceAttributes(writer, component, variable);
    WriteDataInstAttributes(writer, variable, kOIAttributeText | kOIInitialValue | kOIPermissions, false);
    WriteBatchProperty(writer, variable, owner);
    WriteInstanceDescription(writer, variable);
    WriteVariableNodes(writer, variable, owner, nodes, false);
    writer.EndElement();
}

void WriteVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                    const std::vector<OIGraphNode>* nodes) {
    WriteVariableList(writer, "Variables", owner.FirstVariable(),
                      [&](const DataInst& v) { WriteVariable(writer, component, v, owner, false, nodes); });
}

void WriteExternalVariable(XMLTextWriter& writer, const OIComponent& component, const DataInst& variable,
                           const ObjType& owner, bool standalone, const std::vector<OIGraphNode>* nodes) {
    StartVariableElement(writer, component, "ExternalVariable", standalone);
    WriteInstanceAttributes(writer, component, variable);
    WriteDataInstAttributes(writer, variable, kOIAttributeText | kOIPermissions, false);
    WriteInstanceDescription(writer, variable);
    WriteVariableNodes(writer, variable, owner, nodes, true);
    writer.EndElement();
}

void WriteExternalVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                            const std::vector<OIGraphNode>* nodes) {
    WriteVariableList(writer, "ExternalVariables", owner.FirstExternalVariable(), [&](const DataInst& v) {
        WriteExternalVariable(writer, component, v, owner, false, nodes);
    });
}

void WriteGlobalVariable(XMLTextWriter& writer, const OIComponent& component, const DataInst& variable,
                         const ObjType& owner, bool standalone, const std::vector<OIGraphNode>* nodes) {
    StartVariableElement(writer, component, "GlobalVariable", standalone);
    WriteInstanceAttributes(writer, component, variable);
    WriteDataInstAttributes(writer, variable, kOIAttributeText | kOIInitialValue | kOIPermissions, false);
    WriteInstanceDescription(writer, variable);
    WriteVariableNodes(writer, variable, owner, nodes, true);
    writer.EndElement();
}

void WriteGlobalVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                          const std::vector<OIGraphNode>* nodes) {
    WriteVariableList(writer, "GlobalVariables", owner.FirstGlobalVariable(), [&](const DataInst& v) {
        WriteGlobalVariable(writer, component, v, owner, false, nodes);
    });
}

void ReadVariables(const px::Node& element, OIContentBuilder& builder, std::vector<OIGraphNode>* nodes) {
    const bool batch = builder.Owner().IsModType();
    ReadDeclarationList(element, builder, kDeclVariable, MemberList::Variables,
                        [&](const px::Node& child) { return ReadVariableRow(child, true, batch, nodes); });
}

void ReadExternalVariables(const px::Node& element, OIContentBuilder& builder,
                           std::vector<OIGraphNode>* nodes) {
    ReadDeclarationList(element, builder, kDeclVariable, MemberList::ExternalVariables,
                        [&](const px::Node& child) { return ReadVariableRow(child, false, false, nodes); });
}

void ReadGlobalVariables(const px::Node& element, OIContentBuilder& builder,
                         std::vector<OIGraphNode>* nodes) {
    ReadDeclarationList(element, builder, kDeclVariable, MemberList::GlobalVariables,
                        [&](const px::Node& child) { return ReadVariableRow(child, true, false, nodes); });
}
