#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_adapter.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_impl.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"

namespace TavSourceCodeStorage {

namespace {

class StorageStoredUnits final : public OIStoredUnits {
public:
    bool IsAttached() override { return CStorageInterface::Instance().UseStorageForWrite(); }
    // Loaded users first; the central storage is asked only when one is attached.
    bool IsTypeInUse(ObjType* type) override {
        if (type == nullptr)
            return false;
        if (type->GetInstanceCount() > 0)
            return true;
        if (!IsAttached())
            return false;
        bool used = false;
        CString message;
        return SUCCEEDED(SourceStorageServices::IsPOUTypeUsed(type->GUIDRef(), used, message)) && used;
    }
    HRESULT DeleteStoredType(ObjType* type, CString& error) override {
        return StorageResultWithText(Storage().DeleteType(type), error);
    }
    HRESULT DeleteStoredInstance(ObjInst* instance, int32_t kind, CString& error) override {
        HRESULT result = E_INVALIDARG;
        switch (kind) {
        case kOIInstControlModule:
            result = Storage().DeleteControlModule(static_cast<CMInst*>(instance), true);
            break;
        case kOIInstDiagram:
            result = Storage().DeleteDiagram(static_cast<DiagramInst*>(instance));
            break;
        case kOIInstProgram:
            result = Storage().DeleteProgram(static_cast<ProgInst*>(instance));
            break;
        case kOIInstFunctionBlock:
            result = Storage().DeleteFunctionBlock(static_cast<FBInst*>(instance));
            break;
        default:
            error = "No stored instance of that kind.";
            return result;
        }
        return StorageResultWithText(result, error);
    }
    HRESULT WriteStoredUnit(FileOrganizationUnit* unit, CString& error) override {
        return StorageResultWithText(Storage().WriteUnit(unit, false), error);
    }
    HRESULT WriteDiagramOrder(FileOrganizationUnit* application, CString& error) override {
        if (application == nullptr || !application->IsApplicationUnit()) {
            error = "Only an application keeps an order of diagrams.";
            return E_INVALIDARG;
        }
        return StorageResultWithText(Storage().SetDiagramOrder(static_cast<ApplicationUnit*>(application)),
                                     error);
    }
    HRESULT IsTypeUsedElsewhere(ObjType* type, bool& used, CString& error) override {
        used = false;
        auto* pouType = dynamic_cast<POUType*>(type);
        if (pouType == nullptr || !IsAttached())
            return S_OK;
        return SourceStorageServices::TypeHasForeignInstances(pouType, used, error);
    }
    HRESULT RenameStoredType(ObjType* type, const CString& oldName, CString& error) override {
        return StorageResultWithText(Storage().RenameType(type, oldName), error);
    }
    HRESULT WriteStoredType(ObjType* type, CString& error) override {
        return StorageResultWithText(Storage().WriteType(type), error);
    }
    void StartTypeTracking() override { SCTypeChangeTracker::Instance().Start(); }
    // The client holds the operation's transaction; the tracker writes what it recorded and stops. Its
    // text is taken before the stop clears it.
    HRESULT FinishTypeTracking(CString& error) override {
        SCTypeChangeTracker& tracker = SCTypeChangeTracker::Instance();
        const HRESULT result = tracker.WriteChangedAsked();
        if (FAILED(result)) {
            error = tracker.GetMessage();
            if (error.IsEmpty())
                StorageResultWithText(result, error);
        }
        tracker.Stop();
        return result;
    }
    void CancelTypeTracking() override { SCTypeChangeTracker::Instance().Stop(); }
    HRESULT RefreshControllers(const std::vector<CString>& names, CString& error) override {
        return StorageResultWithText(Storage().RefreshControllersByName(NameList(names.begin(), names.end())),
                                     error);
    }
    HRESULT WriteReferencedUnits(const std::vector<CString>& names, CString& error) override {
        return StorageResultWithText(Storage().WriteControllersByName(NameList(names.begin(), names.end())),
                                     error);
    }

private:
    static ISourceStorage& Storage() { return *SourceStorageImpl::Instance(); }
};

} // namespace

OIStoredUnits& StoredUnitsForOpenInterface() {
    static StorageStoredUnits storedUnits;
    return storedUnits;
}

HRESULT StorageResultWithText(HRESULT result, CString& error) {
    if (FAILED(result)) {
        error = SourceStorageServices::GetStorageLastError();
        if (error.IsEmpty())
            error = "The source-code storage refused the change.";
    }
    return result;
}

} // namespace TavSourceCodeStorage
