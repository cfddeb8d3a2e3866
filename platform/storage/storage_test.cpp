#include "platform/storage/interface_table.h"
#include "platform/storage/save_date.h"
#include "platform/storage/storage_test_util.h"
#include "platform/storage/store_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace platform::storage::testing {
namespace {

const GUID kProject = Id(1);
const GUID kApp = Id(2);

class StorageTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        REQUIRE_STORE(GetParam());
        ASSERT_FALSE(dir_.path().empty());
        location_ = StoreLocation(GetParam(), dir_.path());
        store_ = OpenStore(GetParam(), location_);
        ASSERT_TRUE(store_);
    }

    // A second engineer on the same storage.
    ComPtr<INyStorage> Other(uint32_t busyMs = 2000) { return OpenStore(GetParam(), location_, busyMs); }

    std::u16string ReadText(INyStorage* store, const GUID& target) {
        std::u16string text;
        EXPECT_EQ(store->Read(GUID{}, target, &text), S_OK) << NyErrorDescription();
        return text;
    }

    std::u16string SaveDateOf(INyStorage* store, const GUID& target) {
        std::u16string date;
        EXPECT_EQ(store->GetSaveDate(GUID{}, target, &date), S_OK) << NyErrorDescription();
        return date;
    }

    os::testing::TempDir dir_{"tavrin_storage"};
    std::string location_;
    ComPtr<INyStorage> store_;
};

TEST_P(StorageTest, DocumentsRoundTripWithTheirFacts) {
    // Enciphered texts hold any 16-bit values, the empty text included.
    std::u16string odd = {0x0000, 0xD800, 0xFFFF, u'<', 0x00E9};
    ASSERT_EQ(store_->Write(kProject, U(""), U("<?xml app?>"),
                            Facts(2, "Application", "App1", "2003-11-03-15:03:15.416")),
              S_OK);
    ASSERT_EQ(store_->Write(kApp, U(""), odd, Facts(3, "DataType", "T1", "")), S_OK);
    ASSERT_EQ(store_->Write(kApp, U(""), U(""), Facts(4, "DataType", "T2", "")), S_OK);

    EXPECT_EQ(ReadText(store_.Get(), kApp), U("<?xml app?>"));
    EXPECT_EQ(ReadText(store_.Get(), Id(3)), odd);
    EXPECT_EQ(ReadText(store_.Get(), Id(4)), U(""));
    EXPECT_EQ(SaveDateOf(store_.Get(), kApp), U("2003-11-03-15:03:15.416"));

    // The parent, when given, must be the document's.
    std::u16string text = U("left alone");
    EXPECT_EQ(store_->Read(kProject, Id(3), &text), NY_S_NOTSTORED);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(store_->Read(kApp, Id(3), &text), S_OK);
    EXPECT_EQ(store_->Read(GUID{}, Id(99), &text), NY_S_NOTSTORED);

    int32_t state = 7;
    EXPECT_EQ(store_->ReadWithReservationState(GUID{}, kApp, &state, &text), S_OK);
    EXPECT_EQ(state, 0);

    // Another session and a reopened store see the same.
    store_.Reset();
    auto other = Other();
    EXPECT_EQ(ReadText(other.Get(), Id(3)), odd);
}

TEST_P(StorageTest, NamesAndKindsAreKeptAsTheyAreNeverRead) {
    // Names come from documents and users: a store takes them as data, whatever they hold.
    const char* names[] = {"x'); DROP TABLE documents; --", "back\\slash \"quoted\" $1 ?1 %s",
                           "Pr\xC3\xBC"
                           "fung 1.0-2"};
    uint32_t n = 10;
    for (const char* name : names) {
        std::u16string wide = FromUtf8(name);
        ASSERT_EQ(store_->Write(kApp, U(""), wide, NyDocumentFacts{Id(n++), wide, wide, U("")}), S_OK)
            << name << ": " << NyErrorDescription();
    }
    std::vector<NyListEntry> entries;
    ASSERT_EQ(store_->ListDocuments(kApp, FromUtf8(names[0]), &entries), S_OK);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, FromUtf8(names[0]));
    ASSERT_EQ(store_->ListDocuments(kApp, U(""), &entries), S_OK);
    ASSERT_EQ(entries.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].name, FromUtf8(names[i]));
        EXPECT_EQ(ReadText(store_.Get(), entries[i].target), FromUtf8(names[i]));
    }
}

