#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"

#include "runtime/base/hw_address.h"
#include "runtime/base/number_text.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_channels.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_date_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_user_data_value.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

namespace {

using CC_Objects::IHWUnit;

bool IsVersionInfoOn(const OIComponent& component) {
    return component.GetScope() != nullptr && component.GetScope()->IsVersionInfo();
}

bool IsCompactOn(const OIComponent& component) {
    return component.GetScope() != nullptr && component.GetScope()->IsCompactForm();
}

CString SettingText(pString text) {
    CString result;
    if (text != nullptr)
        pStringToCString(text, result);
    return result;
}

// The text of a parameter value as the unit's settings show it.
CString ParameterValueText(IHWDParameters& parameters, HWParamInfo* param, uint32_t word) {
    CString text;
    switch (parameters.GetDataType(param)) {
    case kParamBool:
        text = word != 0 ? "1" : "0";
        break;
    case kParamInt:
        text.Format("%d", static_cast<int32_t>(word));
        break;
    case kParamReal: {
        pString real = __NewTempString(40);
        RealToString(WordToFloat(word), real);
        text = SettingText(real);
        DeleteString(&real);
        break;
    }
    case kParamEnum:
    case kParamEnumRange:
    case kParamEnumControl: {
        pString item = __NewTempString(256);
        if (parameters.GetParValText(param, word, item) == 0)
            text = SettingText(item);
        DeleteString(&item);
        break;
    }
    case kParamString:
        text = SettingText(WordToString(word));
        break;
    default:
        break;
    }
    return text;
}

} // namespace

CString GetHWTypeIdText(IHWUnit& unit) {
    CString text;
    HWTypeIdentifier* identifier = unit.GetHWTypeIdentifier();
    if (identifier == nullptr)
        return text;
    if (identifier->GetIntValue() != 0) {
        text.Format("%u", identifier->GetIntValue());
        return text;
    }
    text = GuidToString(identifier->GetGuidValue()).c_str();
    text.MakeUpper();
    return text;
}

CString GetControllerHWUnitPath(const ControlSystem* controller, IHWUnit& unit) {
    CString path = controller != nullptr ? controller->GetName() : CString();
    CHWAddress address;
    unit.GetHWAddress(address);
    if (!address.IsEmpty())
        path += CString(".") + address.ToString().c_str();
    return path;
}

bool FindHWUnitByPath(const CString& path, ControlSystem*& controller, IHWUnit*& unit) {
    controller = nullptr;
    unit = nullptr;
    CHWAddress address;
    if (!SplitHWUnitPath(path, controller, address))
        return false;
    CCO_HWConfiguration* configuration = controller != nullptr ? controller->GetHWConfiguration() : nullptr;
    IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
    unit = top != nullptr ? top->FindHWUnitByAddress(address) : nullptr;
    return true;
}

void WriteParameterSettings(XMLTextWriter& writer, IHWUnit& unit, bool sourceCodeForm) {
    IHWTypeInfo* type = unit.HasUndefinedType() ? nullptr : unit.GetHWTypeInfo();
    if (type == nullptr)
        return;
    IHWDParameters& parameters = *CHWDParameters::GetInstance();
    for (HWParamInfo* param = parameters.GetFirst(type); param != nullptr;
         param = parameters.GetNext(param)) {
        if (!parameters.IsNotHidden(param))
            continue;
        // Constant parameters are the definition's; the unit keeps only what can change.
        if (sourceCodeForm && !parameters.IsChangeable(param))
            continue;
        uint32_t result = kHWUnitOk;
        uint32_t word = 0;
        unit.GetParamValueCopy(word, param, result);
        const bool own = MapHWResultCode(&result) == 0;
        if (!own)
            word = parameters.GetDefaultValue(param).Value;
        CString description;
        pString text = __NewTempString(512);
        if (parameters.GetDescription(param, text) == 0)
            description = SettingText(text);
        DeleteString(&text);
        writer.StartElement("ParameterSetting");
        writer.AddAttribute("Name", parameters.GetName(param).str());
        writer.AddAttribute("Value", ParameterValueText(parameters, param, word).str());
        writer.AddAttribute("Description", description.str());
        writer.EndElement();
        // The copy of a text value belongs to the caller.
        if (own && parameters.GetDataType(param) == kParamString) {
            pString copy = WordToString(word);
            if (copy != nullptr)
                DeleteString(&copy);
        }
    }
}

