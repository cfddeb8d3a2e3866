#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/controller_keys.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/controller_address.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/test_applications.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

#include <cstdlib>

namespace {

constexpr int32_t kAddressCharacters = 32;

bool HasMarkerBelow(void* unit) {
    IHardwareServices& hardware = HardwareServices();
    if (hardware.HasTypeMarker(unit))
        return true;
    for (void* child = hardware.FirstChildUnit(unit); child != nullptr;
         child = hardware.NextSiblingUnit(child))
        if (HasMarkerBelow(child))
            return true;
    return false;
}

// A decimal number of at most a few digits with nothing else; -1 otherwise.
int32_t DecimalOrMinusOne(const CString& text) {
    if (text.IsEmpty() || text.GetLength() > 9)
        return -1;
    int32_t value = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A dotted IPv4 address of four decimal fields of 0 to 255, in host byte order.
bool ParseDottedAddress(const CString& text, uint32_t& address) {
    address = 0;
    int32_t fields = 0;
    int32_t start = 0;
    for (int32_t i = 0; i <= text.GetLength(); ++i) {
        if (i < text.GetLength() && text[i] != '.')
            continue;
        const int32_t value = DecimalOrMinusOne(text.Mid(start, i - start));
        if (value < 0 || value > 255 || ++fields > 4)
            return false;
        address = (address << 8) | static_cast<uint32_t>(value);
        start = i + 1;
    }
    return fields == 4;
}

// The high-integrity test of the tests and keys: with a hardware configuration, it must have a top
// unit; the type id decides.
bool IsHighIntegrityForKeys(const ControlSystem& controller) {
    if (GetHWConfiguration(controller) != nullptr && GetTopHWUnit(controller) == nullptr)
        return false;
    return IsHighIntegrityController(controller);
}

} // namespace

bool IsHWTreeReservedByOtherUser(void* unit) {
    if (unit == nullptr)
        return false;
    IHardwareServices& hardware = HardwareServices();
    if (hardware.IsUnitReservedByOtherUser(unit))
        return true;
    for (void* child = hardware.FirstChildUnit(unit); child != nullptr;
         child = hardware.NextSiblingUnit(child))
        if (IsHWTreeReservedByOtherUser(child))
            return true;
    return false;
}

bool ControlSystem::IsReservedByOtherUser() {
    if (GetReservationState() == ReservedByOther)
        return true;
    return IsHWTreeReservedByOtherUser(GetTopHWUnit(*this));
}

bool ControlSystem::HasMarkedHWType() const {
    void* top = ::GetHWConfiguration(*this) != nullptr ? ::GetTopHWUnit(*this) : nullptr;
    return top != nullptr && HasMarkerBelow(top);
}

int32_t ControlSystem::GetHWConfigStateFlag() const {
    if (void* configuration = ::GetHWConfiguration(*this))
        return HardwareServices().GetConfigurationStateFlag(configuration);
    if (void* element = GetRuntimeHWControlSysElement())
        return HardwareServices().GetRuntimeElementStateFlag(element);
    return 0;
}

uint32_t ControlSystem::GetAddressCode() const {
    const CString text = GetSystemIdentity().Left(kAddressCharacters);
    const int32_t colon = text.Find(':');
    int32_t number = 1;
    if (colon >= 0) {
        number = DecimalOrMinusOne(text.Mid(colon + 1));
        if (number < 1 || number > 50)
            return 0;
    }
    uint32_t address = 0;
    if (!ParseDottedAddress(colon >= 0 ? text.Left(colon) : text, address) ||
        !ControllerNetworkServices().IsHostAddress(address))
        return 0;
    const uint32_t flag = static_cast<uint32_t>(GetHWConfigStateFlag());
    const uint32_t mask =
        ((address >> 4) & 0x0F000000u) + 0x0FFFFFFFu + ((2u * static_cast<uint32_t>(number) + flag) << 28);
    return address & mask;
}

uint32_t ElfHash(const char* text) {
    uint32_t h = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h = h ^ (g >> 24) ^ g;
    }
    return h;
}

void ControlSystem::GetApplicationsHash(ChangeStamp& record) const {
    record = ChangeStamp(static_cast<int32_t>(GetApplicationsKey()));
}

uint32_t ControlSystem::GetApplicationsKey() const {
    uint32_t h = 0;
    for (FOURef* reference = FirstApplicationRef(); reference != nullptr;
         reference = static_cast<FOURef*>(SuccElem(reference))) {
        const FileOrganizationUnit* application = reference->GetTarget();
        if (application == nullptr)
            continue;
        const GUID& guid = application->GetIdentityGUID();
        const uint32_t words[4] = {
            guid.Data1, static_cast<uint32_t>(guid.Data2) | (static_cast<uint32_t>(guid.Data3) << 16),
            static_cast<uint32_t>(guid.Data4[0]) | (static_cast<uint32_t>(guid.Data4[1]) << 8) |
                (static_cast<uint32_t>(guid.Data4[2]) << 16) | (static_cast<uint32_t>(guid.Data4[3]) << 24),
            static_cast<uint32_t>(guid.Data4[4]) | (static_cast<uint32_t>(guid.Data4[5]) << 8) |
                (static_cast<uint32_t>(guid.Data4[6]) << 16) | (static_cast<uint32_t>(guid.Data4[7]) << 24)};
        for (uint32_t word : words)
            h ^= word;
        const uint32_t e = ElfHash(reference->GetName()) % 0x7FFFFFFFu + 1u;
        h ^= e;
        h = (h << 1) | (h >> 31);
    }
    return h;
}

ApplicationUnit* ControlSystem::FindCTAApplication() const {
    if (!IsHighIntegrityForKeys(*this) || CurrentProject == nullptr)
        return nullptr;
    const int32_t kind = GetCompilerTestKind(*this);
    for (void* e = Last(CurrentProject->GetApplicationList()); e != nullptr; e = PredElem(e)) {
        auto* application = static_cast<ApplicationUnit*>(e);
        const int32_t type = application->GetStoredAppType();
        if (type != kAppTypeCompilerTest && type != kAppTypeCompilerTestAlt)
            return nullptr;
        if (type == kind)
            return application;
    }
    return nullptr;
}

ApplicationUnit* ControlSystem::FirstApplicationOfType2() {
    for (FOURef* reference = FirstApplicationRef(); reference != nullptr;
         reference = static_cast<FOURef*>(SuccElem(reference))) {
        ApplicationUnit* application = reference->ResolveApplication();
        if (application != nullptr && application->GetStoredAppType() == kAppTypeVMTest)
            return application;
    }
    return nullptr;
}

FileOrganizationUnit* FindNamedItemInList(const FileOrganizationUnit& key, const void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        auto* unit = static_cast<FileOrganizationUnit*>(e);
        if (UnitNamesEqual(unit->GetName(), key.GetName()) && unit->GetVersion() == key.GetVersion())
            return unit;
    }
    return nullptr;
}

bool HasHighIntegrityTarget(const ApplicationUnit& application) {
    for (FOURef* reference = application.FirstTargetSystemRef(); reference != nullptr;
         reference = static_cast<FOURef*>(SuccElem(reference))) {
        FileOrganizationUnit* target = reference->GetTarget();
        if (target == nullptr || !target->IsControlSystem())
            return false;
        if (IsHighIntegrityForKeys(*static_cast<ControlSystem*>(target)))
            return true;
    }
    return false;
}

bool GetRootModTypeSimulationFlag(const ApplicationUnit& application) {
    const RootModType* type = application.GetRootModule() != nullptr ? application.GetRootModType() : nullptr;
    return type != nullptr && type->GetSimulationFlag();
}
