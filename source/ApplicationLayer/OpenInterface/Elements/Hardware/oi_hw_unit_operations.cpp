#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit_operations.h"

#include "runtime/base/guid.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hw_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_external_config.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <vector>

namespace {

using CC_Objects::IHWUnit;

constexpr int32_t kTypeNotFound = 2003;
constexpr int32_t kTypeRefused = 6001;
constexpr int32_t kNothingCreated = 1;
constexpr int32_t kPositionNotAllowed = 1004;
constexpr uint32_t kRedundantState = 2;
constexpr uint32_t kClosedUnitKind = 2;
constexpr uint32_t kOpenUnitKind = 1;

// The type's library matches a versioned library name ("Lib 1.0-0").
bool InLibraryOfName(IHWTypeInfo* type, const CString& qualifier) {
    CString name = qualifier;
    const CVersion version = SplitVersionedName(name);
    CString library;
    type->GetLibraryName(library);
    if (library.CompareNoCase(name) != 0)
        return false;
    HWType* hwType = type->GetHWType();
    HWLibraryUnit* unit = hwType != nullptr ? HWTypeInfoModel().GetHWLibrary(hwType) : nullptr;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    HWTypeInfoModel().GetLibraryVersion(unit, major, minor, build);
    return unit == nullptr || CVersion(major, minor, build) == version;
}

// The type argument's text and number; false for any other variant type.
bool TypeArgumentParts(const OIHWTypeArgument& argument, CString& text, uint32_t& number) {
    if (argument.variantType == OIHWTypeArgument::kText) {
        text = argument.text;
        number = 0;
        return true;
    }
    if (argument.variantType == OIHWTypeArgument::kInt32 ||
        argument.variantType == OIHWTypeArgument::kUInt32) {
        text.Empty();
        number = argument.number;
        return true;
    }
    return false;
}

HRESULT NoAccessToUnit(OIComponent& component, const ControlSystem* controller, IHWUnit& unit) {
    CString text;
    AppendMessageTexts(kOIMsgHWUnitNoAccess, GetControllerHWUnitPath(controller, unit),
                       kOIMsgHWUnitNoAccessAfter, text);
    component.SetResult(E_FAIL);
    component.SetMessage(text);
    return E_ACCESSDENIED;
}

// Kind 1, and 0, which the model leaves on every unit that neither the storage nor the configuration
// has given a kind of its own.
bool IsOpenUnitKind(IHWUnit& unit) {
    const uint32_t kind = unit.GetUnitKind();
    return kind == kOpenUnitKind || kind == 0;
}

// The nearest open unit above makes its sub-units itself, read-only: none of them is removed here.
bool IsRemovalLocked(IHWUnit& unit) {
    IHWUnit* ancestor = nullptr;
    unit.GetParentUnit(&ancestor);
    while (ancestor != nullptr && !IsOpenUnitKind(*ancestor)) {
        IHWUnit* above = nullptr;
        ancestor->GetParentUnit(&above);
        ancestor = above;
    }
    return ancestor != nullptr && !ancestor->HasUndefinedType() &&
           CHWDUnitInfo::GetInstance()->IsReadOnlyCreateSubUnits(ancestor->GetHWTypeInfo());
}

// The parent's type holds the unit at its position.
bool IsNotRemovable(IHWUnit& unit, IHWUnit& parent) {
    return IsOpenUnitKind(unit) && !unit.HasUndefinedType() && !parent.HasUndefinedType() &&
           unit.IsOnPrescribedPosition();
}

Reservable* ReservationOwnerOf(IHWUnit& unit) {
    Reservable* reservable = unit.GetReservable();
    return reservable != nullptr ? dynamic_cast<Reservable*>(reservable->GetReservationOwner()) : nullptr;
}

// Makes the partner a redundant pair whose backup sits at the position; S_OK or the failure.
HRESULT MakeRedundantPair(OIComponent& component, IHWUnit& partner, uint16_t position) {
    if (partner.HasUndefinedType())
        return S_OK;
    IHWTypeInfo* type = partner.GetHWTypeInfo();
    IHWDRedundancy& redundancy = *CHWDRedundancy::GetInstance();
    if (!redundancy.HasRedundancyInfo(type)) {
        component.SetError(kOIMsgNoRedundancy);
        return E_FAIL;
    }
    uint16_t backup = position;
    if (const uint16_t offset = redundancy.GetBackupPositionOffset(type); offset != 0)
        backup = static_cast<uint16_t>(partner.GetPosition() + offset);
    IHWUnit* parent = nullptr;
    partner.GetParentUnit(&parent);
    if (parent == nullptr || !parent->IsChildPositionFree(backup) ||
        !parent->IsChildPositionValid(type, backup)) {
        component.SetError(kOIMsgPositionRefused);
        return E_FAIL;
    }
    partner.SetRedundancyState(kRedundantState);
    partner.SetHWUnitBackupPosition(backup);
    partner.MarkChanged();
    return S_OK;
}

// The unit and its parent at a path, with the failure when the path does not lead to both.
HRESULT FindUnitAndParent(OIComponent& component, const CString& path, ControlSystem*& controller,
                          IHWUnit*& unit, IHWUnit*& parent) {
    CHWAddress address;
    controller = nullptr;
    unit = nullptr;
    parent = nullptr;
    if (!SplitHWUnitPath(path, controller, address) || address.IsEmpty()) {
        component.SetError(kOIMsgBadPath);
        return OI_E_PATH;
    }
    if (controller == nullptr) {
        component.SetError(kOIMsgNoController);
        return OI_E_DOESNTEXIST;
    }
    CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
    IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
    unit = top != nullptr ? top->FindHWUnitByAddress(address) : nullptr;
    if (unit != nullptr)
        unit->GetParentUnit(&parent);
    return S_OK;
}

// The user's permission, then the unit at the path with its parent, both open to the open interface.
HRESULT FindChangeableUnit(OIComponent& component, const CString& path, ControlSystem*& controller,
                           IHWUnit*& unit, IHWUnit*& parent) {
    HRESULT result = component.CheckProjectPermission();
    if (FAILED(result))
        return result;
    result = FindUnitAndParent(component, path, controller, unit, parent);
    if (FAILED(result))
        return result;
    if (unit == nullptr || parent == nullptr) {
        component.SetError(kOIMsgNoHWUnit);
        return OI_E_DOESNTEXIST;
    }
    if (parent->GetUnitKind() == kClosedUnitKind)
        return NoAccessToUnit(component, controller, *parent);
    if (unit->GetUnitKind() == kClosedUnitKind)
        return NoAccessToUnit(component, controller, *unit);
    return S_OK;
}

// Cut from the tree and placed at the new position; placed back when the new position refuses it.
// The connections follow to the new address.
int32_t MoveHWUnitToFreePosition(IHWUnit& parent, IHWUnit& unit, uint16_t position) {
    if (!unit.MoveToPositionIsValid(position))
        return kPositionNotAllowed;
    const uint16_t oldPosition = unit.GetPosition();
    CHWAddress newAddress;
    unit.GetHWAddress(newAddress);
    newAddress.Pop();
    newAddress.Push(position);
    const std::vector<CC_Objects::IHWVarConnection*> connections =
        CC_Objects::CollectConnectionsOfUnitTree(&unit);
    unit.CutHWUnits();
    const uint32_t pasted = unit.PasteHWUnit(&parent, position, false);
    const int32_t result = static_cast<int32_t>(MapHWResultCode(&pasted));
    if (result != 0) {
        unit.PasteHWUnit(&parent, oldPosition, true);
        return result;
    }
    CC_Objects::MoveConnections(connections, &unit, newAddress);
    return 0;
}

} // namespace

