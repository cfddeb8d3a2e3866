#include "source/DataLayer/cc_objects/Alarm/alarm_cond.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/appexecution/Runtime/Base/guid_tuple.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kActorIDMaximum = 20;
constexpr int32_t kSignalIDMaximum = 30;
// The "Disabled" state and the bit the manager keeps set on a cleared condition.
constexpr uint32_t kClearedStatusWord = 0x10008;
constexpr int32_t kMsPerDay = 86400000;
constexpr int32_t kLargestDayDistance = 22;

AlarmManagerValues g_alarmManagerValues;

bool IsStringElement(const void* element) {
    return element != nullptr && ElemType(element) == vString;
}

std::string ShownName(const CountedString* name) {
    if (name == nullptr)
        return "<NULL>";
    if (!IsStringElement(name))
        return "<INVALID>";
    return std::string(StringTextPtr(name), StringLength(name));
}

void ResetSignalRef(AlarmSignalRef& ref) {
    if (ref.SignalID != nullptr)
        ClearString(ref.SignalID);
    ref.Location =
        (uint32_t{g_alarmManagerValues.invalidPOUInstance} << 16) | g_alarmManagerValues.invalidVarOffset;
}

void NewSignalRef(AlarmSignalRef& ref) {
    ref.SignalID = __NewString(0, kSignalIDMaximum);
    ResetSignalRef(ref);
}

bool IsValidLocation(const AlarmSignalRef& ref) {
    return ref.POUInstance() != g_alarmManagerValues.invalidPOUInstance &&
           ref.VarOffset() != g_alarmManagerValues.invalidVarOffset;
}

} // namespace

void SetAlarmManagerValues(const AlarmManagerValues& values) {
    g_alarmManagerValues = values;
}

const AlarmManagerValues& GetAlarmManagerValues() {
    return g_alarmManagerValues;
}

int32_t AlarmTimeDistance(const AlarmTime& a, const AlarmTime& b) {
    const int64_t days = std::llabs(int64_t{a.day} - b.day);
    if (days > kLargestDayDistance)
        return 0x7FFFFFFF;
    const int64_t distance = (int64_t{a.day} - b.day) * kMsPerDay + (int64_t{a.ms} - b.ms);
    return static_cast<int32_t>(std::llabs(distance));
}

// ---- AlarmCondBase ----

void* AlarmCondBase::operator new(std::size_t size) {
    return NewTypedObject(size, vAlarmCond);
}

void AlarmCondBase::operator delete(void*) {
    AssertFailed("AlarmCondBase: a condition is freed by the heap, never deleted");
}

AlarmCondBase::AlarmCondBase()
    : ActorID(__NewString(0, kActorIDMaximum)), CondLastActive(g_alarmManagerValues.nullTime),
      LastTransTime(g_alarmManagerValues.nullTime) {}

AlarmCondBase::~AlarmCondBase() {
    AlarmCondBase::Clear();
}

void AlarmCondBase::Clear() {
    SourceName = nullptr;
    SourceGUID = nullptr;
    ConditionName = nullptr;
    if (ActorID != nullptr)
        ClearString(ActorID);
    CondLastActive = g_alarmManagerValues.nullTime;
    LastTransTime = g_alarmManagerValues.nullTime;
    RefCounter = 0;
    StatusWord = kClearedStatusWord;
    Class = 0;
    Severity = 0;
    reserved = 0;
}

bool AlarmCondBase::IsConstructed() const {
    return ActorID != nullptr;
}

void AlarmCondBase::SetBits(int first, int count, uint32_t value) {
    const uint32_t mask = ((1u << count) - 1) << first;
    StatusWord = (StatusWord & ~mask) | ((value << first) & mask);
}

int16_t AlarmCondBase::GetShownClass() const {
    const AlarmCondType type = GetType();
    if (type == kSystemAlarm || type == kHWSystemAlarm)
        return static_cast<int16_t>(-static_cast<int32_t>(g_alarmManagerValues.systemAlarmClass));
    return Class;
}

void AlarmCondBase::ChangeCondition(int32_t oldCondition, int32_t newCondition, const AlarmTime& time,
                                    bool retrigger) {
    const uint32_t rule = GetAckRule();
    if (oldCondition == newCondition && !(rule == 5 && newCondition == kSignalActive))
        return;
    if (newCondition != kSignalActive && !(oldCondition == kSignalDisabled && newCondition == kSignalIdle)) {
        int32_t counter = GetAutoDisableCounter();
        if (!IsEnabled() || GetType() != kMonitored) {
            counter = 0;
        } else if (rule == 1 || rule == 4) {
            counter = counter + 1;
            if (counter > g_alarmManagerValues.autoDisableLimit)
                counter = g_alarmManagerValues.autoDisableLimit;
        }
        SetAutoDisableCounter(counter);
    }
    const AlarmCondState before = GetState();
    switch (newCondition) {
    case kSignalDisabled:
        SetState(kDisabled);
        break;
    case kSignalIdle: {
        const int32_t limit = g_alarmManagerValues.autoDisableLimit;
        EnterIdle(rule, before == kActiveNoAckActive && limit > 0 && GetAutoDisableCounter() >= limit);
        break;
    }
    case kSignalActive:
        EnterActive(rule, before == kAutoDisabled, retrigger);
        break;
    default:
        AssertFailed("AlarmCondBase::ChangeCondition: unknown signal condition");
    }
    SetCurrentDelayTime(AlarmTime());
    SetCurrentDelayDur(AlarmTime());
    if (before == kIdleAcked) {
        if (ActorID != nullptr)
            ClearString(ActorID);
    } else if (before == kActiveAcked && GetState() == kIdleAcked) {
        SetAutoDisableCounter(0);
    }
    if (newCondition == kSignalActive)
        CondLastActive = time;
    LastTransTime = time;
}

