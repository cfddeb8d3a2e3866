#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_hw_insert_operations.h"

#include "runtime/base/guid.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_calls.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hw_unit_paths.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_hw_library_operations.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_change_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_interface.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace {

// The creation argument that leaves a new unit without a position until its document places it.
constexpr uint16_t kUnplacedPosition = 65535;

bool ParseInsertedGuid(const CString& text, GUID& guid) {
    return ParseGuidText(text, guid) && !GuidIsNull(guid);
}

// The unit and its sub-units leave the tree.
void DestroyHWUnit(CCO_HWUnit* unit) {
    delete unit;
}

} // namespace

HRESULT InsertHardwareType(OpenIF* scope, const CString& hardwareTypeName, const CString& hardwareLibraryName,
                           const CString& hardwareTypeGUID, const CString& hardwareTypeID) {
    return RunOIOperation<OIHWType>(scope, [&](OIHWType& component) -> HRESULT {
        GUID guid{};
        if (!ParseInsertedGuid(hardwareTypeGUID, guid))
            return FailUnitOperation(component, kOIMsgBadGuid, OI_E_GUID);
        if (hardwareTypeID.IsEmpty())
            return FailUnitOperation(component, kOIMsgBadName, OI_E_TYPE);
        HWLibraryUnit* library = FindHWLibraryByName(hardwareLibraryName);
        if (library == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_DOESNTEXIST);
        HRESULT result = CheckUnitChange(component, library);
        if (FAILED(result))
            return result;
        if (HWType* existing = FindHWTypeOfIdentifier(*library, hardwareTypeID)) {
            if (existing->GetGuidValue() != guid)
                return OI_E_NAME_CONFLICT;
            if (scope != nullptr)
                scope->SetHWTypeInWork(existing);
            return OI_E_ALREADYEXIST;
        }
        if (HWLibraryContents::FindHWTypeByBinaryGUID(*library, guid) != nullptr)
            return OI_E_NAME_CONFLICT;
        auto* type = new HWType(hardwareTypeName, hardwareTypeID);
        HWLibraryContents::InsertHWType(*library, type);
        type->SetGuidValue(guid);
        CString error;
        result = GetOIStorageCalls().ReadHWType(type, error);
        if (FAILED(result)) {
            HWLibraryContents::DeleteHWType(*library, type);
            ReportOIUnitChange(library);
            return FailUnitStorage(component, result, error);
        }
        if (scope != nullptr)
            scope->SetHWTypeInWork(type);
        ReportOIUnitChange(library);
        return S_OK;
    });
}

HRESULT InsertHardwareUnit(OpenIF* scope, const CString& parentHwPath, const CString& guidText) {
    return RunOIOperation<OIHardwareUnit>(scope, [&](OIHardwareUnit& component) -> HRESULT {
        ControlSystem* controller = nullptr;
        CC_Objects::IHWUnit* found = nullptr;
        FindHWUnitByPath(parentHwPath, controller, found);
        CCO_HWUnit* parent = CCO_HWUnit::From(found);
        GUID guid{};
        ParseGuidText(guidText, guid);
        HRESULT result = component.CheckProjectPermission();
        if (FAILED(result))
            return result;
        if (parent == nullptr)
            return FailUnitOperation(component, kOIMsgBadPath, OI_E_PATH);
        Reservable* reservable = parent->GetReservable();
        result = component.CheckReserved(
            reservable != nullptr ? dynamic_cast<Reservable*>(reservable->GetReservationOwner()) : nullptr);
        if (FAILED(result))
            return result;
        if (GuidIsNull(guid))
            return FailUnitOperation(component, kOIMsgBadGuid, OI_E_GUID);
        bool heldBefore = false;
        for (uint32_t index = 0; index < parent->GetNumberOfChildUnits(); ++index)
            heldBefore = heldBefore || parent->GetChildUnitAtIndex(index)->GetHWUnitGuid() == guid;

        SetInsertedHWUnitGuid(guid);
        ResetHWUnitPositionAdjusted();
        CCO_HWUnit* child = CCO_HWUnit::From(parent->CreateChildUnitAtPosition(kUnplacedPosition));
        child->SetHWUnitGuid(guid);
        CString error;
        result = GetOIStorageCalls().ReadHWUnit(child, error);
        SetInsertedHWUnitGuid(GUID{});
        const bool adjusted = WasHWUnitPositionAdjusted();
        ResetHWUnitPositionAdjusted();
        if (FAILED(result)) {
            DestroyHWUnit(child);
            return FailUnitStorage(component, result, error);
        }
        if (child->HasUndefinedType()) {
            DestroyHWUnit(child);
            return FailUnitOperation(component, kOIMsgUndefinedHWType, OI_E_TYPE);
        }
        if (child->GetPosition() == kUnplacedPosition) {
            DestroyHWUnit(child);
            return FailUnitOperation(component, kOIMsgPositionRefused, E_FAIL);
        }
        parent->SortChildUnits();
        if (adjusted && scope != nullptr)
            scope->SetHWUnitInWork(child);
        if (!heldBefore || adjusted)
            parent->MarkChanged();
        ProjectViewServices().ReportChange(parent);
        return S_OK;
    });
}

HRESULT InsertHardwareDefinitionFile(OpenIF* scope, const CString& hardwareLibraryName,
                                     const CString& filePath, bool* fileAdded, std::u16string* messages) {
    return RunOIOperation<OIHWType>(scope, [&](OIHWType& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        bool ignored = false;
        bool& added = fileAdded != nullptr ? *fileAdded : ignored;
        added = false;
        messages->clear();
        HWLibraryUnit* library = FindHWLibraryByName(hardwareLibraryName);
        if (library == nullptr)
            return FailUnitOperation(component, kOIMsgNoHWLibrary, OI_E_PATH);
        if (filePath.IsEmpty())
            return FailUnitOperation(component, kOIMsgBadName, OI_E_NAME);
        result = CheckUnitChange(component, library);
        if (FAILED(result))
            return result;
        CString folder, name, extension;
        FileUtility::splitPath(filePath, folder, name, extension);
        CString path = filePath;
        if (extension.IsEmpty())
            path += CString(".") + kHWDefinitionExtension;
        else if (extension.CompareNoCase(kHWDefinitionExtension) != 0)
            return FailUnitOperation(component, kOIMsgWrongExtension, OI_E_NAME);
        if (!FileUtility::exists(path)) {
            component.SetErrorWithText(OI_E_DOESNTEXIST, path, kOIMsgNotFoundSuffix);
            return OI_E_DOESNTEXIST;
        }
        MessageBucket bucket;
        IHWDParser& parser = *HWDParserInterface::GetInstance();
        OIProjectModel& model = GetOIProjectModel();
        parser.Notify_HWDGroupParsingStart(true);
        model.SetAutomationCallActive(true);
        const HRESULT parsed = parser.ParseAndUpdateHWDFile(path, library, &bucket);
        model.SetAutomationCallActive(false);
        parser.Notify_HWDGroupParsingEnd();
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        if (FAILED(parsed))
            return S_OK;
        CString error;
        result = GetOIStorageCalls().WriteHWTypes(library, error);
        if (FAILED(result))
            return FailUnitStorage(component, result, error);
        ReportOIUnitChange(library);
        added = true;
        return S_OK;
    });
}
