#pragma once
// Tests only: a throwaway database server for the process, made by scripts/pg-test-cluster.sh on
// first use and removed at exit (or by the script's watch when the process dies), and a new empty
// storage on it for each test: a schema of its own in the one database.
//
// Without the server's programs the tests that need the server are skipped, with the script's
// message; any other failure to start it fails them.

#include "platform/storage/postgres_store.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <utility>

#ifndef TAVRIN_PG_CLUSTER_SCRIPT
#error "TAVRIN_PG_CLUSTER_SCRIPT names scripts/pg-test-cluster.sh"
#endif

// In a test or its SetUp: skips it when the server's programs are missing, fails it when they are
// there but the server did not start.
#define REQUIRE_TEST_DATABASE_SERVER()                                                                       \
    do {                                                                                                     \
        auto& server = ::platform::storage::testing::PostgresTestServer::Get();                              \
        if (server.Missing())                                                                                \
            GTEST_SKIP() << "The database server tests are skipped: " << server.Problem();                   \
        ASSERT_TRUE(server.Ready()) << "The test database server did not start: " << server.Problem();       \
    } while (0)

namespace platform::storage::testing {

class PostgresTestServer {
public:
    static PostgresTestServer& Get() {
        static PostgresTestServer server;
        return server;
    }

    bool Missing() const { return missing_; }
    const std::string& Problem() const { return problem_; }
    bool Ready() const { return !folder_.empty(); }

    // The connection text of a new, empty storage.
    std::string NewStorage() {
        std::string schema = "storage_" + std::to_string(++storages_);
        if (!Admin("CREATE SCHEMA " + schema))
            return {};
        return Connection("tavrin") + " options='-c search_path=" + schema + "'";
    }

    std::string Connection(const std::string& user) const {
        return "host=" + folder_ + " user=" + user + " dbname=postgres";
    }

    // Runs a statement of the test's own as the server's administrator.
    bool Admin(const std::string& sql) {
        bool ok = false;
        // A restart of the server since the last statement ends the connection: connect again.
        for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
            if (admin_ == nullptr || PQstatus(admin_) != CONNECTION_OK) {
                PQfinish(admin_);
                admin_ = PQconnectdb(Connection("tavrin").c_str());
            }
            PGresult* result = PQexec(admin_, sql.c_str());
            ExecStatusType status = PQresultStatus(result);
            ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
            PQclear(result);
            if (PQstatus(admin_) == CONNECTION_OK)
                break;
        }
        EXPECT_TRUE(ok) << sql << ": " << PQerrorMessage(admin_);
        return ok;
    }

    // Stops the server (its sessions are ended) and starts it again on the same data.
    bool Stop() { return Script("stop '" + folder_ + "'").first == 0; }
    bool Restart() { return Script("restart '" + folder_ + "'").first == 0; }

private:
    PostgresTestServer() {
        auto [code, output] = Script("start " + std::to_string(::getpid()));
        if (code == 0) {
            folder_ = output.substr(0, output.find('\n'));
        } else {
            missing_ = code == 3;
            problem_ = output.empty() ? "exit code " + std::to_string(code) : output;
        }
    }
    ~PostgresTestServer() {
        PQfinish(admin_);
        if (!folder_.empty())
            Script("remove '" + folder_ + "'");
    }

    // The script's exit code and what it wrote.
    static std::pair<int, std::string> Script(const std::string& arguments) {
        std::string command = std::string("bash '") + TAVRIN_PG_CLUSTER_SCRIPT + "' " + arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return {-1, "cannot run " + command};
        std::string output;
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        int status = ::pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }

    std::string folder_;
    bool missing_ = false;
    std::string problem_;
    PGconn* admin_ = nullptr;
    int storages_ = 0;
};

} // namespace platform::storage::testing