int32_t ResolveHardwareType(IHWUnit* parent, const CString& text, uint32_t number, const CString& qualifier,
                            IHWTypeInfo*& type) {
    type = nullptr;
    if (parent == nullptr || parent->HasUndefinedType())
        return kTypeNotFound;
    GUID textGuid{};
    const bool textIsGuid = XMLUtility::TryStringToGuid(text, textGuid);
    GUID qualifierGuid{};
    const bool qualifierIsGuid =
        !qualifier.IsEmpty() && XMLUtility::TryStringToGuid(qualifier, qualifierGuid);
    CString wantedId;
    if (number != 0)
        wantedId.Format("%u", number);
    else if (textIsGuid)
        wantedId = text;
    HWTypeInfoList catalogue;
    parent->GetHWTypeInfo()->GetPossibleSubTypes(catalogue);
    IHWDUnitInfo& units = *CHWDUnitInfo::GetInstance();
    for (IHWTypeInfo* candidate : catalogue) {
        if (candidate == nullptr || candidate->IsUndefinedType())
            continue;
        bool match;
        if (!wantedId.IsEmpty() && qualifierIsGuid) {
            // A GUID qualifier names the type itself.
            match = candidate->HasHWTypeGUID(qualifierGuid);
        } else if (!wantedId.IsEmpty()) {
            CString id;
            units.GetHWUnitIDText(candidate, id);
            match = id.CompareNoCase(wantedId) == 0;
        } else {
            CString name;
            units.GetDescription(candidate, name);
            match = !text.IsEmpty() && name.CompareNoCase(text) == 0 &&
                    (!qualifierIsGuid || candidate->HasHWTypeGUID(qualifierGuid));
        }
        if (match && !qualifier.IsEmpty() && !qualifierIsGuid)
            match = InLibraryOfName(candidate, qualifier);
        if (match) {
            type = candidate;
            return 0;
        }
    }
    return kTypeNotFound;
}

