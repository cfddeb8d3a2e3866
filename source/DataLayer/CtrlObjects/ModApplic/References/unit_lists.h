#pragma once
// The project's unit lists and the look-ups over them. Lists are typed-heap lists of units; names
// compare without regard to case, the order of names is the natural order (runs of digits by value).

#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include "runtime/base/guid.h"

class FileOrganizationUnit;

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
