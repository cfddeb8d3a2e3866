#include "source/ApplicationLayer/OpenInterface/Lookups/oi_model_hardware.h"

#include "runtime/base/hw_address.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Connections/ihw_application_list.h"
#include "source/DataLayer/cc_objects/Connections/ihw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <list>

namespace {

class ModelHardware final : public OIHardwareModel {
public:
    HWLibraryUnit* FindHWLibraryByName(const CString& name) override {
        if (CurrentProject == nullptr)
            return nullptr;
        if (!IsVersionedName(name))
            return CurrentProject->FindHWLibrary(name);
        CString plain = name;
        const CVersion version = SplitVersionedName(plain);
        return CurrentProject->FindHWLibraryByNameAndVersion(plain, version);
    }
    HWType* FindHWTypeByBinaryGUID(HWLibraryUnit* library, const GUID& guid) override {
        return library != nullptr ? static_cast<HWType*>(::FindHWTypeByBinaryGUID(*library, guid)) : nullptr;
    }
    HWType* FindHWTypeByName(HWLibraryUnit* library, const CString& name) override {
        return library != nullptr ? static_cast<HWType*>(::FindHWTypeByName(*library, name)) : nullptr;
    }
    CCO_HWUnit* FindHWUnitByPath(const CString& path) override {
        ControlSystem* controller = nullptr;
        CC_Objects::IHWUnit* unit = nullptr;
        ::FindHWUnitByPath(path, controller, unit);
        return CCO_HWUnit::From(unit);
    }
    Reservable* GetReservationOwner(CCO_HWUnit* unit) override {
        return unit != nullptr ? dynamic_cast<Reservable*>(unit->GetReservationOwner()) : nullptr;
    }
    int32_t GetSubUnitCount(CCO_HWUnit* unit) override {
        return unit != nullptr ? static_cast<int32_t>(unit->GetNumberOfChildUnits()) : 0;
    }
    CCO_HWUnit* GetSubUnit(CCO_HWUnit* unit, int32_t index) override {
        return unit != nullptr && index >= 0
                   ? CCO_HWUnit::From(unit->GetChildUnitAtIndex(static_cast<uint32_t>(index)))
                   : nullptr;
    }
    CString GetUnitName(CCO_HWUnit* unit) override {
        return unit != nullptr ? unit->GetInstanceName() : CString();
    }
    int32_t GetPosition(CCO_HWUnit* unit) override { return unit != nullptr ? unit->GetPosition() : 0; }
    CHWAddress GetAddress(CCO_HWUnit* unit) override {
        CHWAddress address;
        if (unit != nullptr)
            unit->GetHWAddress(address);
        return address;
    }
    bool MoveToPositionIsValid(CCO_HWUnit* unit, int32_t position) override {
        return unit != nullptr && position >= 0 &&
               unit->MoveToPositionIsValid(static_cast<uint16_t>(position));
    }
    std::vector<void*> CollectVariableConnections(CCO_HWUnit* unit) override {
        std::vector<void*> connections;
        for (CC_Objects::IHWVarConnection* connection : CC_Objects::CollectConnectionsOfUnitTree(unit))
            connections.push_back(connection);
        return connections;
    }
    void SetConnectionAddress(void* connection, const CHWAddress& address) override {
        // The levels below the unit's own stay; the connection is entered again under its new address.
        CC_Objects::MoveConnections({static_cast<CC_Objects::IHWVarConnection*>(connection)}, nullptr,
                                    address);
    }
    void BeginUnitsChange(CCO_HWUnit*, CCO_HWUnit*) override {}
    void EndUnitsChange(CCO_HWUnit*, CCO_HWUnit*) override {}
    void CutHWUnits(CCO_HWUnit* a, CCO_HWUnit* b) override {
        if (a != nullptr)
            a->CutHWUnits();
        if (b != nullptr)
            b->CutHWUnits();
    }
    int32_t PasteHWUnit(void* context, CCO_HWUnit* unit, int32_t position) override {
        auto* parent = static_cast<CC_Objects::IHWUnit*>(context);
        if (unit == nullptr || parent == nullptr || position < 0)
            return kHWUnitInvalidArgument;
        return static_cast<int32_t>(unit->PasteHWUnit(parent, static_cast<uint16_t>(position), false));
    }
    int32_t MapHWResultCode(int32_t status) override {
        const auto result = static_cast<uint32_t>(status);
        return static_cast<int32_t>(::MapHWResultCode(&result));
    }
    void* FindAccessVariableData(const CString& controllerName) override {
        return ::FindAccessVariableData(controllerName);
    }
    void CollectAccessVariablesOfKind(void* data, std::vector<void*>& entries, int32_t kind) override {
        if (data == nullptr)
            return;
        AccessVariableList list;
        static_cast<AccessVariableData*>(data)->CollectOfKind(kind, list);
        // The table keeps the entries alive.
        for (const AccessVariableEntryRef& entry : list)
            entries.push_back(entry.get());
    }
    // Matched at the start of the variable's path: exactly the references the rename moves.
    bool CollectVariableReferences(const CString& unitName, const CString& instancePath,
                                   std::vector<CString>& names) override {
        names.clear();
        std::list<CString> found;
        pString unit = NewStringFromCString(unitName);
        const bool resolved = ResolveEncodedReferenceList(unit, instancePath, 1, 0, found, true);
        DeleteString(&unit);
        names.assign(found.begin(), found.end());
        return resolved;
    }
    void RenameVariableReferences(const CString& unitName, const CString& oldPrefix,
                                  const CString& newPrefix) override {
        CC_Objects::IHWApplicationList::getInstance()->RenameVariablePrefix(unitName.str(), oldPrefix.str(),
                                                                            newPrefix.str());
        RenameLinkReferences(unitName, oldPrefix, newPrefix);
    }
};

// The storage's lists of where a name is referenced ask the hardware connections and the link tables:
// the name is an application, the prefix a filter on its variables, the integers match-at-start and
// all.
bool HardwareConnectionReferences(const char* name, const char* prefix, int32_t first, int32_t second,
                                  uint32_t size, char* buffer) {
    return CC_Objects::IHWApplicationList::getInstance()->GetConnectedChannels(name, prefix, first != 0,
                                                                               second != 0, size, buffer);
}

bool AccessVariableReferences(const char* name, const char* prefix, int32_t first, int32_t second,
                              uint32_t size, char* buffer) {
    return ListAccessVariableReferences(name, prefix, first != 0, second != 0, size, buffer);
}

} // namespace

void RegisterOIModelHardware() {
    static ModelHardware hardware;
    SetOIHardwareModel(&hardware);
    SetReferenceProviders(HardwareConnectionReferences, AccessVariableReferences);
}
