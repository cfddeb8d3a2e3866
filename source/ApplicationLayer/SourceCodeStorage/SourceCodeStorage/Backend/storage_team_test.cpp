// A team's central storage through the storage interface: two engineers' workstations as two
// processes on one storage, and a database server that stops in the middle of a save.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/storage_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace backend_testing {
namespace {

using platform::storage::testing::StoreKind;

const GUID kTeamApp = Id(2);
const NyWorkplace kAnnasDesk{"ws-anna", "anna"};
const NyWorkplace kBertsDesk{"ws-bert", "bert"};

std::string TeamDocument(const char* saveDate, const char* body) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<DataType "
                       "xmlns=\"TavSourceCodeSchema3_0\" Name=\"T1\" SaveDate=\"") +
           saveDate + "\" CodePage=\"1252\">" + body + "</DataType>\r\n";
}

// One engineer's storage interface on the team's storage, with real transactions.
void ConnectDesk(TestStorageInterface& storage, StoreKind kind, const std::string& location,
                 const NyWorkplace& who) {
    NyStorageLocation where;
    where.kind = kind == StoreKind::Sqlite   ? NyStorageLocation::Kind::Sqlite
                 : kind == StoreKind::Folder ? NyStorageLocation::Kind::Folder
                                             : NyStorageLocation::Kind::Postgres;
    where.path = location;
    where.busyMs = 3000;
    where.who = who;
    ASSERT_EQ(RegisterNyStorageClass(where), S_OK);
    ASSERT_EQ(storage.ConnectStorage(), S_OK) << storage.GetLastErrorText().GetString();
    RevokeNyStorageClass();
}

void SaveUnit(CStorageInterface& storage, const GUID& target, const std::string& text, uint64_t asRead) {
    CString content = text.c_str();
    StorageWriteInfo request;
    request.name = "T1";
    request.parent = kTeamApp;
    request.target = target;
    request.saveDateAsRead = asRead;
    request.content = &content;
    storage.Write(request);
}

SourceStorageError SaveFailure(CStorageInterface& storage, const GUID& target, const std::string& text,
                               uint64_t asRead) {
    try {
        SaveUnit(storage, target, text, asRead);
    } catch (const SourceStorageError& e) {
        return e;
    }
    return SourceStorageError(0, 0, "", "", 0, "", CString());
}

class CentralStorageTeam : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        REQUIRE_STORE(GetParam());
        InitRuntime();
        location_ = platform::storage::testing::StoreLocation(GetParam(), dir_.path());
    }

    platform::os::testing::TempDir dir_{"tavrin_team"};
    std::string location_;
};

