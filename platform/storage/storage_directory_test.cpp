// The storage's directory: systems, environments, projects, libraries and units with their folders,
// the order of children, and the files kept with objects.

#include "platform/storage/storage_test_util.h"
#include "platform/storage/store_text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace platform::storage::testing::directory {
namespace {

const GUID kProject = Id(1);
const GUID kApp1 = Id(2);
const GUID kApp2 = Id(3);
const GUID kFolder1 = Id(10);
const GUID kFolder2 = Id(11);
const GUID kController = Id(20);
const GUID kLibrary = Id(30);

std::vector<GUID> Targets(const std::vector<NyDirectoryEntry>& entries) {
    std::vector<GUID> targets;
    for (const NyDirectoryEntry& entry : entries)
        targets.push_back(entry.target);
    return targets;
}

std::vector<GUID> Folders(const std::vector<NyDirectoryEntry>& entries) {
    std::vector<GUID> folders;
    for (const NyDirectoryEntry& entry : entries)
        folders.push_back(entry.folder);
    return folders;
}

std::u16string Label16(const GUID& guid) {
    return FromUtf8(GuidLabel(guid));
}

class DirectoryTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        REQUIRE_STORE(GetParam());
        location_ = StoreLocation(GetParam(), dir_.path());
        store_ = OpenStore(GetParam(), location_);
        ASSERT_TRUE(store_);
        // A project with a folder tree: App1 in the root folder, App2 in Folder2 below Folder1.
        ASSERT_EQ(store_->Write(kProject, U(""), U("p"), Facts(1, "Project", "Plant", "")), S_OK);
        ASSERT_EQ(store_->NewFolder(NyApplicationFolder, kProject, kFolder1, U("Area A")), S_OK)
            << NyErrorDescription();
        ASSERT_EQ(store_->NewFolder(NyApplicationFolder, kFolder1, kFolder2, U("Line 1")), S_OK);
        ASSERT_EQ(store_->Write(kProject, U(""), U("a1"), Facts(2, "Application", "App1", "")), S_OK);
        ASSERT_EQ(store_->Write(kFolder2, U(""), U("a2"), Facts(3, "Application", "App2", "")), S_OK);
        ASSERT_EQ(store_->Write(kProject, U(""), U("c"), Facts(20, "Controller", "Ctrl", "")), S_OK);
        ASSERT_EQ(store_->Write(kProject, U(""), U("l"), Facts(30, "Library", "Lib 1.2-3", "")), S_OK);
        ASSERT_EQ(store_->Write(kApp1, U(""), U("t"), Facts(40, "DataType", "Recipe", "")), S_OK);
        ASSERT_EQ(store_->Write(kApp1, U(""), U("f"), Facts(41, "FunctionBlockType", "Valve", "")), S_OK);
        ASSERT_EQ(store_->Write(kApp1, U(""), U("g"), Facts(42, "Program", "Main", "")), S_OK);
    }

    os::testing::TempDir dir_{"tavrin_directory"};
    std::string location_;
    ComPtr<INyStorage> store_;
};

