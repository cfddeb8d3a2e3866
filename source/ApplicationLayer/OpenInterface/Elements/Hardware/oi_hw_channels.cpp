#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_channels.h"

#include "platform/xml/xml.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/number_text.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_text_message.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_date_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Connections/ihw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/ihw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <set>
#include <string>
#include <vector>

namespace {

namespace px = platform::xml;
using CC_Objects::IHWUnit;
using CC_Objects::IHWVarConnection;

struct ChannelKind {
    const char* text;
    const char* prefix;
};
// By the channel's I/O type code.
constexpr ChannelKind kChannelKinds[] = {
    {"bool_in", "IX"},  {"bool_out", "QX"},  {"int_in", "IW"},   {"int_out", "QW"},  {"real_in", "IW"},
    {"real_out", "QW"}, {"status_in", "IW"}, {"tasktype", "QW"}, {"dword_in", "IW"}, {"dword_out", "QW"},
};

CString ChannelName(IHWDChannels& channels, HWChannelInfo* channel) {
    pString text = __NewTempString(256);
    CString name;
    if (channels.GetChannelName(channel, text) == 0)
        pStringToCString(text, name);
    DeleteString(&text);
    return name;
}

std::string RealText(float value) {
    pString text = __NewTempString(40);
    RealToString(value, text);
    CString result;
    pStringToCString(text, result);
    DeleteString(&text);
    return result.str();
}

IHWVarConnection* ConnectionAt(const ControlSystem* controller, const CHWAddress& address) {
    if (controller == nullptr)
        return nullptr;
    int32_t status = 0;
    return CC_Objects::IHWControlSysList::getInstance()->GetVarConnection(controller->GetName().str(),
                                                                          &address, status);
}

void WriteChannelAttributes(XMLTextWriter& writer, IHWUnit& unit, IHWVarConnection* connection, uint32_t code,
                            uint16_t number, const CHWAddress& address) {
    if (code == 4 || code == 5) {
        bool reversed = false;
        float max = 0.0F;
        float min = 0.0F;
        int32_t fraction = 0;
        CString unitText;
        unit.GetRangeValues(number, max, min, unitText, fraction, reversed);
        if (connection != nullptr && connection->HasAnalogAttributes()) {
            std::string own;
            connection->GetAttributes(reversed, max, min, fraction, own);
            if (!own.empty())
                unitText = own.c_str();
        }
        writer.AddAttribute("Min", RealText(min));
        writer.AddAttribute("Max", RealText(max));
        writer.AddAttribute("Unit", unitText.str());
        writer.AddAttributeInt("Fraction", fraction);
        writer.AddAttribute("Reversed", reversed ? "1" : "0");
    } else if (code == 0 || code == 1) {
        writer.AddAttribute("Reversed", unit.IsChannelInverted(address.Last()) ? "1" : "0");
    }
}

void WriteConnection(XMLTextWriter& writer, IHWVarConnection* connection, bool writeTimeStamps) {
    std::string text;
    std::string ioDescription;
    const bool signal = connection != nullptr && connection->HasSignal();
    if (connection != nullptr) {
        const std::string application = connection->GetApplicationName();
        text = signal ? connection->GetSignalName()
                      : application + (application.empty() ? "" : ".") + connection->GetVariableName();
        ioDescription = connection->GetIOTag();
    }
    writer.StartElement("ConVariable");
    if (!text.empty()) {
        writer.AddAttribute("Signal", signal ? "1" : "0");
        if (writeTimeStamps && connection != nullptr && !signal) {
            CString stamp;
            ChangeTimeToText(connection->GetVarConnTS().GetChangeTime(), stamp);
            writer.AddAttribute("VarConnTS", stamp.str());
            ChangeTimeToText(connection->GetAnalogAttributesTS().GetChangeTime(), stamp);
            writer.AddAttribute("AnalogAttributesTS", stamp.str());
        }
        writer.WriteText(text);
    }
    writer.EndElement();
    writer.WriteTextElement("IODescription", ioDescription);
}

bool ChannelReadsTrue(const CString& text) {
    CString lower = text;
    lower.MakeLower();
    return lower == "1" || lower == "true";
}

bool ChannelMatchesName(IHWDChannels& channels, HWChannelInfo* channel, const CString& name) {
    if (ChannelName(channels, channel) == name)
        return true;
    for (pString alias = channels.GetNextCompatibleString(channel, nullptr); alias != nullptr;
         alias = channels.GetNextCompatibleString(channel, alias)) {
        CString text;
        pStringToCString(alias, text);
        if (text == name)
            return true;
    }
    return false;
}

// Every channel element names its channel, each name once.
bool ChannelNamesUsable(const px::Node& channels) {
    std::set<std::string> names;
    for (px::Node child = FirstChildElement(channels); child; child = NextElementSibling(child)) {
        const CString name = OIAttributeText(child, "Name");
        if (name.IsEmpty() || !names.insert(name.str()).second)
            return false;
    }
    return true;
}

} // namespace

