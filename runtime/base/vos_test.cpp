#include "runtime/base/vos.h"

#include "runtime/base/base_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Bounded wait for a condition another thread brings about.
template <class Predicate> bool WaitUntil(Predicate predicate, int limitMs = 5000) {
    auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!predicate()) {
        if (Clock::now() > end)
            return false;
        usleep(1000);
    }
    return true;
}

int64_t ElapsedMs(Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// A task's entry gets its probe as the first argument.
struct Probe {
    std::atomic<int> stage{0};
    std::atomic<uint32_t> status{99};
    std::atomic<uint32_t> received{0};
    std::atomic<uint32_t> value{0};
    std::atomic<bool> stop{false};
    std::atomic<int64_t> counter{0};
    VosTask* self = nullptr;
    uintptr_t args[4] = {};
    void* object = nullptr;
};

Probe* ProbeOf(uintptr_t argument) {
    return reinterpret_cast<Probe*>(argument);
}

VosTask* Start(VosTaskEntry entry, Probe& probe, int32_t priority = 0, const char* name = "Test") {
    return vosTaskCreate(name, priority, 4096, entry, 0, reinterpret_cast<uintptr_t>(&probe), 0, 0, 0);
}

// Parks the task until it is deleted.
void Park() {
    uint32_t received = 0;
    vosEventReceive(0x80000000u, kVosWaitForever, &received);
}

TEST(VosTest, StatusTexts) {
    const char* const expected[] = {"Success",
                                    "Error",
                                    "Call from interrupt context",
                                    "No events received",
                                    "Semaphore error",
                                    "No semaphore",
                                    "Invalid object ID",
                                    "Request timed out",
                                    "Queue error",
                                    "Queue empty",
                                    "Queue full",
                                    "thread error",
                                    "VOS internal error"};
    for (uint32_t code = 0; code < 13; ++code)
        EXPECT_STREQ(vosErrorText(code), expected[code]) << code;
    EXPECT_STREQ(vosErrorText(13), "Undefined");
    EXPECT_STREQ(vosErrorText(0xFFFFFFFF), "Undefined");
}

TEST(VosTest, TaskDescriptorTable) {
    std::set<std::string> names;
    for (uint32_t id = 0; id < kVosTaskDescriptorCount; ++id) {
        const VosTaskDescriptor* row = vosTaskDescriptor(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->id, id);
        EXPECT_EQ(row->entry, 0u);
        names.insert(row->name);
    }
    EXPECT_EQ(names.size(), kVosTaskDescriptorCount);
    EXPECT_EQ(vosTaskDescriptor(kVosTaskDescriptorCount), nullptr);
    const struct {
        uint32_t id;
        const char* name;
        int32_t priority;
        uint32_t stack;
    } rows[] = {{0, "FFHT", 15, 3000},
                {8, "HEAP", 15, 4096},
                {34, "Main", 1, 14592},
                {44, "Printer", 1, 8192},
                {88, "idle", -15, 2560}};
    for (const auto& r : rows) {
        const VosTaskDescriptor* row = vosTaskDescriptor(r.id);
        EXPECT_STREQ(row->name, r.name);
        EXPECT_EQ(row->priority, r.priority) << r.name;
        EXPECT_EQ(row->stackSize, r.stack) << r.name;
    }
    EXPECT_STREQ(vosTaskDescriptor(42)->name, "M&CT");
    EXPECT_STREQ(vosTaskDescriptor(57)->name, "BackupCpuDrvProxy");
    EXPECT_STREQ(vosTaskDescriptor(85)->name, "DmpInitLogFile");
}

void RecordingEntry(uintptr_t a1, uintptr_t a2, uintptr_t a3, uintptr_t a4) {
    Probe* probe = ProbeOf(a1);
    probe->args[0] = a1;
    probe->args[1] = a2;
    probe->args[2] = a3;
    probe->args[3] = a4;
    probe->self = vosTaskSelf();
    probe->stage = 1;
    Park();
}

TEST(VosTest, TaskRunsItsEntryAsTheCurrentTask) {
    Probe probe;
    std::string longName(150, 'n');
    VosTask* task = vosTaskCreate(longName.c_str(), 0, 3000, RecordingEntry, 7,
                                  reinterpret_cast<uintptr_t>(&probe), 2, 3, 4);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    EXPECT_EQ(probe.self, task);
    EXPECT_EQ(probe.args[0], reinterpret_cast<uintptr_t>(&probe));
    EXPECT_EQ(probe.args[1], 2u);
    EXPECT_EQ(probe.args[2], 3u);
    EXPECT_EQ(probe.args[3], 4u);
    EXPECT_EQ(std::string(vosTaskName(task)), std::string(99, 'n'));
    EXPECT_EQ(vosTaskSelf(), nullptr); // this thread is no task
    EXPECT_TRUE(vosTaskDelete(task));

    Probe byId;
    task = vosTaskCreateById(1, RecordingEntry, reinterpret_cast<uintptr_t>(&byId), 0, 0, 0);
    ASSERT_NE(task, nullptr);
    EXPECT_STREQ(vosTaskName(task), "MBOL");
    ASSERT_TRUE(WaitUntil([&] { return byId.stage == 1; }));
    EXPECT_TRUE(vosTaskDelete(task));
}

TEST(VosTest, TaskCreationRefusesWhatCannotRun) {
    Probe probe;
    EXPECT_EQ(vosTaskCreate("Bad", 7, 4096, RecordingEntry, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(vosTaskCreate("Bad", 0, 4096, nullptr, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(vosTaskCreateEx("Bad", nullptr, 4096, RecordingEntry, 0, 0, 0, 0, 0), nullptr);
    EXPECT_FALSE(vosTaskDelete(nullptr)); // the caller is no task
    EXPECT_FALSE(vosTaskSuspend(nullptr));
}

TEST(VosTest, UnknownTaskIdentityIsFatal) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            vosTaskCreateById(kVosTaskDescriptorCount, RecordingEntry, 0, 0, 0, 0);
        },
        ::testing::ExitedWithCode(1), "vosFatalError: 0x111021");
    GTEST_FLAG_SET(death_test_style, style);
}

// Waits for mask 0x4, then takes 0x1 without waiting, then times out on 0x8.
void EventEntry(uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
    Probe* probe = ProbeOf(a1);
    uint32_t received = 0;
    probe->stage = 1;
    probe->status = vosEventReceive(0x4, 5000, &received);
    probe->received = received;
    uint32_t rest = 0;
    uint32_t restStatus = vosEventReceive(0x1, 0, &rest);
    uint32_t none = 77;
    uint32_t timeoutStatus = vosEventReceive(0x8, 20, &none);
    probe->value = (restStatus == kVosOk && rest == 0x1 && timeoutStatus == kVosTimeout && none == 0) ? 1 : 2;
    probe->stage = 2;
    Park();
}

TEST(VosTest, EventFlagsWakeTheWaiterAndStayPendingWhenNotAsked) {
    Probe probe;
    VosTask* task = Start(EventEntry, probe);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    usleep(20000); // let it wait
    EXPECT_EQ(vosEventSend(task, 0x5), kVosOk);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 2; }));
    EXPECT_EQ(probe.status, kVosOk);
    EXPECT_EQ(probe.received, 0x4u);
    EXPECT_EQ(probe.value, 1u);

    EXPECT_EQ(vosEventSend(nullptr, 1), kVosInvalidId);
    EXPECT_EQ(vosEventSend(task, 0), kVosError);
    uint32_t received = 0;
    EXPECT_EQ(vosEventReceive(1, 0, &received), kVosInvalidId); // no current task here
    EXPECT_TRUE(vosTaskDelete(task));
}