TEST_P(DirectoryTest, UnitsAreListedWithTheirFolders) {
    std::vector<NyDirectoryEntry> entries;
    ASSERT_EQ(store_->ListApplications(kProject, &entries), S_OK);
    EXPECT_EQ(Targets(entries), (std::vector<GUID>{kApp1, kApp2}));
    EXPECT_EQ(Folders(entries), (std::vector<GUID>{GUID{}, kFolder2}));
    EXPECT_EQ(entries[1].name, U("App2"));
    EXPECT_EQ(entries[1].saveDate.size(), 23u);

    ASSERT_EQ(store_->ListFolders(NyApplicationFolder, kProject, &entries), S_OK);
    EXPECT_EQ(Targets(entries), (std::vector<GUID>{kFolder1, kFolder2}));
    EXPECT_EQ(Folders(entries), (std::vector<GUID>{GUID{}, kFolder1}));
    EXPECT_EQ(store_->ListFolders(7, kProject, &entries), E_INVALIDARG);

    // One listing per kind of unit.
    struct Case {
        HRESULT (INyStorage::*list)(const GUID&, std::vector<NyDirectoryEntry>*);
        GUID parent;
        std::vector<GUID> expected;
    };
    const Case cases[] = {
        {&INyStorage::ListControllers, kProject, {kController}},
        {&INyStorage::ListDataTypes, kApp1, {Id(40)}},
        {&INyStorage::ListFBTypes, kApp1, {Id(41)}},
        {&INyStorage::ListPrograms, kApp1, {Id(42)}},
        {&INyStorage::ListCMTypes, kApp1, {}},
        {&INyStorage::ListDataTypes, kApp2, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ((store_.Get()->*c.list)(c.parent, &entries), S_OK);
        EXPECT_EQ(Targets(entries), c.expected);
    }

    std::vector<NyNamedEntry> named;
    ASSERT_EQ(store_->ListLibraries(&named), S_OK);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].name, U("Lib 1.2-3"));
    EXPECT_EQ(named[0].guid, Label16(kLibrary));
}

TEST_P(DirectoryTest, TheOneSystemHasOneEngineeringEnvironmentWithTheProjects) {
    std::vector<NyNamedEntry> systems, environments, projects;
    ASSERT_EQ(store_->ListSystems(&systems), S_OK);
    ASSERT_EQ(systems.size(), 1u);
    GUID system;
    ASSERT_TRUE(GuidFromLabel(ToUtf8(systems[0].guid), &system));
    ASSERT_EQ(store_->ListEnvironments(system, &environments), S_OK);
    ASSERT_EQ(environments.size(), 1u);
    EXPECT_EQ(environments[0].type, NyEnvironmentEngineering);
    GUID environment;
    ASSERT_TRUE(GuidFromLabel(ToUtf8(environments[0].guid), &environment));
    ASSERT_EQ(store_->ListProjects(system, environment, &projects), S_OK);
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0].name, U("Plant"));
    ASSERT_EQ(store_->ListProjects(system, Id(99), &projects), S_OK);
    EXPECT_TRUE(projects.empty());
    ASSERT_EQ(store_->ListEnvironments(Id(99), &environments), S_OK);
    EXPECT_TRUE(environments.empty());

    // The system context names the system.
    EXPECT_EQ(store_->SetSystemContext(Id(99)), NY_E_NOTFOUND);
    ASSERT_EQ(store_->SetSystemContext(system), S_OK);
    GUID read;
    ASSERT_EQ(store_->GetSystemContext(&read), S_OK);
    EXPECT_EQ(read, system);
    std::u16string name, description;
    ASSERT_EQ(store_->GetSystemContextInfo(&name, &description), S_OK);
    EXPECT_EQ(name, systems[0].name);
    GUID user1, user2;
    ASSERT_EQ(store_->GetUserContext(&user1), S_OK);
    ASSERT_EQ(OpenStore(GetParam(), location_, 2000, {"ws2", "other"})->GetUserContext(&user2), S_OK);
    EXPECT_NE(user1, user2);
}

