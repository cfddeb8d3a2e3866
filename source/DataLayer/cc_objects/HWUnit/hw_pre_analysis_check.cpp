#include "source/DataLayer/cc_objects/HWUnit/hw_pre_analysis_check.h"

#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_interface_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_library_visitors.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_message_services.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace CC_Objects {

namespace {

constexpr int32_t kNotKindOne = 9401;
constexpr int32_t kUndefinedType = 9402;
constexpr int32_t kParentRefusesType = 9403;
constexpr int32_t kNoRedundancyDescription = 9404;
constexpr int32_t kBackupOnOwnPosition = 9405;
constexpr int32_t kUnexpectedBackupPosition = 9406;
constexpr int32_t kBackupPositionRefused = 9407;
constexpr int32_t kRequiredSubUnitMissing = 9408;
constexpr int32_t kSubUnitOfOtherLibrary = 9409;
constexpr int32_t kTooManyInstances = 9410;
constexpr int32_t kPositionBesideSibling = 9411;
constexpr int32_t kBackupBesideSibling = 9412;
constexpr int32_t kNestedIOSystem = 9413;
constexpr int32_t kInstanceNameTaken = 9414;
constexpr int32_t kPositionTwice = 9416;
constexpr int32_t kNoProperFirstChild = 9009;

constexpr uint32_t kNestedIOSystemType = 4;
constexpr uint32_t kCPUUnitFlag = 8;
constexpr uint32_t kBasicRack = 37761800;
constexpr uint32_t kOlderBasicModule = 21495809;

CString AddressText(IHWUnit* unit) {
    CHWAddress address;
    unit->GetHWAddress(address);
    return CString(address.ToString().c_str());
}

IHWUnit* ParentOf(IHWUnit* unit) {
    IHWUnit* parent = nullptr;
    return unit->GetParentUnit(&parent) == 0 ? parent : nullptr;
}

std::vector<IHWUnit*> ChildrenOf(IHWUnit* unit) {
    std::vector<IHWUnit*> children;
    const uint32_t count = unit->GetNumberOfChildUnits();
    for (uint32_t i = 0; i < count; ++i)
        children.push_back(unit->GetChildUnitAtIndex(i));
    return children;
}

HWLibraryUnit* LibraryOfType(IHWTypeInfo* type) {
    HWType* hwType = type != nullptr ? type->GetHWType() : nullptr;
    return hwType != nullptr ? HWTypeInfoModel().GetHWLibrary(hwType) : nullptr;
}

GUID LibraryGuidOf(IHWTypeInfo* type) {
    GUID guid{};
    if (type != nullptr)
        type->GetLibraryGUID(guid);
    return guid;
}

// "name major.minor-build" of the library, as the information lines show it.
void LogLibraryLine(const char* format, IHWTypeInfo* type) {
    HWLibraryUnit* library = LibraryOfType(type);
    IHWTypeInfoModel& model = HWTypeInfoModel();
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    CString name;
    if (library != nullptr) {
        name = model.GetLibraryName(library);
        model.GetLibraryVersion(library, major, minor, build);
    }
    CString version;
    version.Format("%d.%d-%d", static_cast<int>(major), static_cast<int>(minor), static_cast<int>(build));
    mPrint(0, format, name.GetString(), version.GetString());
}

// The basic library's racks of 6.0 accepted a module their type description does not list.
bool IsAcceptedBasicRackModule(IHWTypeInfo* parentType, IHWTypeInfo* type) {
    HWLibraryUnit* library = LibraryOfType(parentType);
    IHWTypeInfoModel& model = HWTypeInfoModel();
    if (library == nullptr || !model.IsBasicHWLibrary(library))
        return false;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    model.GetLibraryVersion(library, major, minor, build);
    return !VersionIsBelow(major, minor, build, 6, 0, 0) && VersionIsBelow(major, minor, build, 6, 1, 0) &&
           TypeNumberOf(parentType) == kBasicRack && TypeNumberOf(type) == kOlderBasicModule;
}

} // namespace

void PreAnalysisCheck::Report(IHWUnit* unit, int32_t code, const CString* text) {
    ControlSystem* controller = unit->GetControlSystem();
    if (controller == nullptr) {
        mPrint(2, "PreAnalysisCheck: message %d for a unit without controller (HWUnit: %s)",
               static_cast<int>(code), AddressText(unit).GetString());
        return;
    }
    CHWAddress address;
    unit->GetHWAddress(address);
    pString name = __CreateString(0, controller->GetName().GetString());
    pString first = code != kNoProperFirstChild ? __CreateString(0, address.ToString().c_str()) : nullptr;
    pString second = text != nullptr ? __CreateString(0, text->GetString()) : nullptr;
    MessageBucket& bucket = controller->GetMessages(code == kInstanceNameTaken ? 2 : 0);
    HWMessageServices().AddMessageHW(bucket, code, name, address, 1, 1, -1, -1, -1, first, second, nullptr);
    DeleteString(&second);
    DeleteString(&first);
    DeleteString(&name);
}