void ReceiveNilEntry(uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
    Probe* probe = ProbeOf(a1);
    probe->status = vosEventReceive(1, 0, nullptr);
    probe->stage = 1;
    Park();
}

TEST(VosTest, EventReceiveNeedsItsOutArgument) {
    Probe probe;
    VosTask* task = Start(ReceiveNilEntry, probe);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    EXPECT_EQ(probe.status, kVosError);
    EXPECT_TRUE(vosTaskDelete(task));
}

TEST(VosTest, BinaryAndCountingSemaphores) {
    VosSem* empty = vosSemCreate(0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(vosSemTake(empty, 0), kVosNoSemaphore);
    auto start = Clock::now();
    EXPECT_EQ(vosSemTake(empty, 10), kVosTimeout);
    EXPECT_GE(ElapsedMs(start), 10);
    EXPECT_TRUE(vosSemGive(empty));
    EXPECT_FALSE(vosSemGive(empty)); // a binary semaphore holds one
    EXPECT_EQ(vosSemTake(empty, 0), kVosOk);
    EXPECT_TRUE(vosSemDelete(empty));

    EXPECT_EQ(vosSemCreate(0, 2), nullptr);
    EXPECT_EQ(vosSemCreate(0, -1), nullptr);
    EXPECT_EQ(vosCountSemCreate(0, 65536), nullptr);
    VosSem* counting = vosCountSemCreate(0, 3);
    ASSERT_NE(counting, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vosSemTake(counting, 0), kVosOk);
    EXPECT_EQ(vosSemTake(counting, 0), kVosNoSemaphore);
    EXPECT_TRUE(vosSemDelete(counting));

    EXPECT_EQ(vosSemTake(nullptr, 0), kVosInvalidId);
    EXPECT_FALSE(vosSemGive(nullptr));
    EXPECT_FALSE(vosSemDelete(nullptr));
}

void SemTakeEntry(uintptr_t a1, uintptr_t a2, uintptr_t, uintptr_t) {
    Probe* probe = ProbeOf(a1);
    VosSem* sem = reinterpret_cast<VosSem*>(a2);
    probe->stage = 1;
    probe->status = vosSemTake(sem, kVosWaitForever);
    probe->stage = 2;
    Park();
}

TEST(VosTest, GivingWakesATaskThatWaits) {
    VosSem* sem = vosSemCreate(0, 0);
    Probe probe;
    VosTask* task = vosTaskCreate("Taker", 0, 4096, SemTakeEntry, 0, reinterpret_cast<uintptr_t>(&probe),
                                  reinterpret_cast<uintptr_t>(sem), 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    usleep(20000);
    EXPECT_EQ(probe.stage, 1);
    EXPECT_TRUE(vosSemGive(sem));
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 2; }));
    EXPECT_EQ(probe.status, kVosOk);
    EXPECT_TRUE(vosTaskDelete(task));
    vosSemDelete(sem);
}

