#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <string>

HRESULT FailUnitOperation(OIComponent& component, uint32_t messageId, HRESULT code) {
    component.SetError(messageId);
    return code;
}

HRESULT FailUnitStorage(OIComponent& component, HRESULT storageCode, const CString& text) {
    component.SetResult(E_FAIL);
    component.SetMessage(text);
    return MapStorageError(storageCode);
}

HRESULT CheckUnitChange(OIComponent& component, FileOrganizationUnit* unit, bool forWrite) {
    const HRESULT result = component.CheckUnitModifiable(unit, forWrite);
    return FAILED(result) ? result : component.CheckReserved(GetOIProjectModel().GetReservable(unit));
}

bool IsProjectLoaded() {
    return CurrentProject != nullptr && CurrentProject->IsContentLoaded();
}

bool ParseGuidText(const CString& text, GUID& guid) {
    const std::string& s = text.str();
    const size_t first = s.find_first_not_of(" \t\r\n{");
    const size_t last = s.find_last_not_of(" \t\r\n}");
    guid = GUID{};
    if (first == std::string::npos || first > last)
        return false;
    if (GuidFromString(std::string_view(s).substr(first, last - first + 1), &guid))
        return true;
    guid = GUID{};
    return false;
}

HRESULT RenameUnitInModelAndStorage(OIComponent& component, FileOrganizationUnit& unit,
                                    const CString& newName, uint32_t refusedMessageId) {
    OIProjectModel& model = GetOIProjectModel();
    const CString oldName = unit.GetName();
    model.ClearSystemOperationError();
    model.SetAutomationCallActive(true);
    bool cancelled = false;
    unit.Rename(newName, cancelled);
    model.SetAutomationCallActive(false);
    if (cancelled || model.HasSystemOperationError())
        return FailUnitOperation(component, refusedMessageId, OI_E_SAVE);
    CString error;
    const HRESULT renamed = GetOIUnitStorage().RenameUnitDocuments(&unit, oldName, unit.GetVersion(), error);
    return FAILED(renamed) ? FailUnitStorage(component, renamed, error) : S_OK;
}
