// A unit's protocol-handler facades: which unit holds the facades that serve a unit, when a unit creates
// its own, and their release; and the unit's answers to the reservation questions.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/session_log.h"
#include "runtime/system/host/permission_manager.h"
#include "runtime/system/host/protocol_handler_facade.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/cc_objects/HWConfiguration/ihw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/controller_links.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/hw_unit_facade_creator.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <atomic>

namespace {

std::atomic<HWUnitFacadeCreator> gFacadeCreator{nullptr};

// Releases a facade the unit owns and clears the pointer.
template <class Facade> void ReleaseFacade(Facade*& facade) {
    if (facade != nullptr)
        facade->Release();
    facade = nullptr;
}

} // namespace

void SetHWUnitFacadeCreator(HWUnitFacadeCreator creator) {
    NoteHookSlot("SetHWUnitFacadeCreator", creator != nullptr);
    gFacadeCreator.store(creator);
}

// ---- Which facade serves the unit ----

bool CCO_HWUnit::SharesParentFacade() {
    if (m_pHWUnitParent == nullptr)
        return false;
    const bool inherits = InheritsParentInterface();
    bool sameInterface = false;
    if (HasInterfaceRole() && m_pHWUnitParent->HasInterfaceRole()) {
        GUID own, parents;
        GetInterfaceGuid(own);
        m_pHWUnitParent->GetInterfaceGuid(parents);
        sameInterface = own == parents;
    }
    if (!sameInterface && !inherits)
        return false;
    if (sameInterface && !inherits) {
        GUID ownClass, parentClass;
        GetInterfaceClassGuid(ownClass);
        m_pHWUnitParent->GetInterfaceClassGuid(parentClass);
        Assertion(ownClass == parentClass, "The class ctrl GUID differs between the HWUnit and its parent!");
    }
    return true;
}

// The unit's own facade, else the one of the ancestor it shares its facades with.
template <class Facade>
Facade* CCO_HWUnit::LookUpFacade(Facade* Facades::*own, Facade* (CCO_HWUnit::*inherited)()) {
    if (HasUndefinedType())
        return nullptr;
    if (m_Facades.*own != nullptr)
        return m_Facades.*own;
    return SharesParentFacade() ? (m_pHWUnitParent->*inherited)() : nullptr;
}

CPhConfigTav_Facade* CCO_HWUnit::GetConfigurationFacade() {
    return LookUpFacade(&Facades::configuration, &CCO_HWUnit::GetConfigurationFacade);
}

CPhIOAccessTav_Facade* CCO_HWUnit::GetIOAccessFacade() {
    return LookUpFacade(&Facades::ioAccess, &CCO_HWUnit::GetIOAccessFacade);
}

CPhExternalConfigTav_Facade* CCO_HWUnit::GetExternalConfigFacade() {
    return LookUpFacade(&Facades::externalConfig, &CCO_HWUnit::GetExternalConfigFacade);
}

void CCO_HWUnit::SetConfigurationFacade(CPhConfigTav_Facade* facade) {
    m_Facades.configuration = facade;
}

void CCO_HWUnit::SetIOAccessFacade(CPhIOAccessTav_Facade* facade) {
    m_Facades.ioAccess = facade;
}

void CCO_HWUnit::SetExternalConfigFacade(CPhExternalConfigTav_Facade* facade) {
    m_Facades.externalConfig = facade;
}

// ---- Creating and releasing ----

