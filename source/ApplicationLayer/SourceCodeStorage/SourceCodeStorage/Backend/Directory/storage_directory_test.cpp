// The storage interface's directory services: listings and their records, folders and orders, copies,
// contexts and the platform's questions, against a scripted platform and against the central storage.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/storage_class.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/ident.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace backend_testing {
namespace {

class Directory : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        ASSERT_EQ(storage_.ConnectStorage(), S_OK);
    }

    FakeStorage platform_;
    FakeStorageClass registered_{&platform_};
    TestStorageInterface storage_;
};

// The native message of the error a call raised; empty when it raised none.
CString Raised(const std::function<void()>& call, HRESULT* code = nullptr) {
    try {
        call();
    } catch (const SourceStorageError& e) {
        if (code)
            *code = e.GetCode();
        EXPECT_EQ(e.GetMessageId(), 10134u);
        return e.GetNativeMessage();
    }
    return CString();
}

TEST_F(Directory, AFailingListingRaisesItsOwnText) {
    struct Case {
        const char* method;
        std::function<void(CStorageInterface&)> call;
        const char* text;
    };
    std::vector<NyDirectoryEntry> entries;
    std::vector<NyNamedEntry> named;
    std::list<StoredNamedRecord> units;
    const Case cases[] = {
        {"ListApplications", [&](CStorageInterface& s) { s.ListApplications(Id(1), entries); },
         "Applications"},
        {"ListCMTypes", [&](CStorageInterface& s) { s.ListCMTypes(Id(1), entries); }, "Control Module Types"},
        {"ListHWLibraries", [&](CStorageInterface& s) { s.ListHWLibraries(named); }, "Hardware Libraries"},
        {"ListHWUnits", [&](CStorageInterface& s) { s.ListHWUnits(Id(1), units); }, "Hardware Units"},
        {"ListEnvironments", [&](CStorageInterface& s) { s.ListEnvironments(Id(1), named); }, "Environments"},
    };
    for (const Case& c : cases) {
        platform_.answers[c.method] = static_cast<HRESULT>(0x8C3D0999u);
        HRESULT code = 0;
        // Without a description the platform's text for the code stands in.
        CString text = Raised([&] { c.call(storage_); }, &code);
        EXPECT_EQ(code, static_cast<HRESULT>(0x8C3D0999u));
        EXPECT_EQ(text, CString("Failed to read list of ") + c.text +
                            " from NyStorageQuor. Message: The platform's own text.");
        platform_.descriptions[c.method] = "the database is locked";
        EXPECT_EQ(Raised([&] { c.call(storage_); }),
                  CString("Failed to read list of ") + c.text +
                      " from NyStorageQuor. Message: the database is locked");
    }

    // Without a storage every listing names the missing handle.
    TestStorageInterface none;
    EXPECT_EQ(Raised([&] { none.ListFolders(0, Id(1), entries); }),
              CString("Failed to read list of Folders from NyStorageQuor. Message: Unable to create handle "
                      "to NyStorage."));
}

