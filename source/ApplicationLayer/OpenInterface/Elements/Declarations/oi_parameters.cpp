#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_parameters.h"

#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

namespace {

namespace px = platform::xml;

constexpr const char* kFDPortTexts[] = {"yes", "no", "yes left", "no left", "yes right", "no right"};

const char* FDPortText(int32_t value) {
    return value >= 0 && value < static_cast<int32_t>(std::size(kFDPortTexts)) ? kFDPortTexts[value] : "";
}

// "AutoPoint" first, then the "GraphNode" children that follow one another.
void ReadParameterGraphics(px::Node child, const CString& name, std::vector<OIGraphNode>* nodes) {
    if (child && child.Name() == "AutoPoint") {
        OIGraphNode autoPoint;
        autoPoint.name = name.str();
        autoPoint.displayName = OIAttributeText(child, "AutoPos").str();
        autoPoint.autoPoint = true;
        if (nodes != nullptr)
            nodes->push_back(autoPoint);
        child = NextElementSibling(child);
    }
    for (; child && child.Name() == "GraphNode"; child = NextElementSibling(child))
        if (nodes != nullptr)
            nodes->push_back(ReadGraphNode(child));
}

} // namespace

void WriteParameter(XMLTextWriter& writer, const OIComponent& component, const Parameter& parameter,
                    const ObjType& owner, bool standalone, bool attributeText,
                    const std::vector<OIGraphNode>* nodes) {
    const char* element = owner.IsCMType() ? "CMParameter" : "Parameter";
    if (standalone)
        StartOIDocumentElement(writer, component, element);
    else
        writer.StartElement(element);
    WriteInstanceAttributes(writer, component, parameter);
    WriteDataInstAttributes(
        writer, parameter,
        (attributeText ? uint32_t{kOIAttributeText} : 0u) | kOIInitialValue | kOIPermissions, false);
    writer.AddAttribute("Direction", parameter.GetDirectionString().str());
    writer.AddAttribute("FDPort", FDPortText(parameter.GetParameterClass()));
    WriteBatchProperty(writer, parameter, owner);
    WriteInstanceDescription(writer, parameter);
    if (nodes != nullptr && owner.IsCMType())
        for (const OIGraphNode& node : *nodes)
            if (GraphNodeBelongsTo(node, parameter))
                WriteGraphNode(writer, node.name, node);
    writer.EndElement();
}

void WriteParameters(XMLTextWriter& writer, const OIComponent& component, const POUType& owner,
                     bool attributeText, const std::vector<OIGraphNode>* nodes) {
    writer.StartElement(owner.IsCMType() ? "CMParameters" : "Parameters");
    for (Parameter* p = owner.FirstParameter(); p != nullptr; p = static_cast<Parameter*>(SuccElem(p)))
        WriteParameter(writer, component, *p, owner, false, attributeText, nodes);
    writer.EndElement();
}

void WriteExtensibleParameter(XMLTextWriter& writer, const OIComponent& component, const Parameter& parameter,
                              bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, "ExtensibleParameter");
    else
        writer.StartElement("ExtensibleParameter");
    WriteInstanceAttributes(writer, component, parameter);
    WriteDataInstAttributes(writer, parameter, kOIAttributeText | kOIInitialValue, false);
    writer.AddAttribute("Direction", parameter.GetDirectionString().str());
    writer.AddAttribute("FDPort", FDPortText(parameter.GetParameterClass()));
    WriteInstanceDescription(writer, parameter);
    writer.EndElement();
}

void WriteExtensibleParameters(XMLTextWriter& writer, const OIComponent& component, const POUType& owner) {
    writer.StartElement("ExtensibleParameters");
    for (Parameter* p = owner.FirstExtensibleParameter(); p != nullptr;
         p = static_cast<Parameter*>(SuccElem(p)))
        WriteExtensibleParameter(writer, component, *p, false);
    writer.EndElement();
}

void ReadParameters(const px::Node& element, OIContentBuilder& builder, std::vector<OIGraphNode>* nodes) {
    const bool moduleOwner = builder.Owner().IsModType();
    ReadDeclarationList(element, builder, kDeclParameter, MemberList::Parameters, [&](const px::Node& child) {
        DeclarationRow row;
        row.name = OIAttributeText(child, "Name");
        row.type = OIAttributeText(child, "Type");
        row.attributes = OIAttributeText(child, "Attribute");
        row.direction = OIAttributeText(child, "Direction");
        row.parameterClass = OIAttributeText(child, "FDPort");
        if (moduleOwner)
            row.batch = OIAttributeText(child, "BatchProperty");
        row.initialValue = OIAttributeText(child, "InitialValue");
        ReadPermissionTexts(child, row);
        ReadAccessTexts(child, row);
        ReadParameterGraphics(ReadLeadingDescription(child, row.description), row.name, nodes);
        return row;
    });
}

void ReadExtensibleParameters(const px::Node& element, OIContentBuilder& builder) {
    ReadDeclarationList(element, builder, kDeclParameter, MemberList::ExtensibleParameters,
                        [](const px::Node& child) {
                            DeclarationRow row;
                            row.name = OIAttributeText(child, "Name");
                            row.type = OIAttributeText(child, "Type");
                            row.direction = OIAttributeText(child, "Direction");
                            // An in-out parameter is passed by reference and takes no attributes.
                            if (row.direction != "in_out")
                                row.attributes = OIAttributeText(child, "Attribute");
                            row.parameterClass = OIAttributeText(child, "FDPort");
                            row.initialValue = OIAttributeText(child, "InitialValue");
                            row.accessLevel = OIAttributeText(child, "AccessLevel");
                            row.force = OIAttributeText(child, "SafetyType");
                            // The schema allows only the description as a child.
                            if (const px::Node first = FirstChildElement(child))
                                row.description = ReadDescriptionText(first);
                            return row;
                        });
}
