#pragma once
// Change stamps of model objects: when an object was last changed (UTC day and millisecond), a date code
// derived from that time, the model version at the change and a validity flag. Stamps of a group of
// objects merge into one (the latest time wins, the date codes are combined), are compared to detect
// changes, go into CRCs and are shown as digits. Date codes are kept in 0..2000000000.

#include "runtime/base/crc.h"
#include "runtime/base/string_crc.h"

#include <cstdint>

class ChangeStamp {
public:
    struct ChangeTime {
        int32_t Date; // UTC day number, day 0 = 1979-12-31
        int32_t Time; // millisecond of the day
    };
    // The owner word, given apart from a date code.
    struct OwnerWord {
        uint32_t value;
    };

    static constexpr int32_t kDateCodeRange = 2000000000;

    // Empty: not valid, every field 0.
    ChangeStamp() = default;
    // The date code and model version as UpdateDateCode makes them; valid as given.
    ChangeStamp(int32_t day, int32_t millisecond, bool valid);
    explicit ChangeStamp(int32_t dateCode);
    ChangeStamp(int32_t dateCode, OwnerWord owner);
    explicit ChangeStamp(OwnerWord owner);

    // The current UTC time from the time service, then UpdateDateCode.
    void SetNow();
    // Date code ((day mod 100) + 1) x (millisecond / 10), folded; the model version becomes the POU
    // model's type-change count; valid.
    void UpdateDateCode();
    void SetDateCode(int32_t value) { m_DateCode = Fold(value); }
    // Below 1: the current type-change count; otherwise raised to the value, never lowered.
    void SetChangeCount(int32_t value);

    const ChangeTime& GetChangeTime() const { return m_ChangeTime; }
    int32_t DateCode() const { return m_DateCode; }
    int32_t ModelVersion() const { return m_ModelVersion; }
    bool IsValid() const { return m_Valid != 0; }
    uint32_t Owner() const { return m_Owner; }

    // Equal when day, millisecond and date code are.
    bool operator==(const ChangeStamp& other) const;
    // A stamp differs from a date code by its date code alone.
    bool operator!=(int32_t dateCode) const { return m_DateCode != dateCode; }
    // Later by day, then by millisecond.
    bool IsLaterThan(const ChangeStamp& other) const;

    // The date codes combined, the later time, the larger model version, valid if either is.
    ChangeStamp& Merge(const ChangeStamp& other);
    ChangeStamp& Merge(int32_t dateCode);
    friend ChangeStamp operator+(ChangeStamp a, const ChangeStamp& b) { return a.Merge(b); }

    // Adds day, millisecond and date code as 32-bit integers, stopping at the first failure.
    CRCResult AddToCRC(CRC& crc) const;
    // The date code's last nine decimal digits.
    int32_t DateCodeNine() const;
    // With a name: the MMS identifier prefix + at most 22 characters of name (length byte first) in buffer
    // (24 bytes). Then the nine digits of DateCodeNine go into bytes 2 to 10. Returns DateCodeNine.
    int32_t FormatDateCodeIdentifier(unsigned char* buffer, char prefix, const char* name) const;

    // (a + b) in 32-bit wrap-around arithmetic, folded into 0..2000000000.
    static int32_t Combine(int32_t a, int32_t b);
    static int32_t Fold(int32_t value);

    ChangeTime m_ChangeTime{0, 0};
    int32_t m_DateCode = 0;
    int32_t m_ModelVersion = 0;
    uint8_t m_Valid = 0;
    uint32_t m_Owner = 0;
};

// The POU model registers its type-change count at start-up: count gives the count; applyPending first
// counts a pending type change. Without them the model version is 0.
void SetTypeChangeCounter(int32_t (*count)(), void (*applyPending)());
// The hardware layer's CRC trace switch; while it answers true AddToCRC logs each value it adds.
void SetChangeStampTraceQuery(CRCTraceQuery query);
