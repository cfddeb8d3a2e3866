#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"

#include "platform/xml/xml.h"
#include "runtime/base/number_text_scan.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_channels.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_text_message.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_date_texts.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_user_data_value.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace px = platform::xml;
using CC_Objects::IHWUnit;

constexpr uint32_t kPartnerState = 2;

bool gPositionAdjusted = false;

bool ScopeOn(const OIComponent& component, bool (OpenIF::*query)() const) {
    return component.GetScope() != nullptr && (component.GetScope()->*query)();
}

// "1"/"true" and "0"/"false" in any case; false for anything else.
bool ReadsTrue(const CString& text) {
    CString lower = text;
    lower.MakeLower();
    return lower == "1" || lower == "true";
}

bool ParseBool(const CString& text, bool& value) {
    CString lower = text;
    lower.MakeLower();
    if (lower == "1" || lower == "true")
        value = true;
    else if (lower == "0" || lower == "false")
        value = false;
    else
        return false;
    return true;
}

// The whole text as an integer (blanks around it allowed).
bool ScanWholeInteger(const CString& text, int32_t& value) {
    const std::string s = text.str();
    size_t begin = s.find_first_not_of(" \t");
    size_t end = s.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    const std::string body = s.substr(begin, end - begin + 1);
    char* stop = nullptr;
    const long long parsed = std::strtoll(body.c_str(), &stop, 10);
    if (stop == body.c_str() || *stop != '\0' || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool ScanWholeReal(const CString& text, float& value) {
    pString s = NewStringFromCString(text);
    int32_t status = 0;
    const double parsed = StringToReal(s, &status);
    DeleteString(&s);
    if (status != 0)
        return false;
    value = static_cast<float>(parsed);
    return true;
}

CString LeftTrimmed(const CString& text) {
    CString result = text;
    result.TrimLeft();
    return result;
}

CString ValueText(pString text) {
    CString result;
    if (text != nullptr)
        pStringToCString(text, result);
    return result;
}

// The index of the value whose text, or one of whose alternative texts, equals the value.
bool FindEnumIndex(IHWDParameters& parameters, HWParamInfo* param, const CString& text, uint32_t& index) {
    const CString wanted = LeftTrimmed(text);
    uint32_t status = 0;
    const uint32_t count = parameters.GetNrOfParVals(param, status);
    if (status != 0)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        pString item = __NewTempString(256);
        const bool read = parameters.GetParValText(param, i, item) == 0;
        const CString itemText = ValueText(item);
        DeleteString(&item);
        bool match = read && LeftTrimmed(itemText).CompareNoCase(wanted) == 0;
        for (pString alias = parameters.GetNextCompatibleDescText(param, i, nullptr);
             !match && alias != nullptr; alias = parameters.GetNextCompatibleDescText(param, i, alias))
            match = LeftTrimmed(ValueText(alias)).CompareNoCase(wanted) == 0;
        if (match) {
            index = i;
            return true;
        }
    }
    return false;
}

// The parameter settings in two passes: one that depends on a later one succeeds the second time.
void ApplyParameterSettings(const OIComponent& component, IHWUnit& unit, const px::Node& settings,
                            MessageBucket& bucket) {
    const bool storageForm = component.IsSourceCodeForm();
    const bool copyMode = ScopeOn(component, &OpenIF::IsCopyMode);
    const bool hidden = ScopeOn(component, &OpenIF::IsHiddenHWUnitParameters);
    std::vector<px::Node> failed;
    for (px::Node child = FirstChildElement(settings); child; child = NextElementSibling(child))
        if (!ApplyHWParameterSetting(unit, OIAttributeText(child, "Name"), OIAttributeText(child, "Value"),
                                     storageForm, copyMode, hidden))
            failed.push_back(child);
    for (const px::Node& child : failed) {
        const CString name = OIAttributeText(child, "Name");
        if (!ApplyHWParameterSetting(unit, name, OIAttributeText(child, "Value"), storageForm, copyMode,
                                     hidden))
            AddOIMessage(bucket, kOIErrorLevel, "Parameter name %s is unknown or has invalid data", name);
    }
}

// The identity, type and placement only the storage's documents decide.
HRESULT ReadStoredIdentity(OIComponent& component, IHWUnit& unit, const px::Node& element, const GUID& guid,
                           uint16_t& wantedPosition) {
    wantedPosition = kNoPosition;
    if (!unit.IsTopHWUnit() && !GuidIsNull(GetInsertedHWUnitGuid()) && GetInsertedHWUnitGuid() == guid) {
        int32_t position = 0;
        if (ScanWholeInteger(OIAttributeText(element, "Position"), position))
            wantedPosition = static_cast<uint16_t>(position & 0xFFFF);
    }
    const GUID remembered = unit.GetHWTypeGuid();
    GUID typeGuid = remembered;
    if (!ScopeOn(component, &OpenIF::GetHWReaderOption)) {
        typeGuid = GUID{};
        XMLUtility::TryStringToGuid(OIAttributeText(element, "TypeGuid"), typeGuid);
    }
    unit.SetHWTypeGuid(typeGuid);

    const CString typeText = OIAttributeText(element, "TypeID");
    GUID typeIdGuid{};
    HWTypeIdentifier identifier =
        XMLUtility::TryStringToGuid(typeText, typeIdGuid)
            ? HWTypeIdentifier(typeIdGuid)
            : HWTypeIdentifier(static_cast<uint32_t>(std::strtoul(typeText, nullptr, 10)));
    CCO_HWUnit* model = CCO_HWUnit::From(&unit);
    uint32_t state = 0;
    int32_t backup = -1;
    uint8_t kind = 0;
    unit.GetRedundancyInfo(state, backup, kind);
    if (model != nullptr && model->HasHWTypeInfo() && state != kPartnerState) {
        const HWTypeIdentifier* bound = unit.HasUndefinedType()
                                            ? nullptr
                                            : CHWDUnitInfo::GetInstance()->GetHWUnitID(unit.GetHWTypeInfo());
        const bool same = bound != nullptr && *bound == identifier && typeGuid == remembered;
        if (!same) {
            unit.UnlinkHWTypeInfo();
            unit.SetHWTypeIdentifier(identifier);
            unit.LinkToHWTypeInfo();
        }
    } else {
        unit.SetHWTypeIdentifier(identifier);
        unit.LinkToHWTypeInfo();
    }
    unit.SetSavedAsEntity(ReadsTrue(OIAttributeText(element, "SavedAsEntity")));
    return S_OK;
}

// The first position of the parent that takes the type, starting with the wanted one.
bool FindFreePosition(IHWUnit& parent, IHWTypeInfo* type, uint16_t wanted, uint16_t& found) {
    if (parent.CanAddHWUnitOfType(type, wanted)) {
        found = wanted;
        return true;
    }
    uint32_t status = 0;
    for (uint16_t position = parent.GetFirstPosition(status); status == 0;
         position = parent.GetNextPosition(position, status)) {
        if (parent.CanAddHWUnitOfType(type, position)) {
            found = position;
            return true;
        }
    }
    return false;
}

HRESULT ReadStoredPlacement(OIComponent& component, IHWUnit& unit, const px::Node& element, uint16_t wanted) {
    uint32_t state = 0;
    int32_t backup = -1;
    uint8_t kind = 0;
    unit.GetRedundancyInfo(state, backup, kind);
    const CString redundantText = OIAttributeText(element, "RedundantPos");
    if (!redundantText.IsEmpty()) {
        backup = static_cast<int32_t>(std::strtoul(redundantText, nullptr, 10));
        unit.SetRedundancyState(kPartnerState);
        unit.SetHWUnitBackupPosition(backup);
    } else if (state == kPartnerState) {
        unit.SetRedundancyState(unit.IsRedundancyType() ? 1 : 0);
        unit.SetHWUnitBackupPosition(-1);
        backup = -1;
    }
    if (wanted == kNoPosition)
        return S_OK;
    IHWUnit* parent = nullptr;
    unit.GetParentUnit(&parent);
    if (parent == nullptr)
        return S_OK;
    unit.SetPosition(kNoPosition);
    uint16_t position = wanted;
    if (!FindFreePosition(*parent, unit.GetHWTypeInfo(), wanted, position)) {
        component.SetError(kOIMsgPositionRefused);
        return E_FAIL;
    }
    gPositionAdjusted = gPositionAdjusted || position != wanted;
    unit.SetPosition(position);
    return S_OK;
}

} // namespace

