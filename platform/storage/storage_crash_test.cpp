// A writer killed at any moment leaves the last committed state: a child process commits batches
// of documents in a loop and is killed while it works; every document must then hold the same batch,
// one that was committed.

#include "platform/storage/storage_test_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace platform::storage::testing {
namespace {

constexpr uint32_t kDocuments = 12;

std::u16string BatchText(uint32_t batch, uint32_t document) {
    // Long enough that a write takes a while: the kill lands inside one more often.
    std::string text = "<?xml version=\"1.0\"?><Doc Batch=\"" + std::to_string(batch) + "\" N=\"" +
                       std::to_string(document) + "\">" + std::string(6000, 'x') + "</Doc>";
    return U(text.c_str());
}

uint32_t BatchOf(const std::u16string& text) {
    std::string narrow(text.begin(), text.end());
    size_t at = narrow.find("Batch=\"");
    return at == std::string::npos ? 0 : static_cast<uint32_t>(std::stoul(narrow.substr(at + 7)));
}

[[noreturn]] void RunWriter(StoreKind kind, const std::string& location, int report) {
    ComPtr<INyStorage> store;
    HRESULT hr = OpenStoreAt(kind, location, 5000, {}, store.ReleaseAndGetAddressOf());
    if (FAILED(hr))
        _exit(2);
    for (uint32_t batch = 1;; ++batch) {
        if (FAILED(store->CreateTransaction()))
            _exit(3);
        for (uint32_t d = 0; d < kDocuments; ++d) {
            if (FAILED(store->Write(Id(1), U(""), BatchText(batch, d), Facts(100 + d, "DataType", "T", ""))))
                _exit(4);
        }
        if (FAILED(store->CommitTransaction()))
            _exit(5);
        if (::write(report, &batch, sizeof batch) != sizeof batch)
            _exit(6);
    }
}

class StorageCrashTest : public ::testing::TestWithParam<StoreKind> {};

TEST_P(StorageCrashTest, AKilledWriterLeavesTheLastCommittedBatch) {
    REQUIRE_STORE(GetParam());
    os::testing::TempDir dir("tavrin_crash");
    std::string location = StoreLocation(GetParam(), dir.path());
    for (int round = 0; round < 3; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RunWriter(GetParam(), location, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Let it commit a few batches, then kill it at a moment that varies from round to round.
        uint32_t reported = 0, value = 0;
        int commits = 0;
        pollfd wait{pipeFds[0], POLLIN, 0};
        while (commits<2 + round&& ::poll(&wait, 1, 30000)> 0 &&
               ::read(pipeFds[0], &value, sizeof value) == sizeof value) {
            reported = value;
            ++commits;
        }
        ::usleep(static_cast<useconds_t>(3000 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
        while (::read(pipeFds[0], &value, sizeof value) == sizeof value)
            reported = value;
        ::close(pipeFds[0]);
        ASSERT_GT(reported, 0u) << "the writer committed nothing";

        auto store = OpenStore(GetParam(), location);
        ASSERT_TRUE(store);
        uint32_t batch = 0;
        for (uint32_t d = 0; d < kDocuments; ++d) {
            std::u16string text;
            ASSERT_EQ(store->Read(GUID{}, Id(100 + d), &text), S_OK) << NyErrorDescription();
            ASSERT_EQ(text.size(), BatchText(1, d).size() + (std::to_string(BatchOf(text)).size() - 1));
            if (d == 0)
                batch = BatchOf(text);
            EXPECT_EQ(BatchOf(text), batch) << "document " << d << " holds another batch";
        }
        // The batch it reported is kept; the one it may have committed before the kill, no more.
        EXPECT_GE(batch, reported);
        EXPECT_LE(batch, reported + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StorageCrashTest, AllStoreKinds(),
                         [](const auto& info) { return StoreName(info.param); });

} // namespace
} // namespace platform::storage::testing