uint32_t CCO_HWUnit::CreateFacade() {
    IHWUnit* parent = nullptr;
    if (GetParentUnit(&parent) != kHWUnitOk || parent == nullptr)
        return kHWUnitOk;
    CCO_HWUnit* parentUnit = From(parent);
    const bool parentRole = parentUnit->HasInterfaceRole();
    const bool ownRole = HasInterfaceRole();
    uint32_t error = kHWUnitOk;
    if (ownRole) {
        bool create = false;
        if (m_Facades.configuration == nullptr) {
            if (parentRole) {
                GUID own, parents;
                GetInterfaceGuid(own);
                parentUnit->GetInterfaceGuid(parents);
                create = own != parents;
            } else {
                create = !parentUnit->HasUndefinedType();
            }
        }
        if (create)
            error = NewFacadeInstance();
    } else if (parentRole && !HasUndefinedType() && !InheritsParentInterface()) {
        CHWAddress address;
        GetHWAddress(address);
        mPrint(2, "CCO_HWUnit::CalculateFacadeStatus: Unit on address '%s' should be a simple IO",
               address.ToString().c_str());
        error = kHWUnitNotSimpleIO;
    }
    if (error == kHWUnitOk)
        return kHWUnitOk;
    ReportFacadeCreationFailure();
    mPrint(2, "CCO_HWUnit::CreateFacade - error code: %d", static_cast<int>(error));
    return kHWUnitFacadeFailed;
}

uint32_t CCO_HWUnit::NewFacadeInstance() {
    const HWUnitFacadeCreator creator = gFacadeCreator.load();
    if (creator == nullptr)
        return kHWUnitInvalidArgument;
    Facades created;
    const uint32_t result = creator(*this, created.configuration, created.ioAccess, created.externalConfig);
    if (result == kHWUnitOk) {
        SetConfigurationFacade(created.configuration);
        SetIOAccessFacade(created.ioAccess);
        SetExternalConfigFacade(created.externalConfig);
    }
    return result;
}

void CCO_HWUnit::CreateFacadesWithChildren() {
    CreateFacade();
    for (IHWUnit* child : m_ChildUnits)
        child->CreateFacade();
}

void CCO_HWUnit::ReportFacadeCreationFailure() {
    GUID classGuid;
    GetInterfaceGuid(classGuid);
    mPrint(1, "Unable to create Ph with class guid: %s", FormatGuidBraced(classGuid).GetString());
}

uint32_t CCO_HWUnit::DeleteAllFacades() {
    try {
        ReleaseFacade(m_Facades.configuration);
        ReleaseFacade(m_Facades.ioAccess);
        ReleaseFacade(m_Facades.externalConfig);
        ReleaseFacades();
    } catch (...) {
        mPrint(3, "E: %s(): Unexpected exception.", "CCO_HWUnit::DeleteAllFacades");
        return kHWUnitFacadeFailed;
    }
    return kHWUnitOk;
}

void CCO_HWUnit::ReleaseFacades() {
    ReleaseFacade(m_SavedFacades.configuration);
    ReleaseFacade(m_SavedFacades.ioAccess);
    ReleaseFacade(m_SavedFacades.externalConfig);
}

// ---- Reservation ----

bool CCO_HWUnit::HasPermission(int32_t operation) {
    return CPermissionManager::Instance()->HasPermission(GetHWUnitGuid(), operation);
}

void CCO_HWUnit::GetReservationName(CString& name) const {
    auto* self = const_cast<CCO_HWUnit*>(this);
    ControlSystem* controller = self->GetControlSystem();
    name = controller != nullptr ? ControllerName(controller) : CString();
    CHWAddress address;
    self->GetHWAddress(address);
    if (!address.IsEmpty())
        name += CString(".") + address.ToString().c_str();
}

Reservable* CCO_HWUnit::GetReservationOwner() {
    if (HasOwnReservation())
        return this;
    if (IsTopHWUnit()) {
        ControlSystem* controller = m_pHWConfiguration->GetControlSystem();
        return controller != nullptr ? ControllerReservable(controller) : nullptr;
    }
    return m_pHWUnitParent != nullptr ? m_pHWUnitParent->GetReservationOwner() : nullptr;
}

void CCO_HWUnit::GetGUID(GUID& guid) const {
    guid = const_cast<CCO_HWUnit*>(this)->GetHWUnitGuid();
}