TEST_F(Directory, RecordFormsKeepOrEmptyTheirListsAsTheirKindsDo) {
    platform_.directory = {
        {Id(5), U("A_Name_Longer_Than_Thirty_Two_Characters"), U("2020-01-01-00:00:00.000"), Id(9)}};
    platform_.named = {{U(" {00000007-abcd-0000-0000-00000000005a}\t"), U("Lib 1.2-3"), {}, 0},
                       {U("not a guid"), U("Broken 1.0-0"), {}, 0}};

    std::list<StoredLibraryRecord> libraries{{Id(99), "old"}};
    storage_.ListLibraries(libraries);
    ASSERT_EQ(libraries.size(), 2u);
    EXPECT_EQ(libraries.front().guid, Id(7));
    EXPECT_EQ(libraries.front().name, CString("Lib 1.2-3"));
    EXPECT_EQ(libraries.back().guid, GUID{});

    std::list<StoredUnitRecord> applications{{"kept", Id(98), GUID{}}};
    storage_.ListApplications(Id(1), applications);
    ASSERT_EQ(applications.size(), 2u);
    EXPECT_EQ(applications.back().folder, Id(9));

    std::list<StoredTypeRecord> types(3);
    storage_.ListFBTypes(Id(1), types);
    ASSERT_EQ(types.size(), 1u);
    CString name;
    IdentToCString(types.front().name, name);
    EXPECT_EQ(name, CString("A_Name_Longer_Than_Thirty_Two_Ch"));

    // A failing listing: libraries are emptied, the rest stay as they were.
    platform_.answers["ListLibraries"] = E_FAIL;
    platform_.answers["ListFBTypes"] = E_FAIL;
    platform_.answers["ListApplications"] = E_FAIL;
    EXPECT_THROW(storage_.ListLibraries(libraries), SourceStorageError);
    EXPECT_TRUE(libraries.empty());
    EXPECT_THROW(storage_.ListFBTypes(Id(1), types), SourceStorageError);
    EXPECT_EQ(types.size(), 1u);
    EXPECT_THROW(storage_.ListApplications(Id(1), applications), SourceStorageError);
    EXPECT_EQ(applications.size(), 2u);

    // Folders are application folders, whatever kind is asked for.
    std::list<StoredFolderRecord> folders;
    storage_.ListFolders(3, Id(1), folders);
    EXPECT_EQ(platform_.folderKind, NyApplicationFolder);
}

TEST_F(Directory, FolderOperationsReportByResultAndOrdersRaise) {
    platform_.answers["NewFolder"] = E_FAIL;
    platform_.descriptions["NewFolder"] = "no such project";
    EXPECT_EQ(storage_.NewFolder(Id(1), Id(2), "Area"), E_FAIL);
    EXPECT_EQ(storage_.GetLastErrorText(), CString("no such project"));
    EXPECT_EQ(storage_.RenameFolder(Id(2), "Area B"), S_OK);
    EXPECT_TRUE(storage_.GetLastErrorText().IsEmpty());
    TestStorageInterface none;
    EXPECT_EQ(none.MoveFolder(Id(2), Id(1)), E_POINTER);
    EXPECT_EQ(none.GetLastErrorText(), CString("Unable to create handle to NyStorage."));

    // The sub-folder kind of an order: applications in a folder 4, else 1; programs 2, diagrams 3.
    storage_.SetApplicationAndFolderOrder(Id(1), {U("a"), U("b")}, false);
    EXPECT_EQ(platform_.orderKind, NySubFolderNone);
    EXPECT_EQ(platform_.order, (std::vector<std::u16string>{U("a"), U("b")}));
    storage_.SetApplicationAndFolderOrder(Id(1), {}, true);
    EXPECT_EQ(platform_.orderKind, NySubFolderApplications);
    storage_.SetDiagramOrder(Id(1), {});
    EXPECT_EQ(platform_.orderKind, NySubFolderDiagrams);

    platform_.answers["SetChildrenOrderEx"] = static_cast<HRESULT>(0x8C3D0998u);
    EXPECT_EQ(Raised([&] { storage_.SetProgramOrder(Id(1), {}); }),
              CString("Unable to set program order in NyStorage. No further information available."));
    platform_.descriptions["SetChildrenOrderEx"] = "unknown child";
    EXPECT_EQ(Raised([&] { storage_.SetProgramOrder(Id(1), {}); }), CString("unknown child"));
}

TEST_F(Directory, ACopyIsTriedFourTimesHalfASecondApart) {
    platform_.copyAnswers = {E_FAIL, E_FAIL, E_FAIL, S_OK};
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(storage_.CopyObjectTo(true, Id(1), Id(2)), S_OK);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(platform_.Count("CopyObjectTo"), 4);

    platform_.calls.clear();
    // The system's text of the last refusal (access denied) is the last error text.
    const HRESULT denied = static_cast<HRESULT>(0x80070005u);
    platform_.copyAnswers = {denied, denied, denied, denied, denied};
    EXPECT_EQ(storage_.CopyObjectTo(true, Id(1), Id(2)), denied);
    EXPECT_EQ(platform_.Count("CopyObjectTo"), 4);
    EXPECT_FALSE(storage_.GetLastErrorText().IsEmpty());
}

