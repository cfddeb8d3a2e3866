#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hw_lookups.h"

#include "runtime/base/guid.h"
#include "runtime/base/hw_address.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"

namespace {

constexpr int32_t kPositionRefused = 1004;

bool IsDigits(const CString& text) {
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

HWType* FindHWTypeInLibraryByName(const CString& libraryName, const CString& typeText, CString& message,
                                  HRESULT& code) {
    return FindHWTypeInLibrary(GetOIHardwareModel().FindHWLibraryByName(libraryName), typeText, message,
                               code);
}

HWType* FindHWTypeInLibrary(HWLibraryUnit* library, const CString& typeText, CString& message,
                            HRESULT& code) {
    if (library == nullptr) {
        code = OI_E_DOESNTEXIST;
        LoadOIText(kOIMsgNoHWLibrary, message);
        return nullptr;
    }
    OIHardwareModel& hardware = GetOIHardwareModel();
    GUID guid;
    HWType* type = XMLUtility::TryStringToGuid(typeText, guid)
                       ? hardware.FindHWTypeByBinaryGUID(library, guid)
                       : hardware.FindHWTypeByName(library, typeText);
    if (type == nullptr) {
        code = OI_E_DOESNTEXIST;
        LoadOIText(kOIMsgNoHWType, message);
    }
    return type;
}

CString ResolveHWPathNamesToPositions(const CString& path) {
    OIHardwareModel& hardware = GetOIHardwareModel();
    CStringArray items;
    SplitPathItems(path, items);
    for (size_t i = 1; i < items.size(); ++i) {
        if (IsDigits(items[i]))
            continue;
        CString name = items[i];
        name.Replace("&#46;", ".");
        CCO_HWUnit* parent =
            hardware.FindHWUnitByPath(JoinPathItems(CStringArray(items.begin(), items.begin() + i)));
        if (parent == nullptr)
            continue;
        int32_t count = hardware.GetSubUnitCount(parent);
        for (int32_t index = 0; index < count; ++index) {
            CCO_HWUnit* child = hardware.GetSubUnit(parent, index);
            if (child != nullptr && hardware.GetUnitName(child).CompareNoCase(name) == 0) {
                items[i].Format("%d", static_cast<int>(hardware.GetPosition(child)));
                break;
            }
        }
    }
    return JoinPathItems(items);
}

int32_t SwapHardwareUnits(void* context, CCO_HWUnit* a, CCO_HWUnit* b) {
    OIHardwareModel& hardware = GetOIHardwareModel();
    int32_t positionA = hardware.GetPosition(a);
    int32_t positionB = hardware.GetPosition(b);
    if (!hardware.MoveToPositionIsValid(a, positionB) || !hardware.MoveToPositionIsValid(b, positionA))
        return kPositionRefused;
    CHWAddress addressA = hardware.GetAddress(a);
    CHWAddress addressB = hardware.GetAddress(b);
    // Both sets are collected before either moves, so no connection moves twice.
    std::vector<void*> connectionsA = hardware.CollectVariableConnections(a);
    std::vector<void*> connectionsB = hardware.CollectVariableConnections(b);
    for (void* connection : connectionsA)
        hardware.SetConnectionAddress(connection, addressB);
    for (void* connection : connectionsB)
        hardware.SetConnectionAddress(connection, addressA);
    hardware.BeginUnitsChange(a, b);
    hardware.CutHWUnits(a, b);
    int32_t pasteA = hardware.PasteHWUnit(context, a, positionB);
    int32_t pasteB = hardware.PasteHWUnit(context, b, positionA);
    hardware.EndUnitsChange(a, b);
    int32_t result = hardware.MapHWResultCode(pasteA);
    return result != 0 ? result : hardware.MapHWResultCode(pasteB);
}

void CollectAccessVariableEntries(const CString& controllerName, int32_t kind, std::vector<void*>& entries) {
    OIHardwareModel& hardware = GetOIHardwareModel();
    void* data = hardware.FindAccessVariableData(controllerName);
    if (data != nullptr)
        hardware.CollectAccessVariablesOfKind(data, entries, kind);
}
