#include "runtime/system/objects/change_stamp.h"

#include "runtime/base/clock_values.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/clock/utc.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// The pack stream's stamp triple reads the first three fields and clears the five bytes after them.
static_assert(offsetof(ChangeStamp, m_DateCode) == 8 && offsetof(ChangeStamp, m_ModelVersion) == 12 &&
                  offsetof(ChangeStamp, m_Valid) == 16,
              "stamp layout shared with the pack stream");

namespace {

int32_t (*gTypeChangeCount)() = nullptr;
void (*gApplyPendingTypeChange)() = nullptr;
CRCTraceQuery gTraceQuery = nullptr;

constexpr int32_t kNineDigits = 1000000000;
constexpr size_t kIdentifierNameLength = 22;

int32_t CurrentTypeChangeCount() {
    if (gApplyPendingTypeChange != nullptr)
        gApplyPendingTypeChange();
    return gTypeChangeCount != nullptr ? gTypeChangeCount() : 0;
}

CRCResult AddTraced(CRC& crc, int32_t value, const char* name) {
    const CRCResult result = crc.AddInt32(value);
    if (gTraceQuery != nullptr && gTraceQuery())
        mPrint(3, "INT32 0x%08x (\"%s\") CRC=%u", static_cast<unsigned>(value), name, crc.GetCRC());
    return result;
}

} // namespace

void SetTypeChangeCounter(int32_t (*count)(), void (*applyPending)()) {
    NoteHookSlot("SetTypeChangeCounter", count != nullptr);
    gTypeChangeCount = count;
    gApplyPendingTypeChange = applyPending;
}

void SetChangeStampTraceQuery(CRCTraceQuery query) {
    NoteHookSlot("SetChangeStampTraceQuery", query != nullptr);
    gTraceQuery = query;
}

ChangeStamp::ChangeStamp(int32_t day, int32_t millisecond, bool valid) : m_ChangeTime{day, millisecond} {
    UpdateDateCode();
    m_Valid = valid ? 1 : 0;
}

ChangeStamp::ChangeStamp(int32_t dateCode) : m_DateCode(Fold(dateCode)) {}

ChangeStamp::ChangeStamp(int32_t dateCode, OwnerWord owner)
    : m_DateCode(Fold(dateCode)), m_Owner(owner.value) {}

ChangeStamp::ChangeStamp(OwnerWord owner) : m_Owner(owner.value) {}

void ChangeStamp::SetNow() {
    TimeValue now;
    UTChandl::Instance()->GetUTCNow(now);
    m_ChangeTime = {static_cast<int32_t>(now.day), static_cast<int32_t>(now.ms)};
    UpdateDateCode();
}

void ChangeStamp::UpdateDateCode() {
    const int64_t code = (int64_t{m_ChangeTime.Date} % 100 + 1) * (m_ChangeTime.Time / 10);
    m_DateCode = Fold(static_cast<int32_t>(static_cast<uint32_t>(code)));
    m_ModelVersion = CurrentTypeChangeCount();
    m_Valid = 1;
}

void ChangeStamp::SetChangeCount(int32_t value) {
    if (value < 1)
        m_ModelVersion = CurrentTypeChangeCount();
    else
        m_ModelVersion = std::max(m_ModelVersion, value);
}

bool ChangeStamp::operator==(const ChangeStamp& other) const {
    return m_ChangeTime.Date == other.m_ChangeTime.Date && m_ChangeTime.Time == other.m_ChangeTime.Time &&
           m_DateCode == other.m_DateCode;
}

bool ChangeStamp::IsLaterThan(const ChangeStamp& other) const {
    if (m_ChangeTime.Date != other.m_ChangeTime.Date)
        return m_ChangeTime.Date > other.m_ChangeTime.Date;
    return m_ChangeTime.Time > other.m_ChangeTime.Time;
}

ChangeStamp& ChangeStamp::Merge(const ChangeStamp& other) {
    if (other.IsLaterThan(*this))
        m_ChangeTime = other.m_ChangeTime;
    m_ModelVersion = std::max(m_ModelVersion, other.m_ModelVersion);
    m_Valid = (m_Valid != 0 || other.m_Valid != 0) ? 1 : 0;
    m_DateCode = Combine(m_DateCode, other.m_DateCode);
    return *this;
}

ChangeStamp& ChangeStamp::Merge(int32_t dateCode) {
    m_DateCode = Combine(m_DateCode, dateCode);
    return *this;
}

CRCResult ChangeStamp::AddToCRC(CRC& crc) const {
    CRCResult result = AddTraced(crc, m_ChangeTime.Date, "m_ChangeTime.Date");
    if (result == CRC_SUCCESS)
        result = AddTraced(crc, m_ChangeTime.Time, "m_ChangeTime.Time");
    if (result == CRC_SUCCESS)
        result = AddTraced(crc, m_DateCode, "m_DateCode");
    return result;
}

int32_t ChangeStamp::DateCodeNine() const {
    return m_DateCode % kNineDigits;
}

int32_t ChangeStamp::FormatDateCodeIdentifier(unsigned char* buffer, char prefix, const char* name) const {
    if (name != nullptr) {
        const size_t length = std::min(std::strlen(name), kIdentifierNameLength);
        buffer[0] = static_cast<unsigned char>(length + 1);
        buffer[1] = static_cast<unsigned char>(prefix);
        std::memcpy(buffer + 2, name, length);
    }
    const int32_t code = DateCodeNine();
    int32_t rest = code;
    for (int i = 10; i >= 2; --i) {
        buffer[i] = static_cast<unsigned char>('0' + rest % 10);
        rest /= 10;
    }
    return code;
}

int32_t ChangeStamp::Combine(int32_t a, int32_t b) {
    return Fold(static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)));
}

int32_t ChangeStamp::Fold(int32_t value) {
    auto v = static_cast<uint32_t>(value);
    while (static_cast<int32_t>(v) < 0)
        v -= static_cast<uint32_t>(kDateCodeRange);
    auto folded = static_cast<int32_t>(v);
    if (folded > kDateCodeRange)
        folded -= (1 + (folded - (kDateCodeRange + 1)) / kDateCodeRange) * kDateCodeRange;
    return folded;
}