TEST_P(StorageTest, AStaleWriteIsRefusedAndLosesNothing) {
    ASSERT_EQ(
        store_->Write(kProject, U(""), U("v1"), Facts(2, "Application", "App1", "2020-01-01-00:00:00.000")),
        S_OK);
    auto other = Other();
    // Both engineers read version 1; the first saves version 2.
    ASSERT_EQ(store_->Write(kProject, U("2020-01-01-00:00:00.000"), U("v2"),
                            Facts(2, "Application", "App1", "2020-01-02-00:00:00.000")),
              S_OK);
    // The second still names the date he read: refused, and version 2 stays.
    EXPECT_EQ(other->Write(kProject, U("2020-01-01-00:00:00.000"), U("v2 by other"),
                           Facts(2, "Application", "App1", "2020-01-03-00:00:00.000")),
              NY_E_STALE);
    EXPECT_NE(NyErrorDescription().find("App1"), std::string::npos);
    EXPECT_EQ(ReadText(other.Get(), kApp), U("v2"));
    EXPECT_EQ(other->WriteHWUnit(kProject, Id(9), U("2020-01-01-00:00:00.000"), U("x"),
                                 Facts(2, "HWUnit", "HW", "")),
              NY_E_STALE);

    // After reading again he may save; a date written another way but of the same instant matches.
    EXPECT_EQ(other->Write(kProject, U("2020-01-02-00:00:00.000"), U("v3"),
                           Facts(2, "Application", "App1", "2020-01-03-00:00:00.000")),
              S_OK);
    // A document deleted meanwhile is not brought back by a write that expects it.
    ASSERT_EQ(store_->Delete(GUID{}, kApp), S_OK);
    EXPECT_EQ(
        other->Write(kProject, U("2020-01-03-00:00:00.000"), U("v4"), Facts(2, "Application", "App1", "")),
        NY_E_NOTFOUND);
    std::u16string text;
    EXPECT_EQ(other->Read(GUID{}, kApp, &text), NY_S_NOTSTORED);
    // Without an expected date a write is unconditional (a new document).
    EXPECT_EQ(other->Write(kProject, U(""), U("v5"), Facts(2, "Application", "App1", "")), S_OK);
}

TEST_P(StorageTest, AStampedSaveDateNeverMatchesTheOneItReplaced) {
    // A document that carries no date of its own gets the time of the write, always later.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(store_->Write(kProject, U(""), U("t"), Facts(2, "Task", "Tasks", "")), S_OK);
    std::u16string first = SaveDateOf(store_.Get(), kApp);
    ASSERT_EQ(store_->Write(kProject, first, U("t2"), Facts(2, "Task", "Tasks", "")), S_OK);
    std::u16string second = SaveDateOf(store_.Get(), kApp);
    SaveDate a, b;
    ASSERT_TRUE(ParseSaveDate(first, &a));
    ASSERT_TRUE(ParseSaveDate(second, &b));
    EXPECT_LT(a, b);
    EXPECT_EQ(store_->Write(kProject, first, U("t3"), Facts(2, "Task", "Tasks", "")), NY_E_STALE);
}

TEST_P(StorageTest, TransactionsShowTheirWritesOnlyWhenCommitted) {
    auto other = Other();
    ASSERT_EQ(store_->CreateTransaction(), S_OK);
    EXPECT_EQ(store_->CreateTransaction(), NY_E_INTRANSACTION);
    ASSERT_EQ(store_->Write(kProject, U(""), U("a"), Facts(2, "Application", "App1", "")), S_OK);
    ASSERT_EQ(store_->Write(kApp, U(""), U("b"), Facts(3, "DataType", "T1", "")), S_OK);
    // The writer reads its own writes; the other session does not see them yet.
    EXPECT_EQ(ReadText(store_.Get(), Id(3)), U("b"));
    std::u16string text;
    EXPECT_EQ(other->Read(GUID{}, Id(3), &text), NY_S_NOTSTORED);
    ASSERT_EQ(store_->CommitTransaction(), S_OK);
    EXPECT_EQ(ReadText(other.Get(), Id(3)), U("b"));
    EXPECT_EQ(store_->CommitTransaction(), NY_E_NOTRANSACTION);

    // A cancel drops every write and delete of the transaction.
    ASSERT_EQ(store_->CreateTransaction(), S_OK);
    ASSERT_EQ(store_->Write(kApp, U(""), U("c"), Facts(3, "DataType", "T1", "")), S_OK);
    ASSERT_EQ(store_->Write(kApp, U(""), U("d"), Facts(4, "DataType", "T2", "")), S_OK);
    ASSERT_EQ(store_->Delete(GUID{}, kApp), S_OK);
    ASSERT_EQ(store_->CancelTransaction(), S_OK);
    EXPECT_EQ(ReadText(other.Get(), Id(3)), U("b"));
    EXPECT_EQ(other->Read(GUID{}, Id(4), &text), NY_S_NOTSTORED);
    EXPECT_EQ(store_->CancelTransaction(), NY_E_NOTRANSACTION);

    // An import is one transaction as well.
    ASSERT_EQ(store_->CreateImportTransaction(0), S_OK);
    EXPECT_EQ(store_->CreateTransaction(), NY_E_INTRANSACTION);
    ASSERT_EQ(store_->Write(kApp, U(""), U("e"), Facts(5, "DataType", "T3", "")), S_OK);
    EXPECT_EQ(store_->CommitTransaction(), NY_E_NOTRANSACTION);
    ASSERT_EQ(store_->CommitImportTransaction(), S_OK);
    EXPECT_EQ(ReadText(other.Get(), Id(5)), U("e"));
}