void PreAnalysisCheck::Report(IHWUnit* unit, int32_t code, uint32_t number) {
    const CString text(std::to_string(number).c_str());
    Report(unit, code, &text);
}

void PreAnalysisCheck::CheckRedundancy(IHWUnit* unit, IHWTypeInfo* type, IHWUnit* parent) {
    if (!unit->IsRedundant()) {
        uint32_t state = 0;
        int32_t logicalBackup = 0;
        uint8_t kind = 0;
        Assertion(unit->GetRedundancyInfo(state, logicalBackup, kind) == 0,
                  "PreAnalysisCheck GetRedundancyInfo");
        const bool supported = unit->IsRedundancyType();
        if (state != (supported ? 1u : 0u)) {
            CString message;
            message.Format(
                "Internal error (Redundancy supported = %s, redundancyMode = %u) for unit at position %s",
                supported ? "true" : "false", static_cast<unsigned>(state), AddressText(unit).GetString());
            AssertFailed(message.GetString());
        }
        return;
    }
    Assertion(parent != nullptr, "PreAnalysisCheck redundant unit without parent");
    if (!unit->IsRedundancyType())
        Report(unit, kNoRedundancyDescription, nullptr);
    const uint16_t position = unit->GetPosition();
    const auto backup = static_cast<uint16_t>(unit->GetHWUnitBackupPosition());
    if (position == backup)
        Report(unit, kBackupOnOwnPosition, nullptr);
    IHWDRedundancy* redundancy = CHWDRedundancy::GetInstance();
    uint16_t expected = 0;
    if (redundancy->GetBackupInPair(type) != 0) {
        if (position % 2 == 0 || position >= 65535) {
            Report(unit, kBackupPositionRefused, backup);
            return;
        }
        expected = static_cast<uint16_t>(position + 1);
    } else if (const uint16_t offset = redundancy->GetBackupPositionOffset(type); offset != 0) {
        expected = static_cast<uint16_t>(position + offset);
    } else {
        if (!parent->CanHoldChildType(type, backup))
            Report(unit, kBackupPositionRefused, backup);
        return;
    }
    if (backup == expected) {
        if (!CHWDTopology::GetInstance()->IsPositionValid(parent->GetHWTypeInfo(), backup))
            Report(unit, kBackupPositionRefused, backup);
    } else {
        Report(unit, kUnexpectedBackupPosition, expected);
    }
}

void PreAnalysisCheck::CheckRequiredSubUnits(IHWUnit* unit, IHWTypeInfo* type) {
    IHWDTopology* topology = CHWDTopology::GetInstance();
    std::set<uint16_t> required;
    const uint32_t types = topology->GetNrOfSubUnitTypes(type);
    for (uint32_t i = 0; i < types; ++i) {
        HWTypeIdentifier* subType = topology->GetSubUnitType(type, i);
        HWPositionSet positions;
        if (subType == nullptr || !topology->GetSubUnitTypePositions(type, *subType, positions))
            continue;
        for (uint16_t position : positions) {
            if (topology->IsFixedPosition(type, *subType, position))
                required.insert(position);
        }
    }
    for (uint16_t position : required) {
        IHWUnit* child = unit->FindChildAtPosition(position);
        if (child == nullptr) {
            Report(unit, kRequiredSubUnitMissing, position);
            continue;
        }
        IHWTypeInfo* childType = child->GetHWTypeInfo();
        if (child->IsKindOne() && LibraryGuidOf(childType) != LibraryGuidOf(type)) {
            Report(child, kSubUnitOfOtherLibrary, nullptr);
            LogLibraryLine("  Unit   HWLib: %s %s", childType);
            LogLibraryLine("  Parent HWLib: %s %s", type);
        }
    }
}

void PreAnalysisCheck::CheckChildPositions(IHWUnit* unit) {
    std::set<uint16_t> used;
    for (IHWUnit* child : ChildrenOf(unit)) {
        const uint16_t position = child->GetPosition();
        if (!used.insert(position).second)
            Report(child, kPositionTwice, nullptr);
        if (!child->IsRedundant())
            continue;
        const auto backup = static_cast<uint16_t>(child->GetHWUnitBackupPosition());
        if (backup != position && !used.insert(backup).second)
            Report(child, kPositionTwice, nullptr);
    }
}

