// What only the storage on a database server has: the connection's password, and a server that
// goes away and comes back.

#include "platform/storage/postgres_store.h"

#include "platform/storage/storage_class.h"
#include "platform/storage/storage_test_util.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace platform::storage::testing {
namespace {

constexpr char kSecret[] = "Kq7-s3cret";

class PostgresPassword : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TEST_DATABASE_SERVER();
        auto& server = PostgresTestServer::Get();
        static bool made =
            server.Admin(std::string("CREATE ROLE tavrin_password LOGIN PASSWORD '") + kSecret + "'") &&
            server.Admin("CREATE SCHEMA guarded AUTHORIZATION tavrin_password");
        ASSERT_TRUE(made);
        connection_ = server.Connection("tavrin_password") + " options='-c search_path=guarded'";
    }

    HRESULT Open(const std::string& connection, ComPtr<INyStorage>* store) {
        return OpenPostgresStorage(connection, 1000, {}, store->ReleaseAndGetAddressOf());
    }

    os::testing::TempDir dir_{"tavrin_password"};
    std::string connection_;
};

TEST_F(PostgresPassword, ComesFromTheConnectionOrThePasswordFileAndIsNeverShown) {
    os::testing::ScopedEnv noFile("PGPASSFILE", dir_.path() + "/none");
    os::testing::ScopedEnv noVariable("PGPASSWORD", "");
    ComPtr<INyStorage> store;
    EXPECT_EQ(Open(connection_, &store), NY_E_DISCONNECTED);
    EXPECT_NE(NyErrorDescription().find("password"), std::string::npos) << NyErrorDescription();

    EXPECT_EQ(Open(connection_ + " password=Wrong-" + kSecret, &store), NY_E_DISCONNECTED);
    EXPECT_EQ(NyErrorDescription().find(kSecret), std::string::npos) << NyErrorDescription();

    ASSERT_EQ(Open(connection_ + " password=" + kSecret, &store), S_OK) << NyErrorDescription();
    ASSERT_EQ(store->Write(Id(1), U(""), U("app"), Facts(2, "Application", "App1", "")), S_OK);
    store.Reset();

    // The user's password file, readable by the user alone.
    std::string file = dir_.path() + "/pgpass";
    std::ofstream(file) << "*:*:*:tavrin_password:" << kSecret << "\n";
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    os::testing::ScopedEnv passwordFile("PGPASSFILE", file);
    ASSERT_EQ(Open(connection_, &store), S_OK) << NyErrorDescription();
    std::u16string text;
    EXPECT_EQ(store->Read(GUID{}, Id(2), &text), S_OK);
    EXPECT_EQ(text, U("app"));
}

TEST_F(PostgresPassword, TheConnectionIsNamedWithoutIt) {
    const std::string forms[] = {
        connection_ + " password=" + kSecret,
        std::string("postgresql://tavrin_password:") + kSecret + "@/postgres?host=/tmp/nowhere",
    };
    for (const std::string& form : forms) {
        std::string label = PostgresConnectionLabel(form);
        EXPECT_EQ(label.find(kSecret), std::string::npos) << label;
        EXPECT_NE(label.find("user=tavrin_password"), std::string::npos) << label;
    }
    // A server that cannot be reached names the connection, not its password.
    ComPtr<INyStorage> store;
    EXPECT_EQ(Open(forms[1], &store), NY_E_DISCONNECTED);
    EXPECT_EQ(NyErrorDescription().find(kSecret), std::string::npos) << NyErrorDescription();
    EXPECT_NE(NyErrorDescription().find("/tmp/nowhere"), std::string::npos) << NyErrorDescription();
    EXPECT_EQ(PostgresConnectionLabel("host='unterminated"), "'(a connection text that cannot be read)'");
}

TEST(StorageConnection, NamesTheKindOfStoreAndWhereItLies) {
    struct Case {
        const char* text;
        bool parsed;
        NyStorageLocation::Kind kind;
        const char* path;
    } cases[] = {
        {"sqlite:/data/central.db", true, NyStorageLocation::Kind::Sqlite, "/data/central.db"},
        {"folder:/data/central", true, NyStorageLocation::Kind::Folder, "/data/central"},
        {"postgres:host=plant-db dbname=engineering", true, NyStorageLocation::Kind::Postgres,
         "host=plant-db dbname=engineering"},
        {"postgres:", false, NyStorageLocation::Kind::Sqlite, ""},
        {"postgresql://plant-db/engineering", false, NyStorageLocation::Kind::Sqlite, ""},
    };
    for (const Case& c : cases) {
        NyStorageLocation location;
        EXPECT_EQ(ParseStorageConnection(c.text, &location), c.parsed) << c.text;
        EXPECT_EQ(location.kind, c.kind) << c.text;
        EXPECT_EQ(location.path, c.path) << c.text;
    }
}

// Between two calls the server restarts: a call outside a transaction goes on, on a new connection.
TEST(PostgresServer, ARestartedServerIsReachedAgain) {
    REQUIRE_TEST_DATABASE_SERVER();
    auto& server = PostgresTestServer::Get();
    auto store = OpenStore(StoreKind::Postgres, server.NewStorage());
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Write(Id(1), U(""), U("app"), Facts(2, "Application", "App1", "")), S_OK);
    ASSERT_TRUE(server.Stop());
    std::u16string text;
    EXPECT_EQ(store->Read(GUID{}, Id(2), &text), NY_E_DISCONNECTED);
    EXPECT_EQ(store->CreateTransaction(), NY_E_DISCONNECTED);
    ASSERT_TRUE(server.Restart());
    EXPECT_EQ(store->Read(GUID{}, Id(2), &text), S_OK) << NyErrorDescription();
    EXPECT_EQ(text, U("app"));
    ASSERT_EQ(store->CreateTransaction(), S_OK) << NyErrorDescription();
    ASSERT_EQ(store->Write(Id(1), U(""), U("app 2"), Facts(2, "Application", "App1", "")), S_OK);
    ASSERT_EQ(store->CommitTransaction(), S_OK);
}

} // namespace
} // namespace platform::storage::testing