TEST_P(StorageTest, AFailedWriteInsideATransactionKeepsTheOthers) {
    ASSERT_EQ(
        store_->Write(kProject, U(""), U("v1"), Facts(2, "Application", "App1", "2020-01-01-00:00:00.000")),
        S_OK);
    ASSERT_EQ(store_->CreateTransaction(), S_OK);
    ASSERT_EQ(store_->Write(kApp, U(""), U("t1"), Facts(3, "DataType", "T1", "")), S_OK);
    EXPECT_EQ(
        store_->Write(kProject, U("1999-01-01-00:00:00.000"), U("v2"), Facts(2, "Application", "App1", "")),
        NY_E_STALE);
    ASSERT_EQ(store_->Write(kApp, U(""), U("t2"), Facts(4, "DataType", "T2", "")), S_OK);
    ASSERT_EQ(store_->CommitTransaction(), S_OK);
    auto other = Other();
    EXPECT_EQ(ReadText(other.Get(), kApp), U("v1"));
    EXPECT_EQ(ReadText(other.Get(), Id(3)), U("t1"));
    EXPECT_EQ(ReadText(other.Get(), Id(4)), U("t2"));
    // The failed write took no place in the storage order either.
    std::vector<NyListEntry> entries;
    ASSERT_EQ(other->ListDocuments(kApp, U(""), &entries), S_OK);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].target, Id(3));
    EXPECT_EQ(entries[1].target, Id(4));
}

TEST_P(StorageTest, AWriterWaitsForAnotherAndGivesUpWhenBusy) {
    auto other = Other(/*busyMs=*/150);
    ASSERT_EQ(store_->CreateTransaction(), S_OK);
    EXPECT_EQ(other->CreateTransaction(), NY_E_BUSY);
    EXPECT_EQ(other->Write(kProject, U(""), U("x"), Facts(2, "Application", "App1", "")), NY_E_BUSY);
    ASSERT_EQ(store_->CommitTransaction(), S_OK);
    EXPECT_EQ(other->Write(kProject, U(""), U("x"), Facts(2, "Application", "App1", "")), S_OK);
}

TEST_P(StorageTest, DeletesTakeTheWholeSubtree) {
    ASSERT_EQ(store_->Write(kProject, U(""), U("app"), Facts(2, "Application", "App1", "")), S_OK);
    ASSERT_EQ(store_->Write(kApp, U(""), U("t"), Facts(3, "DataType", "T1", "")), S_OK);
    ASSERT_EQ(store_->Write(Id(3), U(""), U("inner"), Facts(4, "Member", "M", "")), S_OK);
    ASSERT_EQ(store_->Write(kProject, U(""), U("ctrl"), Facts(5, "Controller", "C1", "")), S_OK);

    EXPECT_EQ(store_->Delete(kProject, Id(3)), NY_E_NOTFOUND); // not its parent
    EXPECT_EQ(store_->Delete(kProject, kApp), S_OK);
    std::u16string text;
    for (uint32_t gone : {2u, 3u, 4u})
        EXPECT_EQ(store_->Read(GUID{}, Id(gone), &text), NY_S_NOTSTORED) << gone;
    EXPECT_EQ(ReadText(store_.Get(), Id(5)), U("ctrl"));
    EXPECT_EQ(store_->Delete(GUID{}, kApp), NY_E_NOTFOUND);
    EXPECT_EQ(store_->DeleteLibrary(Id(5)), S_OK);
    EXPECT_EQ(store_->Read(GUID{}, Id(5), &text), NY_S_NOTSTORED);
}

