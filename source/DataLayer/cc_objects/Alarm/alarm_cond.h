#pragma once
// The record of one alarm condition of the alarm and event manager: where it comes from, who
// acknowledged it last, its class, severity and type, its place in the alarm state machine with the
// acknowledge rule that drives it, its auto-disable counter, its filter delay and the signal it
// monitors. The manager owns the conditions; they live on the typed heap.

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/pstring.h"

#include <cstdint>

class GUIDTuple;

// A UTC day number and millisecond of the day.
struct AlarmTime {
    int32_t day = 0;
    int32_t ms = 0;
    bool IsZero() const { return day == 0 && ms == 0; }
};

// What the conditions take from their manager.
struct AlarmManagerValues {
    AlarmTime nullTime;
    AlarmTime nullDuration;
    uint16_t invalidPOUInstance = 0xFFFF;
    uint16_t invalidVarOffset = 0xFFFF;
    int32_t autoDisableLimit = 0;
    uint16_t systemAlarmClass = 0;
    // Shown for a condition whose message is not there yet; nil when the manager has none.
    const char* unavailableMessage = nullptr;
};
void SetAlarmManagerValues(const AlarmManagerValues& values);
const AlarmManagerValues& GetAlarmManagerValues();

enum AlarmCondState : uint32_t {
    kUnDefAlarm = 0,
    kDisabled = 1,
    kIdleAcked = 2,
    kIdleNoAckActive = 3,
    kActiveAcked = 4,
    kActiveNoAckActive = 5,
    kAutoDisabled = 6,
    kIdleNoAckIdle = 7,
};

enum AlarmCondType : uint32_t {
    kMonitored = 0,
    kSystemAlarm = 1,
    kUserSystemAlarm = 2,
    kHWSystemAlarm = 3,
};

// Signal conditions of ChangeCondition.
enum AlarmSignalCondition : int32_t {
    kSignalDisabled = 0,
    kSignalIdle = 1,
    kSignalActive = 2,
};

inline constexpr uint32_t kAlarmFilterPending = 700;

// The monitored signal: by name, or by variable location (low half VarOffset, high half POUInstance).
struct AlarmSignalRef {
    pString SignalID = nullptr;
    uint32_t Location = 0;

    uint16_t VarOffset() const { return static_cast<uint16_t>(Location & 0xFFFF); }
    uint16_t POUInstance() const { return static_cast<uint16_t>(Location >> 16); }
};

class AlarmCondBase {
public:
    static void* operator new(std::size_t size);
    // The heap frees the storage; deleting through the operator is an internal error.
    static void operator delete(void* object);

    AlarmCondBase();
    virtual ~AlarmCondBase();
    virtual void Clear();
    virtual bool IsConstructed() const;
    virtual bool BooleanQuery() const { return false; }
    virtual void* GetProgramInstance() const = 0;
    virtual void SetProgramInstance(void* instance) = 0;
    virtual void GetMessage(pString out) const = 0;
    virtual void SetMessage(pString text, bool copy) = 0;
    virtual void DeleteMessage() = 0;
    virtual bool HasMessage() const = 0;
    virtual AlarmSignalRef& GetSignalRef() = 0;
    virtual void SetSignalRef(const AlarmSignalRef& ref) = 0;
    virtual bool IsSignalRefSet() const = 0;
    virtual AlarmTime GetCurrentDelayTime() const = 0;
    virtual void SetCurrentDelayTime(const AlarmTime& time) = 0;
    virtual AlarmTime GetCurrentDelayDur() const = 0;
    virtual void SetCurrentDelayDur(const AlarmTime& duration) = 0;
    virtual int32_t GetFilterTime() const = 0;
    virtual void SetFilterTime(int32_t ms) = 0;
    virtual int16_t GetPOUInstanceIndex() const = 0;
    virtual void SetPOUInstanceIndex(int16_t index) = 0;
    virtual bool IsValid() const;

    // The state machine.
    void ChangeCondition(int32_t oldCondition, int32_t newCondition, const AlarmTime& time, bool retrigger);
    void Acknowledge();
    void ResetDelay();
    // Status 1, or 700 while the filter delay runs; time becomes the recorded start when it has run.
    void CheckFilterDelay(AlarmTime& time, const AlarmTime& now, uint32_t& status);

