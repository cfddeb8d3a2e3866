#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/control_system_element.h"

#include "platform/os/hook_ledger.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include <algorithm>
#include <string_view>

namespace {

IControlSystemElementParts gNoParts;
IControlSystemElementParts* gParts = &gNoParts;

// A length-prefixed identifier as a text; a length beyond the field's room is cut to it.
std::string_view PrefixedText(const unsigned char* lengthAndText, size_t room) {
    if (lengthAndText == nullptr)
        return {};
    const size_t length = std::min<size_t>(lengthAndText[0], room);
    return {reinterpret_cast<const char*>(lengthAndText + 1), length};
}

} // namespace

void SetControlSystemElementParts(IControlSystemElementParts* parts) {
    NoteHookSlot("SetControlSystemElementParts", parts != nullptr);
    gParts = parts != nullptr ? parts : &gNoParts;
}

void ControlSystemDomainRecord::WriteControlSystemElement(XMLTextWriter& writer) const {
    writer.StartElementW(u"ControlSystem");
    writer.AddAttributeW(u"RtVersion", PrefixedText(runtimeVersion, sizeof(runtimeVersion) - 1));
    writer.AddAttributeW(u"DistrVersion", PrefixedText(gParts->GetDistributionIdentifier(*controller), 255));
    writer.AddAttributeW(u"Name", controller->GetName().GetString());
    writer.AddAttributeIntW(u"DownLoadCommPri", 1);
    gParts->WriteConfigurationRecord(writer, *controller);
    gParts->WriteHardwareData(writer, *controller);
    gParts->WriteVariableAccess(writer, *controller);
    gParts->WriteTaskConfiguration(writer, *controller);
    writer.EndElement();
}
