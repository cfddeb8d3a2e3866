#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_upgrade_reader.h"

#include "platform/xml/xml.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_xml_translator.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <cctype>
#include <cstdint>
#include <new>
#include <string>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsUpgradeConversion = 23080;
constexpr char kSV60Reader[] = "TavSourceCodeStorage::ControllerUpgradeSV60Reader::";

CString TextAttribute(const XMLNode& node, const char* name) {
    CString text;
    XMLUtility::TryGetAttribute(node, name, text);
    return text;
}

// A stamp text of the stored date-and-time form; empty or unreadable gives 0.
DateAndTime StampAttribute(const XMLNode& node, const char* name) {
    DateAndTime value{0, 0};
    ReadDateAndTime(node, name, value);
    return value;
}

} // namespace

ControllerUpgradeReader::ControllerUpgradeReader(ControlSystem* controller) : ControllerReader(controller) {
    m_checkBuildVersion = false;
    m_syntaxVersion = kSyntaxVersionUnknown;
}

void ControllerUpgradeReader::Direct() {
    DeriveSyntaxVersion();
    ControllerReader::Direct();
}

// ---- SV60 ----

void ControllerUpgradeSV60Reader::CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) {
    m_root = root;
    ControllerUpgradeReader::CreateXMLDataProvider(root, fromCentralStorage);
}

void ControllerUpgradeSV60Reader::Direct() {
    ControllerUpgradeReader::Direct();
    ProcessHWConfiguration();
}

template <class Step>
void ControllerUpgradeSV60Reader::Converting(const char* method, int line, Step&& step) {
    const CString name = CString(kSV60Reader) + method;
    try {
        step();
    } catch (const std::bad_alloc&) {
        SourceError error(E_OUTOFMEMORY, kIdsUpgradeConversion, __FILE__, name.GetString(), line, CString(),
                          CString("Out of memory"), true);
        throw error;
    } catch (const platform::xml::Error& failure) {
        throw SourceError(E_FAIL, kIdsUpgradeConversion, __FILE__, name.GetString(), line, CString(),
                          CString(failure.what()), true);
    }
}

bool ConvertOldSafetySettings(XMLNode safety) {
    if (!safety)
        return false;
    const CString text = TextAttribute(safety, "FDRT");
    uint64_t value = 0;
    size_t digits = 0;
    for (char c : text.str()) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        ++digits;
        // A number beyond 32 bits counts as the largest one.
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > UINT32_MAX)
            value = UINT32_MAX;
    }
    if (digits == 0 || value == 0)
        return false;
    safety.SetAttribute("SafetyWatchdogTimeout", std::to_string(static_cast<uint32_t>(value) / 2));
    return true;
}

void ControllerUpgradeSV60Reader::ProcessCommonControllerSettings() {
    if (IsSyntaxVersionCurrent() && m_root)
        Converting("ProcessCommonControllerSettings", __LINE__, [&] {
            ConvertOldSafetySettings(m_root.SelectSingleNode("./tav:CommonControllerSettings/tav:Safety"));
        });
    ControllerUpgradeReader::ProcessCommonControllerSettings();
}

void ControllerUpgradeSV60Reader::ProcessConnectedApplications() {
    if (!IsSyntaxVersionCurrent() || !m_root) {
        ControllerUpgradeReader::ProcessConnectedApplications();
        return;
    }
    Converting("ProcessConnectedApplications", __LINE__, [&] {
        const XMLNode list = m_root.SelectSingleNode("./tav:ConnectedApplications");
        if (!list)
            return;
        m_controller->SetApplicationListStamp(StampAttribute(list, "ApplicationListTS"));
        ControllerModelServices& services = GetControllerModelServices();
        for (const XMLNode& child : ChildNodes(list)) {
            LegacyApplicationStamp stamp{TextAttribute(child, "Name"), TextAttribute(child, "VarConnTS"),
                                         TextAttribute(child, "AnalogAttributesTS")};
            GUID guid{};
            ReadGuidAttribute(child, "Guid", guid);
            auto* reference = new FOURef();
            reference->SetName(stamp.Name);
            reference->SetGUID(guid);
            m_controller->AddApplicationRef(reference);
            services.SetApplicationStamps(*m_controller, stamp.Name, StampAttribute(child, "VarConnTS"),
                                          StampAttribute(child, "AnalogAttributesTS"));
            if (reference->GetTarget() == nullptr)
                mPrint(1, "Failed to connect application %s to controller %s during upgrade.",
                       stamp.Name.GetString(), m_controller->GetName().GetString());
            m_legacyStamps.push_back(stamp);
        }
    });
}

void ControllerUpgradeSV60Reader::ProcessHardwareUnits() {
    ControllerUpgradeReader::ProcessHardwareUnits();
    if (!IsSyntaxVersionCurrent() || !m_root)
        return;
    CCO_HWConfiguration* configuration = m_controller->GetHWConfiguration();
    CC_Objects::IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
    Converting("ProcessHardwareUnits", __LINE__, [&] {
        const XMLNode list = m_root.SelectSingleNode("./tav:ControllerSourceBlocks/tav:HardwareUnits");
        if (!list)
            return;
        // The old list names every unit after the top unit's own entry, each after its parent.
        CC_Objects::IHWUnit* parent = top;
        CC_Objects::IHWUnit* last = nullptr;
        int depth = 1;
        bool first = true;
        for (const XMLNode& child : ChildNodes(list)) {
            if (first) {
                first = false;
                continue;
            }
            const std::string name = TextAttribute(child, "Name").str();
            GUID guid{};
            ReadGuidAttribute(child, "Guid", guid);
            CHWAddress address;
            const size_t stop = name.find('.');
            if (stop != std::string::npos && CHWAddress::IsValidString(name.substr(stop + 1)))
                address.SetFromString(name.substr(stop + 1));
            const int levels = address.Length();
            if (parent == nullptr) {
                parent = top;
                depth = 1;
            } else if (levels > depth) {
                parent = last;
                depth = levels;
            } else {
                while (parent != nullptr && levels < depth) {
                    CC_Objects::IHWUnit* up = nullptr;
                    parent = parent->GetParentUnit(&up) == 0 ? up : nullptr;
                    --depth;
                }
            }
            if (parent == nullptr || levels == 0)
                continue;
            CCO_HWUnit* unit = CCO_HWUnit::From(parent->CreateChildUnitAtPosition(address.Last()));
            if (unit == nullptr)
                continue;
            unit->SetHWDescriptionGuid(guid);
            last = unit;
        }
    });
}

void ControllerUpgradeSV60Reader::ProcessHWConfiguration() {
    if (!m_root)
        return;
    Converting("ProcessHWConfiguration", __LINE__, [&] {
        const XMLNode configuration = m_root.SelectSingleNode("./tav:HWConfiguration");
        if (!configuration)
            return;
        m_hwStructureTS = StampAttribute(configuration, "HWStructureTS");
        m_hwSettingsTS = StampAttribute(configuration, "HWSettingsTS");
    });
}

} // namespace TavSourceCodeStorage