TEST_P(StorageTest, ListingsGiveAParentsDocumentsInStorageOrder) {
    ASSERT_EQ(
        store_->Write(kApp, U(""), U("x"), Facts(12, "FunctionBlockType", "FB1", "2021-01-01-00:00:00.000")),
        S_OK);
    ASSERT_EQ(store_->Write(kApp, U(""), U("x"), Facts(11, "DataType", "DT1", "")), S_OK);
    ASSERT_EQ(store_->Write(kApp, U(""), U("x"), Facts(10, "DataType", "DT2", "")), S_OK);
    ASSERT_EQ(store_->Write(kProject, U(""), U("x"), Facts(13, "DataType", "Elsewhere", "")), S_OK);
    // Saving again keeps the place.
    ASSERT_EQ(store_->Write(kApp, U(""), U("y"), Facts(11, "DataType", "DT1 renamed", "")), S_OK);

    std::vector<NyListEntry> entries;
    ASSERT_EQ(store_->ListDocuments(kApp, U("DataType"), &entries), S_OK);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].target, Id(11));
    EXPECT_EQ(entries[0].name, U("DT1 renamed"));
    EXPECT_EQ(entries[1].target, Id(10));
    ASSERT_EQ(store_->ListDocuments(kApp, U(""), &entries), S_OK);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, U("FB1"));
    EXPECT_EQ(entries[0].saveDate, U("2021-01-01-00:00:00.000"));
}

TEST_P(StorageTest, EntityTrackingTellsWhatOthersChanged) {
    ComPtr<INyEntityTracker> tracker;
    ASSERT_EQ(store_.As(IID_INyEntityTracker, &tracker), S_OK);
    ASSERT_EQ(store_->Write(kProject, U(""), U("a"), Facts(2, "Application", "App1", "")), S_OK);
    ASSERT_EQ(store_->Write(kProject, U(""), U("c"), Facts(5, "Controller", "C1", "")), S_OK);
    ASSERT_EQ(tracker->SetupTracker(), S_OK);
    ASSERT_EQ(tracker->Track(kApp), S_OK);
    ASSERT_EQ(tracker->Track(Id(5)), S_OK);

    int32_t changed = 9, removed = 9, dirty = 9;
    ASSERT_EQ(tracker->IsDirty(kApp, &changed, &removed), S_OK);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(removed, 0);
    ASSERT_EQ(tracker->IsAnythingDirty(&dirty), S_OK);
    EXPECT_EQ(dirty, 0);

    // The session's own saves leave it clean; another session's make it dirty.
    ASSERT_EQ(store_->Write(kProject, U(""), U("a2"), Facts(2, "Application", "App1", "")), S_OK);
    ASSERT_EQ(tracker->IsAnythingDirty(&dirty), S_OK);
    EXPECT_EQ(dirty, 0);
    auto other = Other();
    ASSERT_EQ(other->Write(kProject, U(""), U("a3"), Facts(2, "Application", "App1", "")), S_OK);
    ASSERT_EQ(other->Delete(GUID{}, Id(5)), S_OK);
    ASSERT_EQ(tracker->IsDirty(kApp, &changed, &removed), S_OK);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(removed, 0);
    ASSERT_EQ(tracker->IsDirty(Id(5), &changed, &removed), S_OK);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(removed, 1);
    // An entity never tracked must be read.
    ASSERT_EQ(tracker->IsDirty(Id(77), &changed, &removed), S_OK);
    EXPECT_EQ(changed, 1);

    std::string list = dir_.path() + "/dirty.txt";
    ASSERT_EQ(tracker->PrintDirtyList(U(list.c_str())), S_OK);
    std::ifstream file(list);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_NE(content.str().find("\tchanged"), std::string::npos);
    EXPECT_NE(content.str().find("\tremoved"), std::string::npos);

    ASSERT_EQ(tracker->SetClean(kApp), S_OK);
    ASSERT_EQ(tracker->IsDirty(kApp, &changed, &removed), S_OK);
    EXPECT_EQ(changed, 0);
    ASSERT_EQ(tracker->SetAllClean(), S_OK);
    ASSERT_EQ(tracker->IsAnythingDirty(&dirty), S_OK);
    EXPECT_EQ(dirty, 0);
}

