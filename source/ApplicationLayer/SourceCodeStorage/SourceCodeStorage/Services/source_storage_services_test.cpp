// The storage services: the transaction bracket, the quiet mode, the entity-tracker switches, and the
// reservation of units by two engineers on one central storage.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"

#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/storage_class.h"
#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/storage_reservation_service.h"

#include <gtest/gtest.h>

namespace {

using namespace backend_testing;
using TavSourceCodeStorage::SourceStorageServices;

// The program's storage interface, made once, on the scripted platform every test of the engine shares.
FakeStorage& Platform() {
    return engine_testing::ProgramStorage();
}

class StorageServices : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        Platform().calls.clear();
        Platform().answers.clear();
        Platform().descriptions.clear();
    }
    FakeStorage& platform_ = Platform();
};

TEST_F(StorageServices, NestedTransactionsReachTheStorageOnce) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SourceStorageServices::CreateTransaction(), S_OK);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SourceStorageServices::CommitStorageTransaction(), S_OK);
    EXPECT_EQ(platform_.Count("CreateTransaction"), 1);
    EXPECT_EQ(platform_.Count("CommitTransaction"), 1);

    // A positive success code commits too.
    SourceStorageServices::CreateTransaction();
    EXPECT_EQ(SourceStorageServices::CommitOrCancelTransaction(S_FALSE), S_OK);
    EXPECT_EQ(platform_.Count("CommitTransaction"), 2);
}

TEST_F(StorageServices, AFailedStepCancelsTheWholeBracket) {
    SourceStorageServices::CreateTransaction();
    SourceStorageServices::CreateTransaction();
    EXPECT_EQ(SourceStorageServices::CommitOrCancelTransaction(E_FAIL), S_OK);
    EXPECT_EQ(platform_.Count("CancelTransaction"), 1);
    EXPECT_EQ(SourceStorageServices::CommitOrCancelTransaction(S_OK), S_OK);
    EXPECT_EQ(platform_.Count("CommitTransaction"), 0);
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

TEST_F(StorageServices, AFailedCommitLeavesItsText) {
    platform_.answers["CommitTransaction"] = NY_E_BUSY;
    platform_.descriptions["CommitTransaction"] = "another writer";
    SourceStorageServices::CreateTransaction();
    EXPECT_EQ(SourceStorageServices::CommitStorageTransaction(), NY_E_BUSY);
    EXPECT_EQ(SourceStorageServices::GetStorageLastError(),
              CString("Failed to commit transaction. another writer"));
}

TEST_F(StorageServices, ATransactionStorageKeepsTheBracketFromTheStorage) {
    FakeStorage client;
    CStorageInterface::Instance().SetTransactionStorage(&client);
    EXPECT_TRUE(SourceStorageServices::IsTransactionStorageActive());
    EXPECT_EQ(SourceStorageServices::CreateTransaction(), S_OK);
    EXPECT_EQ(SourceStorageServices::CommitOrCancelTransaction(E_FAIL), S_OK);
    EXPECT_EQ(SourceStorageServices::CommitStorageTransaction(), S_OK);
    EXPECT_EQ(SourceStorageServices::CancelStorageTransaction(), S_OK);
    CStorageInterface::Instance().SetTransactionStorage(nullptr);
    EXPECT_FALSE(SourceStorageServices::IsTransactionStorageActive());
    EXPECT_TRUE(platform_.calls.empty());
    EXPECT_TRUE(client.calls.empty());
}

TEST_F(StorageServices, TheAutomationUpdateIsTheStoragesQuietMode) {
    TavSourceCodeStorage::InitSourceStorageServices();
    EXPECT_FALSE(SourceStorageServices::SetAutomationUpdateActive(true));
    EXPECT_TRUE(SourceStorageServices::SetAutomationUpdateActive(true));
    SourceError error(E_FAIL, kIdsSourceWrite, __FILE__, "Test", __LINE__, "App1", CString("refused"), false);
    error.ShowMessage();
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_TRUE(SourceStorageServices::SetAutomationUpdateActive(false));
    error.ShowMessage();
    EXPECT_EQ(MessageBoxes().size(), 1u);

    CStorageInterface::Instance().ExportInProgress = true;
    EXPECT_TRUE(SourceStorageServices::IsExportToFiles());
    EXPECT_FALSE(SourceStorageServices::IsImportFromFiles());
    CStorageInterface::Instance().ExportInProgress = false;
    SourceStorageServices::SetUpgradeInProgress(true);
    EXPECT_TRUE(SourceStorageServices::IsUpgradeInProgress());
    SourceStorageServices::SetUpgradeInProgress(false);
}

TEST_F(StorageServices, TheTrackerSwitchesReachTheTrackerInUse) {
    EXPECT_FALSE(SourceStorageServices::IsEntityTrackerEnabled());
    struct Tracker final : engine_testing::StubEntityTracker {
        bool enabled = false;
        int fullRefreshes = 0;
        CString dumped;
        void Enable() override { enabled = true; }
        void Disable() override { enabled = false; }
        bool IsEnabled() override { return enabled; }
        void ForceFullProjectRefresh() override { ++fullRefreshes; }
        void DumpDirtyTable(const CString& fileName) override { dumped = fileName; }
    } tracker;
    TavSourceCodeStorage::SCEntityTracker::SetInstance(&tracker);
    SourceStorageServices::EnableEntityTracker();
    EXPECT_TRUE(SourceStorageServices::IsEntityTrackerEnabled());
    SourceStorageServices::ForceFullProjectRefresh();
    SourceStorageServices::DumpDirtyTable("EntityTrackerDiagnostics.txt");
    SourceStorageServices::DisableEntityTracker();
    EXPECT_FALSE(tracker.enabled);
    EXPECT_EQ(tracker.fullRefreshes, 1);
    EXPECT_EQ(tracker.dumped, CString("EntityTrackerDiagnostics.txt"));
    TavSourceCodeStorage::SCEntityTracker::SetInstance(nullptr);
}

// ---- Two engineers on one central storage ----

class AppUnit final : public Reservable {
public:
    void GetReservationName(CString& name) const override { name = "App1"; }
    IReservable* GetReservationOwner() override { return this; }
    bool HasPermission(int) override { return true; }
    void GetGUID(GUID& guid) const override { guid = Id(2); }
    bool IsReservable() const override { return true; }
    bool HasOwnReservation() const override { return true; }
};

class TwoEngineers : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        ConnectCentralStorage(anna_, dir_.path() + "/central.db", {"ws-anna", "anna"});
        ConnectCentralStorage(bert_, dir_.path() + "/central.db", {"ws-bert", "bert"});

        app_.unit = Id(2);
        app_.project = Id(1);
        app_.isApplication = true;
        app_.folder = app_.projectRootFolder = Id(50);
        app_.name = "App1";
        app_.namedVersion = "App1 1.0-0";
        CString project = "<?xml version=\"1.0\"?><Project Name=\"Plant\"/>";
        ContainerDocument projectDocument;
        projectDocument.unit = projectDocument.project = Id(1);
        anna_.WriteFOU(projectDocument, project, 0);
        CString app =
            "<?xml version=\"1.0\"?><Application Name=\"App1\" SaveDate=\"2020-01-01-00:00:00.000\"/>";
        anna_.WriteFOU(app_, app, 0);
    }
    void TearDown() override { SetReservationService(nullptr); }

    std::u16string Read(TestStorageInterface& storage, AppUnit* unit) {
        ContainerDocument document = app_;
        document.reservation = unit;
        std::u16string content;
        bool unchanged = false;
        storage.ReadFOU(document, nullptr, content, unchanged);
        return content;
    }

    platform::os::testing::TempDir dir_{"tavrin_engineers"};
    TestStorageInterface anna_, bert_;
    TavSourceCodeStorage::StorageReservationService annaService_{&anna_}, bertService_{&bert_};
    ContainerDocument app_;
    AppUnit annasApp_, bertsApp_;
};