HRESULT GetValidHardwarePositions(OpenIF* scope, IHWUnit* parent, const OIHWTypeArgument& argument,
                                  const CString& qualifier, XMLTextWriter& writer) {
    return RunOIOperation<OIHardwareUnit>(scope, [&](OIHardwareUnit& component) -> HRESULT {
        if (parent == nullptr) {
            component.SetError(kOIMsgBadPath);
            return OI_E_PATH;
        }
        CString text;
        uint32_t number = 0;
        IHWTypeInfo* type = nullptr;
        if (!TypeArgumentParts(argument, text, number) ||
            ResolveHardwareType(parent, text, number, qualifier, type) != 0) {
            component.SetError(kOIMsgBadHWType);
            return OI_E_TYPE;
        }
        StartOIDocumentElement(writer, component, "HWPositions");
        uint32_t status = 0;
        for (uint16_t position = parent->GetFirstPosition(status); status == 0;
             position = parent->GetNextPosition(position, status)) {
            if (!parent->CanAddHWUnitOfType(type, position))
                continue;
            writer.StartElement("HWPosition");
            writer.AddAttributeInt("Value", position);
            writer.EndElement();
        }
        writer.EndElement();
        return S_OK;
    });
}

int32_t CreateHWUnit(OpenIF* scope, IHWUnit* parent, uint16_t position, const CString& text, uint32_t number,
                     const CString& qualifier, IHWUnit*& unit) {
    unit = nullptr;
    const bool storageForm = scope != nullptr && scope->IsSourceCodeForm();
    const bool plain = storageForm || (scope != nullptr && scope->IsCopyMode());
    IHWTypeInfo* type = nullptr;
    ResolveHardwareType(parent, text, number, qualifier, type);
    if (type == nullptr && !storageForm)
        return kTypeNotFound;
    if (!storageForm && !parent->CanAddHWUnitOfType(type, position))
        return kPositionNotAllowed;
    GUID typeGuid{};
    XMLUtility::TryStringToGuid(text, typeGuid);
    GUID qualifierGuid{};
    XMLUtility::TryStringToGuid(qualifier, qualifierGuid);
    if (type != nullptr) {
        uint32_t status = kHWUnitOk;
        unit = plain ? parent->CreateChildUnit(type) : parent->CreateHWUnitRec(type, status);
        if (unit != nullptr && MapHWResultCode(&status) != 0) {
            delete CCO_HWUnit::From(unit);
            unit = nullptr;
        }
    } else {
        unit = IHWUnit_Creator::CreateUndefHWUnit(number, qualifierGuid);
        if (unit != nullptr)
            unit->SetParentUnit(parent);
    }
    if (unit == nullptr)
        return kNothingCreated;
    const uint32_t pasted = unit->PasteHWUnit(parent, position, plain);
    const int32_t result = static_cast<int32_t>(MapHWResultCode(&pasted));
    if (result != 0) {
        delete CCO_HWUnit::From(unit);
        unit = nullptr;
        return result;
    }
    return 0;
}

