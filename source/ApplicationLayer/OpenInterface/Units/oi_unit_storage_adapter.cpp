#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_adapter.h"

#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_impl.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_raw_impl.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

namespace TavSourceCodeStorage {

namespace {

ISourceStorage& UnitStorage() {
    return *SourceStorageImpl::Instance();
}

class StorageUnitWrites final : public OIUnitStorage {
public:
    // Names are asked across every environment of the central storage.
    HRESULT LibraryNameExists(const CString& name, bool& exists, CString&) override {
        exists = SourceStorageServices::LibraryNameExistsInVorl(name);
        return S_OK;
    }
    HRESULT LibraryNameAndVersionExists(const CString& name, const CVersion& version, bool& exists,
                                        CString&) override {
        exists = SourceStorageServices::LibraryNameAndVersionExistsInVorl(name, version);
        return S_OK;
    }
    HRESULT HasSeveralVersions(const CString& name, bool hardware, bool& several, CString& error) override {
        several = false;
        return SourceStorageServices::IsLibraryNameDuplicated(name, hardware, several, error);
    }
    HRESULT TypesInUse(FileOrganizationUnit* library, bool& inUse, CString& error) override {
        inUse = false;
        if (library == nullptr || !library->IsSourceCodeUnit())
            return S_OK;
        return SourceStorageServices::LibraryHasForeignInstances(static_cast<SourceCodeUnit*>(library), inUse,
                                                                 error);
    }
    HRESULT ListLibraries(std::vector<OIStoredLibrary>& libraries, CString& error) override {
        return Listed(false, libraries, error);
    }
    HRESULT ListHWLibraries(std::vector<OIStoredLibrary>& libraries, CString& error) override {
        return Listed(true, libraries, error);
    }
    // A project kept in a folder has no transactions of its own.
    bool IsWithoutTransactions() override { return !CStorageInterface::Instance().UseStorageForWrite(); }
    HRESULT CreateLibrary(const CString& name, const CString& folder, const GUID& guid,
                          const CVersion& version, bool hardware, CString& error) override {
        const HRESULT result = hardware ? UnitStorage().NewHWLibrary(name, folder, guid, version)
                                        : UnitStorage().NewLibrary(name, folder, guid, version);
        return StorageResultWithText(result, error);
    }
    HRESULT RenameUnitDocuments(FileOrganizationUnit* unit, const CString& oldName,
                                const CVersion& oldVersion, CString& error) override {
        HRESULT result = E_INVALIDARG;
        if (unit == nullptr)
            return result;
        if (unit->IsApplicationUnit())
            result =
                UnitStorage().RenameApplication(static_cast<ApplicationUnit*>(unit), oldName, oldVersion);
        else if (unit->IsLibraryUnit())
            result = UnitStorage().RenameLibrary(static_cast<LibraryUnit*>(unit), oldName, oldVersion);
        else if (unit->IsHWLibraryUnit())
            result = UnitStorage().RenameHWLibrary(static_cast<HWLibraryUnit*>(unit), oldName, oldVersion);
        else if (unit->IsControlSystem())
            result = UnitStorage().RenameController(static_cast<ControlSystem*>(unit), oldName, oldVersion);
        return StorageResultWithText(result, error);
    }
    HRESULT WriteUnitState(FileOrganizationUnit* unit, CString& error) override {
        return StorageResultWithText(UnitStorage().WriteUnit(unit, false), error);
    }
    HRESULT WriteUnit(FileOrganizationUnit* unit, CString& error) override {
        return StorageResultWithText(UnitStorage().WriteUnitDocument(unit), error);
    }
    // The controller with its whole hardware tree: the units a library redefined are among them.
    HRESULT WriteRedefinedHWUnits(ControlSystem* controller, CString& error) override {
        return StorageResultWithText(UnitStorage().WriteController(controller, true), error);
    }
    // No address: the template's, or the default of a loop-check controller.
    HRESULT CreateController(const CString& name, const CString& directory, const GUID& guid, HWType* type,
                             HWType* processor, CString& error) override {
        return StorageResultWithText(
            UnitStorage().NewController(name, directory, guid, CString(), type, processor), error);
    }
    // The copy is pasted onto a configuration of the controller type holding its top unit alone.
    HRESULT PasteController(const CString& name, const GUID& guid, HWType* type, CString& error) override {
        CCO_HWConfiguration* configuration = nullptr;
        if (type != nullptr && type->GetHWTypeInfo() != nullptr) {
            configuration = CCO_HWConfiguration::CreateHWConfiguration(type, nullptr);
            if (configuration != nullptr)
                configuration->SetTopHWUnit(configuration->CreateTopHWUnit(type->GetHWTypeInfo()));
        }
        try {
            SourceStorageServices::PasteController(name, guid, configuration);
        } catch (const SourceError& failure) {
            delete configuration;
            error = failure.GetNativeMessage();
            return failure.GetCode();
        }
        return S_OK;
    }

private:
    static HRESULT Listed(bool hardware, std::vector<OIStoredLibrary>& libraries, CString& error) {
        libraries.clear();
        LibraryInfoList listed;
        SourceStorageServices& services = SourceStorageServices::Instance();
        const HRESULT result = hardware ? services.ListHWLibraries(listed) : services.ListLibraries(listed);
        if (FAILED(result))
            return StorageResultWithText(result, error);
        for (const LibraryInfo& info : listed)
            libraries.push_back({info.name, info.version.GetMajor(), info.version.GetMinor(),
                                 info.version.GetBuild(), info.guid});
        return S_OK;
    }
};

// The project's documents through the storage; the mode commands keep the interface's defaults.
class StorageProjectServices final : public OIProjectServices {
public:
    void FilterTemplates(std::vector<CString>& templates) override {
        SourceStorageServices::FilterTemplateProjects(templates);
    }
    HRESULT ProjectExists(const CString& name, const GUID& guid, bool& exists, CString&) override {
        exists = SourceStorageServices::ProjectNameExistsInVorl(name) ||
                 (!GuidIsNull(guid) && SourceStorageServices::GuidExistsInStorage(guid));
        return S_OK;
    }
    // The empty project is the storage's own new project; other templates are read from their folders.
    HRESULT CreateProject(const CString& name, const CString& folder, const GUID& guid,
                          const CString& templateName, CString& error) override {
        const CString templateFolder =
            templateName.CompareNoCase("EmptyProject") == 0 ? CString() : templateName;
        return StorageResultWithText(UnitStorage().NewProject(name, folder, guid, templateFolder), error);
    }
    HRESULT ReadProject(const CString& name, const GUID& guid, CString& error) override {
        try {
            if (name.IsEmpty())
                SourceStorageRawImpl::Instance()->ReadProjectByGuid(guid);
            else
                SourceStorageRawImpl::Instance()->ReadProjectByName(name, CString());
        } catch (const SourceError& failure) {
            error = failure.GetNativeMessage();
            return failure.GetCode();
        }
        return S_OK;
    }
    void ReloadSystemParts() override {
        if (CurrentProject != nullptr)
            ProjectDocumentServices().ReloadSystemParts(*CurrentProject);
    }
    HRESULT StoreNewFolder(FileOrganizationUnit* unit, bool, SimpleFolder* folder, CString& error) override {
        return StorageResultWithText(UnitStorage().NewFolder(unit, OI_APPLICATIONFOLDER, folder), error);
    }
    HRESULT StoreFolderName(SimpleFolder* folder, FileOrganizationUnit* unit, bool, CString& error) override {
        return StorageResultWithText(UnitStorage().RenameFolder(folder, unit, OI_APPLICATIONFOLDER), error);
    }
};

} // namespace

OIUnitStorage& UnitStorageForOpenInterface() {
    static StorageUnitWrites storage;
    return storage;
}

OIProjectServices& ProjectServicesForOpenInterface() {
    static StorageProjectServices services;
    return services;
}

} // namespace TavSourceCodeStorage
