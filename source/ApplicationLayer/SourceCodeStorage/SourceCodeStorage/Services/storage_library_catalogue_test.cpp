// The library catalogue and the reservation of lists of units, against the scripted central storage.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using backend_testing::FakeStorage;
using backend_testing::Id;
using backend_testing::U;
using TavSourceCodeStorage::LibraryInfo;
using TavSourceCodeStorage::LibraryInfoList;
using TavSourceCodeStorage::SourceStorageServices;

NyNamedEntry Listed(uint32_t id, const char* name) {
    NyNamedEntry entry;
    entry.guid = U("{" + GuidToString(Id(id)) + "}");
    entry.name = U(name);
    return entry;
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        platform_.calls.clear();
        platform_.answers.clear();
        platform_.descriptions.clear();
        platform_.named.clear();
    }
    void TearDown() override { platform_.named.clear(); }

    FakeStorage& platform_ = engine_testing::ProgramStorage();
    SourceStorageServices& services_ = SourceStorageServices::Instance();
};

TEST_F(Catalogue, ListingNamesSplitIntoNameAndVersion) {
    struct Case {
        const char* listed;
        const char* name;
        CVersion version;
    } cases[] = {
        {"Lib 1.2-3", "Lib", CVersion(1, 2, 3)},
        {"Lib 1.2/3", "Lib", CVersion(1, 2, 3)},
        {"Lib", "Lib", CVersion(1, 0, 0)},
    };
    uint32_t id = 100;
    for (const Case& c : cases)
        platform_.named.push_back(Listed(id++, c.listed));
    services_.RefreshLibraries();
    id = 100;
    for (const Case& c : cases) {
        CString name;
        CVersion version(9, 9, 9);
        ASSERT_TRUE(services_.FindLibraryByGuid(Id(id++), name, version)) << c.listed;
        EXPECT_EQ(name, CString(c.name)) << c.listed;
        EXPECT_EQ(version, c.version) << c.listed;
    }
}

TEST_F(Catalogue, UnknownIdentitiesAndVersionQuestionsFindNothing) {
    platform_.named = {Listed(1, "Lib 1.0-0")};
    services_.RefreshLibraries();
    CString name = "kept";
    CVersion version(7, 7, 7), found(8, 8, 8);
    EXPECT_FALSE(services_.FindLibraryByGuid(Id(2), name, version));
    EXPECT_EQ(name, CString("kept"));
    EXPECT_EQ(version, CVersion(7, 7, 7));
    EXPECT_FALSE(services_.FindLibraryVersion("Lib", CVersion(1, 0, 0), found));
    EXPECT_FALSE(services_.FindHWLibraryVersion("Lib", CVersion(1, 0, 0), found));
    EXPECT_EQ(found, CVersion(8, 8, 8));
}

TEST_F(Catalogue, ListingsAreSortedByNameWithoutCaseThenVersion) {
    platform_.named = {Listed(1, "beta 1.1-0"), Listed(2, "Alpha 2.0-0"), Listed(3, "beta 1.0-0"),
                       Listed(4, "Beta 1.0-10")};
    LibraryInfoList list = {LibraryInfo{"stale", CVersion(), Id(9), ""}};
    ASSERT_EQ(services_.ListHWLibraries(list), S_OK);
    std::vector<std::string> order;
    for (const LibraryInfo& info : list)
        order.push_back(std::string(info.name.GetString()) + " " + info.version.ToString().GetString());
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha 2.0-0", "beta 1.0-0", "Beta 1.0-10", "beta 1.1-0"}));
    EXPECT_EQ(list.front().guid, Id(2));
    EXPECT_TRUE(list.front().location.IsEmpty());
}

