#include "runtime/system/scheduler/task_dispatch.h"

#include "runtime/base/clock_values.h"
#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/scheduler/scheduler_state.h"
#include "runtime/system/scheduler/task_dispatch_internal.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

constexpr int32_t kScaleOne = 1024;
constexpr int32_t kLargeInterval = 1800000;
constexpr int32_t kSumLimit = 214748; // sum x 10000 still fits in 32 bits below this
constexpr int32_t kLoadConstant = 10000;

using Entry = ObjOpControlBlock;

struct Dispatcher {
    void* readyList = nullptr;
    void* delayList = nullptr;
    void* regOpList = nullptr;
    void* ownPool = nullptr;   // operations in the own-pool set
    void* otherPool = nullptr; // all other operations
    uint64_t ownPoolSet = 0;   // bit n: operation n has its own pool
    uint32_t poolOrder = 0;
    const char* loadEventSource = "_SW1131Task";

    std::atomic<Entry*> current{nullptr};
    uint32_t passStart = 0;
    bool entryPreempted = false;
    bool overrunSeen = false;
    uint32_t lastAdvance = 0;
    uint32_t lastReducedPass = 0;
    uint32_t nowDay = 0;
    uint32_t now = 0;
    DispatchClock clock = nullptr; // null: the system layer's clock

    // Written by the scheduler thread and around each run of the time-critical thread; every write
    // counts, so that the time-critical thread gives back the value it replaced only when nobody has
    // written since.
    std::atomic<int32_t> currentPeriod{0};
    std::mutex periodLock;
    uint32_t periodWrites = 0;

    int32_t scale = kScaleOne;
    int32_t reportedScale = kScaleOne;
    int32_t systemLoad = 0;
    uint32_t loadCalcTime = 0;
    int32_t loadCalcPeriod = 10000;
    int32_t maxUserProgLoad = 30;
    bool firstLoadCalc = true;
    bool balancingActive = false;
    bool balancingOffReset = false;

    int32_t maxStartLateness = 0;
    int32_t minSlackPercent = 100;

    TaskDispatchHooks hooks;
};

Dispatcher& D() {
    static Dispatcher* d = new Dispatcher;
    return *d;
}

Entry* AsEntry(void* e) {
    return static_cast<Entry*>(e);
}

uint32_t DispatchClockMs(uint32_t* day = nullptr) {
    const DispatchClock clock = D().clock;
    return clock != nullptr ? clock(day) : SchedClockMs(day);
}

void ReadClock() {
    Dispatcher& d = D();
    d.now = DispatchClockMs(&d.nowDay);
}

// now - then for two milliseconds of the day, as a signed distance of at most half a day.
int32_t SignedMsDiff(uint32_t now, uint32_t then) {
    int32_t diff = static_cast<int32_t>(now) - static_cast<int32_t>(then);
    if (diff > kMsPerDay / 2) {
        diff -= kMsPerDay;
    } else if (diff < -kMsPerDay / 2) {
        diff += kMsPerDay;
    }
    return diff;
}

uint32_t AddMsOfDay(uint32_t time, int32_t ms) {
    int64_t t = static_cast<int64_t>(time) + ms;
    t %= kMsPerDay;
    if (t < 0) {
        t += kMsPerDay;
    }
    return static_cast<uint32_t>(t);
}

// a * b / c in 64 bits, held within the 32-bit range.
int32_t MulDivSaturated(int64_t a, int64_t b, int64_t c) {
    const int64_t value = c != 0 ? a * b / c : INT32_MAX;
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

int32_t Avg10000(int32_t sum, int32_t count) {
    return sum < kSumLimit ? sum * kLoadConstant / count : sum / count * kLoadConstant;
}

bool HasOwnPool(int32_t operation) {
    return operation >= 0 && operation < 64 && ((D().ownPoolSet >> operation) & 1u) != 0;
}

Entry* TakeRecord(int32_t operation) {
    Dispatcher& d = D();
    void* pool = HasOwnPool(operation) ? d.ownPool : d.otherPool;
    Entry* e = AsEntry(First(pool));
    if (e != nullptr) {
        TakeOut(e);
    } else {
        NewElemOfTypeQuiet(0, &e, vObjOpControlBlock);
        if (e == nullptr) {
            return nullptr;
        }
    }
    *e = Entry{};
    return e;
}

void ReturnRecord(Entry* e) {
    Dispatcher& d = D();
    TakeOut(e);
    e->poolOrder = ++d.poolOrder;
    Into(e, HasOwnPool(e->operation) ? d.ownPool : d.otherPool);
}

void FillPool(void* pool, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        Entry* e = nullptr;
        NewElemOfType(0, &e, vObjOpControlBlock);
        *e = Entry{};
        e->poolOrder = ++D().poolOrder;
        Into(e, pool);
    }
}

bool InListWithHead(const void* elem, const void* head) {
    return InList(elem) && ListHeadOf(elem) == head;
}

void RecomputeThresholds(Entry* e) {
    const int32_t threshold = PercentOf(e->interval, e->latencyLimit);
    e->alarmThreshold = threshold > 10 ? threshold : 10;
    e->alarmOffThreshold = PercentOf(e->alarmThreshold, *Sched().settings.latencyHigh);
}