HRESULT RefuseWithoutMessages(OIComponent& component, std::u16string& messages, HRESULT code,
                              uint32_t messageId) {
    if (messageId != 0)
        component.SetError(messageId);
    messages.clear();
    return code;
}

bool WasHWUnitPositionAdjusted() {
    return gPositionAdjusted;
}

void ResetHWUnitPositionAdjusted() {
    gPositionAdjusted = false;
}

bool ApplyHWParameterSetting(IHWUnit& unit, const CString& name, const CString& value, bool storageForm,
                             bool copyMode, bool hiddenAllowed) {
    if (unit.HasUndefinedType())
        return false;
    IHWDParameters& parameters = *CHWDParameters::GetInstance();
    HWParamInfo* param = parameters.FindParam(unit.GetHWTypeInfo(), name);
    if (param == nullptr)
        return false;
    const bool hidden = !parameters.IsNotHidden(param);
    if (hidden && (storageForm || !hiddenAllowed))
        return true;
    if (!parameters.IsChangeableEx(param, hiddenAllowed))
        return true;
    uint32_t word = 0;
    pString text = nullptr;
    switch (parameters.GetDataType(param)) {
    case kParamBool: {
        bool flag = false;
        if (!ParseBool(value, flag))
            return false;
        word = flag ? 1 : 0;
        break;
    }
    case kParamInt: {
        int32_t number = 0;
        if (!ScanWholeInteger(value, number))
            return false;
        word = static_cast<uint32_t>(number);
        break;
    }
    case kParamReal: {
        float real = 0.0F;
        if (!ScanWholeReal(value, real))
            return false;
        word = FloatToWord(real);
        break;
    }
    case kParamEnum:
    case kParamEnumRange:
    case kParamEnumControl:
        if (!FindEnumIndex(parameters, param, value, word))
            return false;
        break;
    case kParamString:
        text = NewStringFromCString(value);
        word = StringToWord(text);
        break;
    default:
        break;
    }
    const bool force = storageForm || copyMode;
    const uint32_t result = unit.SetParamValue(param, &word, true, force);
    if (text != nullptr)
        DeleteString(&text);
    return result == 0;
}