// Tries the mutex the main thread holds: at once, with a time-out, and to give it back.
void MutexOtherEntry(uintptr_t a1, uintptr_t a2, uintptr_t, uintptr_t) {
    Probe* probe = ProbeOf(a1);
    VosSem* mutex = reinterpret_cast<VosSem*>(a2);
    uint32_t atOnce = vosSemTake(mutex, 0);
    uint32_t waited = vosSemTake(mutex, 20);
    bool gave = vosSemGive(mutex);
    probe->value = (atOnce == kVosNoSemaphore && waited == kVosTimeout && !gave) ? 1 : 2;
    probe->stage = 1;
    probe->status = vosSemTake(mutex, 5000);
    vosSemGive(mutex);
    probe->stage = 2;
    Park();
}

TEST(VosTest, MutexBelongsToItsOwner) {
    VosSem* mutex = vosMutexCreate();
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(vosSemTake(mutex, 0), kVosOk);
    EXPECT_EQ(vosSemTake(mutex, 0), kVosOk); // recursive
    Probe probe;
    VosTask* task = vosTaskCreate("Other", 0, 4096, MutexOtherEntry, 0, reinterpret_cast<uintptr_t>(&probe),
                                  reinterpret_cast<uintptr_t>(mutex), 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    EXPECT_EQ(probe.value, 1u);
    EXPECT_TRUE(vosSemGive(mutex));
    EXPECT_EQ(probe.stage, 1); // still held once
    EXPECT_TRUE(vosSemGive(mutex));
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 2; }));
    EXPECT_EQ(probe.status, kVosOk);
    EXPECT_TRUE(vosTaskDelete(task));
    EXPECT_TRUE(vosSemDelete(mutex));
}