int32_t OverrunLimit(const Entry* e) {
    return e->interval <= 100 ? e->interval * 100 : 10000;
}

const char* TaskName(void* object) {
    const Dispatcher& d = D();
    const char* name = d.hooks.taskName != nullptr ? d.hooks.taskName(object) : nullptr;
    return name != nullptr ? name : "";
}

// Registration order in the ready list.
void InsertReadyOnRegistration(Entry* e) {
    Dispatcher& d = D();
    for (void* it = First(d.readyList); it != nullptr; it = SuccElem(it)) {
        Entry* r = AsEntry(it);
        if (r->effectivePriority > e->effectivePriority) {
            Into(e, r);
            return;
        }
        if (r->effectivePriority == e->effectivePriority &&
            (r->interval > e->interval || (r->interval == e->interval && r->offset > e->offset))) {
            Into(e, r);
            return;
        }
    }
    Into(e, d.readyList);
}

// Order in the ready list of an entry that became due.
void InsertReadyWhenDue(Entry* e) {
    Dispatcher& d = D();
    for (void* it = First(d.readyList); it != nullptr; it = SuccElem(it)) {
        Entry* r = AsEntry(it);
        if (r->effectivePriority > e->effectivePriority) {
            Into(e, r);
            return;
        }
        if (r->effectivePriority == e->effectivePriority && r->interval > e->interval &&
            SignedMsDiff(r->nextDue, e->nextDue) >= 0 && r->running == 0) {
            Into(e, r);
            return;
        }
    }
    Into(e, d.readyList);
}

void InsertDelay(int32_t delay, Entry* e) {
    Dispatcher& d = D();
    int32_t remaining = delay;
    void* it = First(d.delayList);
    while (it != nullptr && AsEntry(it)->delta <= remaining) {
        remaining -= AsEntry(it)->delta;
        it = SuccElem(it);
    }
    e->delta = remaining;
    if (it != nullptr) {
        AsEntry(it)->delta -= remaining;
        Into(e, it);
    } else {
        Into(e, d.delayList);
    }
}

// Takes an entry out of the delay list, handing its delta to its successor.
void TakeOutOfDelay(Entry* e) {
    void* next = SuccElem(e);
    if (next != nullptr) {
        AsEntry(next)->delta += e->delta;
    }
    TakeOut(e);
}

void AdvanceDelayList() {
    Dispatcher& d = D();
    int32_t elapsed = MsOfDayDiff(d.now, d.lastAdvance);
    Entry* head = AsEntry(First(d.delayList));
    while (head != nullptr && head->delta - elapsed <= 0) {
        elapsed -= head->delta;
        head->delta = 0;
        TakeOut(head);
        InsertReadyWhenDue(head);
        head = AsEntry(First(d.delayList));
    }
    if (head != nullptr) {
        head->delta -= elapsed;
    }
    d.lastAdvance = d.now;
}

void ArmTimerForDelayHead() {
    SchedulerState& s = Sched();
    Entry* head = AsEntry(First(D().delayList));
    if (head != nullptr) {
        SetSchedTimer(s.currentFlag.load(), head->delta);
    } else {
        StopSchedTimer();
    }
}

void RequestSwitchNow() {
    SetSchedTimer(Sched().currentFlag.load(), 0);
}

Entry* FindIn(void* head, void* object, int32_t operation) {
    for (void* it = First(head); it != nullptr; it = SuccElem(it)) {
        Entry* e = AsEntry(it);
        if (e->object == object && (operation < 0 || e->operation == operation)) {
            return e;
        }
    }
    return nullptr;
}

Entry* FindRegOp(void* object, int32_t operation) {
    return FindIn(D().regOpList, object, operation);
}

void OverrunCheck(Entry* e) {
    Dispatcher& d = D();
    if (e->operation != kObjOpApplicationTask || e->state > 1) {
        return;
    }
    const int32_t running = MsOfDayDiff(d.now, e->lastStart);
    if (running <= e->interval || (d.hooks.loadBalancing != nullptr && d.hooks.loadBalancing())) {
        return;
    }
    const int32_t factor = d.hooks.overrunFactor != nullptr ? d.hooks.overrunFactor() : 10;
    if (running <= factor * e->interval) {
        if (e->overrunWarned == 0) {
            e->overrunWarned = 1;
            ErrorHandler(2, 2, 0, TaskName(e->object));
        }
    } else if (e->fatalOverrunWarned == 0) {
        e->fatalOverrunWarned = 1;
        ErrorHandler(2, 3, 1, TaskName(e->object));
        if (d.hooks.overrunAction != nullptr && d.hooks.overrunAction() == 3) {
            ExecuteObjOp(e, kObjOpOverrunEnd);
        }
    }
}

bool AnyLatencyAlarmActive() {
    const Dispatcher& d = D();
    for (void* head : {d.delayList, d.readyList}) {
        for (void* it = First(head); it != nullptr; it = SuccElem(it)) {
            if (AsEntry(it)->latencyAlarmActive != 0) {
                return true;
            }
        }
    }
    return false;
}

