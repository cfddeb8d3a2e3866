#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_element_tests.h"

#include "runtime/base/heap.h"

namespace {

bool OfType(const void* object, uint32_t type) {
    return object != nullptr && ElemType(object) == type;
}

} // namespace

bool IsFileOrganizationUnitElement(const void* object) {
    return object != nullptr && ElemType(object) >= vFileOrganizationUnit &&
           ElemType(object) <= vHWLibraryUnit;
}

bool IsSourceCodeUnitObject(const void* object) {
    return OfType(object, vApplicationUnit) || OfType(object, vLibraryUnit) ||
           OfType(object, vSourceCodeUnit);
}

bool IsApplicationUnitObject(const void* object) {
    return OfType(object, vApplicationUnit);
}

bool IsLibraryUnitObject(const void* object) {
    return OfType(object, vLibraryUnit);
}

bool IsControlSystemObject(const void* object) {
    return OfType(object, vControlSystem);
}

bool IsFOURefElement(const void* object) {
    return OfType(object, vFOURef);
}

bool IsHWLibraryUnitElement(const void* object) {
    return OfType(object, vHWLibraryUnit);
}

bool IsHWLibraryRefElement(const void* object) {
    return OfType(object, vHWLibraryRef);
}

bool IsHWTypeElement(const void* object) {
    return OfType(object, vHWType);
}

bool IsFolderElement(const void* object) {
    return OfType(object, vFolder);
}

bool IsLibraryRefElement(const void* object) {
    return OfType(object, vLibraryRef);
}
