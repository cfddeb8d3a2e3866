#include "source/DataLayer/cc_objects/ControllerConfig/hw_library_answers.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/hw_address.h"
#include "runtime/system/host/protocol_handler_facade.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_external_config.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace {

// The handler's settings update is its operation 2.
constexpr uint32_t kUpdateSettingsOperation = 2;
// The facades' failure answer.
constexpr int32_t kExtConfigFacadeFailed = 2;

CCO_HWUnit* AnsweringUnit(void* object) {
    return CCO_HWUnit::From(AsHWUnit(object));
}

const HWObject* LibraryElementObject(const void* element) {
    const uint32_t kind = ElemType(element);
    return kind >= vHWObject && kind <= vHWDFile ? static_cast<const HWObject*>(element) : nullptr;
}

IHWTypeInfo* DefinedTypeOfUnit(CCO_HWUnit* unit) {
    return unit != nullptr ? unit->GetDefinedHWTypeInfo() : nullptr;
}

} // namespace

namespace HWLibraryAnswers {

GUID GetTypeGuid(const void* element) {
    if (ElemType(element) != vHWType)
        return GUID{};
    return static_cast<const HWType*>(element)->GetGuidValue();
}

CString GetElementName(const void* element) {
    const HWObject* object = LibraryElementObject(element);
    return object != nullptr ? object->GetName() : CString();
}

bool IsTypeUsedIn(const void* type, void* configuration) {
    if (ElemType(type) != vHWType || ElemType(configuration) != vCCO_HWConfiguration)
        return false;
    return static_cast<const HWType*>(type)->IsUsedIn(static_cast<CCO_HWConfiguration*>(configuration));
}

void ConnectUnits(const ControlSystem& controller, HWLibraryUnit& library, std::vector<void*>* connected) {
    CCO_HWConfiguration* configuration = HWConfigurationOf(controller);
    // A configuration without its top unit has nothing to connect.
    if (configuration == nullptr || configuration->GetTopHWUnit() == nullptr)
        return;
    CC_Objects::HWUnitList units;
    configuration->ConnectToHWType(&library, &units, nullptr);
    if (connected != nullptr)
        for (CC_Objects::IHWUnit* unit : units)
            connected->push_back(static_cast<void*>(CCO_HWUnit::From(unit)));
}

bool PassesConfigurationTest(void* unit) {
    IHWTypeInfo* type = DefinedTypeOfUnit(AnsweringUnit(unit));
    return type != nullptr && type->GetHWUnitInfoReference() != nullptr;
}

bool AsksForExtConfigData(void* unit) {
    IHWTypeInfo* type = DefinedTypeOfUnit(AnsweringUnit(unit));
    return type != nullptr && CHWDExternalConfig::GetInstance()->GetConfigAtDownload(type) != 0;
}

int32_t GetComparedTypeId(void* unit) {
    CCO_HWUnit* child = AnsweringUnit(unit);
    CC_Objects::IHWUnit* parent = nullptr;
    if (child == nullptr || child->GetParentUnit(&parent) != 0 || parent == nullptr)
        return 0;
    const HWTypeIdentifier* identifier = parent->GetHWTypeIdentifier();
    return identifier != nullptr ? static_cast<int32_t>(identifier->GetIntValue()) : 0;
}

int32_t QueryExtConfigData(void* unit, uint32_t* value) {
    *value = 0;
    CCO_HWUnit* hwUnit = AnsweringUnit(unit);
    CPhExternalConfigTav_Facade* facade = hwUnit != nullptr ? hwUnit->GetExternalConfigFacade() : nullptr;
    if (facade == nullptr)
        return kExtConfigFacadeFailed;
    // The handler writes the data through the address it is given as its value word.
    uint32_t data = 0;
    const int32_t result =
        facade->GetExtConfigData(hwUnit, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&data)));
    if (result == 0)
        *value = data;
    return result;
}

void StoreExtConfigData(void* unit, uint32_t value) {
    if (CCO_HWUnit* hwUnit = AnsweringUnit(unit))
        hwUnit->SetStorageValue(value);
}

CString GetAddressText(void* unit) {
    CCO_HWUnit* hwUnit = AnsweringUnit(unit);
    if (hwUnit == nullptr)
        return CString();
    CHWAddress address;
    return hwUnit->GetHWAddress(address).ToString().c_str();
}

bool MarksForSettingsUpdate(void* unit) {
    CCO_HWUnit* hwUnit = AnsweringUnit(unit);
    return DefinedTypeOfUnit(hwUnit) != nullptr && hwUnit->HasInterfaceRole();
}

int32_t UpdateHandlerSettings(void* unit) {
    CCO_HWUnit* hwUnit = AnsweringUnit(unit);
    // Only the unit that holds the facade asks; units sharing their parent's leave it to the parent.
    CPhExternalConfigTav_Facade* facade =
        hwUnit != nullptr ? hwUnit->GetOwnFacades().externalConfig : nullptr;
    return facade != nullptr ? facade->UpdateSettings(hwUnit, kUpdateSettingsOperation) : 0;
}

} // namespace HWLibraryAnswers