TEST(VosTest, QueuesKeepOrderAndCapacity) {
    VosQueue* queue = vosQueueCreate(2, 16, 0);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(std::string(vosQueueName(queue))
                  .rfind("\\\\.\\mailslot\\Proc" + std::to_string(getpid()) + "MSlot", 0),
              0u);
    EXPECT_EQ(vosQueueSend(queue, "first", 6), kVosOk);
    EXPECT_EQ(vosQueueSend(queue, "second", 7), kVosOk);
    EXPECT_EQ(vosQueueSend(queue, "third", 6), kVosQueueFull);
    EXPECT_EQ(vosQueueCount(queue), 2u);

    char small[4];
    EXPECT_EQ(vosQueueReceive(queue, small, sizeof small, 0), kVosError);
    EXPECT_EQ(vosQueueCount(queue), 2u); // the message stays
    char buffer[16] = {};
    EXPECT_EQ(vosQueueReceive(queue, buffer, sizeof buffer, 0), kVosOk);
    EXPECT_STREQ(buffer, "first");
    EXPECT_EQ(vosQueueReceive(queue, buffer, sizeof buffer, kVosWaitForever), kVosOk);
    EXPECT_STREQ(buffer, "second");
    EXPECT_EQ(vosQueueCount(queue), 0u);

    EXPECT_EQ(vosQueueReceive(queue, buffer, sizeof buffer, 0), kVosTimeout);
    auto start = Clock::now();
    EXPECT_EQ(vosQueueReceive(queue, buffer, sizeof buffer, 20), kVosTimeout);
    EXPECT_GE(ElapsedMs(start), 20);
    EXPECT_EQ(vosQueueSend(queue, std::string(17, 'x').c_str(), 17), kVosError);
    EXPECT_EQ(vosQueueSend(queue, nullptr, 1), kVosError);
    EXPECT_EQ(vosQueueReceive(queue, nullptr, 16, 0), kVosError);

    VosQueue* second = vosQueueCreate(1, 4, 0);
    EXPECT_STRNE(vosQueueName(second), vosQueueName(queue));
    EXPECT_TRUE(vosQueueDelete(second));
    EXPECT_TRUE(vosQueueDelete(queue));

    EXPECT_EQ(vosQueueSend(nullptr, "x", 1), kVosInvalidId);
    EXPECT_EQ(vosQueueReceive(nullptr, buffer, 1, 0), kVosInvalidId);
    EXPECT_EQ(vosQueueCount(nullptr), 0u);
    EXPECT_FALSE(vosQueueDelete(nullptr));
}

void QueueReceiveEntry(uintptr_t a1, uintptr_t a2, uintptr_t, uintptr_t) {
    Probe* probe = ProbeOf(a1);
    VosQueue* queue = reinterpret_cast<VosQueue*>(a2);
    uint32_t message = 0;
    probe->stage = 1;
    probe->status = vosQueueReceive(queue, &message, sizeof message, kVosWaitForever);
    probe->value = message;
    probe->stage = 2;
    Park();
}

TEST(VosTest, QueueReceiveWaitsForTheSender) {
    VosQueue* queue = vosQueueCreate(4, 4, 0);
    Probe probe;
    VosTask* task =
        vosTaskCreate("Reader", 0, 4096, QueueReceiveEntry, 0, reinterpret_cast<uintptr_t>(&probe),
                      reinterpret_cast<uintptr_t>(queue), 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    uint32_t message = 0xCAFE;
    EXPECT_EQ(vosQueueSend(queue, &message, sizeof message), kVosOk);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 2; }));
    EXPECT_EQ(probe.status, kVosOk);
    EXPECT_EQ(probe.value, 0xCAFEu);
    EXPECT_TRUE(vosTaskDelete(task));
    vosQueueDelete(queue);
}

// A cyclic timer's events arrive repeatedly and stop with the timer; a one-shot fires once.
void TimerEntry(uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
    Probe* probe = ProbeOf(a1);
    bool ok = true;
    uint32_t received = 0;
    VosTimer* cyclic = vosTimerCyclic(10, 0x10);
    ok = ok && cyclic != nullptr;
    for (int i = 0; ok && i < 3; ++i)
        ok = vosEventReceive(0x10, 5000, &received) == kVosOk && received == 0x10;
    ok = ok && vosTimerDelete(cyclic);
    vosEventReceive(0x10, 0, &received); // one may have come before the delete
    ok = ok && vosEventReceive(0x10, 60, &received) == kVosTimeout;

    VosTimer* once = vosTimerOnce(10, 0x20);
    ok = ok && once != nullptr;
    ok = ok && vosEventReceive(0x20, 5000, &received) == kVosOk && received == 0x20;
    ok = ok && vosEventReceive(0x20, 60, &received) == kVosTimeout;
    ok = ok && vosTimerDelete(once);
    probe->value = ok ? 1 : 2;
    probe->stage = 1;
    Park();
}