void AlarmCondBase::EnterIdle(uint32_t rule, bool limitReached) {
    if (limitReached) {
        SetState(kAutoDisabled);
        return;
    }
    const AlarmCondState state = GetState();
    switch (rule) {
    case 1:
    case 5:
        if (state == kActiveAcked || state == kDisabled)
            SetState(kIdleAcked);
        else if (state == kActiveNoAckActive)
            SetState(kIdleNoAckActive);
        break;
    case 2:
        if (state == kActiveAcked || state == kDisabled)
            SetState(kIdleAcked);
        break;
    case 3:
        if (state == kActiveNoAckActive || state == kDisabled)
            SetState(kIdleAcked);
        break;
    case 4:
        if (state == kActiveAcked || state == kDisabled || state == kActiveNoAckActive)
            SetState(kIdleNoAckIdle);
        break;
    default:
        AssertFailed("AlarmCondBase::EnterIdle: unknown acknowledge rule");
    }
}

void AlarmCondBase::EnterActive(uint32_t rule, bool autoDisabled, bool retrigger) {
    if (autoDisabled)
        return;
    const AlarmCondState state = GetState();
    switch (rule) {
    case 1:
    case 4:
        if (state == kIdleAcked || state == kIdleNoAckActive || state == kIdleNoAckIdle)
            SetState(kActiveNoAckActive);
        break;
    case 2:
        if (state == kIdleAcked)
            SetState(kActiveAcked);
        break;
    case 3:
        if (state == kIdleAcked)
            SetState(kActiveNoAckActive);
        break;
    case 5:
        if (retrigger && (state == kIdleAcked || state == kActiveAcked))
            SetState(kActiveAcked);
        else if (state == kIdleAcked || state == kIdleNoAckActive || state == kActiveAcked ||
                 state == kActiveNoAckActive)
            SetState(kActiveNoAckActive);
        break;
    default:
        AssertFailed("AlarmCondBase::EnterActive: unknown acknowledge rule");
    }
}

void AlarmCondBase::Acknowledge() {
    const AlarmCondState state = GetState();
    switch (GetAckRule()) {
    case 1:
        if (state == kAutoDisabled || state == kIdleNoAckActive)
            SetState(kIdleAcked);
        else if (state == kActiveNoAckActive)
            SetState(kActiveAcked);
        break;
    case 2:
        break;
    case 3:
        if (state == kActiveNoAckActive) {
            ResetDelay();
            SetState(kIdleAcked);
        }
        break;
    case 4:
        if (state == kDisabled || state == kIdleNoAckActive || state == kIdleNoAckIdle)
            SetState(kIdleAcked);
        break;
    case 5:
        if (state == kIdleNoAckActive)
            SetState(kIdleAcked);
        else if (state == kActiveNoAckActive)
            SetState(kActiveAcked);
        break;
    default:
        AssertFailed("AlarmCondBase::Acknowledge: unknown acknowledge rule");
    }
}

void AlarmCondBase::ResetDelay() {
    SetCurrentDelayTime(AlarmTime());
    SetCurrentDelayDur(AlarmTime());
}

void AlarmCondBase::CheckFilterDelay(AlarmTime& time, const AlarmTime& now, uint32_t& status) {
    status = 1;
    const int32_t filter = GetFilterTime();
    if (filter > 0) {
        if (GetCurrentDelayTime().IsZero()) {
            SetCurrentDelayTime(time);
            SetCurrentDelayDur(now);
            status = kAlarmFilterPending;
        } else if (AlarmTimeDistance(GetCurrentDelayDur(), now) < filter) {
            status = kAlarmFilterPending;
        } else {
            time = GetCurrentDelayTime();
        }
    } else if (filter == 0 && !GetCurrentDelayTime().IsZero()) {
        time = GetCurrentDelayTime();
    }
}

void AlarmCondBase::ReportHeading(const char* heading) const {
    mPrint(0, "Invalid %s (0x%p)! SourceName: '%s' ConditionName: '%s' StatusWord: 0x%08x", heading,
           static_cast<const void*>(this), ShownName(SourceName).c_str(), ShownName(ConditionName).c_str(),
           StatusWord);
}