void RescaleEntries(bool reset) {
    Dispatcher& d = D();
    for (void* head : {d.delayList, d.readyList}) {
        for (void* it = First(head); it != nullptr; it = SuccElem(it)) {
            Entry* e = AsEntry(it);
            if (e->loadMeasured == 0) {
                continue;
            }
            if (reset) {
                e->realign = 1;
                e->scaledInterval = e->interval;
                if (e->state != 3) {
                    e->state = 2;
                }
            } else if (d.balancingActive) {
                const int64_t product = static_cast<int64_t>(e->interval) * d.scale;
                if (e->interval < kLargeInterval && product <= INT32_MAX) {
                    const int32_t p = static_cast<int32_t>(product);
                    e->scaledInterval = (p >> 10) + ((p & 1023) >= 513 ? 1 : 0);
                } else {
                    e->scaledInterval = MulDivSaturated(e->interval / kScaleOne, d.scale, 1);
                }
            }
        }
    }
}

void LoadCalculation() {
    Dispatcher& d = D();
    SchedulerState& s = Sched();
    const bool allowed = d.hooks.loadBalancing != nullptr && d.hooks.loadBalancing();
    if (d.firstLoadCalc) {
        d.firstLoadCalc = false;
        d.balancingActive = allowed;
        d.scale = kScaleOne;
        d.reportedScale = kScaleOne;
    } else {
        // Time-critical load and entry loads, in 1/100 %.
        int32_t total = 0;
        int32_t sum = 0, count = 0, interval = 1;
        if (TakeTimeCriticalLoad(&sum, &count, &interval) && count > 0 && interval > 0) {
            total += sum < kSumLimit ? sum * kLoadConstant / count / interval
                                     : sum / count * kLoadConstant / interval;
        }
        for (void* head : {d.delayList, d.readyList}) {
            for (void* it = First(head); it != nullptr; it = SuccElem(it)) {
                Entry* e = AsEntry(it);
                if (e->loadMeasured == 0 || e->runCount == 0) {
                    total += e->loadMeasured != 0 ? e->load : 0;
                    continue;
                }
                e->averageExec = Avg10000(e->execSum, e->runCount);
                e->execSum = 0;
                e->runCount = 0;
                e->load = e->scaledInterval > 0 ? e->averageExec / e->scaledInterval : 0;
                total += e->load;
            }
        }
        d.systemLoad = total / 100 < 100 ? total / 100 : 100;

        // Balancing.
        const int32_t limit = d.maxUserProgLoad;
        bool reset = false;
        if (allowed && !d.overrunSeen) {
            d.balancingActive = true;
            d.balancingOffReset = false;
            if (d.systemLoad > limit) {
                d.scale = BalancedScale(d.scale, d.systemLoad, limit);
            } else if (d.scale > kScaleOne) {
                d.scale = BalancedScale(d.scale, d.systemLoad, limit);
                if (d.scale <= kScaleOne) {
                    d.scale = kScaleOne;
                    reset = true;
                }
            }
        } else if (d.balancingActive) {
            if (d.overrunSeen) {
                d.scale = kScaleOne;
                d.overrunSeen = false;
            } else if (!allowed) {
                if (!d.balancingOffReset) {
                    d.scale = kScaleOne;
                    reset = true;
                    d.balancingOffReset = true;
                } else {
                    d.balancingActive = false;
                    d.balancingOffReset = false;
                }
            }
        } else if (d.overrunSeen) {
            d.scale = kScaleOne;
            d.overrunSeen = false;
        }

        if (d.scale != kScaleOne || reset) {
            if (d.balancingActive && !reset) {
                for (void* head : {d.delayList, d.readyList}) {
                    for (void* it = First(head); it != nullptr; it = SuccElem(it)) {
                        const Entry* e = AsEntry(it);
                        if (e->loadMeasured == 0 || e->interval >= kLargeInterval || e->load < 98 ||
                            e->scaledInterval <= 0 || limit <= 0) {
                            continue;
                        }
                        const int64_t need =
                            e->lastExecTime > e->scaledInterval ? e->lastExecTime : e->averageExec / 10000;
                        const int64_t requirement =
                            need * kScaleOne * 100 / (static_cast<int64_t>(e->scaledInterval) * limit);
                        if (requirement > d.scale) {
                            d.scale = requirement > INT32_MAX ? INT32_MAX : static_cast<int32_t>(requirement);
                        }
                    }
                }
            }
            RescaleEntries(reset);
        }
    }

    // Report a change of the scale to the event manager.
    if (d.scale != d.reportedScale) {
        const int32_t ratio =
            static_cast<int32_t>(static_cast<int64_t>(d.scale) * kScaleOne / d.reportedScale);
        if (ratio != kScaleOne && d.hooks.postEvent != nullptr) {
            const int64_t p = std::abs(static_cast<int64_t>(ratio) - kScaleOne) * 100;
            char text[160];
            std::snprintf(text, sizeof text, "%s %d.%d%% ",
                          ratio > kScaleOne ? "||CON_2001_Interval_time_in_ordinary_tasks_inc_{1}\\"
                                            : "||CON_2002_Interval_time_in_ordinary_tasks_dec_{1}\\",
                          static_cast<int>(p / 1024), static_cast<int>(((p % 1024) * 10) / 1024));
            d.hooks.postEvent(d.loadEventSource, 2, text);
        }
        d.reportedScale = d.scale;
    }
    d.maxUserProgLoad = *s.settings.maxUserProgLoad >= 1 ? *s.settings.maxUserProgLoad : 1;
    d.loadCalcPeriod = *s.settings.loadCalcInterval;
    d.loadCalcTime = d.now;
}