TEST(VosTest, TimersSendTheirFlagsToTheCreatingTask) {
    Probe probe;
    VosTask* task = Start(TimerEntry, probe);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }, 20000));
    EXPECT_EQ(probe.value, 1u);
    EXPECT_TRUE(vosTaskDelete(task));

    EXPECT_EQ(vosTimerCyclic(10, 0), nullptr);
    EXPECT_EQ(vosTimerOnce(0, 1), nullptr);
    EXPECT_FALSE(vosTimerDelete(nullptr));
}

// A timer whose task is deleted goes on without sending to it.
TEST(VosTest, TimerOutlivesItsDeletedTask) {
    Probe probe;
    VosTask* task = vosTaskCreate(
        "TimerOwner", 0, 4096,
        [](uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
            Probe* p = ProbeOf(a1);
            p->object = vosTimerCyclic(1, 1);
            p->stage = 1;
            Park();
        },
        0, reinterpret_cast<uintptr_t>(&probe), 0, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    EXPECT_TRUE(vosTaskDelete(task));
    usleep(20000);
    EXPECT_TRUE(vosTimerDelete(static_cast<VosTimer*>(probe.object)));
}

class VosThreadTimerTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (uint32_t slot = 1; slot <= kVosThreadTimerSlots; ++slot)
            vosThreadTimerDelete(slot);
    }
    static void Count(uintptr_t argument) { ++*reinterpret_cast<std::atomic<int>*>(argument); }
};

TEST_F(VosThreadTimerTest, ThirtyTwoSlots) {
    std::set<uint32_t> slots;
    for (uint32_t i = 0; i < kVosThreadTimerSlots; ++i)
        slots.insert(vosThreadTimerCreate(100000, Count, 0));
    EXPECT_EQ(slots, (std::set<uint32_t>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                         17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}));
    EXPECT_EQ(vosThreadTimerCreate(100000, Count, 0), 0u);
    vosThreadTimerDelete(7);
    EXPECT_EQ(vosThreadTimerCreate(100000, Count, 0), 7u);
    vosThreadTimerDelete(0);  // ignored
    vosThreadTimerDelete(33); // ignored
}