TEST_F(Catalogue, AFailedListingKeepsTheMapAndTellsOnce) {
    platform_.named = {Listed(1, "Lib 1.0-0")};
    services_.RefreshLibraries();
    platform_.named.clear();
    platform_.answers["ListLibraries"] = NY_E_DATABASE;
    platform_.descriptions["ListLibraries"] = "disk gone";

    testing::internal::CaptureStdout();
    services_.RefreshLibraries();
    const std::string log = testing::internal::GetCapturedStdout();
    size_t first = log.find("Failed to get list of libraries from Vorl. Message:");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("Failed to get list of libraries from Vorl.", first + 1), std::string::npos);
    CString name;
    CVersion version;
    EXPECT_TRUE(services_.FindLibraryByGuid(Id(1), name, version));

    LibraryInfoList list = {LibraryInfo{}};
    testing::internal::CaptureStdout();
    EXPECT_EQ(services_.ListLibraries(list), NY_E_DATABASE);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(list.empty());
}

TEST_F(Catalogue, ANameIsDuplicatedOnlyWhenListedTwice) {
    struct Case {
        std::vector<NyNamedEntry> listed;
        bool duplicated;
    } cases[] = {
        {{Listed(1, "Lib 1.0-0"), Listed(2, "lib 2.0-0")}, true},
        {{Listed(1, "Lib 1.0-0")}, false},
        {{Listed(1, "Lib 1.0-0"), Listed(2, "Library 1.0-0")}, false},
    };
    for (const Case& c : cases) {
        platform_.named = c.listed;
        bool duplicated = false;
        CString message;
        EXPECT_EQ(SourceStorageServices::IsLibraryNameDuplicated("LIB", false, duplicated, message), S_OK);
        EXPECT_EQ(duplicated, c.duplicated) << c.listed.size();
    }
    platform_.answers["ListHWLibraries"] = NY_E_DATABASE;
    platform_.descriptions["ListHWLibraries"] = "disk gone";
    bool duplicated = false;
    CString message;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SourceStorageServices::IsLibraryNameDuplicated("LIB", true, duplicated, message),
              NY_E_DATABASE);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to get list of hardware libraries"),
              std::string::npos);
    EXPECT_NE(message.Find("disk gone"), -1) << message.GetString();
}

TEST_F(Catalogue, LibrariesTheStorageNoLongerHoldsLeaveTheProject) {
    Project* project = new Project("Plant", "/tmp/plant");
    Project* former = CurrentProject;
    CurrentProject = project;
    LibraryUnit* kept = new LibraryUnit("Kept", "");
    kept->SetIdentityGUID(Id(1));
    LibraryUnit* gone = new LibraryUnit("Gone", "");
    gone->SetIdentityGUID(Id(2));
    HWLibraryUnit* hwGone = new HWLibraryUnit("HwGone", "");
    hwGone->SetIdentityGUID(Id(3));
    project->InsertLibrary(kept);
    project->InsertLibrary(gone);
    project->InsertHWLibrary(hwGone);
    ApplicationUnit* app = new ApplicationUnit("App", "");
    project->InsertApplication(app);
    LibraryRef* toGone = app->AddLibraryReference(gone);
    ASSERT_EQ(toGone->GetTarget(), gone);

    platform_.named = {Listed(1, "Kept 1.0-0")}; // both listings answer this
    engine_testing::MessageBoxes().clear();
    SetStorageMessageBox([](const char* text, const char* caption, uint32_t) {
        engine_testing::MessageBoxes().push_back(std::string(caption) + "|" + text);
        return 1;
    });
    services_.RemoveDeletedLibraries(true);
    SetStorageMessageBox(nullptr);

    EXPECT_EQ(project->GetLibraryCount(), 1);
    EXPECT_EQ(project->FirstLibrary(), kept);
    EXPECT_EQ(project->FirstHWLibrary(), nullptr);
    EXPECT_EQ(toGone->GetTarget(), nullptr);
    ASSERT_EQ(engine_testing::MessageBoxes().size(), 2u);
    EXPECT_NE(engine_testing::MessageBoxes()[0].find("Gone 1.0-0"), std::string::npos)
        << engine_testing::MessageBoxes()[0];

    CurrentProject = former;
    delete project;
}

// ---- Project templates ----