TEST_F(Directory, ContextsNeedTheDefaultStorage) {
    TestStorageInterface none;
    GUID guid;
    CString name, description;
    struct Case {
        std::function<HRESULT()> call;
        const char* text;
    };
    const Case cases[] = {
        {[&] { return none.SetSystemContext(Id(1)); },
         "Failed to set system context because default storage is not set up."},
        {[&] { return none.GetSystemContext(guid); },
         "Failed to get system context because default storage is not set up."},
        {[&] { return none.GetUserContext(guid); },
         "Failed to get user context because default storage is not set up."},
        {[&] { return none.SetUserContext(nullptr, 1); },
         "Failed to set user context because default storage is not set up."},
        {[&] { return none.SetEnvironmentContext(Id(1)); },
         "Failed to set environment context because default storage is not set up."},
        {[&] { return none.GetSystemContextInfo(name, description); },
         "Failed to get system context information because default storage is not set up."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), E_POINTER) << c.text;
        EXPECT_EQ(none.GetLastErrorText(), CString(c.text));
    }

    // With a storage: the platform's answer, and the system context goes on to the access service,
    // whose answer (none here: E_FAIL) is the result.
    ASSERT_EQ(storage_.GetSystemContextInfo(name, description), S_OK);
    EXPECT_EQ(name, CString("System"));
    EXPECT_EQ(storage_.SetSystemContext(Id(1)), E_FAIL);
    EXPECT_EQ(platform_.Count("SetSystemContext"), 1);
    platform_.answers["SetSystemContext"] = static_cast<HRESULT>(0x8C3D0999u);
    EXPECT_EQ(storage_.SetSystemContext(Id(1)), static_cast<HRESULT>(0x8C3D0999u));
    EXPECT_EQ(storage_.GetLastErrorText(), CString("The platform's own text."));
}