HRESULT NewHardwareUnit(OpenIF* scope, const CString& hwPath, const OIHWTypeArgument& argument,
                        const CString& qualifier, const CString& content, const CString& redundantTo,
                        std::u16string* messages) {
    return RunOIOperation<OIHardwareUnit>(scope, [&](OIHardwareUnit& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        auto refuse = [&](HRESULT code, uint32_t messageId) {
            return RefuseWithoutMessages(component, *messages, code, messageId);
        };
        result = component.CheckProjectPermission();
        if (FAILED(result))
            return refuse(result, 0);
        ControlSystem* controller = nullptr;
        CHWAddress address;
        if (!SplitHWUnitPath(redundantTo.IsEmpty() ? hwPath : redundantTo, controller, address) ||
            address.IsEmpty())
            return refuse(OI_E_PATH, kOIMsgBadPath);
        if (controller == nullptr)
            return refuse(OI_E_DOESNTEXIST, kOIMsgNoController);
        CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
        IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
        CHWAddress parentAddress = address;
        parentAddress.Pop();
        IHWUnit* parent = top != nullptr ? top->FindHWUnitByAddress(parentAddress) : nullptr;
        IHWUnit* existing = top != nullptr ? top->FindHWUnitByAddress(address) : nullptr;
        if (parent == nullptr)
            return refuse(OI_E_PATH, kOIMsgBadPath);
        // Nothing in the hardware model marks units of kind 1 yet: only the kind closed to the open
        // interface is refused.
        if (parent->GetUnitKind() == kClosedUnitKind) {
            messages->clear();
            return NoAccessToUnit(component, controller, *parent);
        }
        result = component.CheckReserved(ReservationOwnerOf(*parent));
        if (FAILED(result))
            return refuse(result, 0);
        if (scope != nullptr)
            scope->SetHWUnitInWork(CCO_HWUnit::From(parent));

        IHWUnit* unit = nullptr;
        if (redundantTo.IsEmpty()) {
            if (existing != nullptr)
                return refuse(OI_E_ALREADYEXIST, kOIMsgHWUnitExists);
            CString text;
            uint32_t number = 0;
            if (!TypeArgumentParts(argument, text, number))
                return refuse(OI_E_TYPE, kOIMsgBadHWType);
            const int32_t created =
                CreateHWUnit(scope, parent, address.Last(), text, number, qualifier, unit);
            switch (created) {
            case 0:
                break;
            case kTypeNotFound:
                return refuse(OI_E_TYPE, kOIMsgBadHWType);
            case kTypeRefused:
                return refuse(OI_E_TYPE, kOIMsgHWTypeNotPlaceable);
            case kNothingCreated:
                return refuse(E_FAIL, kOIMsgHWUnitNotCreated);
            case kPositionNotAllowed:
                return refuse(E_FAIL, kOIMsgPositionRefused);
            default: {
                CString code;
                code.Format("%d", created);
                CString text;
                LoadOITextWith(kOIMsgHWUnitCreateCode, code, text);
                component.SetResult(E_FAIL);
                component.SetMessage(text);
                messages->clear();
                return E_FAIL;
            }
            }
            if (unit->HasUndefinedType())
                mPrint(1, "Undefined HW Unit created! (Address=%s, Type=%s, HW-Id=%d, Qualifier=%s)\n",
                       address.ToString().c_str(), text.GetString(), static_cast<int>(number),
                       qualifier.GetString());
        } else {
            unit = existing;
            if (unit == nullptr)
                return refuse(OI_E_DOESNTEXIST, kOIMsgNoHWUnit);
            ControlSystem* ignored = nullptr;
            CHWAddress backupAddress;
            if (!SplitHWUnitPath(hwPath, ignored, backupAddress) || backupAddress.IsEmpty())
                return refuse(OI_E_PATH, kOIMsgBadPath);
            result = MakeRedundantPair(component, *unit, backupAddress.Last());
            if (FAILED(result)) {
                messages->clear();
                return result;
            }
        }
        parent->MarkChanged();
        ProjectViewServices().ReportChange(CCO_HWUnit::From(parent));
        if (unit->HasUndefinedType())
            return S_OK;
        if (!content.IsEmpty())
            return SetHardwareUnit(scope, unit, content, messages);
        MessageBucket bucket;
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        return S_OK;
    });
}

