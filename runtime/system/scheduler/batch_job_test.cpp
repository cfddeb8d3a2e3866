#include "runtime/system/scheduler/batch_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::mutex gLock;
std::vector<std::string> gRan;
long gJobThread = 0;
int gJobNice = 0;

void Record(const std::string& text) {
    std::lock_guard<std::mutex> guard(gLock);
    gRan.push_back(text);
    gJobThread = ::syscall(SYS_gettid);
    gJobNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(gJobThread));
}

void JobTwo(uint32_t a, uint32_t b) {
    Record("two " + std::to_string(a) + " " + std::to_string(b));
}
void JobOne(uint32_t a) {
    Record("one " + std::to_string(a));
}
bool FailingEntry(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Record("entry " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
           std::to_string(d));
    return false;
}

bool WaitForJobs(size_t count) {
    for (int i = 0; i < 2000; ++i) {
        {
            std::lock_guard<std::mutex> guard(gLock);
            if (gRan.size() >= count)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The batch-job thread stays for the life of the process, and later tests fork: these run in fresh
// processes, which write what they saw to standard error (where standard output goes too).
class BatchJobDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        style_ = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, style_); }
    std::string style_;
};

// Jobs run one after the other in the order queued, on the idle batch-job thread; a failing job is
// logged and the next one runs all the same.
TEST_F(BatchJobDeathTest, JobsRunInOrderOnTheIdleThread) {
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            std::setvbuf(stdout, nullptr, _IONBF, 0);
            InitSystemServices();
            QueueBatchJob2(&JobTwo, 7, 8);
            QueueBatchJob(&FailingEntry, 1, 2, 3, 4);
            QueueBatchJob1(&JobOne, 9);
            QueueBatchJob0(&JobOne);
            bool done = WaitForJobs(4);
            std::lock_guard<std::mutex> guard(gLock);
            std::string ran;
            for (const std::string& job : gRan)
                ran += job + "|";
            std::fprintf(stderr, "done %d ran %s own thread %d nice %d\n", done ? 1 : 0, ran.c_str(),
                         gJobThread == ::syscall(SYS_gettid) ? 1 : 0, gJobNice);
            std::fflush(nullptr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "I [^\n]* Timer resolution 1 millisecond\n"
        "W [^\n]* The batchjob function with the adress [0-9a-f]+ and the arguments 1, 2 has failed.\n"
        "done 1 ran two 7 8\\|entry 1 2 3 4\\|one 9\\|one 0\\| own thread 0 nice 19\n");
}

TEST_F(BatchJobDeathTest, WithoutTheQueueAJobIsRefusedAndLogged) {
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            bool queued = QueueBatchJob2(&JobTwo, 0x11, 0x22);
            std::fflush(nullptr);
            std::_Exit(queued ? 1 : 0);
        },
        testing::ExitedWithCode(0),
        "W .* Unable to put the batchjob function with the address [0-9a-f]+ and the arguments [0-9a-f]+,11 "
        "into "
        "the batchjob queue.");
}

} // namespace