// Templates in a templates folder of the test's own: each a folder holding a project document of its
// name that connects one library (3) and one hardware library (4).
class Templates : public Catalogue {
protected:
    void SetUp() override {
        Catalogue::SetUp();
        for (const char* name : {"Plant", "UserHelp", "VexonM_HighIntegrity_TestApplications"})
            AddTemplate(name, engine_testing::TestDataFile("project_stored.xml"));
        std::ofstream(root_ + "/notes") << "not a folder";
    }
    void AddTemplate(const std::string& name, const std::string& document) {
        FileUtility::createDirectoryPath(CString((root_ + "/" + name).c_str()));
        std::ofstream(root_ + "/" + name + "/" + name + ".prj", std::ios::binary) << document;
    }
    platform::os::testing::TempDir folder_{"catalogue_templates"};
    std::string root_ = folder_.path() + "/templates";
    engine_testing::TemplatesSetting setting_{root_};
};

TEST_F(Templates, ATemplateStaysListedOnlyWhileTheStorageHoldsEveryLibraryItConnects) {
    const struct {
        const char* what;
        std::vector<NyNamedEntry> listed;
        const char* failingListing;
        bool kept;
    } cases[] = {
        {"both held", {Listed(3, "Valves 2.1-0"), Listed(4, "IO 1.4-2")}, nullptr, true},
        {"library missing", {Listed(4, "IO 1.4-2")}, nullptr, false},
        {"hardware library missing", {Listed(3, "Valves 2.1-0")}, nullptr, false},
        {"hardware listing failed", {Listed(3, "Valves 2.1-0"), Listed(4, "IO 1.4-2")}, "ListHWLibraries", false},
    };
    for (const auto& c : cases) {
        platform_.named = c.listed;
        platform_.answers.clear();
        if (c.failingListing != nullptr)
            platform_.answers[c.failingListing] = NY_E_DATABASE;
        std::vector<CString> templates;
        testing::internal::CaptureStdout();
        SourceStorageServices::ListTemplateProjects(templates);
        testing::internal::GetCapturedStdout();
        // The help and test-application folders and plain files are never templates.
        EXPECT_EQ(templates, c.kept ? std::vector<CString>{"Plant"} : std::vector<CString>{}) << c.what;
        EXPECT_FALSE(CStorageInterface::Instance().TemplateReadInProgress) << c.what;
    }
}

TEST_F(Templates, AnUnreadableTemplateStopsTheFilterAndLocalReadsEnd) {
    platform_.named = {Listed(3, "Valves 2.1-0"), Listed(4, "IO 1.4-2")};
    AddTemplate("Broken", "<Project Name=\"Broken\"><Libraries>");
    std::vector<CString> templates{"Plant", "Broken"};
    testing::internal::CaptureStdout();
    EXPECT_THROW(SourceStorageServices::FilterTemplateProjects(templates), SourceError);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(CStorageInterface::Instance().TemplateReadInProgress);

    // An empty list asks the storage nothing.
    templates.clear();
    platform_.calls.clear();
    SourceStorageServices::FilterTemplateProjects(templates);
    EXPECT_TRUE(platform_.calls.empty());
}

// ---- Reservation of lists ----

class Unit final : public Reservable {
public:
    explicit Unit(uint32_t id) : id_(id) {}
    void GetReservationName(CString& name) const override { name = "Unit"; }
    IReservable* GetReservationOwner() override { return this; }
    bool HasPermission(int) override { return true; }
    void GetGUID(GUID& guid) const override { guid = Id(id_); }
    bool IsReservable() const override { return true; }
    bool HasOwnReservation() const override { return true; }

private:
    uint32_t id_;
};

class ListReservation : public Catalogue {
protected:
    Unit a_{1}, b_{2};
    TavSourceCodeStorage::ReservableList both_{&a_, &b_};
};