void WriteHWUnit(XMLTextWriter& writer, const OIComponent& component, const ControlSystem* controller,
                 IHWUnit& unit, bool includeSubUnits, int32_t depth) {
    const bool sourceForm = component.IsSourceCodeForm();
    const bool compact = IsCompactOn(component);
    const bool reduced = compact && !component.IsFullContent();
    const bool versionInfo = IsVersionInfoOn(component);
    writer.StartElement("HWUnit");
    if (sourceForm && !compact) {
        CString position;
        if (!unit.IsTopHWUnit())
            position.Format("%u", unit.GetPosition());
        writer.AddAttribute("Position", position.str());
    } else {
        writer.AddAttribute("Path", GetControllerHWUnitPath(controller, unit).str());
    }
    writer.AddAttribute("TypeID", GetHWTypeIdText(unit).str());
    CString description;
    if (!unit.HasUndefinedType())
        unit.GetHWTypeDescription(description);
    writer.AddAttribute("TypeDescription", description.str());
    IHWTypeInfo* typeInfo = unit.HasUndefinedType() ? nullptr : unit.GetHWTypeInfo();
    HWType* type = typeInfo != nullptr ? typeInfo->GetHWType() : nullptr;
    if (!reduced && component.IsUseGuids()) {
        writer.AddAttributeGuid("Guid", unit.GetHWUnitGuid());
        if (type != nullptr)
            writer.AddAttributeGuid("TypeGuid", HWTypeInfoModel().GetHWTypeGUID(type));
    }
    if (unit.IsRedundant())
        writer.AddAttributeInt("RedundantPos", unit.GetHWUnitBackupPosition());
    if (!reduced) {
        const bool supported = controller != nullptr && IsHWSimulationSupported(*controller);
        writer.AddAttribute("HWSimulation", supported && unit.GetSimulationFlag() ? "1" : "0");
        writer.AddAttribute("HWSimulationSupported", supported ? "1" : "0");
        if (versionInfo) {
            AddTimeAttribute(writer, "SaveDate", unit.GetSaveDate());
            WriteVersionInfoAttributes(writer, component);
            AddChangeTimeAttribute(writer, "HWStructureTS", unit.GetHWStructureTS().GetChangeTime());
            AddChangeTimeAttribute(writer, "HWSettingsTS", unit.GetHWSettingsTS().GetChangeTime());
        }
        const CString reservedBy = unit.GetReservedByFunction();
        if (!reservedBy.IsEmpty())
            writer.AddAttribute("ReservedByFunction", reservedBy.str());
        if (sourceForm && unit.IsSavedAsEntity())
            writer.AddAttribute("SavedAsEntity", "1");
    }
    writer.AddAttribute("InstanceName", unit.GetInstanceName().str());
    Reservable* reservable = unit.GetReservable();
    WriteReservationState(writer, component,
                          reservable != nullptr ? dynamic_cast<Reservable*>(reservable->GetReservationOwner())
                                                : nullptr);
    if (component.IsFullContent()) {
        writer.StartElement("ParameterSettings");
        WriteParameterSettings(writer, unit, sourceForm);
        writer.EndElement();
        writer.StartElement("HWChannels");
        WriteHWChannels(writer, controller, unit, !sourceForm, versionInfo);
        writer.EndElement();
    }
    if (!sourceForm || compact) {
        if (includeSubUnits)
            WriteHWUnits(writer, component, controller, &unit, depth);
    } else {
        writer.StartElement("HardwareUnits");
        for (uint32_t i = 0; includeSubUnits && i < unit.GetNumberOfChildUnits(); ++i) {
            IHWUnit* child = unit.GetChildUnitAtIndex(i);
            writer.StartElement("HWUnitRef");
            writer.AddAttributeInt("Position", child->GetPosition());
            writer.AddAttributeGuid("Guid", child->GetHWUnitGuid());
            writer.EndElement();
        }
        writer.EndElement();
    }
    writer.EndElement();
}

void WriteHWUnits(XMLTextWriter& writer, const OIComponent& component, const ControlSystem* controller,
                  IHWUnit* unit, int32_t depth) {
    if (unit == nullptr || depth == 0)
        return;
    const int32_t childDepth = ChildDepth(depth);
    writer.StartElement("HWUnits");
    for (uint32_t i = 0; i < unit->GetNumberOfChildUnits(); ++i)
        if (IHWUnit* child = unit->GetChildUnitAtIndex(i))
            WriteHWUnit(writer, component, controller, *child, true, childDepth);
    writer.EndElement();
}

void WriteControllerHWUnits(XMLTextWriter& writer, const OIComponent& component, ControlSystem& controller,
                            const CString& path, int32_t depth) {
    CCO_HWConfiguration* configuration = controller.GetHWConfiguration();
    IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
    if (path.IsEmpty()) {
        WriteHWUnits(writer, component, &controller, top, depth < 0 ? depth : depth + 1);
        return;
    }
    ControlSystem* found = nullptr;
    IHWUnit* unit = nullptr;
    FindHWUnitByPath(controller.GetName() + "." + path, found, unit);
    if (unit == nullptr) {
        throw OpenIFError(OI_E_DOESNTEXIST, kOIMsgNoHWUnit);
    }
    WriteHWUnit(writer, component, &controller, *unit, true, depth);
}

HRESULT GetHardwareUnit(OpenIF* scope, ControlSystem* controller, IHWUnit* unit, bool includeSubUnits,
                        XMLTextWriter& writer) {
    return RunOIOperation<OIHardwareUnit>(scope, [&](OIHardwareUnit& component) -> HRESULT {
        if (controller == nullptr) {
            component.SetError(kOIMsgNoController);
            return OI_E_DOESNTEXIST;
        }
        if (unit == nullptr) {
            component.SetError(kOIMsgNoHWUnit);
            return OI_E_DOESNTEXIST;
        }
        if (unit->GetUnitKind() == 2) {
            CString text;
            AppendMessageTexts(kOIMsgHWUnitNoAccess, GetControllerHWUnitPath(controller, *unit),
                               kOIMsgHWUnitNoAccessAfter, text);
            component.SetResult(E_FAIL);
            component.SetMessage(text);
            return E_ACCESSDENIED;
        }
        if (scope == nullptr || scope->IsDocumentMode()) {
            writer.StartDocument();
            writer.SetDefaultNamespace(component.GetNamespace());
        }
        WriteHWUnit(writer, component, controller, *unit, includeSubUnits, -1);
        return S_OK;
    });
}

HRESULT GetHardwareUnit(OpenIF* scope, const CString& path, bool includeSubUnits, XMLTextWriter& writer) {
    ControlSystem* controller = nullptr;
    IHWUnit* unit = nullptr;
    if (!FindHWUnitByPath(path, controller, unit))
        return RunOIOperation<OIHardwareUnit>(scope, [](OIHardwareUnit& component) -> HRESULT {
            component.SetError(kOIMsgBadPath);
            return OI_E_PATH;
        });
    return GetHardwareUnit(scope, controller, unit, includeSubUnits, writer);
}
