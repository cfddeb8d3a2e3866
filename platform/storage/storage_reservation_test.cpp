// Reservations for several engineers on one storage: each sees who holds a unit, and a write or
// delete that another's reservation holds is refused and loses nothing.

#include "platform/storage/storage_test_util.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace platform::storage::testing::reservations {
namespace {

const GUID kProject = Id(1);
const GUID kApp = Id(2);
const GUID kType = Id(3);
const GUID kOtherApp = Id(4);

const NyWorkplace kAnna{"ws-anna", "anna"};
const NyWorkplace kBert{"ws-bert", "bert"};

int32_t StateOf(INyStorage* store, const GUID& unit) {
    ComPtr<INyReservation> reservation;
    EXPECT_EQ(ComPtr<INyStorage>(store).As(IID_INyReservation, &reservation), S_OK);
    int32_t state = -1;
    EXPECT_EQ(reservation->GetState(unit, &state), S_OK) << NyErrorDescription();
    return state;
}

ComPtr<INyReservation> Reservation(const ComPtr<INyStorage>& store) {
    ComPtr<INyReservation> reservation;
    EXPECT_EQ(store.As(IID_INyReservation, &reservation), S_OK);
    return reservation;
}

std::u16string Text(INyStorage* store, const GUID& target) {
    std::u16string text;
    EXPECT_EQ(store->Read(GUID{}, target, &text), S_OK) << NyErrorDescription();
    return text;
}

class ReservationTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        REQUIRE_STORE(GetParam());
        location_ = StoreLocation(GetParam(), dir_.path());
        anna_ = OpenStore(GetParam(), location_, 2000, kAnna);
        bert_ = OpenStore(GetParam(), location_, 2000, kBert);
        ASSERT_TRUE(anna_ && bert_);
        ASSERT_EQ(anna_->Write(kProject, U(""), U("project"), Facts(1, "Project", "P", "")), S_OK);
        ASSERT_EQ(anna_->Write(kProject, U(""), U("app v1"), Facts(2, "Application", "App1", "")), S_OK);
        ASSERT_EQ(anna_->Write(kApp, U(""), U("type v1"), Facts(3, "DataType", "T1", "")), S_OK);
        ASSERT_EQ(anna_->Write(kProject, U(""), U("other app"), Facts(4, "Application", "App2", "")), S_OK);
    }

    os::testing::TempDir dir_{"tavrin_reservation"};
    std::string location_;
    ComPtr<INyStorage> anna_;
    ComPtr<INyStorage> bert_;
};

TEST_P(ReservationTest, EachWorkplaceSeesWhoHoldsAUnit) {
    EXPECT_EQ(StateOf(anna_.Get(), kApp), 0);
    EXPECT_EQ(StateOf(bert_.Get(), kApp), 0);

    ASSERT_EQ(Reservation(anna_)->ReserveOne(kApp, U("editing"), 0), S_OK) << NyErrorDescription();
    EXPECT_EQ(StateOf(anna_.Get(), kApp), NY_RESERVED_BY_ME | NY_RESERVED_IN_THIS_ENV);
    EXPECT_EQ(StateOf(bert_.Get(), kApp), NY_RESERVED_BY_OTHER | NY_RESERVED_IN_THIS_ENV);
    // A document without a reservation of its own is held by its unit's.
    EXPECT_EQ(StateOf(bert_.Get(), kType), NY_RESERVED_BY_OTHER | NY_RESERVED_IN_THIS_ENV);
    EXPECT_EQ(StateOf(bert_.Get(), kOtherApp), 0);

    // A read tells the state with the text.
    int32_t state = 0;
    std::u16string text;
    ASSERT_EQ(bert_->ReadWithReservationState(GUID{}, kType, &state, &text), S_OK);
    EXPECT_EQ(state & 3, NY_RESERVED_BY_OTHER);
    EXPECT_EQ(text, U("type v1"));

    // Another's reservation is neither taken nor released by a reserve or release; one's own again is.
    EXPECT_EQ(Reservation(bert_)->ReserveOne(kApp, U(""), 0), NY_E_RESERVED);
    EXPECT_EQ(Reservation(bert_)->ReleaseOne(kApp, U(""), 0), NY_E_RESERVED);
    EXPECT_NE(NyErrorDescription().find("anna at ws-anna"), std::string::npos) << NyErrorDescription();
    EXPECT_EQ(Reservation(anna_)->ReserveOne(kApp, U(""), 0), S_OK);
    EXPECT_EQ(Reservation(bert_)->ReleaseOne(kOtherApp, U(""), 0), S_OK); // nobody holds it

    // Holders come with their texts.
    std::vector<NyReservationEntry> entries;
    ASSERT_EQ(Reservation(bert_)->GetStatesWithHolders({kApp, kOtherApp}, &entries), S_OK);
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(entries[0].holders.size(), 1u);
    EXPECT_EQ(entries[0].holders[0].workplace, U("ws-anna"));
    EXPECT_EQ(entries[0].holders[0].user, U("anna"));
    EXPECT_EQ(entries[0].holders[0].time.size(), 23u);
    EXPECT_EQ(entries[0].state & 3, NY_RESERVED_BY_OTHER);
    EXPECT_TRUE(entries[1].holders.empty());
    EXPECT_EQ(entries[1].state, 0);

    // Taking over moves the reservation to the one who takes it.
    ASSERT_EQ(Reservation(bert_)->TakeOverOne(kApp, U("urgent"), 0), S_OK);
    EXPECT_EQ(StateOf(anna_.Get(), kApp) & 3, NY_RESERVED_BY_OTHER);
    EXPECT_EQ(StateOf(bert_.Get(), kApp) & 3, NY_RESERVED_BY_ME);
    ASSERT_EQ(Reservation(bert_)->ReleaseOne(kApp, U(""), 0), S_OK);
    EXPECT_EQ(StateOf(anna_.Get(), kApp), 0);
}

