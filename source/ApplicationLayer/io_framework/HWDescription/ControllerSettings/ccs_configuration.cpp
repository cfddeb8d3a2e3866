#include "source/ApplicationLayer/io_framework/HWDescription/ControllerSettings/ccs_configuration.h"

#include "platform/xml/xml.h"
#include "runtime/base/clock_values.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/base/time_text.h"
#include "runtime/system/xml/xml_text_writer.h"

#include <charconv>
#include <memory>
#include <string>

namespace {

enum CCSReaction { kReactLog, kReactEvent, kReactReset, kReactOutput };
enum CCSSeverity { kSevLow, kSevMedium, kSevHigh, kSevCritical, kSevFatal };

constexpr const char* kErrorTypeNames[3] = {"SystemDiagnostics", "Execution", "IO"};
constexpr const char* kReactionNames[kCCSReactions] = {"Log", "Event", "Reset", "SystemAlarmOutput"};
constexpr const char* kSeverityNames[kCCSSeverities] = {"Low", "Medium", "High", "Critical", "Fatal"};
constexpr int32_t kSecondsPerHour = 3600;

// A decimal integer and nothing else.
bool ParseDecimal(const std::string& text, int32_t& value) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

bool DecimalAttribute(const platform::xml::Node& node, const char* name, int32_t& value) {
    std::string text;
    return node.GetAttribute(name, text) && ParseDecimal(text, value);
}

bool BooleanText(const std::string& text) {
    return text == "1" || text == "true";
}

// The element children in document order.
platform::xml::Node NextElement(platform::xml::Node node) {
    while (node && node.Type() != platform::xml::NodeType::Element)
        node = node.NextSibling();
    return node;
}

bool ChangeTimeText(const ChangeStamp& stamp, std::string& text) {
    const ChangeStamp::ChangeTime& time = stamp.GetChangeTime();
    pString s = __NewString(0, 40);
    int32_t status = 0;
    TimeToString(TimeValue{static_cast<uint32_t>(time.Date), static_cast<uint32_t>(time.Time)}, s, &status);
    CString converted;
    pStringToCString(s, converted);
    DeleteString(&s);
    text = converted.str();
    return status == kTimeTextDone;
}

bool TextChangeTime(const std::string& text, ChangeStamp& stamp) {
    pString s = NewStringFromCString(CString(text.c_str()));
    TimeValue time;
    int32_t status = 0;
    if (DateAndTimeFormatText != nullptr)
        StringToTimeFmt(s, DateAndTimeFormatText, &time, &status);
    else
        StringToTime(s, &time, &status);
    DeleteString(&s);
    if (status != kTimeTextDone)
        return false;
    stamp = ChangeStamp(static_cast<int32_t>(time.day), static_cast<int32_t>(time.ms), true);
    return true;
}

} // namespace

CCCSConfiguration::CCCSConfiguration(ICCSConfigHolder& holder, bool highIntegrity)
    : m_holder(holder), m_highIntegrity(highIntegrity) {}

// ---- Writing ----

void CCCSConfiguration::TakeFromElement(const CCSConfig& element) {
    if (element.FatalOverrunLimit >= 1 && element.FatalOverrunLimit <= 10)
        m_data.FatalOverrunLimit = element.FatalOverrunLimit;
    m_data.FatalOverrunReaction = element.FatalOverrunReaction;
    m_data.Valid[CCSSettingsData::kFatalOverrun] = 1;
    if (m_highIntegrity) {
        m_data.DemandMode = element.DemandMode;
        m_data.FDRT = element.FDRT;
        m_data.SafetyWatchdogTimeout = element.SafetyWatchdogTimeout;
        m_data.SIL3AppStartValUpdIntervalSeconds = element.SIL3AppStartValUpdInterval * kSecondsPerHour;
        m_data.Valid[CCSSettingsData::kSafety] = 1;
    } else {
        m_data.OverLoadCompensation = element.LoadBalancing;
        m_data.Valid[CCSSettingsData::kLoadBalancing] = 1;
    }
    for (size_t index = 0; index < m_data.Matrices.size() && index < element.Items.size(); ++index) {
        m_data.Matrices[index] = element.Items[index].Matrix;
        m_data.Valid[CCSSettingsData::kSystemDiagnostics + index] = 1;
    }
    m_data.ChangeTime = element.ChangeTime;
    if (element.OLUStopTime >= 1000 && element.OLUStopTime <= 10000)
        m_data.OLUStopTime = element.OLUStopTime;
    m_data.Valid[CCSSettingsData::kOLUStopTime] = 1;
}