HRESULT MoveHardwareUnitTo(OpenIF* scope, const CString& oldHwPath, const CString& newHwPath, bool doSwap) {
    return RunOIOperation<OIHardwareUnit>(scope, [&](OIHardwareUnit& component) -> HRESULT {
        ControlSystem* controller = nullptr;
        IHWUnit* unit = nullptr;
        IHWUnit* parent = nullptr;
        HRESULT result = FindChangeableUnit(component, oldHwPath, controller, unit, parent);
        if (FAILED(result))
            return result;
        // The placement lock of a type and the external configuration are not in the hardware model
        // yet: no unit is refused for them.
        // The target: the same controller and the same parent, one position.
        ControlSystem* newController = nullptr;
        CHWAddress newAddress;
        if (!SplitHWUnitPath(newHwPath, newController, newAddress) || newAddress.IsEmpty() ||
            newController != controller) {
            component.SetError(kOIMsgBadPath);
            return OI_E_PATH;
        }
        CHWAddress parentAddress;
        parent->GetHWAddress(parentAddress);
        const uint16_t position = newAddress.Last();
        newAddress.Pop();
        if (newAddress != parentAddress) {
            component.SetError(kOIMsgBadPath);
            return OI_E_PATH;
        }
        result = component.CheckReserved(ReservationOwnerOf(*parent));
        if (SUCCEEDED(result))
            result = component.CheckReserved(ReservationOwnerOf(*unit));
        if (FAILED(result))
            return result;
        const bool simulation = unit->GetSimulationFlag();
        IHWUnit* other = parent->FindChildAtPosition(position);
        bool otherSimulation = false;
        int32_t moved;
        if (other == nullptr) {
            moved = MoveHWUnitToFreePosition(*parent, *unit, position);
        } else if (other == unit && doSwap) {
            moved = 0;
        } else if (!doSwap) {
            component.SetError(kOIMsgPositionRefused);
            return E_FAIL;
        } else {
            result = component.CheckReserved(ReservationOwnerOf(*other));
            if (FAILED(result))
                return result;
            otherSimulation = other->GetSimulationFlag();
            moved = SwapHardwareUnits(parent, CCO_HWUnit::From(unit), CCO_HWUnit::From(other));
        }
        if (moved == kPositionNotAllowed) {
            component.SetError(kOIMsgPositionRefused);
            return E_FAIL;
        }
        unit->SetSimulationFlag(simulation);
        if (other != nullptr && other != unit)
            other->SetSimulationFlag(otherSimulation);
        parent->MarkChanged();
        ProjectViewServices().ReportChange(CCO_HWUnit::From(parent));
        return S_OK;
    });
}

namespace {

// The sub-units the new type cannot hold where they sit go, with their connections.
void DropSubUnitsTheTypeRefuses(IHWUnit& unit) {
    std::vector<IHWUnit*> refused;
    for (uint32_t index = 0; index < unit.GetNumberOfChildUnits(); ++index) {
        IHWUnit* child = unit.GetChildUnitAtIndex(index);
        if (child != nullptr && (child->HasUndefinedType() ||
                                 !unit.CanHoldChildType(child->GetHWTypeInfo(), child->GetPosition())))
            refused.push_back(child);
    }
    for (IHWUnit* child : refused) {
        CC_Objects::DeleteConnectionsOfUnit(child);
        delete CCO_HWUnit::From(child);
    }
}

} // namespace

HRESULT ReplaceHardwareUnitType(OpenIF* scope, const CString& hwPath, const OIHWTypeArgument& argument,
                                const CString& qualifier) {
    return RunOIOperation<OIHardwareUnit>(scope, [&](OIHardwareUnit& component) -> HRESULT {
        ControlSystem* controller = nullptr;
        IHWUnit* unit = nullptr;
        IHWUnit* parent = nullptr;
        HRESULT result = FindChangeableUnit(component, hwPath, controller, unit, parent);
        if (FAILED(result))
            return result;
        // No hardware definition carries a configuration mode yet: no ancestor locks the type.
        if (!parent->HasUndefinedType() && unit->GetHWTypeIdentifier() != nullptr &&
            CHWDTopology::GetInstance()->IsFixedPosition(parent->GetHWTypeInfo(),
                                                         *unit->GetHWTypeIdentifier(), unit->GetPosition())) {
            component.SetError(kOIMsgHWUnitLocked);
            return OI_E_PATH;
        }
        result = component.CheckReserved(ReservationOwnerOf(*unit));
        for (uint32_t index = 0; SUCCEEDED(result) && index < unit->GetNumberOfChildUnits(); ++index)
            result = component.CheckHWUnitTreeReserved(CCO_HWUnit::From(unit->GetChildUnitAtIndex(index)));
        if (FAILED(result))
            return result;
        CString text;
        uint32_t number = 0;
        if (!TypeArgumentParts(argument, text, number)) {
            component.SetError(kOIMsgBadHWType);
            return OI_E_TYPE;
        }
        IHWTypeInfo* type = nullptr;
        if (ResolveHardwareType(parent, text, number, qualifier, type) != 0) {
            component.SetError(kOIMsgHWTypeNotPlaceable);
            return OI_E_DOESNTEXIST;
        }
        if (!parent->CanHoldChildType(type, unit->GetPosition())) {
            component.SetError(kOIMsgPositionRefused);
            return OI_E_PATH;
        }
        if (type != unit->GetHWTypeInfo()) {
            HWTypeIdentifier* identifier = CHWDUnitInfo::GetInstance()->GetHWUnitID(type);
            if (identifier != nullptr)
                unit->SetHWTypeIdentifier(*identifier);
            unit->SetHWTypeRef(type);
            DropSubUnitsTheTypeRefuses(*unit);
        }
        unit->MarkChanged();
        if (scope != nullptr)
            scope->SetHWUnitInWork(CCO_HWUnit::From(unit));
        ProjectViewServices().ReportChange(CCO_HWUnit::From(unit));
        return S_OK;
    });
}

