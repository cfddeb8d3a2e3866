#pragma once
// The project's unit lists and the look-ups over them. Lists are typed-heap lists of units; names
// compare without regard to case, the order of names is the natural order (runs of digits by value).

#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

class FileOrganizationUnit;

// Whether an entry (other) goes after a new one: its name is greater in natural order, or equal
// with a version not smaller.
bool GoesAfter(const char* otherName, const CVersion& otherVersion, const char* name,
               const CVersion& version);

// Takes the element out of any list and inserts it before the first member for which stopsBefore
// answers true, at the end otherwise; the list is created when *list is null.
template <class Element, class Stop> void InsertBeforeFirst(void** list, Element* element, Stop stopsBefore) {
    TakeOut(element);
    if (*list == nullptr)
        __NewList(0, list);
    void* before = *list;
    for (void* e = First(*list); e != nullptr; e = SuccElem(e))
        if (stopsBefore(static_cast<const Element*>(e))) {
            before = e;
            break;
        }
    IntoBefore(element, before);
}

// Takes the unit out of any list and inserts it before the first unit whose name is greater in
// natural order, or equal with a version not smaller; at the end otherwise. The list is created when
// *list is null.
void InsertUnitSorted(void** list, FileOrganizationUnit* unit);

// The unit of that name with the highest version (the first of equal ones); null when none.
FileOrganizationUnit* FindFOUByNameInList(const char* name, const void* list);
FileOrganizationUnit* FindFOUByNameAndVersionInList(const char* name, const CVersion& version,
                                                    const void* list);
FileOrganizationUnit* FindFOUByGUIDInList(const GUID& guid, const void* list);

// Whether two unit or reference names are equal (case-insensitive), and their natural order.
bool UnitNamesEqual(const char* a, const char* b);
int CompareUnitNames(const char* a, const char* b);