bool CCCSConfiguration::WriteRecord(XMLTextWriter& writer) const {
    writer.StartElement("CommonControllerSettings");
    std::string time;
    const bool timeWritten = ChangeTimeText(m_data.ChangeTime, time);
    if (timeWritten)
        writer.AddAttribute("ChangeTime", time);
    writer.AddAttributeInt("OLUStopTime", m_data.OLUStopTime);
    writer.StartElement("FatalOverrun");
    writer.AddAttributeInt("Limit", m_data.FatalOverrunLimit);
    writer.AddAttributeInt("Reaction", m_data.FatalOverrunReaction);
    writer.EndElement();
    if (m_highIntegrity) {
        writer.StartElement("Safety");
        writer.AddAttributeInt("DemandMode", m_data.DemandMode);
        writer.AddAttributeInt("FDRT", m_data.FDRT);
        writer.AddAttributeInt("SafetyWatchdogTimeout", m_data.SafetyWatchdogTimeout);
        writer.AddAttributeInt("SIL3AppStartValUpdInterval", m_data.SIL3AppStartValUpdIntervalSeconds);
    } else {
        writer.StartElement("LoadBalancing");
        writer.AddAttributeInt("OverLoadCompensation", m_data.OverLoadCompensation != 0 ? 1 : 0);
    }
    writer.EndElement();
    writer.StartElement("ErrorHandler");
    const int reactions = m_highIntegrity ? kCCSReactions : kCCSReactions - 1;
    for (size_t type = 0; type < m_data.Matrices.size(); ++type) {
        writer.StartElement(kErrorTypeNames[type]);
        for (int reaction = 0; reaction < reactions; ++reaction) {
            writer.StartElement(kReactionNames[reaction]);
            for (int severity = 0; severity < kCCSSeverities; ++severity)
                writer.AddAttribute(kSeverityNames[severity],
                                    m_data.Matrices[type][severity * kCCSReactions + reaction] != 0 ? "1"
                                                                                                    : "0");
            writer.EndElement();
        }
        writer.EndElement();
    }
    writer.EndElement();
    writer.EndElement();
    return timeWritten;
}

bool CCCSConfiguration::WriteXML(XMLTextWriter& writer) {
    CCSConfig* element = m_holder.GetCCSConfig();
    std::unique_ptr<CCSConfig> temporary;
    if (element == nullptr) {
        temporary.reset(CreateCCSConfig(true, m_highIntegrity));
        element = temporary.get();
        if (element == nullptr)
            return true;
    }
    TakeFromElement(*element);
    WriteRecord(writer);
    return true;
}

// ---- Reading ----

bool CCCSConfiguration::Parse(const platform::xml::Node& node) {
    m_data.Valid.fill(0);
    if (node.Name() != "CommonControllerSettings")
        return false;
    std::string text;
    if (node.GetAttribute("ChangeTime", text))
        TextChangeTime(text, m_data.ChangeTime);
    if (node.GetAttribute("OLUStopTime", text) && !text.empty() && ParseDecimal(text, m_data.OLUStopTime))
        m_data.Valid[CCSSettingsData::kOLUStopTime] = 1;

    platform::xml::Node fatal = NextElement(node.FirstChild());
    if (!fatal)
        return false;
    if (fatal.Name() == "FatalOverrun" && DecimalAttribute(fatal, "Limit", m_data.FatalOverrunLimit) &&
        DecimalAttribute(fatal, "Reaction", m_data.FatalOverrunReaction))
        m_data.Valid[CCSSettingsData::kFatalOverrun] = 1;

    platform::xml::Node kind = NextElement(fatal.NextSibling());
    if (!kind)
        return false;
    if (m_highIntegrity) {
        if (kind.Name() == "Safety" && DecimalAttribute(kind, "DemandMode", m_data.DemandMode) &&
            DecimalAttribute(kind, "FDRT", m_data.FDRT) &&
            DecimalAttribute(kind, "SafetyWatchdogTimeout", m_data.SafetyWatchdogTimeout) &&
            DecimalAttribute(kind, "SIL3AppStartValUpdInterval", m_data.SIL3AppStartValUpdIntervalSeconds))
            m_data.Valid[CCSSettingsData::kSafety] = 1;
    } else {
        int32_t compensation = 0;
        if (kind.Name() == "LoadBalancing" && DecimalAttribute(kind, "OverLoadCompensation", compensation)) {
            m_data.OverLoadCompensation = compensation != 0 ? 1 : 0;
            m_data.Valid[CCSSettingsData::kLoadBalancing] = 1;
        }
    }

    platform::xml::Node handler = NextElement(kind.NextSibling());
    if (!handler)
        return false;
    const bool handlerNamed = handler.Name() == "ErrorHandler";
    const int reactions = m_highIntegrity ? kCCSReactions : kCCSReactions - 1;
    platform::xml::Node type = NextElement(handler.FirstChild());
    for (size_t index = 0; index < m_data.Matrices.size(); ++index) {
        if (!type)
            return false;
        bool typeGood = handlerNamed && type.Name() == kErrorTypeNames[index];
        platform::xml::Node reaction = NextElement(type.FirstChild());
        for (int column = 0; column < reactions; ++column) {
            if (!reaction)
                return false;
            typeGood = typeGood && reaction.Name() == kReactionNames[column];
            for (int severity = 0; severity < kCCSSeverities; ++severity) {
                std::string value;
                const bool on = reaction.GetAttribute(kSeverityNames[severity], value) && BooleanText(value);
                m_data.Matrices[index][severity * kCCSReactions + column] = on ? 1 : 0;
            }
            reaction = NextElement(reaction.NextSibling());
        }
        if (typeGood)
            m_data.Valid[CCSSettingsData::kSystemDiagnostics + index] = 1;
        type = NextElement(type.NextSibling());
    }
    const auto& valid = m_data.Valid;
    return valid[CCSSettingsData::kOLUStopTime] && valid[CCSSettingsData::kFatalOverrun] &&
           valid[m_highIntegrity ? CCSSettingsData::kSafety : CCSSettingsData::kLoadBalancing] &&
           valid[CCSSettingsData::kSystemDiagnostics] && valid[CCSSettingsData::kExecution] &&
           valid[CCSSettingsData::kIO];
}

