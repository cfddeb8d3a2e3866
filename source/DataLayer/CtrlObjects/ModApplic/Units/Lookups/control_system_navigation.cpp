// A controller's way to its applications and hardware libraries through its references.
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"

namespace {

// The application from this reference on, resolving references that are not yet.
ApplicationUnit* ApplicationFrom(void* element) {
    for (void* e = element; e != nullptr; e = SuccElem(e)) {
        auto* reference = static_cast<FOURef*>(e);
        auto* application = static_cast<ApplicationUnit*>(reference->GetTarget());
        if (application == nullptr)
            application = reference->ResolveApplication();
        if (application != nullptr)
            return application;
    }
    return nullptr;
}

HWLibraryRef* AsHWLibraryRef(void* element) {
    return static_cast<HWLibraryRef*>(element);
}

} // namespace

FOURef* ControlSystem::FindApplicationRefByNameAndVersion(const char* name, const CVersion& version) const {
    for (void* e = First(applicationRefs_); e != nullptr; e = SuccElem(e))
        if (static_cast<FOURef*>(e)->Names(name, version))
            return static_cast<FOURef*>(e);
    return nullptr;
}

ApplicationUnit* ControlSystem::FirstApplication() {
    return ApplicationFrom(First(applicationRefs_));
}

ApplicationUnit* ControlSystem::NextApplication(const ApplicationUnit* current) {
    FOURef* reference = FindApplicationRef(current);
    return reference != nullptr ? ApplicationFrom(SuccElem(reference)) : nullptr;
}

HWLibraryRef* ControlSystem::FindHWLibraryRef(const char* name) const {
    for (void* e = First(hwLibraryRefs_); e != nullptr; e = SuccElem(e))
        if (UnitNamesEqual(AsHWLibraryRef(e)->GetName(), name))
            return AsHWLibraryRef(e);
    return nullptr;
}

HWLibraryRef* ControlSystem::FindHWLibraryRefByGUID(const GUID& guid) const {
    for (void* e = First(hwLibraryRefs_); e != nullptr; e = SuccElem(e))
        if (AsHWLibraryRef(e)->GetGUID() == guid)
            return AsHWLibraryRef(e);
    return nullptr;
}

HWLibraryUnit* ControlSystem::FindHWLibrary(const char* name) const {
    HWLibraryRef* reference = FindHWLibraryRef(name);
    return reference != nullptr ? reference->GetTarget() : nullptr;
}

HWLibraryUnit* ControlSystem::FindHWLibraryByNameAndVersion(const char* name, const CVersion& version) const {
    HWLibraryRef* reference = FindHWLibraryRef(name, version);
    return reference != nullptr ? reference->GetTarget() : nullptr;
}

HWLibraryUnit* ControlSystem::GetBasicHWLibrary() const {
    for (void* e = First(hwLibraryRefs_); e != nullptr; e = SuccElem(e))
        if (HWLibraryUnit* library = AsHWLibraryRef(e)->GetTarget();
            library != nullptr && library->IsBasicLibrary())
            return library;
    return nullptr;
}
