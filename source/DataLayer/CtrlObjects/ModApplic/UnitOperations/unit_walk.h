#pragma once
// The next unit of the project list that holds a unit, as its own class.

template <class Unit> Unit* NextUnitOf(const Unit* unit) {
    return static_cast<Unit*>(unit->NextInList());
}