bool AlarmCondBase::CheckBase(const char* heading) const {
    const bool namesOk = (SourceName == nullptr || IsStringElement(SourceName)) &&
                         (ConditionName == nullptr || IsStringElement(ConditionName));
    const bool guidOk = SourceGUID == nullptr || ElemType(SourceGUID) == vGUIDAndNameTuple;
    const bool instanceOk =
        !guidOk || SourceGUID == nullptr || SourceGUID->Name == nullptr || IsStringElement(SourceGUID->Name);
    const bool actorOk = IsStringElement(ActorID);
    if (namesOk && guidOk && instanceOk && actorOk)
        return true;
    ReportHeading(heading);
    if (!guidOk)
        mPrint(3, "  Invalid SourceGUID");
    if (!instanceOk)
        mPrint(3, "  Invalid InstanceName");
    if (!actorOk)
        mPrint(3, "  Invalid ActorID%s", ActorID != nullptr ? "" : " (null)");
    return false;
}

bool AlarmCondBase::IsValid() const {
    return CheckBase("AlarmCondBase");
}

// ---- AlarmCond ----

AlarmCond::AlarmCond()
    : CurrentDelayTime(g_alarmManagerValues.nullTime), CurrentDelayDur(g_alarmManagerValues.nullDuration) {
    NewSignalRef(SignalRef);
}

AlarmCond::~AlarmCond() {
    ResetOwnFields();
}

void AlarmCond::ResetOwnFields() {
    ProgramInstance = nullptr;
    Message = nullptr;
    ResetSignalRef(SignalRef);
    CurrentDelayTime = g_alarmManagerValues.nullTime;
    CurrentDelayDur = g_alarmManagerValues.nullDuration;
    FilterTime = 0;
    POUInstanceIndex = -1;
}

void AlarmCond::Clear() {
    AlarmCondBase::Clear();
    ResetOwnFields();
}

bool AlarmCond::IsConstructed() const {
    return AlarmCondBase::IsConstructed() && SignalRef.SignalID != nullptr;
}

void AlarmCond::GetMessage(pString out) const {
    if (Message != nullptr) {
        CopyString(Message, out);
        return;
    }
    if (g_alarmManagerValues.unavailableMessage != nullptr) {
        pString text = __CreateString(0, g_alarmManagerValues.unavailableMessage);
        CopyString(text, out);
        DeleteString(&text);
        return;
    }
    ClearString(out);
}

void AlarmCond::SetMessage(pString text, bool copy) {
    if (!copy) {
        Message = text;
        return;
    }
    Assertion(Message != nullptr, "AlarmCond::SetMessage: no message to copy into");
    if (text == nullptr)
        ClearString(Message);
    else
        CopyString(text, Message);
}

void AlarmCond::DeleteMessage() {
    if (Message != nullptr)
        DeleteString(&Message);
}

bool AlarmCond::HasMessage() const {
    return IsStringElement(Message);
}

void AlarmCond::SetSignalRef(const AlarmSignalRef& ref) {
    if (IsValidLocation(ref)) {
        SignalRef.Location = ref.Location;
        return;
    }
    ResetSignalRef(SignalRef);
    if (ref.SignalID != nullptr)
        CopyString(ref.SignalID, SignalRef.SignalID);
}

bool AlarmCond::IsSignalRefSet() const {
    return !StringEmpty(SignalRef.SignalID) || IsValidLocation(SignalRef);
}

bool AlarmCond::IsValid() const {
    bool valid = CheckBase("AlarmCondBase");
    const bool signalOk = IsStringElement(SignalRef.SignalID);
    const bool instanceOk = ProgramInstance == nullptr || ElemType(ProgramInstance) == vProgramInstance;
    if (signalOk && instanceOk)
        return valid;
    ReportHeading("AlarmCond");
    if (!signalOk)
        mPrint(3, "  Invalid SignalID%s", SignalRef.SignalID != nullptr ? "" : " (null)");
    if (!instanceOk)
        mPrint(3, "  Invalid ProgramInstance");
    return false;
}

void FreeAlarmCond(AlarmCond** cond) {
    if (*cond == nullptr)
        return;
    AlarmCond* object = *cond;
    *cond = nullptr;
    DeleteString(&object->ActorID);
    DeleteString(&object->SignalRef.SignalID);
    object->~AlarmCond();
    FreeTypedObject(object);
}

// ---- SimpleEvent ----

SimpleEvent::SimpleEvent() {
    NewSignalRef(SignalRef);
}

SimpleEvent::~SimpleEvent() {
    DeleteString(&SignalRef.SignalID);
}

void SimpleEvent::Reset() {
    words1[0] = words1[1] = 0;
    ResetSignalRef(SignalRef);
    for (uint32_t& word : words2)
        word = 0;
    last = 0xFFFF0000u;
}