TEST_P(DirectoryTest, FoldersAreMadeRenamedAndMovedWithoutCycles) {
    const GUID folder3 = Id(12);
    EXPECT_EQ(store_->NewFolder(NyApplicationFolder, kApp1, folder3, U("In an app")), E_INVALIDARG);
    EXPECT_EQ(store_->NewFolder(NyApplicationFolder, kProject, kFolder1, U("Twice")), E_INVALIDARG);
    EXPECT_EQ(store_->NewFolder(NyApplicationFolder, Id(98), folder3, U("Nowhere")), NY_E_NOTFOUND);
    ASSERT_EQ(store_->RenameFolder(kFolder2, U("Line 2")), S_OK);
    EXPECT_EQ(store_->RenameFolder(kApp1, U("Not a folder")), E_INVALIDARG);

    EXPECT_EQ(store_->MoveFolderObject(NyApplicationFolder, kFolder1, kFolder2), E_INVALIDARG);
    EXPECT_EQ(store_->MoveFolderObject(NyApplicationFolder, kController, kFolder1), E_INVALIDARG);
    ASSERT_EQ(store_->MoveFolderObject(NyApplicationFolder, kApp2, kProject), S_OK);
    ASSERT_EQ(store_->MoveFolderObject(NyApplicationFolder, kApp1, kFolder1), S_OK);

    std::vector<NyDirectoryEntry> entries;
    ASSERT_EQ(store_->ListApplications(kProject, &entries), S_OK);
    EXPECT_EQ(Targets(entries), (std::vector<GUID>{kApp1, kApp2}));
    EXPECT_EQ(Folders(entries), (std::vector<GUID>{kFolder1, GUID{}}));
    ASSERT_EQ(store_->ListFolders(NyApplicationFolder, kProject, &entries), S_OK);
    EXPECT_EQ(entries[1].name, U("Line 2"));

    // The document moved keeps its text, and types move between units.
    std::u16string text;
    ASSERT_EQ(store_->Read(kFolder1, kApp1, &text), S_OK);
    EXPECT_EQ(text, U("a1"));
    ASSERT_EQ(store_->MoveObjectTo(1, Id(40), kApp2), S_OK);
    ASSERT_EQ(store_->ListDataTypes(kApp2, &entries), S_OK);
    EXPECT_EQ(Targets(entries), (std::vector<GUID>{Id(40)}));
    EXPECT_EQ(store_->CopyObjectTo(1, Id(41), kApp2), E_NOTIMPL);
}

TEST_P(DirectoryTest, ChildrenTakeTheirPlacesAmongThemselves) {
    // Below the project in storage order: Folder1, App1, Ctrl, Lib.
    std::vector<NyListEntry> listed;
    auto order = [&] {
        EXPECT_EQ(store_->ListDocuments(kProject, U(""), &listed), S_OK);
        std::vector<GUID> targets;
        for (const NyListEntry& e : listed)
            if (!(e.target == kProject))
                targets.push_back(e.target);
        return targets;
    };
    ASSERT_EQ(order(), (std::vector<GUID>{kFolder1, kApp1, kController, kLibrary}));
    ASSERT_EQ(
        store_->SetChildrenOrderEx(kProject, NySubFolderApplications, {Label16(kApp1), Label16(kFolder1)}),
        S_OK);
    EXPECT_EQ(order(), (std::vector<GUID>{kApp1, kFolder1, kController, kLibrary}));
    ASSERT_EQ(
        store_->SetChildrenOrderEx(kProject, NySubFolderNone,
                                   {U((" {" + ToUtf8(Label16(kLibrary)).substr(1)).c_str()), Label16(kApp1)}),
        S_OK);
    EXPECT_EQ(order(), (std::vector<GUID>{kLibrary, kFolder1, kController, kApp1}));
    // A new child comes last; an order survives a new session.
    ASSERT_EQ(store_->Write(kProject, U(""), U("c2"), Facts(21, "Controller", "Ctrl2", "")), S_OK);
    store_ = OpenStore(GetParam(), location_);
    EXPECT_EQ(order(), (std::vector<GUID>{kLibrary, kFolder1, kController, kApp1, Id(21)}));

    EXPECT_EQ(store_->SetChildrenOrderEx(kProject, NySubFolderPrograms, {Label16(kApp2)}), NY_E_NOTFOUND);
    EXPECT_EQ(store_->SetChildrenOrderEx(kProject, NySubFolderPrograms, {U("not a guid")}), E_INVALIDARG);
    EXPECT_EQ(store_->SetChildrenOrderEx(kProject, 0, {}), E_INVALIDARG);
}