void PreAnalysisCheck::CheckInstanceLimits(IHWUnit* unit, IHWTypeInfo* type) {
    std::map<HWTypeIdentifier, uint32_t> counts;
    for (IHWUnit* child : ChildrenOf(unit)) {
        if (!child->IsKindOne())
            continue;
        HWTypeIdentifier* identifier = CHWDUnitInfo::GetInstance()->GetHWUnitID(child->GetHWTypeInfo());
        uint16_t maximum = 0;
        if (identifier == nullptr ||
            !CHWDTopology::GetInstance()->GetSubUnitTypeInstances(type, *identifier, maximum))
            continue;
        if (++counts[*identifier] > maximum)
            Report(child, kTooManyInstances, maximum);
    }
}

void PreAnalysisCheck::CheckSiblingPositions(IHWUnit* unit) {
    IHWDTopology* topology = CHWDTopology::GetInstance();
    const std::vector<IHWUnit*> children = ChildrenOf(unit);
    for (IHWUnit* a : children) {
        IHWTypeInfo* aType = a->GetHWTypeInfo();
        if (!a->IsKindOne() || aType == nullptr || !topology->HasAllowedSiblingPositions(aType))
            continue;
        std::set<uint16_t> allowed;
        const uint32_t count = topology->GetNrOfAllowedSiblingPositions(aType);
        uint16_t position = topology->GetFirstSiblingPosition(aType);
        for (uint32_t i = 0; i < count && position != kNoPosition; ++i) {
            allowed.insert(position);
            position = topology->GetNextSiblingPosition(aType, position);
        }
        for (IHWUnit* b : children) {
            if (b == a || !b->IsKindOne())
                continue;
            if (allowed.count(b->GetPosition()) == 0)
                Report(b, kPositionBesideSibling, a->GetPosition());
            if (b->IsRedundant() && allowed.count(static_cast<uint16_t>(b->GetHWUnitBackupPosition())) == 0)
                Report(b, kBackupBesideSibling, a->GetPosition());
        }
    }
}

void PreAnalysisCheck::CheckIOSystemNesting(IHWUnit* unit, IHWTypeInfo* type) {
    IHWDInterfaceInfo* interfaces = CHWDInterfaceInfo::GetInstance();
    if (interfaces->GetIoSysType(type) != kNestedIOSystemType)
        return;
    for (IHWUnit* ancestor = ParentOf(unit); ancestor != nullptr; ancestor = ParentOf(ancestor)) {
        IHWTypeInfo* ancestorType = ancestor->GetHWTypeInfo();
        if (ancestorType != nullptr && interfaces->GetIoSysType(ancestorType) == kNestedIOSystemType) {
            const CString text = AddressText(ancestor);
            Report(unit, kNestedIOSystem, &text);
        }
    }
}

void PreAnalysisCheck::CheckInstanceNames(IHWUnit* unit) {
    std::map<std::string, IHWUnit*> names;
    for (IHWUnit* child : ChildrenOf(unit)) {
        if (!child->IsKindOne())
            continue;
        const std::string name = child->GetInstanceName().GetString();
        if (name.empty())
            continue;
        auto [at, added] = names.emplace(name, child);
        if (!added) {
            const CString text = AddressText(at->second);
            Report(child, kInstanceNameTaken, &text);
        }
    }
}

void PreAnalysisCheck::CheckTopUnit(IHWUnit* unit) {
    IHWUnit* first = unit->FindChildAtPosition(0);
    if (first != nullptr) {
        if (!first->IsKindOne())
            return;
        IHWTypeInfo* firstType = first->GetHWTypeInfo();
        if (firstType != nullptr &&
            (CHWDUnitInfo::GetInstance()->GetAttributes(firstType) & kCPUUnitFlag) != 0)
            return;
    }
    Report(unit, kNoProperFirstChild, nullptr);
}

bool PreAnalysisCheck::Visit(IHWUnit* unit) {
    if (!unit->IsKindOne()) {
        Report(unit, kNotKindOne, nullptr);
        return false;
    }
    IHWTypeInfo* type = unit->GetHWTypeInfo();
    if (type == nullptr || type->IsUndefinedType()) {
        Report(unit, kUndefinedType, nullptr);
        return false;
    }
    IHWUnit* parent = ParentOf(unit);
    if (parent != nullptr && !parent->CanHoldChildType(type, unit->GetPosition()) &&
        !IsAcceptedBasicRackModule(parent->GetHWTypeInfo(), type))
        Report(unit, kParentRefusesType, nullptr);
    CheckRedundancy(unit, type, parent);
    CheckRequiredSubUnits(unit, type);
    CheckChildPositions(unit);
    CheckInstanceLimits(unit, type);
    CheckSiblingPositions(unit);
    CheckIOSystemNesting(unit, type);
    CheckInstanceNames(unit);
    if (parent == nullptr)
        CheckTopUnit(unit);
    return true;
}

} // namespace CC_Objects