TEST_P(ReservationTest, AWriteHeldByAnotherIsRefusedAndLosesNothing) {
    ASSERT_EQ(Reservation(anna_)->ReserveOne(kApp, U(""), 0), S_OK);
    const std::u16string appDate = [&] {
        std::u16string date;
        EXPECT_EQ(anna_->GetSaveDate(GUID{}, kApp, &date), S_OK);
        return date;
    }();

    struct Refused {
        const char* what;
        std::function<HRESULT()> call;
    };
    const Refused refused[] = {
        {"the unit",
         [&] {
             return bert_->Write(kProject, appDate, U("bert's app"), Facts(2, "Application", "App1", ""));
         }},
        {"a document of the unit",
         [&] { return bert_->Write(kApp, U(""), U("bert's type"), Facts(3, "DataType", "T1", "")); }},
        {"a new document in the unit",
         [&] { return bert_->Write(kApp, U(""), U("new"), Facts(9, "DataType", "T9", "")); }},
        {"the delete of a document", [&] { return bert_->Delete(GUID{}, kType); }},
        {"the delete of what holds the unit", [&] { return bert_->Delete(GUID{}, kProject); }},
        {"a move out of the unit", [&] { return bert_->MoveObjectTo(1, kType, kOtherApp); }},
        {"a move into the unit",
         [&] {
             EXPECT_EQ(bert_->Write(kOtherApp, U(""), U("t5"), Facts(5, "DataType", "T5", "")), S_OK);
             return bert_->MoveObjectTo(1, Id(5), kApp);
         }},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(r.call(), NY_E_RESERVED) << r.what;

    // Inside a transaction only the refused step is undone.
    ASSERT_EQ(bert_->CreateTransaction(), S_OK);
    ASSERT_EQ(bert_->Write(kOtherApp, U(""), U("bert's t6"), Facts(6, "DataType", "T6", "")), S_OK);
    EXPECT_EQ(bert_->Write(kApp, U(""), U("bert's type"), Facts(3, "DataType", "T1", "")), NY_E_RESERVED);
    ASSERT_EQ(bert_->CommitTransaction(), S_OK);

    EXPECT_EQ(Text(anna_.Get(), kApp), U("app v1"));
    EXPECT_EQ(Text(anna_.Get(), kType), U("type v1"));
    EXPECT_EQ(Text(anna_.Get(), Id(6)), U("bert's t6"));
    std::u16string none;
    EXPECT_EQ(anna_->Read(GUID{}, Id(9), &none), NY_S_NOTSTORED);
    std::vector<NyListEntry> inApp;
    ASSERT_EQ(anna_->ListDocuments(kApp, U(""), &inApp), S_OK);
    ASSERT_EQ(inApp.size(), 1u);

    // The holder writes; after the release so does the other.
    EXPECT_EQ(anna_->Write(kApp, U(""), U("type v2"), Facts(3, "DataType", "T1", "")), S_OK);
    ASSERT_EQ(Reservation(anna_)->ReleaseOne(kApp, U(""), 0), S_OK);
    EXPECT_EQ(bert_->Write(kApp, U(""), U("type v3"), Facts(3, "DataType", "T1", "")), S_OK);
    EXPECT_EQ(Text(anna_.Get(), kType), U("type v3"));
}

TEST_P(ReservationTest, AReservationOfItsOwnHoldsADocumentInAnothersUnit) {
    ASSERT_EQ(Reservation(anna_)->ReserveOne(kApp, U(""), 0), S_OK);
    ASSERT_EQ(Reservation(bert_)->ReserveOne(kType, U(""), 0), S_OK);
    EXPECT_EQ(StateOf(bert_.Get(), kType) & 3, NY_RESERVED_BY_ME);
    EXPECT_EQ(bert_->Write(kApp, U(""), U("bert's type"), Facts(3, "DataType", "T1", "")), S_OK);
    EXPECT_EQ(anna_->Write(kApp, U(""), U("anna's type"), Facts(3, "DataType", "T1", "")), NY_E_RESERVED);
    // The unit's holder cannot delete the unit while another holds a document below it.
    EXPECT_EQ(anna_->Delete(GUID{}, kApp), NY_E_RESERVED);
    EXPECT_EQ(Text(bert_.Get(), kType), U("bert's type"));
}

TEST_P(ReservationTest, SeveralAreReservedAllOrNone) {
    ASSERT_EQ(Reservation(anna_)->ReserveOne(kOtherApp, U(""), 0), S_OK);
    EXPECT_EQ(Reservation(bert_)->ReserveMany({kApp, kOtherApp}, U("")), NY_E_RESERVED);
    EXPECT_EQ(StateOf(anna_.Get(), kApp), 0);

    std::vector<int32_t> states;
    ASSERT_EQ(Reservation(bert_)->GetStates({kApp, kOtherApp, kType}, &states), S_OK);
    EXPECT_EQ(states, (std::vector<int32_t>{0, NY_RESERVED_BY_OTHER | NY_RESERVED_IN_THIS_ENV, 0}));

    ASSERT_EQ(Reservation(bert_)->TakeOverMany({kApp, kOtherApp}, U("")), S_OK);
    EXPECT_EQ(StateOf(anna_.Get(), kOtherApp) & 3, NY_RESERVED_BY_OTHER);
    ASSERT_EQ(Reservation(bert_)->ReleaseMany({kApp, kOtherApp}, U("")), S_OK);
    EXPECT_EQ(StateOf(anna_.Get(), kApp) | StateOf(anna_.Get(), kOtherApp), 0);
}

TEST_P(ReservationTest, AReservationInAnotherEnvironmentSaysSo) {
    ASSERT_EQ(anna_->SetEnvironmentContext(Id(70)), S_OK);
    ASSERT_EQ(bert_->SetEnvironmentContext(Id(71)), S_OK);
    ASSERT_EQ(Reservation(anna_)->ReserveOne(kApp, U(""), 0), S_OK);
    EXPECT_EQ(StateOf(bert_.Get(), kApp), NY_RESERVED_BY_OTHER | NY_RESERVED_IN_OTHER_ENV);
}

TEST_P(ReservationTest, ADeletedUnitTakesItsReservationAlong) {
    ASSERT_EQ(Reservation(anna_)->ReserveOne(kType, U(""), 0), S_OK);
    ASSERT_EQ(anna_->Delete(GUID{}, kApp), S_OK);
    EXPECT_EQ(bert_->Write(kApp, U(""), U("again"), Facts(3, "DataType", "T1", "")), S_OK);
    EXPECT_EQ(StateOf(bert_.Get(), kType), 0);
}

TEST_P(ReservationTest, ACancelledTransactionTakesItsReservationsBack) {
    ASSERT_EQ(anna_->CreateTransaction(), S_OK);
    ASSERT_EQ(Reservation(anna_)->ReserveOne(kApp, U(""), 0), S_OK);
    ASSERT_EQ(anna_->CancelTransaction(), S_OK);
    EXPECT_EQ(StateOf(bert_.Get(), kApp), 0);
}

// Another process, as another engineer's workstation: it reserves the unit, waits, and releases it
// when told to.
TEST_P(ReservationTest, AnotherProcessHoldsAUnitUntilItReleasesIt) {
    anna_.Reset();
    bert_.Reset();
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ComPtr<INyStorage> store;
        HRESULT hr = OpenStoreAt(GetParam(), location_, 5000, kBert, store.ReleaseAndGetAddressOf());
        ComPtr<INyReservation> reservation;
        if (FAILED(hr) || FAILED(store.As(IID_INyReservation, &reservation)) ||
            FAILED(reservation->ReserveOne(kApp, U("in the other process"), 0)))
            _exit(2);
        char c = 'r';
        if (::write(toParent[1], &c, 1) != 1 || ::read(toChild[0], &c, 1) != 1)
            _exit(3);
        if (FAILED(reservation->ReleaseOne(kApp, U(""), 0)))
            _exit(4);
        c = 'f';
        _exit(::write(toParent[1], &c, 1) == 1 ? 0 : 5);
    }
    char c = 0;
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    auto anna = OpenStore(GetParam(), location_, 2000, kAnna);
    EXPECT_EQ(StateOf(anna.Get(), kApp) & 3, NY_RESERVED_BY_OTHER);
    EXPECT_EQ(anna->Write(kProject, U(""), U("anna's app"), Facts(2, "Application", "App1", "")),
              NY_E_RESERVED);
    c = 'g';
    ASSERT_EQ(::write(toChild[1], &c, 1), 1);
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(StateOf(anna.Get(), kApp), 0);
    EXPECT_EQ(anna->Write(kProject, U(""), U("anna's app"), Facts(2, "Application", "App1", "")), S_OK);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Stores, ReservationTest, AllStoreKinds(),
                         [](const auto& info) { return StoreName(info.param); });