void CCCSConfiguration::GiveToElement(CCSConfig& element) const {
    const auto& valid = m_data.Valid;
    if (valid[CCSSettingsData::kFatalOverrun]) {
        element.FatalOverrunLimit = m_data.FatalOverrunLimit;
        element.FatalOverrunReaction = m_data.FatalOverrunReaction;
    }
    if (m_highIntegrity && valid[CCSSettingsData::kSafety]) {
        element.DemandMode = m_data.DemandMode;
        element.FDRT = m_data.FDRT;
        element.SafetyWatchdogTimeout = m_data.SafetyWatchdogTimeout;
        const int32_t seconds = m_data.SIL3AppStartValUpdIntervalSeconds;
        element.SIL3AppStartValUpdInterval = seconds < kSecondsPerHour ? 1 : seconds / kSecondsPerHour;
    }
    if (!m_highIntegrity && valid[CCSSettingsData::kLoadBalancing])
        element.LoadBalancing = m_data.OverLoadCompensation;

    ClearErrorHandlerItems(element);
    const bool demandTwo = m_highIntegrity && element.DemandMode == 2;
    for (size_t index = 0; index < m_data.Matrices.size(); ++index) {
        if (!valid[CCSSettingsData::kSystemDiagnostics + index])
            continue;
        ErrorHandlerConfigItem item;
        item.Id = static_cast<int32_t>(index + 1);
        item.Matrix = m_data.Matrices[index];
        const bool io = index == 2;
        if (!io) {
            item.At(kSevMedium, kReactLog) = 1;
            item.At(kSevHigh, kReactLog) = 1;
            item.At(kSevHigh, kReactEvent) = 1;
            if (demandTwo)
                item.At(kSevHigh, kReactReset) = 1;
        } else {
            const bool mediumEvent = item.At(kSevMedium, kReactEvent) != 0;
            if (mediumEvent)
                item.At(kSevMedium, kReactLog) = 1;
            if (demandTwo) {
                item.At(kSevHigh, kReactLog) = 1;
                item.At(kSevHigh, kReactEvent) = 1;
                item.At(kSevHigh, kReactReset) = 1;
            }
            if (mediumEvent) {
                item.At(kSevHigh, kReactLog) = 1;
                item.At(kSevHigh, kReactEvent) = 1;
            }
        }
        for (int severity = kSevCritical; severity <= kSevFatal; ++severity) {
            item.At(severity, kReactLog) = 1;
            item.At(severity, kReactEvent) = 1;
            item.At(severity, kReactReset) = 1;
        }
        element.Items.push_back(item);
    }
    const bool all = valid[CCSSettingsData::kFatalOverrun] &&
                     valid[m_highIntegrity ? CCSSettingsData::kSafety : CCSSettingsData::kLoadBalancing] &&
                     valid[CCSSettingsData::kSystemDiagnostics] && valid[CCSSettingsData::kExecution] &&
                     valid[CCSSettingsData::kIO];
    if (all)
        element.ChangeTime = m_data.ChangeTime;
    if (valid[CCSSettingsData::kOLUStopTime])
        element.OLUStopTime = m_data.OLUStopTime;
}

bool CCCSConfiguration::ReadXML(const platform::xml::Node& node) {
    if (!node)
        return false;
    CCSConfig* element = m_holder.GetCCSConfig();
    if (element == nullptr) {
        element = CreateCCSConfig(true, m_highIntegrity);
        if (element == nullptr)
            return false;
        m_holder.SetCCSConfig(element);
        // A holder that could not keep it has disposed of it.
        element = m_holder.GetCCSConfig();
        if (element == nullptr)
            return false;
    }
    bool parsed = false;
    try {
        parsed = Parse(node);
    } catch (const std::exception&) {
        parsed = false;
    }
    if (!parsed)
        return false;
    GiveToElement(*element);
    return m_data.Valid[m_highIntegrity ? CCSSettingsData::kSafety : CCSSettingsData::kLoadBalancing] != 0;
}

bool CCCSConfiguration::TouchChangeTime() {
    CCSConfig* element = m_holder.GetCCSConfig();
    if (element == nullptr)
        return false;
    element->ChangeTime.SetNow();
    return true;
}
