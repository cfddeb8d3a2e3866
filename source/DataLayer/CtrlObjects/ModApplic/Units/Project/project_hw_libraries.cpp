#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/unit_paths.h"

#include <strings.h>

namespace {

HWLibraryUnit* FindOutOfUse(void* list, const GUID& guid) {
    for (auto* library = static_cast<HWLibraryUnit*>(First(list)); library != nullptr;
         library = static_cast<HWLibraryUnit*>(SuccElem(library)))
        if (library->GetIdentityGUID() == guid)
            return library;
    return nullptr;
}

} // namespace

HWLibraryUnit* Project::AddHWLibrary(const CString& folder, const CString& name, const CVersion& version,
                                     const CString& guidText) {
    GUID guid{};
    const bool hasGuid = !guidText.IsEmpty() && TryStringToGuid(guidText, guid);
    HWLibraryUnit* library = nullptr;
    if (hasGuid) {
        if (HWLibraryUnit* present = FindHWLibraryByGUID(guid))
            return present;
        library = FindOutOfUse(hwOutOfUse_, guid);
    }
    if (library == nullptr) {
        for (auto* stale = static_cast<HWLibraryUnit*>(First(hwOutOfUse_)); stale != nullptr;) {
            auto* next = static_cast<HWLibraryUnit*>(SuccElem(stale));
            if (strcasecmp(stale->GetName().GetString(), name.GetString()) == 0 &&
                stale->GetVersion() == version) {
                TakeOut(stale);
                delete stale;
            }
            stale = next;
        }
        library = new HWLibraryUnit("", "");
        library->MarkChanged();
        if (hasGuid)
            library->SetIdentityGUID(guid);
        library->SetName(name);
        library->SetVersion(version);
    }
    library->SetDirectory(library->IsInstallationLibrary() ? CString("HWLibraries:") : folder);
    InsertHWLibrary(library);
    ProjectViewServices().ReportChange(library);
    return library;
}

void Project::TakeOutHWLibrary(HWLibraryUnit* library, bool keep) {
    if (library == nullptr)
        return;
    TakeOut(library);
    if (!keep)
        return;
    library->SetProtectionOverridden(0);
    library->SetVerified(false);
    library->SetWrongEntries(0);
    library->SetEnteredPassword(CString());
    if (hwOutOfUse_ == nullptr)
        __NewList(0, &hwOutOfUse_);
    Into(library, hwOutOfUse_);
}

void Project::RemoveHWLibrary(HWLibraryUnit*& library, bool keep) {
    if (library == nullptr)
        return;
    for (ControlSystem* controller = FirstControlSystem(); controller != nullptr;
         controller = static_cast<ControlSystem*>(SuccElem(controller)))
        if (HWLibraryRef* reference = controller->FindHWLibraryRef(library->GetName(), library->GetVersion());
            reference != nullptr && reference->GetTarget() == library)
            reference->Unbind();
    TakeOutHWLibrary(library, keep);
    if (!keep)
        delete library;
    library = nullptr;
}