TEST_F(ListReservation, AllOrNoneOfTheListChangesState) {
    CString message;
    EXPECT_TRUE(SourceStorageServices::ReserveUnits(both_, "work", message));
    EXPECT_TRUE(a_.IsReservedByMe());
    EXPECT_TRUE(b_.IsReservedByMe());

    platform_.answers["ReleaseMany"] = NY_E_RESERVED;
    platform_.descriptions["ReleaseMany"] = "held by anna";
    EXPECT_FALSE(SourceStorageServices::ReleaseUnits(both_, "", message));
    EXPECT_EQ(message, CString("held by anna"));
    EXPECT_TRUE(a_.IsReservedByMe());
    EXPECT_TRUE(b_.IsReservedByMe());

    platform_.answers.clear();
    EXPECT_TRUE(SourceStorageServices::ReleaseUnits(both_, "", message));
    EXPECT_TRUE(a_.IsNotReserved());
    EXPECT_TRUE(SourceStorageServices::TakeOverUnits(both_, "", message));
    EXPECT_TRUE(b_.IsReservedByMe());
    EXPECT_EQ(platform_.Count("TakeOverMany"), 1);
}

TEST_F(ListReservation, EmptyListsAndTransactionStoragesDoNotAskThePlatform) {
    CString message;
    EXPECT_TRUE(SourceStorageServices::ReleaseUnits({}, "", message));
    SourceStorageServices::RefreshReservationStates({});
    FakeStorage client;
    CStorageInterface::Instance().SetTransactionStorage(&client);
    SourceStorageServices::RefreshReservationStates(both_);
    CStorageInterface::Instance().SetTransactionStorage(nullptr);
    EXPECT_EQ(platform_.Count("ReleaseMany"), 0);
    EXPECT_EQ(platform_.Count("GetStates"), 0);
}

TEST_F(ListReservation, PlatformBitsBecomeStatesAndHoldersAreCopied) {
    struct Case {
        int32_t bits;
        ReservationState state;
    } cases[] = {
        {0, NotReserved}, {1, ReservedByMe}, {2, ReservedByOther}, {3, ReservedByMe}, {8, NotReserved}};
    for (const Case& c : cases) {
        platform_.reservationBits = c.bits;
        SourceStorageServices::RefreshReservationStates(both_);
        EXPECT_EQ(a_.GetReservationState(), c.state) << c.bits;
        EXPECT_EQ(b_.GetReservationState(), c.state) << c.bits;
    }
    platform_.reservationBits = 2;
    a_.AddEntry("old", "old", "old", "old");
    SourceStorageServices::RefreshReservationHolders({&a_});
    EXPECT_EQ(a_.GetEntryCount(), 0);
    EXPECT_TRUE(a_.IsReservedByOther());
    platform_.reservationBits = 0;
}

TEST_F(ListReservation, ControllersMustBeReservedHereWhileTheSettingIsOn) {
    Project* project = new Project("Plant", "/tmp/plant");
    Project* former = CurrentProject;
    CurrentProject = project;
    ControlSystem* controller = new ControlSystem("PLC1", "");
    project->InsertControlSystem(controller);

    CString message = "untouched";
    setenv("ReadOnlyIfNotReserved", "0", 1);
    EXPECT_EQ(SourceStorageServices::CheckControllersReserved({"PLC1"}, message), S_OK);
    EXPECT_EQ(message, CString("untouched"));

    unsetenv("ReadOnlyIfNotReserved"); // on unless set otherwise
    EXPECT_EQ(SourceStorageServices::CheckControllersReserved({"plc1"}, message), kSourceErrorReserved);
    EXPECT_EQ(message, CString("The object is not reserved by you."));
    EXPECT_EQ(SourceStorageServices::CheckControllersReserved({"PLC1 1.0-0"}, message), kSourceErrorReserved);
    // Names that carry the hardware or access-variable texts are not controllers.
    EXPECT_EQ(SourceStorageServices::CheckControllersReserved({"PLC1.Hardware", "Unknown"}, message), S_OK);
    EXPECT_TRUE(message.IsEmpty());
    controller->SetReservationState(ReservedByMe);
    EXPECT_EQ(SourceStorageServices::CheckControllersReserved({"PLC1"}, message), S_OK);

    CurrentProject = former;
    delete project;
}

} // namespace