void WriteLocal(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadLocal(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : "<missing>";
}

TEST_P(DirectoryTest, FilesAreKeptWithTheirObjects) {
    ComPtr<INyFileStore2> files;
    ComPtr<INyStorageQuor> quor;
    ASSERT_EQ(store_.As(IID_INyStorageQuor, &quor), S_OK);
    ComPtr<IUnknown> fileStore;
    ASSERT_EQ(quor->GetFileStore(fileStore.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(fileStore.As(IID_INyFileStore2, &files), S_OK);

    const std::string in = dir_.path() + "/in", out = dir_.path() + "/out";
    ASSERT_EQ(::mkdir(in.c_str(), 0755), 0);
    const std::string binary("\x00\x01\xFFsignals\n\x00", 12);
    WriteLocal(in + "/Ctrl.signals", binary);
    WriteLocal(in + "/Ctrl.cvfile", "cv");
    ASSERT_EQ(files->AddFile(kController, U("Ctrl.signals"), FromUtf8(in)), S_OK) << NyErrorDescription();
    ASSERT_EQ(files->AddFile(kController, U("Ctrl.cvfile"), FromUtf8(in)), S_OK);
    EXPECT_EQ(files->AddFile(kController, U("Missing.bin"), FromUtf8(in)), NY_E_FILENOTFOUND);
    EXPECT_EQ(files->AddFile(kController, U("../Ctrl.signals"), FromUtf8(in)), E_INVALIDARG);

    // Another session extracts them into a folder that does not exist yet.
    auto other = OpenStore(GetParam(), location_);
    ComPtr<INyFileStore2> otherFiles;
    ASSERT_EQ(other.As(IID_INyFileStore2, &otherFiles), S_OK);
    ASSERT_EQ(otherFiles->ExtractFile(kController, U("Ctrl.signals"), FromUtf8(out + "/deep")), S_OK);
    EXPECT_EQ(ReadLocal(out + "/deep/Ctrl.signals"), binary);
    EXPECT_EQ(otherFiles->ExtractFile(kController, U("Other.signals"), FromUtf8(out)), NY_E_NOTFOUND);

    std::vector<std::u16string> names;
    ASSERT_EQ(otherFiles->ListFiles(kController, U("*.signals"), &names), S_OK);
    EXPECT_EQ(names, (std::vector<std::u16string>{U("Ctrl.signals")}));
    ASSERT_EQ(otherFiles->ListFiles(kController, U(""), &names), S_OK);
    EXPECT_EQ(names.size(), 2u);

    std::vector<NyDirectoryEntry> controllers;
    ASSERT_EQ(other->ListControllersWithFile(U("cvfile"), &controllers), S_OK);
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers[0].name, U("Plant.Ctrl"));
    ASSERT_EQ(other->ListControllersWithFile(U("nav"), &controllers), S_OK);
    EXPECT_TRUE(controllers.empty());

    // A cancelled transaction takes a removal back; a committed removal is final.
    ASSERT_EQ(store_->CreateTransaction(), S_OK);
    ASSERT_EQ(files->RemoveFile(kController, U("Ctrl.cvfile")), S_OK);
    ASSERT_EQ(store_->CancelTransaction(), S_OK);
    ASSERT_EQ(files->RemoveFile(kController, U("Ctrl.cvfile")), S_OK);
    EXPECT_EQ(files->RemoveFile(kController, U("Ctrl.cvfile")), NY_E_NOTFOUND);

    // Deleting the object deletes its files.
    ASSERT_EQ(store_->Delete(GUID{}, kController), S_OK);
    ASSERT_EQ(otherFiles->ListFiles(kController, U(""), &names), S_OK);
    EXPECT_TRUE(names.empty());
}

TEST_P(DirectoryTest, FilesByKindAreNamedByTheKind) {
    ComPtr<INyFileStore> typed;
    ASSERT_EQ(store_.As(IID_INyFileStore, &typed), S_OK);
    const std::string in = dir_.path() + "/in", out = dir_.path() + "/out";
    ASSERT_EQ(::mkdir(in.c_str(), 0755), 0);
    WriteLocal(in + "/App1.crv", "cold retain values");
    WriteLocal(in + "/App1.xml", "report");
    ASSERT_EQ(typed->AddTypedFile(kProject, U("App1"), FromUtf8(in), 4), S_OK) << NyErrorDescription();
    ASSERT_EQ(typed->AddTypedFile(kProject, U("App1.xml"), FromUtf8(in), 5), S_OK);
    EXPECT_EQ(typed->AddTypedFile(kProject, U("App1"), FromUtf8(in), 29), E_INVALIDARG);

    ASSERT_EQ(typed->ExtractTypedFile(kProject, U("App1"), FromUtf8(out), 4), S_OK);
    EXPECT_EQ(ReadLocal(out + "/App1.crv"), "cold retain values");
    for (const char* extension : {"xml", ".xml"}) {
        ::unlink((out + "/App1.xml").c_str());
        ASSERT_EQ(typed->ExtractTypedFileWithExtension(kProject, U("App1"), FromUtf8(out), 5, U(extension)),
                  S_OK);
        EXPECT_EQ(ReadLocal(out + "/App1.xml"), "report") << extension;
    }
    EXPECT_EQ(typed->ExtractTypedFile(kProject, U("App1"), FromUtf8(out), 0), NY_E_NOTFOUND);
}

// Names are taken in any case; a library by its name alone or with its version.
TEST_P(DirectoryTest, NamesAndIdentitiesAreLookedUp) {
    ComPtr<INyCrossEnvironmentLookup> lookup;
    ASSERT_EQ(store_.As(IID_INyCrossEnvironmentLookup, &lookup), S_OK);
    struct Case {
        HRESULT (INyCrossEnvironmentLookup::*question)(const std::u16string&, int16_t*);
        const char* name;
        int16_t exists;
    } cases[] = {
        {&INyCrossEnvironmentLookup::ProjectNameExists, "PLANT", -1},
        {&INyCrossEnvironmentLookup::ProjectNameExists, "Plant2", 0},
        {&INyCrossEnvironmentLookup::LibraryNameExists, "lib", -1},
        {&INyCrossEnvironmentLookup::LibraryNameExists, "Lib 1.2-3", 0},
        {&INyCrossEnvironmentLookup::LibraryVersionNameExists, "LIB 1.2-3", -1},
        {&INyCrossEnvironmentLookup::LibraryVersionNameExists, "Lib 1.2-4", 0},
    };
    for (const Case& c : cases) {
        int16_t exists = 7;
        EXPECT_EQ((lookup.Get()->*c.question)(U(c.name), &exists), S_OK) << c.name;
        EXPECT_EQ(exists, c.exists) << c.name;
    }
    // A project's identity by its name.
    ComPtr<INyProjectLookup> projects;
    ASSERT_EQ(store_.As(IID_INyProjectLookup, &projects), S_OK);
    GUID project{};
    EXPECT_EQ(projects->GetProjectGuid(U("plant"), &project), S_OK);
    EXPECT_EQ(project, kProject);
    EXPECT_EQ(projects->GetProjectGuid(U("Plant2"), &project), NY_E_NOTFOUND);
    EXPECT_EQ(project, GUID{});

    int32_t result = 0;
    GUID stored{};
    std::u16string path;
    ASSERT_EQ(store_->CheckGuidAndPath(kApp1, U(""), &result, &stored, &path), S_OK);
    EXPECT_EQ(result, NY_CHECK_FOUND);
    ASSERT_EQ(store_->CheckGuidAndPath(Id(99), U(""), &result, &stored, &path), S_OK);
    EXPECT_EQ(result, NY_CHECK_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(Stores, DirectoryTest, AllStoreKinds(),
                         [](const auto& info) { return StoreName(info.param); });

} // namespace
} // namespace platform::storage::testing::directory
