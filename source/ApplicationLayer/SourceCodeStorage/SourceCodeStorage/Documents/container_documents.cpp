#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace TavSourceCodeStorage {

ContainerDocument DescribeContainer(FileOrganizationUnit* unit) {
    ContainerDocument document;
    document.directory = unit->GetSourceCodePath();
    document.fileName = unit->GetFileNameWithExtension();
    document.unit = unit->GetIdentityGUID();
    if (!unit->IsProject() && CurrentProject != nullptr)
        document.project = CurrentProject->GetIdentityGUID();
    document.isApplication = unit->IsApplicationUnit();
    if (document.isApplication && CurrentProject != nullptr) {
        // The central storage keeps an application below its folder; the root application folder
        // (or none, while the model has no folder tree) stands for the project itself.
        IProjectDocumentServices& folders = ProjectDocumentServices();
        ApplicationFolder* folder = folders.GetApplicationFolder(static_cast<ApplicationUnit*>(unit));
        document.projectRootFolder = document.project;
        document.folder = folder == nullptr || folder == folders.GetRootFolder(*CurrentProject)
                              ? document.project
                              : folders.GetFolderGUID(folder);
    }
    document.isLibrary = unit->IsLibraryUnit();
    document.name = unit->GetName();
    document.namedVersion = unit->GetNamedVersion();
    document.hasPassword = !unit->GetPassword().IsEmpty();
    return document;
}

void IdentifyContainer(FileOrganizationUnit* unit, bool writing, CString& name, CString& location) {
    name = unit->IsLibraryUnit() || unit->IsHWLibraryUnit() ? unit->GetNamedVersion() : unit->GetName();
    CStorageInterface& storage = CStorageInterface::Instance();
    const bool central = writing ? storage.UseStorageForWrite() : storage.UseStorageForRead();
    location = central ? unit->GetGUIDString() : unit->GetFileNameWithExtension();
}

} // namespace TavSourceCodeStorage