// Fills a status record from an entry.
void FillStatus(const Entry* e, CurrentTaskStatus* st) {
    const Dispatcher& d = D();
    *st = CurrentTaskStatus{};
    st->lastExecTime = e->lastExecTime;
    st->reserved = 0;
    st->maxExecTime = e->maxExecTime;
    st->firstScanExecTime = e->firstScanExecTime;
    st->intervalScaled = d.scale > kScaleOne ? 1 : 0;
    if (e->state <= 1) {
        st->actualPeriod = e->state == 0 ? e->actualPeriod : 0;
        st->maxActualPeriod = e->state == 0 ? e->maxActualPeriod : 0;
        st->jitter = e->jitter;
        st->maxJitter = e->maxJitter;
        st->actualOffset = e->actualOffset;
        st->maxActualOffset = e->maxActualOffset;
        st->latencyAlarm = e->latencyAlarmActive;
    } else {
        st->actualOffset = e->offset;
        st->maxActualOffset = e->offset;
        st->maxJitter = e->state == 2 ? e->maxJitter : 0;
        if (e->state == 3 && *Sched().settings.execTimeFirstScan == 0) {
            st->maxExecTime = 0;
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------

void SetTaskDispatchHooks(const TaskDispatchHooks& hooks) {
    NoteHookSlot("SetTaskDispatchHooks", true);
    D().hooks = hooks;
}
const TaskDispatchHooks& TaskDispatchHooksRef() {
    return D().hooks;
}

int32_t BalancedScale(int32_t scale, int32_t load, int32_t limit) {
    return MulDivSaturated(scale, load, limit > 0 ? limit : 1);
}

int32_t PercentOf(int32_t x, int32_t p) {
    if (x >= 21474836) {
        return (x % 100) * p / 100 + (x / 100) * p;
    }
    return x * p / 100;
}

int32_t ScaledInterval(int32_t interval) {
    const int32_t scale = D().scale;
    if (interval >= kLargeInterval || scale == kScaleOne) {
        return interval;
    }
    const int64_t product = static_cast<int64_t>(interval) * scale;
    if (product > static_cast<int64_t>(kLargeInterval) * kScaleOne) {
        return kLargeInterval;
    }
    const int32_t p = static_cast<int32_t>(product);
    return (p >> 10) + ((p & 1023) >= 513 ? 1 : 0);
}

int32_t AlignedDelay(int32_t interval, int32_t offset) {
    const Dispatcher& d = D();
    return AlignedDelayAt(interval, offset, d.nowDay, d.now);
}

int32_t AlignedDelayAt(int32_t interval, int32_t offset, uint32_t day, uint32_t now) {
    if (interval < 1) {
        return 10;
    }
    const int32_t off = (offset >= interval && offset != 0) ? offset % interval : offset;
    // Position of the absolute time (day x 86400000 + now) in the interval, without overflow.
    const uint64_t dayPart =
        (static_cast<uint64_t>(kMsPerDay % interval) * day) % static_cast<uint32_t>(interval);
    const int32_t m = static_cast<int32_t>((now + dayPart) % static_cast<uint32_t>(interval));
    int32_t delay;
    if (off == 0) {
        delay = m == 0 ? interval : interval - m;
    } else if (m == 0) {
        delay = off;
    } else if (off > m) {
        delay = off - m;
    } else {
        delay = off + interval - m;
    }
    if (delay < 10) {
        delay += interval;
    }
    return delay;
}

void InitTaskPoolSet() {
    Dispatcher& d = D();
    d.ownPoolSet = 0;
    d.ownPoolSet |= uint64_t{1} << kObjOpUpdateSubsystems;
    d.loadEventSource = "_SW1131Task";
}

void InitTaskLists() {
    Dispatcher& d = D();
    ElementSizeTable[vObjOpControlBlock] = sizeof(ObjOpControlBlock);
    if (d.regOpList == nullptr) {
        __NewList(0, &d.regOpList);
        __NewList(0, &d.readyList);
        __NewList(0, &d.delayList);
        __NewList(0, &d.ownPool);
        __NewList(0, &d.otherPool);
        FillPool(d.ownPool, 10);
        FillPool(d.otherPool, 16);
    }
    d.lastReducedPass = DispatchClockMs();
    d.current = nullptr;
}

void InitLoadFigures() {
    Dispatcher& d = D();
    d.scale = kScaleOne;
    d.reportedScale = kScaleOne;
    d.systemLoad = 0;
    d.firstLoadCalc = true;
    d.balancingActive = false;
    d.overrunSeen = false;
    d.passStart = 0;
    ReadClock();
    d.loadCalcTime = d.now;
    d.lastAdvance = d.now;
}

void SetLoadCalcPeriod(int32_t period) {
    D().loadCalcPeriod = period;
}

bool RegisteredOpListEmpty() {
    return Empty(D().regOpList);
}

int32_t ExpectedApplicationDelay() {
    int32_t sum = 0;
    for (void* it = First(D().delayList); it != nullptr; it = SuccElem(it)) {
        sum += AsEntry(it)->delta;
        if (AsEntry(it)->operation == kObjOpApplicationTask) {
            return sum;
        }
    }
    return kMsPerDay;
}

bool SchedulerEntryHoldsProcessor() {
    return D().current != nullptr;
}
void SetCurrentPeriod(int32_t period) {
    Dispatcher& d = D();
    std::lock_guard<std::mutex> lock(d.periodLock);
    d.currentPeriod = period;
    ++d.periodWrites;
}

uint32_t ReplaceCurrentPeriod(int32_t period, int32_t* replaced) {
    Dispatcher& d = D();
    std::lock_guard<std::mutex> lock(d.periodLock);
    *replaced = d.currentPeriod.load();
    d.currentPeriod = period;
    return ++d.periodWrites;
}

void RestoreCurrentPeriod(uint32_t write, int32_t replaced) {
    Dispatcher& d = D();
    std::lock_guard<std::mutex> lock(d.periodLock);
    if (d.periodWrites == write) {
        d.currentPeriod = replaced;
        ++d.periodWrites;
    }
}

void SetDispatchClock(DispatchClock clock) {
    NoteHookSlot("SetDispatchClock", clock != nullptr);
    D().clock = clock;
}
int32_t GetCurrentPeriod() {
    return D().currentPeriod.load();
}

// ---------------------------------------------------------------------------------------------------
// Registration and changes

int32_t RegisterObjOp(void* object, int32_t operation, int32_t priority, int32_t offset, bool cyclic,
                      int32_t interval, bool runInReducedMode, bool latencySupervision, int32_t latencyLimit,
                      int32_t /*flag*/) {
    Dispatcher& d = D();
    Entry* e = TakeRecord(operation);
    if (e == nullptr) {
        return 2;
    }
    if (offset < 0 || interval < 1) {
        e->operation = operation;
        ReturnRecord(e);
        return 1;
    }
    e->object = object;
    e->operation = operation;
    e->requestedPriority = priority;
    e->effectivePriority = priority + 41;
    e->priorityChangePending = 1;
    e->latencySupervision = latencySupervision ? 1 : 0;
    e->latencyLimit = latencyLimit;
    e->cyclic = cyclic ? 1 : 0;
    e->interval = interval;
    e->scaledInterval = ScaledInterval(interval);
    RecomputeThresholds(e);
    e->state = 2;
    if (operation == kObjOpApplicationTask) {
        if (d.hooks.hasNeverRun != nullptr && d.hooks.hasNeverRun(object)) {
            e->state = 3;
        } else if (d.hooks.firstScanFigures != nullptr) {
            d.hooks.firstScanFigures(object, &e->firstScanExecTime, &e->maxJitter);
        }
    }
    e->loadMeasured = (cyclic && !HasOwnPool(operation)) ? 1 : 0;
    e->actualOffset = offset;
    e->maxActualOffset = offset;
    e->slack = interval;

    ReadClock();
    AdvanceDelayList();
    e->nextDue = d.now;
    e->lastStart = d.now;
    e->offset = offset;
    e->realign = 1;

    InsertReadyOnRegistration(e);
    RequestSwitchNow();

    if (runInReducedMode) {
        if (HeapConsistencyChecks) {
            Assertion(FindRegOp(object, operation) == nullptr, "DisableSch");
        }
        Entry* reg = TakeRecord(operation);
        if (HeapConsistencyChecks) {
            Assertion(reg != nullptr, "PutObjOpIn");
        }
        if (reg != nullptr) {
            reg->object = object;
            reg->operation = operation;
            reg->interval = interval;
            reg->delta = interval;
            Into(reg, d.regOpList);
        }
    }
    return 0;
}

int32_t ScheduleObjOp(void* object, int32_t operation, int32_t priority, int32_t offset, bool cyclic,
                      int32_t interval, bool runInReducedMode, bool latencySupervision, int32_t latencyLimit,
                      int32_t flag) {
    const int32_t status = RegisterObjOp(object, operation, priority, offset, cyclic, interval,
                                         runInReducedMode, latencySupervision, latencyLimit, flag);
    if (status == 0) {
        Entry* e = FindObjOp(object, operation);
        Assert(e != nullptr);
        e->iface = object;
    }
    return status;
}

ObjOpControlBlock* FindObjOp(void* object, int32_t operation) {
    Dispatcher& d = D();
    if (object == nullptr) {
        return d.current;
    }
    Entry* e = FindIn(d.readyList, object, operation);
    return e != nullptr ? e : FindIn(d.delayList, object, operation);
}

ObjOpControlBlock* FindReducedModeObjOp(void* object, int32_t operation) {
    return FindRegOp(object, operation);
}

int32_t RemoveObjOp(void* object, int32_t operation) {
    Dispatcher& d = D();
    Entry* e = FindObjOp(object, operation);
    if (e == nullptr) {
        return 4;
    }
    if (e->running != 0) {
        return 3;
    }
    if (InListWithHead(e, d.delayList)) {
        ReadClock();
        AdvanceDelayList();
    }
    if (InListWithHead(e, d.delayList)) {
        TakeOutOfDelay(e);
    } else {
        TakeOut(e);
    }
    RequestSwitchNow();
    Entry* reg = FindRegOp(e->object, e->operation);
    if (reg != nullptr) {
        ReturnRecord(reg);
    }
    ReturnRecord(e);
    return 0;
}

void ChangeInterval(void* object, int32_t interval) {
    Dispatcher& d = D();
    if (interval < 1 || IsSchedulingHalted()) {
        return;
    }
    Entry* e = FindObjOp(object);
    if (e == nullptr) {
        return;
    }
    e->scaledInterval = ScaledInterval(interval);
    ReadClock();
    if (InListWithHead(e, d.delayList) && SignedMsDiff(e->nextDue, d.now) >= 1000) {
        AdvanceDelayList();
        RequestSwitchNow();
        if (InListWithHead(e, d.delayList)) {
            TakeOutOfDelay(e);
            e->interval = interval;
            const int32_t delay = AlignedDelay(interval, e->offset);
            if (e->state != 3) {
                e->state = 2;
            }
            e->nextDue = AddMsOfDay(d.now, delay);
            InsertDelay(delay, e);
        } else {
            e->interval = interval;
            e->realign = 1;
            if (e->state != 3) {
                e->state = 2;
            }
        }
    } else {
        e->interval = interval;
        e->realign = 1;
        if (e->state != 3) {
            e->state = 2;
        }
    }
    RecomputeThresholds(e);
}

void SetPriority(void* object, int32_t priority) {
    Entry* e = FindObjOp(object);
    if (e != nullptr) {
        e->requestedPriority = priority;
        e->priorityChangePending = 1;
    }
}

void SetOffset(void* object, int32_t offset) {
    Entry* e = FindObjOp(object);
    if (e != nullptr) {
        e->offset = offset;
        e->maxActualOffset = offset;
        e->realign = 1;
        if (e->state != 3) {
            e->state = 2;
        }
    }
}

void SetLatencyLimit(void* object, int32_t percent) {
    Entry* e = FindObjOp(object);
    if (e != nullptr) {
        e->latencyLimit = percent;
        RecomputeThresholds(e);
    }
}

void SetLatencySupervision(void* object, bool on) {
    Entry* e = FindObjOp(object);
    if (e != nullptr) {
        e->latencySupervision = on ? 1 : 0;
        RecomputeThresholds(e);
    }
}

void ResetTaskStatistics(void* object, int32_t kind) {
    Entry* e = FindObjOp(object);
    if (e != nullptr && (kind == 2 || kind == 3)) {
        e->maxActualPeriod = 0;
        e->maxExecTime = 0;
        e->maxJitter = 0;
        e->maxActualOffset = 0;
    }
}

int32_t GetTaskSlack(void* object) {
    const Entry* e = FindObjOp(object);
    return e != nullptr ? e->slack : kNoTaskSlack;
}

void GetCurrentTaskStatus(CurrentTaskStatus* status) {
    const Entry* e = D().current;
    if (e == nullptr) {
        *status = CurrentTaskStatus{};
        return;
    }
    FillStatus(e, status);
}

int32_t GetSystemLoad() {
    return D().systemLoad;
}

int32_t ArmScheduleWatchdog() {
    SchedulerState& s = Sched();
    Dispatcher& d = D();
    if (*s.settings.calcMaxScheduleDelay == 0) {
        return -1;
    }
    const int32_t largest = s.maxExcess;
    s.maxExcess = 0;
    s.watchdogArmed = true;
    d.maxStartLateness = 0;
    d.minSlackPercent = 100;
    return largest;
}

int32_t GetMaxScheduleDelay() {
    return *Sched().settings.calcMaxScheduleDelay != 0 ? Sched().maxExcess : -1;
}
int32_t GetMaxStartLateness() {
    return *Sched().settings.calcMaxScheduleDelay != 0 ? D().maxStartLateness : -1;
}
int32_t GetMinSlackPercent() {
    return *Sched().settings.calcMaxScheduleDelay != 0 ? D().minSlackPercent : -1;
}

int32_t QueryOperationStatistics(int32_t operation, bool* handled) {
    if (operation == kObjOpStatistics) {
        *handled = true;
        const Entry* e = D().current;
        return e != nullptr ? e->reserved : 0;
    }
    *handled = false;
    return 0;
}

void ExecuteObjOp(ObjOpControlBlock* entry, int32_t operation) {
    Assert(entry != nullptr && entry->object != nullptr);
    Assert(IsSchedMutexOwner() || Sched().mutexExists.load() == 0);
    int32_t status = 0;
    switch (ElemType(entry->object)) {
    case vScanGroupData: {
        const Dispatcher& d = D();
        if ((operation != kObjOpRestart && operation != kObjOpApplicationTask &&
             operation != kObjOpOverrunRunning && operation != kObjOpOverrunEnd &&
             operation != kObjOpLatencyAlarm) ||
            d.hooks.scanGroupOperation == nullptr) {
            TrapAssert();
        }
        status = d.hooks.scanGroupOperation(entry->object, operation);
        break;
    }
    case vWatchDogObject:
    case vUpdateSubSystemsObject:
    case vSCIOSchedulerTask:
        static_cast<SchedulerTask*>(entry->object)->Execute(operation, &status);
        break;
    default:
        TrapAssert();
    }
    Assert(status == 0);
}

// ---------------------------------------------------------------------------------------------------
// The dispatch pass

void DispatchPass() {
    Dispatcher& d = D();
    SchedulerState& s = Sched();
    const SchedSettings& v = s.settings;
    if (s.reduced.load() != 0 || s.halted.load() != 0) {
        RunReducedPath();
        return;
    }
    ReadClock();
    AdvanceDelayList();
    ArmTimerForDelayHead();
    if (d.current.load() == First(d.readyList)) {
        return; // nothing more urgent is ready
    }
    Entry* resume = nullptr;
    do {
        // a. The pass begins.
        if (s.dispatchActive.load() == 0) {
            d.passStart = d.now;
            s.dispatchActive = 1;
        }
        // b. The entry that holds the processor is preempted.
        if (Entry* c = d.current.load(); c != nullptr) {
            c->execSoFar += MsOfDayDiff(d.now, c->sliceStart);
            d.entryPreempted = true;
            if (c->execSoFar > OverrunLimit(c)) {
                ExecuteObjOp(c, kObjOpOverrunRunning);
                d.overrunSeen = true;
            }
            OverrunCheck(c);
        }
        // c. Load calculation.
        if (MsOfDayDiff(d.now, d.loadCalcTime) > d.loadCalcPeriod) {
            LoadCalculation();
        }
        // d. Start the head of the ready list.
        Entry* e = AsEntry(First(d.readyList));
        d.current = e;
        e->running = 1;
        e->actualPeriod = MsOfDayDiff(d.now, e->lastStart);
        if (e->state <= 1 && e->actualPeriod > e->maxActualPeriod) {
            e->maxActualPeriod = e->actualPeriod;
        }
        SetCurrentPeriod(e->actualPeriod);
        e->lastStart = d.now;
        e->sliceStart = d.now;

        // e. Start deviation of an application task.
        if (e->operation == kObjOpApplicationTask) {
            int32_t deviation = static_cast<int32_t>(d.now) - static_cast<int32_t>(e->nextDue);
            if (deviation < 0) {
                deviation += kMsPerDay;
                if (deviation > kMsPerDay / 2) {
                    deviation = 0; // started before its planned time
                }
            }
            if (e->state == 0) {
                e->actualOffset = e->offset + deviation;
                if (e->actualOffset > e->maxActualOffset) {
                    e->maxActualOffset = e->actualOffset;
                }
                e->jitter = e->actualPeriod - e->scaledInterval;
                if (std::abs(e->jitter) > e->maxJitter) {
                    e->maxJitter = std::abs(e->jitter);
                }
            } else if (e->state == 1) {
                e->actualOffset = e->offset + deviation;
                if (deviation >= 1) {
                    e->maxActualOffset = e->actualOffset;
                }
                e->jitter = 0;
            } else {
                e->actualOffset = e->offset;
                e->maxActualOffset = e->offset;
                e->jitter = 0;
            }
            if (e->latencySupervision != 0 && e->state <= 1 && std::abs(e->jitter) >= e->alarmThreshold) {
                ErrorHandler(2, 3, 2, TaskName(e->object));
            }
            if (*v.calcMaxScheduleDelay != 0 && deviation > d.maxStartLateness) {
                d.maxStartLateness = deviation;
            }
            e->overrunWarned = 0;
            e->fatalOverrunWarned = 0;
        }

        // f. Run it. A scheduling point inside may run a nested pass that returns here.
        ExecuteObjOp(e, e->operation);

        // g. The run has ended.
        ReadClock();
        d.current = e;
        OverrunCheck(e);
        TakeOut(e);

        // h. Plan the next run.
        if (e->cyclic != 0) {
            e->running = 0;
            if (e->priorityChangePending != 0) {
                e->effectivePriority = e->requestedPriority;
                e->priorityChangePending = 0;
            }
            int32_t remaining = e->scaledInterval - SignedMsDiff(d.now, e->nextDue);
            if (e->realign != 0) {
                remaining = AlignedDelay(e->interval, e->offset);
                if (e->state != 3) {
                    e->state = 2;
                }
                e->realign = 0;
            } else if (e->operation == kObjOpApplicationTask && e->state <= 1) {
                e->slack = remaining;
                if (*v.calcMaxScheduleDelay != 0 && e->scaledInterval > 0) {
                    const int32_t percent = remaining * 100 / e->scaledInterval;
                    if (percent < d.minSlackPercent) {
                        d.minSlackPercent = percent;
                    }
                }
            }
            AdvanceDelayList();
            if (remaining > 0) {
                e->nextDue = AddMsOfDay(d.now, remaining);
                InsertDelay(remaining, e);
            } else {
                const int32_t late = e->scaledInterval > 0 ? (-remaining) % e->scaledInterval : 0;
                e->nextDue = AddMsOfDay(d.now, -late);
                InsertReadyWhenDue(e);
            }
            Entry* head = AsEntry(First(d.delayList));
            if (head != nullptr) {
                if (s.switchRequested.load() != 0 || head == e) {
                    SetSchedTimer(s.currentFlag.load(), head->delta);
                }
            } else {
                StopSchedTimer();
            }
        }

        // i. Latency alarm.
        if (e->operation == kObjOpApplicationTask && e->latencySupervision != 0) {
            const int32_t a = std::abs(e->jitter);
            if (a > e->alarmOffThreshold) {
                if (e->latencyAlarmActive == 0) {
                    e->latencyAlarmActive = 1;
                    if (d.hooks.latencyReport != nullptr) {
                        d.hooks.latencyReport(e->object);
                    }
                    ExecuteObjOp(e, kObjOpLatencyAlarm);
                }
                e->alarmChangeTime = d.now;
            } else if (e->latencyAlarmActive != 0 && a < e->alarmThreshold &&
                       MsOfDayDiff(d.now, e->alarmChangeTime) > *v.latencyHysteresis) {
                e->latencyAlarmActive = 0;
                if (d.hooks.latencyReport != nullptr) {
                    d.hooks.latencyReport(e->object);
                }
                if (!AnyLatencyAlarmActive()) {
                    ExecuteObjOp(e, kObjOpLatencyAlarm);
                }
                e->alarmChangeTime = d.now;
            }
        } else {
            e->latencyAlarmActive = 0;
        }

        // j. Account the finished run.
        e->execSoFar += MsOfDayDiff(d.now, e->sliceStart);
        e->lastExecTime = e->execSoFar;
        if (e->state == 3 && e->operation == kObjOpApplicationTask) {
            e->firstScanExecTime = e->lastExecTime;
        }
        if (e->lastExecTime > OverrunLimit(e)) {
            ExecuteObjOp(e, kObjOpOverrunEnd);
            d.overrunSeen = true;
        }
        if (e->loadMeasured != 0) {
            if ((e->state <= 1 || *v.execTimeFirstScan != 0) && e->lastExecTime > e->maxExecTime) {
                e->maxExecTime = e->lastExecTime;
            }
            if (e->state <= 1 || *v.loadBalanceDelay == 0) {
                e->execSum += e->lastExecTime;
                ++e->runCount;
            }
        }
        e->execSoFar = 0;
        if (e->loadMeasured != 0) {
            if (e->operation == kObjOpApplicationTask && d.hooks.executionReport != nullptr) {
                d.hooks.executionReport(e->object);
            }
            e->state = e->state >= 2 ? 1 : 0;
        }
        // A one-shot entry goes back to its pool only now, after its figures have been used.
        if (e->cyclic == 0) {
            ReturnRecord(e);
        }

        // k. Resume a preempted entry, or go on with the next one.
        resume = nullptr;
        if (d.entryPreempted) {
            for (void* it = First(d.readyList); it != nullptr; it = SuccElem(it)) {
                if (AsEntry(it)->running != 0) {
                    resume = AsEntry(it);
                    break;
                }
            }
            d.entryPreempted = resume != nullptr;
        }
        if (resume != nullptr) {
            d.current = resume;
            resume->sliceStart = d.now;
            SetCurrentPeriod(resume->actualPeriod);
        } else {
            d.current = nullptr;
            if (Empty(d.readyList)) {
                s.dispatchActive = 0;
            } else if (MsOfDayDiff(d.now, d.passStart) > *v.maxTimeInSchedule &&
                       AsEntry(First(d.readyList))->effectivePriority >= 10) {
                s.dispatchActive = 0;
                SetSchedTimer(s.currentFlag.load(), *v.schedLoadLimitDelay);
                break;
            }
        }
        // l. Until the preempted entry is again the most urgent one.
    } while (resume != AsEntry(First(d.readyList)));
}

void ReducedPass() {
    Dispatcher& d = D();
    SchedulerState& s = Sched();
    const uint32_t now = DispatchClockMs();
    const int32_t elapsed = MsOfDayDiff(now, d.lastReducedPass);
    d.lastReducedPass = now;
    const bool halted = s.halted.load() != 0;
    if (halted) {
        StopSchedTimer();
    }
    SchedFlag* saved = nullptr;
    if (s.reduced.load() != 0) {
        saved = s.currentFlag.exchange(&s.neverSet);
    }
    // An operation may remove records (its own or others'): each record is looked at only while it is
    // still registered.
    std::vector<Entry*> records;
    for (void* it = First(d.regOpList); it != nullptr; it = SuccElem(it)) {
        records.push_back(AsEntry(it));
    }
    int32_t smallest = 0;
    for (Entry* r : records) {
        if (!InListWithHead(r, d.regOpList)) {
            continue;
        }
        r->delta -= elapsed;
        if (r->delta <= 0 && r->running == 0) {
            r->running = 1;
            ExecuteObjOp(r, r->operation);
            if (!InListWithHead(r, d.regOpList)) {
                continue;
            }
            r->delta = r->interval;
            r->running = 0;
        }
        if (r->delta > 0 && (smallest == 0 || r->delta < smallest)) {
            smallest = r->delta;
        }
    }
    if (saved != nullptr) {
        s.currentFlag = saved;
    }
    if (halted && smallest > 0) {
        SetSchedTimer(s.currentFlag.load(), smallest);
    }
}