    // The status word's fields.
    bool IsEnabled() const { return (StatusWord & 1u) != 0; }
    void SetEnabled(bool on) { SetBits(0, 1, on ? 1 : 0); }
    AlarmCondState GetState() const { return static_cast<AlarmCondState>(Bits(16, 4)); }
    void SetState(AlarmCondState state) { SetBits(16, 4, state); }
    uint32_t GetAckRule() const { return Bits(20, 4); }
    void SetAckRule(uint32_t rule) { SetBits(20, 4, rule); }
    AlarmCondType GetType() const { return static_cast<AlarmCondType>(Bits(12, 4)); }
    void SetType(AlarmCondType type) { SetBits(12, 4, type); }
    int8_t GetAutoDisableCounter() const { return static_cast<int8_t>(Bits(24, 8)); }
    void SetAutoDisableCounter(int32_t value) { SetBits(24, 8, static_cast<uint32_t>(value) & 0xFF); }
    // The class shown: system alarms show the negated system-alarm class.
    int16_t GetShownClass() const;

    pString SourceName = nullptr;
    GUIDTuple* SourceGUID = nullptr;
    pString ConditionName = nullptr;
    pString ActorID = nullptr;
    AlarmTime CondLastActive;
    AlarmTime LastTransTime;
    uint32_t RefCounter = 0;
    uint32_t StatusWord = 0;
    int16_t Class = 0;
    int16_t Severity = 0;
    uint32_t reserved = 0;

protected:
    // The base's own checks, reported under the heading.
    bool CheckBase(const char* heading) const;
    void ReportHeading(const char* heading) const;

private:
    uint32_t Bits(int first, int count) const { return (StatusWord >> first) & ((1u << count) - 1); }
    void SetBits(int first, int count, uint32_t value);
    void EnterIdle(uint32_t rule, bool limitReached);
    void EnterActive(uint32_t rule, bool autoDisabled, bool retrigger);
};

class AlarmCond : public AlarmCondBase {
public:
    AlarmCond();
    ~AlarmCond() override;
    void Clear() override;
    bool IsConstructed() const override;
    void* GetProgramInstance() const override { return ProgramInstance; }
    void SetProgramInstance(void* instance) override { ProgramInstance = instance; }
    void GetMessage(pString out) const override;
    void SetMessage(pString text, bool copy) override;
    void DeleteMessage() override;
    bool HasMessage() const override;
    AlarmSignalRef& GetSignalRef() override { return SignalRef; }
    void SetSignalRef(const AlarmSignalRef& ref) override;
    bool IsSignalRefSet() const override;
    AlarmTime GetCurrentDelayTime() const override { return CurrentDelayTime; }
    void SetCurrentDelayTime(const AlarmTime& time) override { CurrentDelayTime = time; }
    AlarmTime GetCurrentDelayDur() const override { return CurrentDelayDur; }
    void SetCurrentDelayDur(const AlarmTime& duration) override { CurrentDelayDur = duration; }
    int32_t GetFilterTime() const override { return FilterTime; }
    void SetFilterTime(int32_t ms) override { FilterTime = ms; }
    int16_t GetPOUInstanceIndex() const override { return POUInstanceIndex; }
    void SetPOUInstanceIndex(int16_t index) override { POUInstanceIndex = index; }
    bool IsValid() const override;

    void* ProgramInstance = nullptr;
    pString Message = nullptr;
    AlarmSignalRef SignalRef;
    AlarmTime CurrentDelayTime;
    AlarmTime CurrentDelayDur;
    int32_t FilterTime = 0;
    int16_t POUInstanceIndex = -1;

private:
    void ResetOwnFields();
};

// How the manager gives a condition back: the virtual destructor, the two strings the condition made,
// then the storage. The reference becomes nil.
void FreeAlarmCond(AlarmCond** cond);

// The manager's simple event record (element type vSimpleEvent).
struct SimpleEvent {
    TYPED_HEAP_ALLOCATION(vSimpleEvent)
    SimpleEvent();
    ~SimpleEvent();
    void Reset();

    uint32_t words1[2] = {};
    AlarmSignalRef SignalRef;
    uint32_t words2[4] = {};
    uint32_t last = 0xFFFF0000u;
};

// The distance between two (day, ms) moments in milliseconds; 0x7FFFFFFF when more than 22 days apart.
int32_t AlarmTimeDistance(const AlarmTime& a, const AlarmTime& b);
