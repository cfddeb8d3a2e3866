#include "source/ApplicationLayer/OpenInterface/Elements/oi_comm_variables.h"

#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"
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

void ReadCommVariables(const px::Node& element, OIContentBuilder& builder) {
    builder.StartList(MemberList::CommunicationVariables);
    const bool sil = builder.Owner().GetSILLevel() != 0;
    int32_t position = 1;
    for (px::Node child = FirstChildElement(element); child; child = NextElementSibling(child)) {
        DeclarationRow row;
        row.name = OIAttributeText(child, "Name");
        row.type = OIAttributeText(child, "Type");
        row.attributes = OIAttributeText(child, "Attribute");
        row.initialValue = OIAttributeText(child, "InitialValue");
        row.direction = OIAttributeText(child, "Direction");
        row.ipAddress = OIAttributeText(child, "IPAddress");
        row.intervalClass = OIAttributeText(child, "IntervalTime");
        row.priority = OIAttributeText(child, "Priority");
        row.ispValue = OIAttributeText(child, "ISPValue");
        row.readPermission = OIAttributeText(child, "ReadPermission");
        row.safetyLevel = OIAttributeText(child, "ExpectedSIL");
        const uint32_t uniqueId = UniqueIdOf(child);
        // The model keeps the acknowledge group where the row carries the interval text.
        row.intervalTime = OIAttributeText(child, "AcknowledgeGroup");
        if (sil && !child.IsAttributeSpecified("AcknowledgeGroup"))
            row.intervalTime = "0";
        ReadLeadingDescription(child, row.description);
        if (HeapObj* made = builder.Create(kDeclCommunicationVariable, MemberList::CommunicationVariables,
                                           row, position)) {
            auto* variable = static_cast<CommunicationVariable*>(static_cast<ObjInst*>(made));
            variable->SetCommValue(kUniqueIdValue, static_cast<int32_t>(uniqueId));
            ReadTypeGuid(child, *variable);
        }
        ++position;
    }
}
