#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/sqlite_store.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_module.h"

#include <gtest/gtest.h>

#include <thread>

namespace backend_testing {
namespace {

class StorageHandles : public ::testing::Test {
protected:
    void SetUp() override { InitRuntime(); }
};

TEST_F(StorageHandles, WithoutAPlatformStorageEveryHandleRequestFails) {
    TestStorageInterface storage;
    FakeStorageClass unavailable(nullptr);
    EXPECT_EQ(storage.ConnectStorage(), REGDB_E_CLASSNOTREG);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_NE(MessageBoxes()[0].find("Error while calling CreateInstance(NyStorageQuor) hr = "),
              std::string::npos);
    INyStorage* out = nullptr;
    try {
        storage.GetINyStorage(&out);
        FAIL() << "no storage, yet a handle";
    } catch (const SourceStorageError& e) {
        EXPECT_EQ(e.GetCode(), E_POINTER);
        EXPECT_EQ(e.GetMessageId(), 10134u);
        EXPECT_EQ(e.GetNativeMessage(), CString("Unable to create handle to NyStorage."));
        EXPECT_EQ(e.GetSourceBlock(), CString("Unit name unknown"));
    }
    try {
        storage.GetINyStorage(nullptr);
        FAIL() << "a null out argument was accepted";
    } catch (const SourceStorageError& e) {
        EXPECT_EQ(e.GetCode(), E_POINTER);
        EXPECT_EQ(e.GetNativeMessage(), CString(platform::ui::LoadResourceString(10135)));
    }
    INyStorageQuor* quor = nullptr;
    EXPECT_EQ(storage.GetINyStorageQuor(nullptr), E_POINTER);
    EXPECT_THROW(storage.GetINyStorageQuor(&quor), SourceStorageError);
    GUID context;
    EXPECT_EQ(storage.GetEnvironmentContext(context), E_POINTER);
    EXPECT_EQ(storage.GetLastErrorText(),
              CString("Failed to get environment context because default storage is not set up."));
    // Transactions without a storage change nothing and do not fail.
    EXPECT_EQ(storage.CreateTransaction(), S_OK);
    EXPECT_EQ(storage.GetTransactionLevel(), 0);
}

TEST_F(StorageHandles, TheTransactionStorageWinsOverTheDefaultOne) {
    FakeStorage defaultStorage, transactionStorage;
    FakeStorageClass registered(&defaultStorage);
    TestStorageInterface storage;
    ASSERT_EQ(storage.ConnectStorage(), S_OK);

    ComPtr<INyStorage> handle;
    storage.GetINyStorage(handle.ReleaseAndGetAddressOf());
    EXPECT_EQ(handle.Get(), static_cast<INyStorage*>(&defaultStorage));
    EXPECT_EQ(storage.GetTransactionStorage(), nullptr);

    storage.SetTransactionStorage(&transactionStorage);
    storage.SetTransactionStorage(&transactionStorage); // the same again: nothing new
    storage.GetINyStorage(handle.ReleaseAndGetAddressOf());
    EXPECT_EQ(handle.Get(), static_cast<INyStorage*>(&transactionStorage));
    ComPtr<INyStorage> held = ComPtr<INyStorage>::Adopt(storage.GetTransactionStorage());
    EXPECT_EQ(held.Get(), static_cast<INyStorage*>(&transactionStorage));
    // While it is set, transactions are the client's business.
    EXPECT_EQ(storage.CreateTransaction(), S_OK);
    EXPECT_EQ(defaultStorage.Count("CreateTransaction"), 0);

    storage.SetTransactionStorage(nullptr);
    storage.GetINyStorage(handle.ReleaseAndGetAddressOf());
    EXPECT_EQ(handle.Get(), static_cast<INyStorage*>(&defaultStorage));
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(StorageHandles, EveryThreadGetsAStorageOfItsOwn) {
    platform::os::testing::TempDir dir("tavrin_handles");
    ComPtr<INyStorage> sqlite;
    ASSERT_EQ(OpenSqliteStorage(dir.path() + "/central.db", 2000, sqlite.ReleaseAndGetAddressOf()), S_OK);
    FakeStorageClass registered(sqlite.Get());
    TestStorageInterface storage;
    ASSERT_EQ(storage.ConnectStorage(), S_OK);
    ComPtr<INyStorage> own;
    storage.GetINyStorage(own.ReleaseAndGetAddressOf());
    ComPtr<INyStorage> workers;
    std::thread worker([&] { storage.GetINyStorage(workers.ReleaseAndGetAddressOf()); });
    worker.join();
    EXPECT_EQ(own.Get(), sqlite.Get());
    ASSERT_TRUE(workers);
    EXPECT_NE(workers.Get(), sqlite.Get());
}

TEST_F(StorageHandles, ReleasingEndsThePlatformSession) {
    FakeStorage platform;
    {
        FakeStorageClass registered(&platform);
        TestStorageInterface storage;
        ASSERT_EQ(storage.ConnectStorage(), S_OK);
        storage.ReleaseStorage();
        EXPECT_EQ(platform.Count("Shutdown"), 1);
        EXPECT_THROW(storage.GetINyStorage(nullptr), SourceStorageError);
    }
    // Without the platform's own face the reference still goes, and nothing fails.
    FakeStorage plain;
    plain.quorOffered = false;
    FakeStorageClass registered(&plain);
    {
        TestStorageInterface storage;
        ASSERT_EQ(storage.ConnectStorage(), S_OK);
    }
    EXPECT_EQ(plain.Count("Shutdown"), 0);
    EXPECT_EQ(plain.refs, 1u);
}

TEST_F(StorageHandles, PlatformTextsOnlyWhileThePlatformIsInUse) {
    FakeStorage platform;
    FakeStorageClass registered(&platform);
    TestStorageInterface storage;
    ASSERT_EQ(storage.ConnectStorage(), S_OK);
    CString text;
    EXPECT_EQ(storage.HrToString(static_cast<HRESULT>(0x8C3D0999u), text), S_OK);
    EXPECT_EQ(text, CString("The platform's own text."));
    storage.ExportInProgress = true;
    storage.TemplateReadInProgress = true;
    EXPECT_EQ(storage.HrToString(static_cast<HRESULT>(0x8C3D0999u), text), E_FAIL);
    bool present = true;
    EXPECT_EQ(storage.RTSExtensionPresent(present), S_OK);
    EXPECT_FALSE(present);
}

class StorageTransactions : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        registered_ = std::make_unique<FakeStorageClass>(&platform_);
        ASSERT_EQ(storage_.ConnectStorage(), S_OK);
    }
    FakeStorage platform_;
    std::unique_ptr<FakeStorageClass> registered_;
    TestStorageInterface storage_;
};

TEST_F(StorageTransactions, OnlyTheOutermostLevelReachesThePlatform) {
    ASSERT_EQ(storage_.CreateTransaction(), S_OK);
    ASSERT_EQ(storage_.CreateTransaction(), S_OK);
    EXPECT_EQ(storage_.GetTransactionLevel(), 2);
    ASSERT_EQ(storage_.CommitTransaction(), S_OK);
    EXPECT_EQ(platform_.Count("CommitTransaction"), 0);
    ASSERT_EQ(storage_.CommitTransaction(), S_OK);
    EXPECT_EQ(platform_.Count("CreateTransaction"), 1);
    EXPECT_EQ(platform_.Count("CommitTransaction"), 1);
    // A commit without a transaction does nothing.
    EXPECT_EQ(storage_.CommitTransaction(), S_OK);
    EXPECT_EQ(platform_.Count("CommitTransaction"), 1);

    // One cancel ends every level.
    ASSERT_EQ(storage_.CreateTransaction(), S_OK);
    ASSERT_EQ(storage_.CreateTransaction(), S_OK);
    ASSERT_EQ(storage_.CancelTransaction(), S_OK);
    EXPECT_EQ(storage_.GetTransactionLevel(), 0);
    EXPECT_EQ(platform_.Count("CancelTransaction"), 1);
    EXPECT_EQ(storage_.CancelTransaction(), S_OK);
    EXPECT_EQ(platform_.Count("CancelTransaction"), 1);
}

TEST_F(StorageTransactions, AnImportTransactionTakesThePlaceOfOthers) {
    ASSERT_EQ(storage_.CreateImportTransaction(), S_OK);
    EXPECT_EQ(storage_.CreateTransaction(), S_OK);
    EXPECT_EQ(storage_.GetTransactionLevel(), 0);
    EXPECT_EQ(platform_.Count("CreateTransaction"), 0);
    ASSERT_EQ(storage_.CommitImportTransaction(), S_OK);
    EXPECT_EQ(platform_.Count("CreateImportTransaction"), 1);
    EXPECT_EQ(platform_.Count("CommitImportTransaction"), 1);
    ASSERT_EQ(storage_.CreateTransaction(), S_OK);
    EXPECT_EQ(platform_.Count("CreateTransaction"), 1);
}

TEST_F(StorageTransactions, AFailedCreateLeavesNoLevelBehind) {
    platform_.answers["CreateTransaction"] = static_cast<HRESULT>(0x8C3D0907u);
    platform_.descriptions["CreateTransaction"] = "Another writer keeps the storage busy.";
    EXPECT_EQ(storage_.CreateTransaction(), static_cast<HRESULT>(0x8C3D0907u));
    EXPECT_EQ(storage_.GetTransactionLevel(), 0);
    EXPECT_EQ(storage_.GetLastErrorText(),
              CString("Failed to create transaction. Another writer keeps the storage busy."));
    // The next create tries the platform again instead of counting a level that never opened.
    platform_.answers.clear();
    EXPECT_EQ(storage_.CreateTransaction(), S_OK);
    EXPECT_EQ(platform_.Count("CreateTransaction"), 2);
}

TEST_F(StorageTransactions, AFailedCommitAsksForAFullRefresh) {
    RecordingEngine engine;
    storage_.SetEngineCallback(&engine);
    platform_.answers["CommitTransaction"] = E_FAIL;
    ASSERT_EQ(storage_.CreateTransaction(), S_OK);
    EXPECT_EQ(storage_.CommitTransaction(), E_FAIL);
    EXPECT_EQ(engine.fullRefreshes, 1);
    EXPECT_EQ(storage_.GetLastErrorText(), CString("Failed to commit transaction"));
    EXPECT_EQ(storage_.GetTransactionLevel(), 0);
    storage_.SetEngineCallback(nullptr);
}

TEST_F(StorageTransactions, TracesWhenTheSettingAsks) {
    int32_t* bits = InitStorageTrace();
    ASSERT_NE(bits, nullptr);
    *bits = kTraceTransactions;
    testing::internal::CaptureStdout();
    storage_.CreateTransaction();
    storage_.CreateTransaction();
    storage_.CommitTransaction();
    storage_.CommitTransaction();
    std::string log = testing::internal::GetCapturedStdout();
    *bits = 0;
    EXPECT_NE(log.find("Begin transaction"), std::string::npos);
    EXPECT_NE(log.find("Begin nested transaction. Transaction level: 2"), std::string::npos);
    EXPECT_NE(log.find("Commit nested transaction. Transaction level: 1"), std::string::npos);
    EXPECT_NE(log.find("Commit transaction"), std::string::npos);
    EXPECT_NE(log.find("DefaultStorage->CreateTransaction() to Commit Transaction completed"),
              std::string::npos);
    testing::internal::CaptureStdout();
    storage_.CreateTransaction();
    storage_.CommitTransaction();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
} // namespace backend_testing