HRESULT ReadHWUnitElement(OIComponent& component, IHWUnit* unit, const px::Node& element,
                          std::u16string* messages) {
    HRESULT result = component.CheckMessagesArgument(messages);
    if (FAILED(result))
        return result;
    const bool storageForm = component.IsSourceCodeForm();
    auto refuse = [&](HRESULT code, uint32_t messageId) {
        return RefuseWithoutMessages(component, *messages, code, messageId);
    };
    result = component.CheckProjectPermission();
    if (FAILED(result))
        return refuse(result, 0);
    if (unit == nullptr)
        return refuse(OI_E_DOESNTEXIST, kOIMsgNoHWUnit);
    if (unit->GetControlSystem() == nullptr)
        return refuse(OI_E_DOESNTEXIST, kOIMsgNoController);
    Reservable* reservable = unit->GetReservable();
    result = component.CheckReserved(
        reservable != nullptr ? dynamic_cast<Reservable*>(reservable->GetReservationOwner()) : nullptr);
    if (FAILED(result))
        return refuse(result, 0);
    if (unit->HasUndefinedType() && !storageForm)
        return refuse(OI_E_TYPE, kOIMsgUndefinedHWType);
    if (!element || element.Name() != "HWUnit")
        return refuse(OI_E_XML, kOIMsgXmlRoot);

    MessageBucket bucket;
    const CString instanceName = OIAttributeText(element, "InstanceName");
    if (!storageForm && !ScopeOn(component, &OpenIF::IsCopyMode) && !unit->IsValidInstanceName(instanceName))
        return refuse(OI_E_NAME, kOIMsgBadName);
    GUID guid{};
    if (component.IsUseGuids() && XMLUtility::TryStringToGuid(OIAttributeText(element, "Guid"), guid) &&
        !GuidIsNull(guid))
        unit->SetHWUnitGuid(guid);
    uint16_t wanted = kNoPosition;
    if (storageForm)
        ReadStoredIdentity(component, *unit, element, guid, wanted);
    if (!unit->HasUndefinedType()) {
        if (storageForm) {
            result = ReadStoredPlacement(component, *unit, element, wanted);
            if (FAILED(result))
                return result;
        }
        unit->SetReservedByFunction(OIAttributeText(element, "ReservedByFunction"));
        unit->SetInstanceName(instanceName);
        px::Node child = FirstChildElement(element);
        if (child && child.Name() == "ParameterSettings") {
            ApplyParameterSettings(component, *unit, child, bucket);
            child = NextElementSibling(child);
        }
        if (child && child.Name() == "HWChannels")
            ReadHWChannels(component, *unit, child, bucket);
        // Applications the project no longer has leave the controller's hardware entry.
        CC_Objects::PurgeUnusedApplications(unit->GetControlSystem()->GetName().str());
        if (ScopeOn(component, &OpenIF::IsVersionInfo)) {
            TimeValue saveDate;
            TextToTimeValue(OIAttributeText(element, "SaveDate"), saveDate);
            unit->SetSaveDate(saveDate);
            ChangeStamp::ChangeTime stamp{0, 0};
            TextToChangeTime(OIAttributeText(element, "HWStructureTS"), stamp);
            unit->SetHWStructureTS(stamp);
            TextToChangeTime(OIAttributeText(element, "HWSettingsTS"), stamp);
            unit->SetHWSettingsTS(stamp);
        }
    }
    *messages = OIMessageDocument(bucket, component.GetNamespace());
    return S_OK;
}

HRESULT SetHardwareUnit(OpenIF* scope, IHWUnit* unit, const CString& content, std::u16string* messages) {
    return RunOIOperation<OIHardwareUnit>(scope, [&](OIHardwareUnit& component) -> HRESULT {
        if (messages == nullptr)
            return component.CheckMessagesArgument(messages);
        px::Node root = component.ParseOpenIFDocument(content);
        if (!root) {
            messages->clear();
            return component.GetResult();
        }
        return ReadHWUnitElement(component, unit, root, messages);
    });
}

HRESULT ReadStoredHWUnit(OpenIF* scope, IHWUnit* unit, const px::Node& element, std::u16string* messages) {
    return RunOIOperation<OIHardwareUnit>(scope, [&](OIHardwareUnit& component) {
        return ReadHWUnitElement(component, unit, element, messages);
    });
}