TEST_P(StorageTest, EveryThreadWorksOnAConnectionOfItsOwn) {
    InterfaceTable table;
    uint32_t cookie = 0;
    ASSERT_EQ(table.RegisterInterfaceInGlobal(store_.Get(), IID_INyStorage, &cookie), S_OK);
    ASSERT_EQ(store_->Write(kProject, U(""), U("committed"), Facts(2, "Application", "App1", "")), S_OK);
    // The owner keeps a transaction open; a worker's reads neither wait nor see its writes.
    ASSERT_EQ(store_->CreateTransaction(), S_OK);
    ASSERT_EQ(store_->Write(kProject, U(""), U("pending"), Facts(2, "Application", "App1", "")), S_OK);
    std::u16string seen;
    HRESULT hr = E_FAIL;
    INyStorage* workerProxy = nullptr;
    std::thread worker([&] {
        ComPtr<INyStorage> proxy;
        hr = table.GetInterfaceFromGlobal(cookie, IID_INyStorage,
                                          reinterpret_cast<void**>(proxy.ReleaseAndGetAddressOf()));
        if (SUCCEEDED(hr))
            hr = proxy->Read(GUID{}, kApp, &seen);
        workerProxy = proxy.Get();
    });
    worker.join();
    EXPECT_EQ(hr, S_OK) << NyErrorDescription();
    EXPECT_EQ(seen, U("committed"));
    EXPECT_NE(workerProxy, store_.Get());
    ASSERT_EQ(store_->CommitTransaction(), S_OK);
    ASSERT_EQ(table.RevokeInterfaceFromGlobal(cookie), S_OK);
}

TEST_P(StorageTest, TheStoreNamesItsCodes) {
    std::u16string text;
    ASSERT_EQ(store_->HrToString(NY_E_STALE, &text), S_OK);
    EXPECT_FALSE(text.empty());
    ASSERT_EQ(store_->HrToString(0x12345678, &text), S_OK);
    EXPECT_TRUE(text.empty());
    GUID context = Id(42), read;
    ASSERT_EQ(store_->SetEnvironmentContext(context), S_OK);
    ASSERT_EQ(store_->GetEnvironmentContext(&read), S_OK);
    EXPECT_EQ(read, context);
}

TEST_P(StorageTest, AShutDownStoreRefusesFurtherWork) {
    ComPtr<INyStorageQuor> quor;
    ASSERT_EQ(store_.As(IID_INyStorageQuor, &quor), S_OK);
    ASSERT_EQ(store_->CreateTransaction(), S_OK);
    ASSERT_EQ(store_->Write(kProject, U(""), U("pending"), Facts(2, "Application", "App1", "")), S_OK);
    ASSERT_EQ(quor->Shutdown(), S_OK);
    std::u16string text;
    EXPECT_EQ(store_->Read(GUID{}, kApp, &text), E_UNEXPECTED);
    // The open transaction was cancelled.
    auto other = Other();
    EXPECT_EQ(other->Read(GUID{}, kApp, &text), NY_S_NOTSTORED);
}

TEST_P(StorageTest, ADamagedStorageIsReportedNotUsed) {
    if (GetParam() == StoreKind::Postgres) {
        // A server's tables are not overwritten from outside; a damaged row is reported when read.
        ASSERT_EQ(store_->Write(kProject, U(""), U("app"), Facts(2, "Application", "App1", "")), S_OK);
        std::string schema = location_.substr(location_.find("search_path=") + 12);
        schema = schema.substr(0, schema.find('\''));
        ASSERT_TRUE(PostgresTestServer::Get().Admin("UPDATE " + schema + ".documents SET parent = '\\x01'"));
        std::u16string text;
        EXPECT_EQ(store_->Read(GUID{}, kApp, &text), NY_E_CORRUPT) << NyErrorDescription();
        ASSERT_TRUE(PostgresTestServer::Get().Admin("UPDATE " + schema +
                                                    ".counters SET value = 99 WHERE name = "
                                                    "'version'"));
        ComPtr<INyStorage> newer;
        EXPECT_EQ(OpenPostgresStorage(location_, 100, {}, newer.ReleaseAndGetAddressOf()), NY_E_DATABASE);
        EXPECT_NE(NyErrorDescription().find("newer version"), std::string::npos) << NyErrorDescription();
        return;
    }
    store_.Reset();
    std::string damaged = GetParam() == StoreKind::Sqlite ? location_ : location_ + "/catalogue";
    {
        std::ofstream file(damaged, std::ios::binary | std::ios::trunc);
        file << "this is not what the store wrote, and it is long enough to fill a database header page.";
    }
    ComPtr<INyStorage> store;
    HRESULT hr = OpenStoreAt(GetParam(), location_, 100, {}, store.ReleaseAndGetAddressOf());
    EXPECT_EQ(hr, NY_E_CORRUPT) << NyErrorDescription();
    EXPECT_FALSE(store);
}

INSTANTIATE_TEST_SUITE_P(Stores, StorageTest, AllStoreKinds(),
                         [](const auto& info) { return StoreName(info.param); });

} // namespace
} // namespace platform::storage::testing
