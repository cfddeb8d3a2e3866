#pragma once
// Before a change, the storage offers the user to reserve every unit the change needs that this
// workplace does not hold yet, through the reservation dialog of the project dialogs.

#include <memory>
#include <vector>

class IReservable;

// The reservation dialog as the storage drives it; the project dialogs register its maker.
class IReservationDialog {
public:
    virtual ~IReservationDialog() = default;
    // Whether the user may go on without reserving.
    virtual void SetOptional(bool optional) = 0;
    // Ignores a unit that is listed already.
    virtual void AddObject(IReservable* unit) = 0;
    // 1 (OK) when the user confirmed.
    virtual int DoModal() = 0;
    virtual bool ChangedReservations() = 0;
};

// mode 2: the plain listing, which does not look at the units' entry tables.
using ReservationDialogMaker = std::unique_ptr<IReservationDialog> (*)(int mode);
void SetReservationDialogMaker(ReservationDialogMaker maker);
// After the dialog changed reservations the project explorer refreshes its selected item.
using ExplorerRefresh = void (*)();
void SetReservationExplorerRefresh(ExplorerRefresh refresh);

namespace SCUtility {

// True when the caller may go on. units: the units the change needs; typeOwners: the reservation
// owners of the types it needs (null for a type without one, which needs nothing). Units held here
// already are not offered; without anything to offer no dialog is shown. mandatory: every unit must
// be held afterwards, else a stop message and false; otherwise the user is asked whether to go on.
bool ShowReservationDialog(const std::vector<IReservable*>& units,
                           const std::vector<IReservable*>& typeOwners, bool mandatory);
bool ShowReservationDialog(const std::vector<IReservable*>& units, bool mandatory);

} // namespace SCUtility