// Bert, at his own workstation, reserves the unit and saves it; Anna sees his reservation, is refused
// her save, refreshes and gets his text; once he releases it her save goes through.
TEST_P(CentralStorageTeam, AnotherWorkstationReservesAndSavesAUnit) {
    const uint64_t first = Date("2020-01-01-00:00:00.000");
    const uint64_t berts = Date("2020-01-02-00:00:00.000");
    {
        TestStorageInterface anna;
        ConnectDesk(anna, GetParam(), location_, kAnnasDesk);
        SaveUnit(anna, kUnit, TeamDocument("2020-01-01-00:00:00.000", "first"), 0);
        anna.ReleaseStorage();
    }

    int toBert[2], toAnna[2];
    ASSERT_EQ(::pipe(toBert), 0);
    ASSERT_EQ(::pipe(toAnna), 0);
    pid_t bertProcess = ::fork();
    ASSERT_GE(bertProcess, 0);
    if (bertProcess == 0) {
        ::close(toBert[1]);
        ::close(toAnna[0]);
        int code = 0;
        try {
            TestStorageInterface bert;
            ConnectDesk(bert, GetParam(), location_, kBertsDesk);
            ComPtr<INyReservation> reservation;
            if (FAILED(bert.GetINyReservation(reservation.ReleaseAndGetAddressOf())) ||
                FAILED(reservation->ReserveOne(kUnit, U("changing the recipe"), 0)))
                _exit(2);
            SaveUnit(bert, kUnit, TeamDocument("2020-01-02-00:00:00.000", "berts"), first);
            char c = 's';
            if (::write(toAnna[1], &c, 1) != 1 || ::read(toBert[0], &c, 1) != 1)
                _exit(3);
            code = FAILED(reservation->ReleaseOne(kUnit, std::u16string(), 0)) ? 4 : 0;
            c = 'r';
            if (::write(toAnna[1], &c, 1) != 1)
                code = 5;
        } catch (...) {
            code = 6;
        }
        _exit(code);
    }

    // Each end stays with one side only, so that a side that ends early is noticed, not waited for.
    ::close(toBert[0]);
    ::close(toAnna[1]);
    char c = 0;
    ASSERT_EQ(::read(toAnna[0], &c, 1), 1);
    TestStorageInterface anna;
    ConnectDesk(anna, GetParam(), location_, kAnnasDesk);
    // She holds the first text: her save is refused while his reservation holds the unit.
    SourceStorageError refused =
        SaveFailure(anna, kUnit, TeamDocument("2020-01-03-00:00:00.000", "annas"), first);
    EXPECT_EQ(refused.GetCode(), NY_E_RESERVED);
    EXPECT_EQ(refused.GetMessageId(), 23000u);
    // Her refresh brings his text and his reservation.
    StorageReadInfo refresh;
    refresh.name = "T1";
    refresh.target = kUnit;
    refresh.knownSaveDate = first;
    refresh.withReservationState = true;
    anna.Read(refresh);
    EXPECT_FALSE(refresh.unchanged);
    EXPECT_EQ(refresh.reservationState, 2u);
    EXPECT_EQ(refresh.content, AnsiToUtf16(TeamDocument("2020-01-02-00:00:00.000", "berts")));

    c = 'g';
    ASSERT_EQ(::write(toBert[1], &c, 1), 1);
    ASSERT_EQ(::read(toAnna[0], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(bertProcess, &status, 0), bertProcess);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(toBert[1]);
    ::close(toAnna[0]);

    // Released: her save on his text goes through; on the text she first read it would be stale.
    EXPECT_EQ(SaveFailure(anna, kUnit, TeamDocument("2020-01-03-00:00:00.000", "annas"), first).GetCode(),
              NY_E_STALE);
    SaveUnit(anna, kUnit, TeamDocument("2020-01-03-00:00:00.000", "annas"), berts);
    anna.ReleaseStorage();
}

INSTANTIATE_TEST_SUITE_P(Stores, CentralStorageTeam, platform::storage::testing::AllStoreKinds(),
                         [](const auto& info) { return platform::storage::testing::StoreName(info.param); });

// The server stops while a project is saved: the write in hand fails with the storage's error, the
// transaction's earlier writes are gone with it, and the next save after the restart goes through.
TEST(CentralStorageServer, AServerStoppedDuringASaveKeepsTheLastCommittedProject) {
    REQUIRE_TEST_DATABASE_SERVER();
    InitRuntime();
    auto& server = platform::storage::testing::PostgresTestServer::Get();
    const std::string location = server.NewStorage();
    TestStorageInterface anna;
    ConnectDesk(anna, StoreKind::Postgres, location, kAnnasDesk);
    const uint64_t first = Date("2020-01-01-00:00:00.000");
    SaveUnit(anna, kUnit, TeamDocument("2020-01-01-00:00:00.000", "committed"), 0);

    const GUID kOthers[] = {Id(20), Id(21), Id(22)};
    ASSERT_EQ(anna.CreateTransaction(), S_OK);
    SaveUnit(anna, kOthers[0], TeamDocument("2020-01-02-00:00:00.000", "new"), 0);
    SaveUnit(anna, kUnit, TeamDocument("2020-01-02-00:00:00.000", "changed"), first);
    ASSERT_TRUE(server.Stop());
    SourceStorageError lost =
        SaveFailure(anna, kOthers[1], TeamDocument("2020-01-02-00:00:00.000", "new"), 0);
    EXPECT_EQ(lost.GetCode(), NY_E_DISCONNECTED);
    EXPECT_EQ(lost.GetMessageId(), 23000u);
    EXPECT_NE(lost.GetNativeMessage().Find("lost"), -1) << lost.GetNativeMessage().GetString();
    anna.CancelTransaction();
    // While it is down, a save fails the same way and leaves nothing behind either.
    EXPECT_EQ(SaveFailure(anna, kOthers[2], TeamDocument("2020-01-02-00:00:00.000", "new"), 0).GetCode(),
              NY_E_DISCONNECTED);
    ASSERT_TRUE(server.Restart());

    ComPtr<INyStorage> check;
    ASSERT_EQ(OpenPostgresStorage(location, 2000, kBertsDesk, check.ReleaseAndGetAddressOf()), S_OK)
        << NyErrorDescription();
    std::u16string text;
    ASSERT_EQ(check->Read(GUID{}, kUnit, &text), S_OK);
    EXPECT_EQ(text, AnsiToUtf16(TeamDocument("2020-01-01-00:00:00.000", "committed")));
    for (const GUID& other : kOthers)
        EXPECT_EQ(check->Read(GUID{}, other, &text), NY_S_NOTSTORED);

    // The same storage interface saves again on a new connection.
    ASSERT_EQ(anna.CreateTransaction(), S_OK) << anna.GetLastErrorText().GetString();
    for (const GUID& other : kOthers)
        SaveUnit(anna, other, TeamDocument("2020-01-02-00:00:00.000", "new"), 0);
    SaveUnit(anna, kUnit, TeamDocument("2020-01-02-00:00:00.000", "changed"), first);
    ASSERT_EQ(anna.CommitTransaction(), S_OK) << anna.GetLastErrorText().GetString();
    ASSERT_EQ(check->Read(GUID{}, kUnit, &text), S_OK);
    EXPECT_EQ(text, AnsiToUtf16(TeamDocument("2020-01-02-00:00:00.000", "changed")));
    for (const GUID& other : kOthers)
        EXPECT_EQ(check->Read(GUID{}, other, &text), S_OK);
    anna.ReleaseStorage();
}

} // namespace
} // namespace backend_testing