// A storage of the first version, made before reservations, is brought up to date when opened.
TEST(StorageUpgrade, AFirstVersionDatabaseTakesReservationsAndFiles) {
    os::testing::TempDir dir("tavrin_upgrade");
    std::string path = dir.path() + "/old.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* v1 = R"(
CREATE TABLE documents(id INTEGER PRIMARY KEY, target BLOB NOT NULL UNIQUE, parent BLOB NOT NULL,
    kind TEXT NOT NULL, name TEXT NOT NULL, save_date TEXT NOT NULL, revision INTEGER NOT NULL,
    visible_parent BLOB NOT NULL, controller BLOB NOT NULL, content BLOB NOT NULL, icon BLOB);
CREATE INDEX documents_by_parent ON documents(parent, kind, id);
CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO counters VALUES('revision', 1);
PRAGMA user_version = 1;)";
    ASSERT_EQ(sqlite3_exec(db, v1, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "INSERT INTO documents VALUES(1, ?1, ?2, 'Application', 'App1', "
                                 "'2020-01-01-00:00:00.000', 1, ?3, ?3, ?4, NULL)",
                                 -1, &s, nullptr),
              SQLITE_OK);
    GUID zero{};
    sqlite3_bind_blob(s, 1, &kApp, sizeof kApp, SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, &kProject, sizeof kProject, SQLITE_STATIC);
    sqlite3_bind_blob(s, 3, &zero, sizeof zero, SQLITE_STATIC);
    const std::u16string text = U("old app");
    sqlite3_bind_blob(s, 4, text.data(), static_cast<int>(text.size() * 2), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(db);

    auto store = OpenStore(StoreKind::Sqlite, path, 2000, kAnna);
    ASSERT_TRUE(store);
    EXPECT_EQ(Text(store.Get(), kApp), U("old app"));
    EXPECT_EQ(Reservation(store)->ReserveOne(kApp, U(""), 0), S_OK);
    EXPECT_EQ(StateOf(store.Get(), kApp) & 3, NY_RESERVED_BY_ME);
    ASSERT_EQ(store->Write(kProject, U(""), U("new app"), Facts(5, "Application", "App2", "")), S_OK);
    std::vector<NyListEntry> entries;
    ASSERT_EQ(store->ListDocuments(kProject, U(""), &entries), S_OK);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].target, kApp);
}

// A folder storage of the first format opens and is written in the current one.
TEST(StorageUpgrade, AFirstFormatFolderIsRead) {
    os::testing::TempDir dir("tavrin_upgrade");
    std::string folder = dir.path() + "/central";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    std::ofstream(folder + "/catalogue") << "TavrinFolderStorage\t1\t0\t1\n";
    auto store = OpenStore(StoreKind::Folder, folder, 2000, kAnna);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Write(kProject, U(""), U("app"), Facts(2, "Application", "App1", "")), S_OK);
    EXPECT_EQ(Reservation(store)->ReserveOne(kApp, U("c"), 0), S_OK);
    auto again = OpenStore(StoreKind::Folder, folder, 2000, kBert);
    EXPECT_EQ(StateOf(again.Get(), kApp) & 3, NY_RESERVED_BY_OTHER);
}

} // namespace
} // namespace platform::storage::testing::reservations