void WriteHWChannels(XMLTextWriter& writer, const ControlSystem* controller, IHWUnit& unit,
                     bool writeChannelType, bool writeTimeStamps) {
    if (unit.HasUndefinedType())
        return;
    IHWDChannels& channels = *CHWDChannels::GetInstance();
    for (HWChannelInfo* channel = channels.GetFirstChannel(unit.GetHWTypeInfo()); channel != nullptr;
         channel = channels.GetNextChannel(channel)) {
        if (channels.IsHidden(channel))
            continue;
        const uint32_t code = channels.GetDataType(channel);
        const ChannelKind& kind = kChannelKinds[code < 10 ? code : 0];
        CHWAddress address;
        unit.GetChannelLogicalHWAddress(channel, address);
        writer.StartElement("HWChannel");
        writer.AddAttribute("Address", std::string(kind.prefix) + address.ToString());
        writer.AddAttribute("Name", ChannelName(channels, channel).str());
        if (writeChannelType)
            writer.AddAttribute("ChannelType", kind.text);
        IHWVarConnection* connection = ConnectionAt(controller, address);
        WriteChannelAttributes(writer, unit, connection, code, channels.GetChannelNumber(channel), address);
        WriteConnection(writer, connection, writeTimeStamps);
        writer.EndElement();
    }
}

bool ApplyHWChannel(const ControlSystem& controller, IHWUnit& unit, bool namesUsable, bool isLast,
                    uint16_t number, const CString& name, bool signal, const CString& variablePath,
                    const CString& ioDescription, const CString& minText, const CString& maxText,
                    const CString& fractionText, const CString& unitText, bool reversed,
                    HWChannelInfo*& cursor) {
    IHWDChannels& channels = *CHWDChannels::GetInstance();
    IHWTypeInfo* type = unit.GetHWTypeInfo();
    const bool byName = namesUsable && channels.ChannelNamesAreIdentifiers(type) != 0;
    std::vector<HWChannelInfo*> shown;
    for (HWChannelInfo* channel = channels.GetFirstChannel(type); channel != nullptr;
         channel = channels.GetNextChannel(channel))
        if (!channels.IsHidden(channel))
            shown.push_back(channel);
    size_t start = 0;
    for (size_t i = 0; cursor != nullptr && i < shown.size(); ++i)
        if (shown[i] == cursor)
            start = i;
    HWChannelInfo* match = nullptr;
    for (size_t step = 0; step < shown.size() && match == nullptr; ++step) {
        HWChannelInfo* channel = shown[(start + step) % shown.size()];
        if (byName ? ChannelMatchesName(channels, channel, name)
                   : channels.GetChannelNumber(channel) == number)
            match = channel;
    }
    if (match == nullptr && isLast && name == "UnitStatus") {
        HWChannelInfo* last = nullptr;
        for (HWChannelInfo* channel = channels.GetFirstChannel(type); channel != nullptr;
             channel = channels.GetNextChannel(channel))
            last = channel;
        if (last != nullptr && !channels.IsHidden(last))
            match = last;
    }
    if (match == nullptr)
        return false;
    cursor = match;
    CC_Objects::ConnectChannel(controller.GetName().str(), &unit, match, signal, variablePath.str(),
                               ioDescription.str(), minText.str(), maxText.str(), fractionText.str(),
                               unitText.str(), reversed);
    return true;
}

void ReadHWChannels(const OIComponent& component, IHWUnit& unit, const px::Node& channels,
                    MessageBucket& bucket) {
    ControlSystem* controller = unit.GetControlSystem();
    if (controller == nullptr || unit.HasUndefinedType())
        return;
    const bool namesUsable = ChannelNamesUsable(channels);
    const bool saveDates = component.GetScope() != nullptr && component.GetScope()->IsVersionInfo();
    HWChannelInfo* cursor = nullptr;
    for (px::Node child = FirstChildElement(channels); child; child = NextElementSibling(child)) {
        const CString address = OIAttributeText(child, "Address");
        CString unitText = OIAttributeText(child, "Unit");
        if (unitText == " ")
            unitText.Empty();
        px::Node variable = FirstChildElement(child);
        px::Node description = variable ? NextElementSibling(variable) : px::Node();
        CString variablePath;
        CString ioDescription;
        if (variable)
            GetElementText(variablePath, variable);
        if (description)
            GetElementText(ioDescription, description);
        const bool signal = variable && ChannelReadsTrue(OIAttributeText(variable, "Signal"));
        const std::string rest = address.GetLength() > 2 ? address.Mid(2).str() : std::string();
        if (!rest.empty() && !CHWAddress::IsValidString(rest)) {
            AddOIMessage(bucket, kOIErrorLevel, "Channel address %s is not valid", address);
            continue;
        }
        const CHWAddress channelAddress(rest);
        if (rest.empty() ||
            !ApplyHWChannel(*controller, unit, namesUsable, !NextElementSibling(child), channelAddress.Last(),
                            OIAttributeText(child, "Name"), signal, variablePath, ioDescription,
                            OIAttributeText(child, "Min"), OIAttributeText(child, "Max"),
                            OIAttributeText(child, "Fraction"), unitText,
                            ChannelReadsTrue(OIAttributeText(child, "Reversed")), cursor)) {
            AddOIMessage(bucket, kOIErrorLevel, "Channel address %s is not valid for this hardware unit",
                         address);
            continue;
        }
        const CString varConnText = variable ? OIAttributeText(variable, "VarConnTS") : CString();
        const CString analogText = variable ? OIAttributeText(variable, "AnalogAttributesTS") : CString();
        if (saveDates && !signal && !variablePath.IsEmpty() &&
            (!varConnText.IsEmpty() || !analogText.IsEmpty())) {
            CHWAddress matched;
            unit.GetChannelLogicalHWAddress(cursor, matched);
            if (IHWVarConnection* connection = ConnectionAt(controller, matched)) {
                ChangeStamp::ChangeTime varConn{0, 0};
                ChangeStamp::ChangeTime analog{0, 0};
                TextToChangeTime(varConnText, varConn);
                TextToChangeTime(analogText, analog);
                connection->SetVarConnTS(varConn, true);
                connection->SetAnalogAttributesTS(analog, true);
            }
        }
    }
}