TEST_F(VosThreadTimerTest, FiresOnceOnTheOwningThreadsLoop) {
    std::atomic<int> fired{0};
    EXPECT_EQ(vosThreadTimerNextDue(), kVosWaitForever);
    uint32_t slot = vosThreadTimerCreate(300, Count, reinterpret_cast<uintptr_t>(&fired));
    ASSERT_NE(slot, 0u);
    uint32_t due = vosThreadTimerNextDue();
    EXPECT_GT(due, 0u);
    EXPECT_LE(due, 300u);
    EXPECT_EQ(vosThreadTimerDispatch(), 0u); // not due yet
    usleep(310000);
    EXPECT_EQ(vosThreadTimerNextDue(), 0u);
    EXPECT_EQ(vosThreadTimerDispatch(), 1u);
    EXPECT_EQ(fired, 1);
    usleep(25000);
    EXPECT_EQ(vosThreadTimerDispatch(), 0u); // fired once
    EXPECT_EQ(vosThreadTimerNextDue(), kVosWaitForever);

    vosThreadTimerRestart(slot, 0, Count, reinterpret_cast<uintptr_t>(&fired));
    EXPECT_EQ(vosThreadTimerDispatch(), 1u);
    EXPECT_EQ(fired, 2);

    // Another thread's loop does not run this thread's timers.
    vosThreadTimerRestart(slot, 0, Count, reinterpret_cast<uintptr_t>(&fired));
    Probe probe;
    VosTask* task = vosTaskCreate(
        "OtherLoop", 0, 4096,
        [](uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
            ProbeOf(a1)->value = vosThreadTimerDispatch();
            ProbeOf(a1)->stage = 1;
            Park();
        },
        0, reinterpret_cast<uintptr_t>(&probe), 0, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    EXPECT_EQ(probe.value, 0u);
    EXPECT_TRUE(vosTaskDelete(task));
    vosThreadTimerDelete(slot);
    EXPECT_EQ(vosThreadTimerDispatch(), 0u);
    EXPECT_EQ(fired, 2);
}

void CountingEntry(uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
    Probe* probe = ProbeOf(a1);
    while (!probe->stop) {
        ++probe->counter;
        vosSleep(1);
    }
    probe->stage = 9;
    Park();
}

TEST(VosTest, SuspendAndResumeAnotherTask) {
    Probe probe;
    VosTask* task = Start(CountingEntry, probe);
    ASSERT_TRUE(WaitUntil([&] { return probe.counter > 0; }));
    EXPECT_TRUE(vosTaskSuspend(task));
    EXPECT_TRUE(vosTaskSuspend(task)); // twice: two resumes needed
    // The signal takes effect a little later: wait until the count has stood still for a while.
    int64_t held = -1;
    int still = 0;
    ASSERT_TRUE(WaitUntil([&] {
        int64_t now = probe.counter;
        still = now == held ? still + 1 : 0;
        held = now;
        return still >= 100;
    }));
    usleep(100000);
    EXPECT_EQ(probe.counter, held);
    EXPECT_TRUE(vosTaskResume(task));
    usleep(50000);
    EXPECT_EQ(probe.counter, held);
    EXPECT_TRUE(vosTaskResume(task));
    EXPECT_TRUE(WaitUntil([&] { return probe.counter > held; }));
    EXPECT_TRUE(vosTaskResume(task)); // not suspended: nothing to do

    // A suspended task can still be deleted.
    EXPECT_TRUE(vosTaskSuspend(task));
    usleep(20000);
    EXPECT_TRUE(vosTaskDelete(task));
}

void SelfSuspendEntry(uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
    Probe* probe = ProbeOf(a1);
    probe->stage = 1;
    vosTaskSuspend(nullptr);
    probe->stage = 2;
    Park();
}

TEST(VosTest, TaskSuspendsItselfUntilResumed) {
    Probe probe;
    VosTask* task = Start(SelfSuspendEntry, probe);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    usleep(50000);
    EXPECT_EQ(probe.stage, 1);
    EXPECT_TRUE(vosTaskResume(task));
    EXPECT_TRUE(WaitUntil([&] { return probe.stage == 2; }));
    EXPECT_TRUE(vosTaskDelete(task));
}

struct SetOnUnwind {
    std::atomic<int>* flag;
    ~SetOnUnwind() { *flag = 1; }
};

void SelfDeleteEntry(uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
    Probe* probe = ProbeOf(a1);
    std::atomic<int>* unwound = static_cast<std::atomic<int>*>(probe->object);
    SetOnUnwind guard{unwound};
    probe->value = static_cast<uint32_t>(gettid());
    probe->stage = 1;
    vosTaskDelete(nullptr);
    probe->stage = 2; // never reached
}

bool ThreadExists(uint32_t tid) {
    struct stat info;
    return stat(("/proc/self/task/" + std::to_string(tid)).c_str(), &info) == 0;
}

TEST(VosTest, DeletingEndsTheTask) {
    // The current task: its thread ends (its frames unwound) and nothing after the call runs.
    Probe probe;
    std::atomic<int> unwound{0};
    probe.object = &unwound;
    ASSERT_NE(Start(SelfDeleteEntry, probe), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage >= 1 && unwound == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return !ThreadExists(probe.value); }));
    EXPECT_EQ(probe.stage, 1);

    // Another task, waiting without limit.
    Probe waiting;
    VosTask* task = Start(RecordingEntry, waiting);
    ASSERT_TRUE(WaitUntil([&] { return waiting.stage == 1; }));
    auto start = Clock::now();
    EXPECT_TRUE(vosTaskDelete(task));
    EXPECT_LT(ElapsedMs(start), 4000);
}

