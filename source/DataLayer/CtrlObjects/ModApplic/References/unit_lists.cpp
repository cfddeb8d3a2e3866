#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"

#include "runtime/base/cstring.h"
#include "runtime/base/list.h"
#include "runtime/base/string_edit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

bool UnitNamesEqual(const char* a, const char* b) {
    return CString(a).CompareNoCase(b) == 0;
}

int CompareUnitNames(const char* a, const char* b) {
    return NaturalCompare(a, b);
}

bool GoesAfter(const char* otherName, const CVersion& otherVersion, const char* name,
               const CVersion& version) {
    return CompareUnitNames(otherName, name) > 0 ||
           (UnitNamesEqual(otherName, name) && otherVersion >= version);
}

void InsertUnitSorted(void** list, FileOrganizationUnit* unit) {
    InsertBeforeFirst(list, unit, [unit](const FileOrganizationUnit* other) {
        return GoesAfter(other->GetName(), other->GetVersion(), unit->GetName(), unit->GetVersion());
    });
}

FileOrganizationUnit* FindFOUByNameInList(const char* name, const void* list) {
    FileOrganizationUnit* best = nullptr;
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        auto* unit = static_cast<FileOrganizationUnit*>(e);
        if (UnitNamesEqual(unit->GetName(), name) &&
            (best == nullptr || unit->GetVersion() > best->GetVersion()))
            best = unit;
    }
    return best;
}

FileOrganizationUnit* FindFOUByNameAndVersionInList(const char* name, const CVersion& version,
                                                    const void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        auto* unit = static_cast<FileOrganizationUnit*>(e);
        if (UnitNamesEqual(unit->GetName(), name) && unit->GetVersion() == version)
            return unit;
    }
    return nullptr;
}

FileOrganizationUnit* FindFOUByGUIDInList(const GUID& guid, const void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        auto* unit = static_cast<FileOrganizationUnit*>(e);
        if (unit->GetIdentityGUID() == guid)
            return unit;
    }
    return nullptr;
}