TEST_F(Directory, ThePlatformsQuestionsAndFlags) {
    bool flag = true;
    for (int32_t answer : {0, 1, 2, -1}) {
        platform_.platformAnswer = answer;
        ASSERT_EQ(storage_.IsPlatformModeOne(flag), S_OK);
        EXPECT_EQ(flag, answer == 1) << answer;
        ASSERT_EQ(storage_.IsRTSExtensionPresent(flag), S_OK);
        EXPECT_EQ(flag, answer != 0);
        ASSERT_EQ(storage_.CheckLoadedSystemExtension(flag), S_OK);
        EXPECT_EQ(flag, answer != 0);
    }
    uint32_t version[4];
    ASSERT_EQ(storage_.GetPlatformVersion(version[0], version[1], version[2], version[3]), S_OK);
    EXPECT_EQ(version[0] * 10 + version[1], 61u);

    platform_.engineeringAnswer = -1;
    EXPECT_TRUE(storage_.EngineeringFlag12());
    ASSERT_EQ(storage_.EngineeringFlag15(flag), S_OK);
    EXPECT_TRUE(flag);
    CString first, second;
    ASSERT_EQ(storage_.QueryEngineeringServicesInfo(first, second, flag), S_OK);
    EXPECT_TRUE(flag);
    EXPECT_EQ(first + "|" + second, CString("first|second"));
    platform_.engineeringAnswer = 1;
    EXPECT_FALSE(storage_.EngineeringFlag12());
    ASSERT_EQ(storage_.QueryEngineeringServicesInfo(first, second, flag), S_OK);
    EXPECT_FALSE(flag);
    // With no project open the thirteenth flag is set without asking.
    EXPECT_TRUE(storage_.EngineeringFlag13());
    EXPECT_EQ(platform_.Count("Flag13"), 0);
    // Without the engineering services every flag is off.
    platform_.engineeringOffered = false;
    platform_.engineeringAnswer = -1;
    EXPECT_FALSE(storage_.EngineeringFlag12());
    EXPECT_EQ(storage_.EngineeringCall14(), E_NOINTERFACE);

    platform_.permissionNames = {U("Engineer"), U("Operator")};
    std::vector<CString> names{"kept"};
    storage_.GetAllPermissionNames(names);
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(Directory, ANotificationTheUnitDidNotReachRaises) {
    storage_.NotifyQuorFOUChange(Id(3), "Lib 1.2-3");
    EXPECT_EQ(platform_.Count("NotifyFOUChange"), 1);
    platform_.answers["NotifyFOUChange"] = E_FAIL;
    platform_.descriptions["NotifyFOUChange"] = "gone";
    EXPECT_EQ(Raised([&] { storage_.NotifyQuorFOUChange(Id(3), "Lib 1.2-3"); }),
              CString("Failed to notify Quor Storage about change in FOU Lib 1.2-3. Message: gone"));
}

// A document the platform keeps from this user: the read ends without it and tells the state.
TEST_F(Directory, AReadKeptFromTheUserTellsTheReservation) {
    platform_.answers["Read"] = NY_E_NOACCESS;
    platform_.reservationBits = NY_RESERVED_BY_OTHER | NY_RESERVED_IN_OTHER_ENV;
    StorageReadInfo request;
    request.target = Id(4);
    storage_.Read(request);
    EXPECT_TRUE(request.unchanged);
    EXPECT_TRUE(request.content.empty());
    EXPECT_EQ(request.reservationState, 2u);
    EXPECT_EQ(platform_.Count("GetState"), 1);
    // Without the reservation interface the read ends all the same.
    platform_.reservationOffered = false;
    request.reservationState = 0;
    storage_.Read(request);
    EXPECT_EQ(request.reservationState, 0u);
}

// The listings and folders of a project in the central storage.
TEST(CentralDirectory, AProjectsFoldersApplicationsAndTheirOrder) {
    InitRuntime();
    platform::os::testing::TempDir dir("tavrin_directory");
    TestStorageInterface storage;
    ConnectCentralStorage(storage, dir.path() + "/central.db");

    auto write = [&](const GUID& parent, const GUID& target, const char* document) {
        CString text = document;
        StorageWriteInfo request;
        request.parent = parent;
        request.target = target;
        request.content = &text;
        storage.Write(request);
    };
    const GUID project = Id(1), app1 = Id(2), app2 = Id(3), folder = Id(10);
    write(project, project, "<?xml version=\"1.0\"?><Project Name=\"Plant\"/>");
    ASSERT_EQ(storage.NewFolder(project, folder, "Area"), S_OK) << storage.GetLastErrorText().GetString();
    write(project, app1, "<?xml version=\"1.0\"?><Application Name=\"App1\"/>");
    write(folder, app2, "<?xml version=\"1.0\"?><Application Name=\"App2\"/>");
    write(app1, Id(20), "<?xml version=\"1.0\"?><FunctionBlockType Name=\"Valve\"/>");
    write(project, Id(30), "<?xml version=\"1.0\"?><Library Name=\"Lib\"/>");

    std::list<StoredUnitRecord> applications;
    storage.ListApplications(project, applications);
    ASSERT_EQ(applications.size(), 2u);
    EXPECT_EQ(applications.front().name, CString("App1"));
    EXPECT_EQ(applications.front().folder, GUID{});
    EXPECT_EQ(applications.back().folder, folder);
    std::list<StoredTypeRecord> types;
    storage.ListFBTypes(app1, types);
    ASSERT_EQ(types.size(), 1u);
    std::list<StoredFolderRecord> folders;
    storage.ListFolders(0, project, folders);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders.front().name, CString("Area"));
    EXPECT_EQ(folders.front().parent, GUID{});

    // A folder move that would make a cycle is refused by result, with the platform's text.
    EXPECT_EQ(storage.MoveFolder(folder, folder), E_INVALIDARG);
    EXPECT_FALSE(storage.GetLastErrorText().IsEmpty());
    ASSERT_EQ(storage.MoveFolder(app2, project), S_OK);
    std::list<StoredUnitRecord> moved;
    storage.ListApplications(project, moved);
    EXPECT_EQ(moved.back().folder, GUID{});

    // Ordered: App2 before App1 among the applications and folders of the project.
    auto text = [](const GUID& g) { return AnsiToUtf16(XMLUtility::GuidToUpperString(g).str()); };
    storage.SetApplicationAndFolderOrder(project, {text(app2), text(app1)}, true);
    std::list<StoredUnitRecord> ordered;
    storage.ListApplications(project, ordered);
    EXPECT_EQ(ordered.front().guid, app2);
}

} // namespace
} // namespace backend_testing