TEST_F(TwoEngineers, AUnitReservedByOneIsReadOnlyForTheOther) {
    CString error;
    SetReservationService(&annaService_);
    ASSERT_TRUE(annasApp_.Reserve("editing", false, error)) << error.GetString();
    EXPECT_TRUE(annasApp_.IsReservedByMe());
    EXPECT_EQ(annasApp_.UpdateReservationState(), ReservedByMe);

    SetReservationService(&bertService_);
    EXPECT_EQ(bertsApp_.UpdateReservationState(), ReservedByOther);
    EXPECT_FALSE(bertsApp_.Reserve("", false, error));
    EXPECT_NE(error.Find("anna"), -1) << error.GetString();
    EXPECT_TRUE(bertsApp_.IsReservedByOther());

    // Bert reads it, with its state, and his write is refused; Anna's text stays.
    bertsApp_.SetReservationState(NotReserved);
    const std::u16string before = Read(bert_, &bertsApp_);
    EXPECT_TRUE(bertsApp_.IsReservedByOther());
    CString changed = "<?xml version=\"1.0\"?><Application Name=\"App1\" Changed=\"bert\"/>";
    try {
        bert_.WriteFOU(app_, changed, 0);
        FAIL() << "a write to a unit reserved by another went through";
    } catch (const SourceStorageError& e) {
        EXPECT_EQ(e.GetCode(), NY_E_RESERVED);
        EXPECT_EQ(e.GetSourceBlock(), CString("App1 1.0-0"));
    }
    EXPECT_EQ(Read(anna_, nullptr), before);

    // Anna writes; once she releases, Bert's view follows and his write goes through.
    CString annas = "<?xml version=\"1.0\"?><Application Name=\"App1\" Changed=\"anna\"/>";
    anna_.WriteFOU(app_, annas, 0);
    SetReservationService(&annaService_);
    ASSERT_TRUE(annasApp_.ReleaseReservation("", false, error));
    SetReservationService(&bertService_);
    EXPECT_EQ(bertsApp_.UpdateReservationState(), NotReserved);
    bert_.WriteFOU(app_, changed, 0);
    EXPECT_NE(Utf16ToAnsi(Read(anna_, nullptr)).find("Changed=\"bert\""), std::string::npos);

    // Taking over moves the reservation.
    ASSERT_TRUE(bertsApp_.TakeOverReservation("", false, error));
    SetReservationService(&annaService_);
    EXPECT_EQ(annasApp_.UpdateReservationState(), ReservedByOther);
}

TEST_F(TwoEngineers, AStorageWithoutReservationsTellsItsCallers) {
    FakeStorage platform;
    platform.reservationOffered = false;
    FakeStorageClass registered(&platform);
    TestStorageInterface storage;
    ASSERT_EQ(storage.ConnectStorage(), S_OK);
    TavSourceCodeStorage::StorageReservationService service(&storage);
    SetReservationService(&service);
    CString error;
    annasApp_.SetReservationState(ReservedByOther);
    EXPECT_FALSE(annasApp_.Reserve("", false, error));
    EXPECT_FALSE(error.IsEmpty());
    testing::internal::CaptureStdout();
    EXPECT_EQ(annasApp_.UpdateReservationState(), ReservedByOther);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to get reservation COM interface."),
              std::string::npos);
}

} // namespace