// Catches everything around its wait and carries on, as a deleted task must not.
void SwallowingEntry(uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
    ProbeOf(a1)->stage = 1;
    try {
        Park();
    } catch (...) {
    }
    ProbeOf(a1)->stage = 2;
    Park();
}

TEST(VosTest, ADeletedTaskThatSwallowsItsEndEndsTheProcess) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::fflush(stdout);
            dup2(2, 1);
            Probe probe;
            VosTask* task = Start(SwallowingEntry, probe);
            WaitUntil([&] { return probe.stage == 1; });
            vosTaskDelete(task);
        },
        "not thrown on");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(VosTest, DeletingAWaitingTaskLeavesTheObjectUsable) {
    VosSem* sem = vosSemCreate(0, 0);
    Probe probe;
    VosTask* task = vosTaskCreate("Taker", 0, 4096, SemTakeEntry, 0, reinterpret_cast<uintptr_t>(&probe),
                                  reinterpret_cast<uintptr_t>(sem), 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    usleep(20000);
    EXPECT_TRUE(vosTaskDelete(task));
    EXPECT_EQ(probe.stage, 1);
    EXPECT_TRUE(vosSemGive(sem));
    EXPECT_EQ(vosSemTake(sem, 0), kVosOk);
    EXPECT_TRUE(vosSemDelete(sem));
}

// A task that never comes to a wait of the layer is cancelled in its own blocking call.
TEST(VosTest, DeletingATaskBlockedElsewhere) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Probe probe;
    probe.value = static_cast<uint32_t>(fds[0]);
    VosTask* task = vosTaskCreate(
        "Reader", 0, 4096,
        [](uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
            char byte;
            ProbeOf(a1)->stage = 1;
            ssize_t n = read(static_cast<int>(ProbeOf(a1)->value), &byte, 1);
            (void)n;
            ProbeOf(a1)->stage = 2;
        },
        0, reinterpret_cast<uintptr_t>(&probe), 0, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    EXPECT_TRUE(vosTaskDelete(task));
    EXPECT_EQ(probe.stage, 1);
    close(fds[0]);
    close(fds[1]);
}

void PriorityEntry(uintptr_t a1, uintptr_t, uintptr_t, uintptr_t) {
    Probe* probe = ProbeOf(a1);
    bool ok = true;
    int32_t priority = 99;
    ok = ok && vosTaskGetPriority(nullptr, &priority) && priority == -1;
    ok = ok && vosTaskSetPriority(nullptr, -2) == kVosOk;
    ok = ok && vosTaskGetPriority(nullptr, &priority) && priority == -2;
    ok = ok && vosTaskSetPriority(nullptr, 7) != kVosOk;
    VosPriority ex{-15, 42};
    ok = ok && vosTaskSetPriorityEx(nullptr, &ex) == kVosOk;
    VosPriority read{0, 0};
    ok = ok && vosTaskGetPriorityEx(vosTaskSelf(), &read) && read.priority == -15 && read.word2 == 42;
    ok = ok && !vosTaskGetPriority(nullptr, nullptr);
    probe->value = ok ? 1 : 2;
    probe->stage = 1;
    Park();
}

TEST(VosTest, PrioritiesLowerAndReadBack) {
    Probe probe;
    VosTask* task = Start(PriorityEntry, probe, -1);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return probe.stage == 1; }));
    EXPECT_EQ(probe.value, 1u);
    int32_t priority = 0;
    EXPECT_TRUE(vosTaskGetPriority(task, &priority));
    EXPECT_EQ(priority, -15);
    EXPECT_TRUE(vosTaskDelete(task));
}

// Started under `nice`, the program keeps its priorities apart: they are steps from where it started,
// and at the end of the range the priority set last is read back.
TEST(VosTest, PrioritiesHoldUnderNice) {
    for (int increment : {5, 12})
        EXPECT_EQ(base_test::RunAgainNicer(increment, "VosTest.PrioritiesLowerAndReadBack"), 0) << increment;
}

TEST(VosTest, SleepAndInterruptLock) {
    auto start = Clock::now();
    vosSleep(20);
    EXPECT_GE(ElapsedMs(start), 20);
    uint32_t key = vosIntLock();
    EXPECT_EQ(key, 0u);
    vosIntUnlock(key);
}

} // namespace
