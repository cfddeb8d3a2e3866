#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"

#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_refresher.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/DocumentCheck/stored_document_check.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/file_store_connection.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/FileStore/fsd_handler.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_refresher.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_refresher.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_refresher.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_writer_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/project_model_storage.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_store.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"

#include <cstring>
#include <memory>

// Generated from schemas/TavSourceCodeSchema3_0.xsd at configure time.
extern const char kSourceCodeSchemaText[];

namespace TavSourceCodeStorage {

namespace {

constexpr uint16_t kSourceCodeSchemaResource = 701;

// What the storage interface asks of the engine: after a failed commit the entity tracker can no
// longer tell what is dirty, and a written file is clean as of its write.
class EngineCallback final : public IStorageEngineCallback {
public:
    void ForceFullProjectRefresh() override { SCEntityTracker::Instance().ForceFullProjectRefresh(); }
    void SetCleanConditionally(const CString& folder, const CString& name, uint64_t lastWriteTime) override {
        SCEntityTracker::Instance().SetCleanConditionally(folder, name, lastWriteTime);
    }
};

// The hardware library's files (definition files, help and icons) kept in the platform's file store
// under their owner: added at once, not queued, so that a save that reports success holds them.
class HWFileStoreOfTheStorage final : public IHWFileStore {
public:
    HRESULT ExtractFile(const GUID& owner, const CString& name, const CString& folder) override {
        return FSD2Handler::ExtractFSDFileImpl(owner, name, folder);
    }
    HRESULT AddFile(const GUID& owner, const CString& name, const CString& folder) override {
        return FSD2Handler::AddFSDFileImpl(owner, name, folder, false);
    }
    HRESULT RemoveFile(const GUID& owner, const CString& name) override {
        FileStoreConnection files;
        const HRESULT connected = files.Connect(CStorageInterface::Instance());
        return FAILED(connected) ? connected : files.Remove(owner, name);
    }
};

// What the back end and the file utilities ask about the open project.
CString OpenProjectDirectory() {
    return CurrentProject != nullptr ? CurrentProject->GetDirectory() : CString();
}

std::unique_ptr<FOUReader> MakeLibraryReader(FileOrganizationUnit* unit) {
    return std::make_unique<LibraryReader>(static_cast<LibraryUnit*>(unit));
}

// A hardware library never read gets the reader, one read before the refresher.
std::unique_ptr<FOUReader> MakeHWLibraryReader(FileOrganizationUnit* unit) {
    auto* library = static_cast<HWLibraryUnit*>(unit);
    if (library->GetSaveDate() != 0)
        return std::make_unique<HWLibraryRefresher>(library);
    return std::make_unique<HWLibraryReader>(library);
}

GUID OpenProjectIdentity() {
    return CurrentProject != nullptr ? CurrentProject->GetIdentityGUID() : GUID{};
}

void CloseOpenProject() {
    if (CurrentProject != nullptr)
        ProjectDocumentServices().ReloadSystemParts(*CurrentProject);
}

} // namespace

} // namespace TavSourceCodeStorage

const char* SourceCodeSchemaText() {
    return kSourceCodeSchemaText;
}

void RegisterLibraryReadersAndWriters() {
    using namespace TavSourceCodeStorage;
    RegisterContainerReader(ContainerKind::Library, MakeLibraryReader);
    RegisterContainerReader(ContainerKind::HWLibrary, MakeHWLibraryReader);
    RegisterContainerRefresher(ContainerKind::Library, MakeLibraryRefresher);
    RegisterContainerRefresher(ContainerKind::HWLibrary, MakeHWLibraryReader);
    RegisterContainerReader(ContainerKind::Application, MakeApplicationReader);
    RegisterContainerRefresher(ContainerKind::Application, MakeApplicationRefresher);
    RegisterContainerReader(ContainerKind::Controller, MakeControllerReader);
    RegisterContainerRefresher(ContainerKind::Controller, MakeControllerRefresher);
    RegisterContainerWriter(ContainerKind::Library, LibraryWriter::Make);
    RegisterContainerWriter(ContainerKind::HWLibrary, HWLibraryWriter::Make);
    RegisterProjectReader(ProjectReaderKind::Refresher, ProjectRefresher::Make);
    RegisterProjectReader(ProjectReaderKind::ReReader, ProjectReReader::Make);
}

void InitSourceStorageEngine() {
    static TavSourceCodeStorage::EngineCallback callback;
    static TavSourceCodeStorage::HWFileStoreOfTheStorage hardwareFiles;
    SetHWFileStore(&hardwareFiles);
    SetStorageTransferQuery([] {
        const CStorageInterface& storage = CStorageInterface::Instance();
        return storage.ImportInProgress || storage.ExportInProgress;
    });
    RegisterResourceData("XML_SCHEMA", TavSourceCodeStorage::kSourceCodeSchemaResource, kSourceCodeSchemaText,
                         static_cast<uint32_t>(std::strlen(kSourceCodeSchemaText)));
    RegisterSourceCodeSchema();
    SetStorageEngineCallback(&callback);
    FileUtility::SetProjectDirectoryQuery(TavSourceCodeStorage::OpenProjectDirectory);
    SetFileStoreProjectQuery(TavSourceCodeStorage::OpenProjectIdentity);
    SetCheckSumProjectClose(TavSourceCodeStorage::CloseOpenProject);
    RegisterLibraryReadersAndWriters();
    RegisterProjectModelStorage();
}
