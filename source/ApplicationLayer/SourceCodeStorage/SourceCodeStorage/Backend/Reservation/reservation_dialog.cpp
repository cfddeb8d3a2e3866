#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservation_dialog.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"

#include <atomic>

namespace {

constexpr int kPlainListing = 2;
constexpr int kDialogOk = 1;
constexpr uint32_t kIdsNotReservedStop = 10168;
constexpr uint32_t kIdsReservation = 20164;
constexpr uint32_t kIdsNotReservedQuestion = 10206;

std::atomic<ReservationDialogMaker> gMaker{nullptr};
std::atomic<ExplorerRefresh> gRefresh{nullptr};

bool AllReservedByMe(const std::vector<IReservable*>& units, const std::vector<IReservable*>& owners) {
    for (IReservable* unit : units) {
        if (unit != nullptr && !unit->IsReservedByMe())
            return false;
    }
    for (IReservable* owner : owners) {
        if (owner != nullptr && !owner->IsReservedByMe())
            return false;
    }
    return true;
}

} // namespace

void SetReservationDialogMaker(ReservationDialogMaker maker) {
    NoteHookSlot("SetReservationDialogMaker", maker != nullptr);
    gMaker = maker;
}

void SetReservationExplorerRefresh(ExplorerRefresh refresh) {
    NoteHookSlot("SetReservationExplorerRefresh", refresh != nullptr);
    gRefresh = refresh;
}

namespace SCUtility {

bool ShowReservationDialog(const std::vector<IReservable*>& units,
                           const std::vector<IReservable*>& typeOwners, bool mandatory) {
    if (units.empty() && typeOwners.empty())
        return true;
    ReservationDialogMaker maker = gMaker.load();
    std::unique_ptr<IReservationDialog> dialog = maker ? maker(kPlainListing) : nullptr;
    if (dialog)
        dialog->SetOptional(!mandatory);
    int offered = 0;
    // Several types of one unit share their owner: the dialog lists it once.
    for (const std::vector<IReservable*>* list : {&units, &typeOwners}) {
        for (IReservable* unit : *list) {
            if (unit == nullptr || unit->UpdateReservationState() == ReservedByMe)
                continue;
            if (dialog)
                dialog->AddObject(unit);
            ++offered;
        }
    }
    if (offered == 0)
        return true;
    if (!dialog) {
        mPrint(1, "No reservation dialog is available: %d units are not reserved by this workplace.",
               offered);
        return false;
    }
    if (dialog->DoModal() != kDialogOk)
        return false;
    if (dialog->ChangedReservations()) {
        if (ExplorerRefresh refresh = gRefresh.load())
            refresh();
    }
    if (AllReservedByMe(units, typeOwners))
        return true;
    using namespace platform::ui;
    if (mandatory) {
        StorageMessageBox(LoadResourceString(kIdsNotReservedStop), LoadResourceString(kIdsReservation),
                          kMbOk | kMbIconError);
        return false;
    }
    return StorageMessageBox(LoadResourceString(kIdsNotReservedQuestion), LoadResourceString(kIdsWarning),
                             kMbYesNo | kMbIconWarning) == kIdYes;
}

bool ShowReservationDialog(const std::vector<IReservable*>& units, bool mandatory) {
    return ShowReservationDialog(units, {}, mandatory);
}

} // namespace SCUtility
