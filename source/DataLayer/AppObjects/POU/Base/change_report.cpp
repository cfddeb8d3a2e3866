#include "source/DataLayer/AppObjects/POU/Base/change_report.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kIdClasses = 6;

std::vector<IChangeReportListener*>& Listeners() {
    static std::vector<IChangeReportListener*> listeners;
    return listeners;
}

void TellListeners(SourceCodeUnit* unit, ObjType* type, int32_t code) {
    // A copy, so that a listener may leave (or another join) while the report goes round; one that
    // left before its turn is not told.
    const std::vector<IChangeReportListener*> listeners = Listeners();
    for (IChangeReportListener* listener : listeners)
        if (std::find(Listeners().begin(), Listeners().end(), listener) != Listeners().end())
            listener->TypeChanged(unit, type, code);
}

void MoveStamps(ObjType* type, bool newTime, bool interfaceChange) {
    CommitPendingRevision();
    if (newTime)
        type->GetDeclarationStamp().SetNow();
    else
        type->GetDeclarationStamp().SetChangeCount(-1);
    if (interfaceChange || IsUndefinedPlaceholder(type))
        type->GetInterfaceStamp().SetChangeCount(-1);
    type->ClearCache();
}

} // namespace

void ReportChange(ObjType* type, int32_t code) {
    if (HeapConsistencyChecks)
        Assertion(type != nullptr || code == 0, "ReportChg2");
    ReportChangeToUnit(type != nullptr ? type->GetSourceCodeUnit() : nullptr, type, code);
}

void ReportChangeToUnit(SourceCodeUnit* unit, ObjType* type, int32_t code) {
    if (code < kChangeEdit || code > kChangeStructuralRevision)
        return;
    if (unit != nullptr)
        ModelUnitServices().MarkChanged(unit);
    if (type != nullptr && IsChangeTrackingOn()) {
        const bool newTime = code == kChangeEdit || code == kChangeStructural;
        const bool interfaceChange = code == kChangeStructural || code == kChangeStructuralRevision;
        MoveStamps(type, newTime, interfaceChange);
    }
    TellListeners(unit, type, code);
}

void AddChangeReportListener(IChangeReportListener* listener) {
    auto& listeners = Listeners();
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void RemoveChangeReportListener(IChangeReportListener* listener) {
    auto& listeners = Listeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void MarkTypeChanged(ObjType* type, bool newTime, bool interfaceChange) {
    if (type != nullptr && IsChangeTrackingOn())
        MoveStamps(type, newTime, interfaceChange);
}

void InvalidateUndefinedPlaceholders() {
    SetPendingRevision();
    for (int32_t idClass = 0; idClass < kIdClasses; ++idClass)
        if (ObjType* placeholder = GetUndefinedPlaceholder(idClass))
            placeholder->ReportChange(true);
}
