#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_comm_variables.h"

#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

namespace px = platform::xml;

// Where the model keeps the expected SIL and the unique identity among a variable's values.
constexpr int kExpectedSILValue = 2;
constexpr int kUniqueIdValue = 3;

const char* const kIntervalTexts[] = {"very slow", "slow", "normal", "fast", "very fast"};
const char* const kExpectedSILTexts[] = {"NonSIL", "SIL2", "SIL3", "same"};

// An unsigned 32-bit number in decimal, as the schema types it.
uint32_t UniqueIdOf(const px::Node& element) {
    std::string text;
    if (!element.GetAttribute("UniqueID", text))
        throw std::runtime_error("The attribute UniqueID is missing.");
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || text[0] == '-' || errno != 0 || value > 0xFFFFFFFFull)
        throw std::runtime_error("The attribute UniqueID is no unsigned 32-bit number: " + text);
    return static_cast<uint32_t>(value);
}

} // namespace

void WriteCommVariable(XMLTextWriter& writer, const OIComponent& component,
                       const CommunicationVariable& variable, bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, "CommVariable");
    else
        writer.StartElement("CommVariable");
    WriteInstanceAttributes(writer, component, variable);
    WriteDataInstAttributes(writer, variable, kOIAttributeText | kOIInitialValue | kOIPermissions, true);
    writer.AddAttribute("Direction", variable.GetDirection() == 1 ? "out" : "in");
    writer.AddAttribute("IPAddress", variable.GetIPAddress().str());
    const int32_t interval = variable.GetIntervalTime();
    writer.AddAttribute("IntervalTime", interval >= 0 && interval <= 4 ? kIntervalTexts[interval] : "normal");
    writer.AddAttribute("Priority", variable.GetPriority() == 1 ? "high" : "normal");
    writer.AddAttribute("ISPValue", variable.GetISPValue().str());
    const int32_t sil = variable.GetCommValue(kExpectedSILValue);
    writer.AddAttribute("ExpectedSIL", sil >= 0 && sil <= 3 ? kExpectedSILTexts[sil] : "same");
    writer.AddAttribute("UniqueID",
                        std::to_string(static_cast<uint32_t>(variable.GetCommValue(kUniqueIdValue))));
    writer.AddAttribute("AcknowledgeGroup", variable.GetRemoteText().str());
    WriteInstanceDescription(writer, variable);
    writer.EndElement();
}

void WriteCommVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& owner) {
    writer.StartElement("CommVariables");
    for (CommunicationVariable* v = owner.FirstCommunicationVariable(); v != nullptr;
         v = static_cast<CommunicationVariable*>(SuccElem(v)))
        WriteCommVariable(writer, component, *v, false);
    writer.EndElement();
}

DeclarationRow ReadCommVariableRow(const px::Node& element, bool silOwner, uint32_t& uniqueId) {
    DeclarationRow row;
    row.name = OIAttributeText(element, "Name");
    row.type = OIAttributeText(element, "Type");
    row.attributes = OIAttributeText(element, "Attribute");
    row.initialValue = OIAttributeText(element, "InitialValue");
    row.direction = OIAttributeText(element, "Direction");
    row.ipAddress = OIAttributeText(element, "IPAddress");
    row.intervalClass = OIAttributeText(element, "IntervalTime");
    row.priority = OIAttributeText(element, "Priority");
    row.ispValue = OIAttributeText(element, "ISPValue");
    row.readPermission = OIAttributeText(element, "ReadPermission");
    row.safetyLevel = OIAttributeText(element, "ExpectedSIL");
    uniqueId = UniqueIdOf(element);
    // The model keeps the acknowledge group where the row carries the interval text.
    row.intervalTime = OIAttributeText(element, "AcknowledgeGroup");
    // Unstated in a SIL owner, or empty, the group follows the owner's SIL level.
    if (silOwner && (!element.IsAttributeSpecified("AcknowledgeGroup") || row.intervalTime.IsEmpty()))
        row.intervalTime = "0";
    else if (row.intervalTime.IsEmpty())
        row.intervalTime = "auto";
    ReadLeadingDescription(element, row.description);
    return row;
}

void SetCommVariableUniqueId(ObjInst& variable, uint32_t uniqueId) {
    if (variable.IsCommunicationVariable())
        static_cast<CommunicationVariable&>(variable).SetCommValue(kUniqueIdValue,
                                                                   static_cast<int32_t>(uniqueId));
}

bool HoldsCommVariables(const POUType& owner) {
    if (owner.IsProgType() || owner.IsSingleDiagramType())
        return true;
    if (!owner.IsSingleModType() || owner.IsRootModType())
        return false;
    const ObjInst* single = owner.GetSingleInstance();
    const ObjType* holder = single != nullptr ? single->GetHoldingType() : nullptr;
    return holder != nullptr && holder->IsRootModType();
}

void ReadCommVariables(const px::Node& element, OIContentBuilder& builder) {
    builder.StartList(MemberList::CommunicationVariables);
    const bool sil = builder.Owner().GetSILLevel() != 0;
    int32_t position = 1;
    for (px::Node child = FirstChildElement(element); child; child = NextElementSibling(child)) {
        uint32_t uniqueId = 0;
        const DeclarationRow row = ReadCommVariableRow(child, sil, uniqueId);
        if (HeapObj* made = builder.Create(kDeclCommunicationVariable, MemberList::CommunicationVariables,
                                           row, position)) {
            auto* variable = static_cast<ObjInst*>(made);
            SetCommVariableUniqueId(*variable, uniqueId);
            ReadTypeGuid(child, *variable);
        }
        ++position;
    }
}