HRESULT DeleteHardwareUnit(OpenIF* scope, const CString& hwPath, bool removeRedundantOnly) {
    return RunOIOperation<OIHardwareUnit>(scope, [&](OIHardwareUnit& component) -> HRESULT {
        ControlSystem* controller = nullptr;
        IHWUnit* unit = nullptr;
        IHWUnit* parent = nullptr;
        HRESULT result = FindUnitAndParent(component, hwPath, controller, unit, parent);
        if (FAILED(result))
            return result;
        if (unit == nullptr || parent == nullptr) {
            component.SetError(kOIMsgNoHWUnit);
            return OI_E_DOESNTEXIST;
        }
        result = component.CheckProjectPermission();
        if (SUCCEEDED(result) && !removeRedundantOnly)
            result = component.CheckReserved(ReservationOwnerOf(*parent));
        if (SUCCEEDED(result))
            result = component.CheckHWUnitTreeReserved(CCO_HWUnit::From(unit));
        if (FAILED(result))
            return result;
        IHWUnit& tested = removeRedundantOnly ? *unit : *parent;
        if (!IsOpenUnitKind(tested))
            return NoAccessToUnit(component, controller, tested);
        if ((scope == nullptr || !scope->IsIEC61850Conf()) && IsRemovalLocked(*unit)) {
            component.SetError(kOIMsgHWUnitLocked);
            return E_ACCESSDENIED;
        }
        if (removeRedundantOnly) {
            uint32_t state = 0;
            int32_t backup = -1;
            uint8_t kind = 0;
            unit->GetRedundancyInfo(state, backup, kind);
            if (state != kRedundantState) {
                component.SetError(kOIMsgNoHWUnit);
                return OI_E_DOESNTEXIST;
            }
            unit->SetRedundancyState(unit->IsRedundancyType() ? 1 : 0);
            unit->SetHWUnitBackupPosition(-1);
            unit->MarkChanged();
            if (scope != nullptr)
                scope->SetHWUnitInWork(CCO_HWUnit::From(unit));
            ProjectViewServices().ReportChange(CCO_HWUnit::From(unit));
            return S_OK;
        }
        if (IsNotRemovable(*unit, *parent)) {
            component.SetError(kOIMsgHWUnitLocked);
            return E_FAIL;
        }
        CC_Objects::DeleteConnectionsOfUnit(unit);
        delete CCO_HWUnit::From(unit);
        parent->MarkChanged();
        if (scope != nullptr)
            scope->SetHWUnitInWork(CCO_HWUnit::From(parent));
        ProjectViewServices().ReportChange(CCO_HWUnit::From(parent));
        return S_OK;
    });
}

bool IsExternallyConfigurableHWUnitPath(const CString& path) {
    ControlSystem* controller = nullptr;
    CHWAddress address;
    if (!SplitHWUnitPath(path, controller, address) || controller == nullptr)
        return false;
    CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
    IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
    IHWUnit* unit = top != nullptr ? top->FindHWUnitByAddress(address) : nullptr;
    if (unit == nullptr || unit->GetUnitKind() == kClosedUnitKind || unit->HasUndefinedType())
        return false;
    IHWDExternalConfig& external = *CHWDExternalConfig::GetInstance();
    return external.GetConfigAtDownload(unit->GetHWTypeInfo()) != 0 ||
           external.GetConfigOnDemand(unit->GetHWTypeInfo()) != 0;
}
