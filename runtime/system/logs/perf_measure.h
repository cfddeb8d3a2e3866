#pragma once
// A process-wide stop-watch stack: times one top-level operation and its named, nested steps, and
// prints a tree-shaped report with seconds, shares and call counts to the session log. Steps that must
// not count (waiting for the user) are measured as subtracted steps and taken off the totals. One
// measurement is driven by one thread at a time.

#include <cstdint>
#include <memory>

class PerfMeasure {
public:
    static constexpr int32_t kMaxEntries = 100;
    static constexpr int32_t kNameLength = 44;

    struct Entry {
        uint32_t startDay = 0;
        uint32_t startMs = 0;
        int32_t elapsed = 0; // ms
        char name[kNameLength + 1] = {};
        uint8_t done = 0;
        uint8_t subtracted = 0;
        int32_t depth = 0; // steps still open when this one began
        int32_t key = 0;   // 0 = none
        int32_t calls = 1;
    };

    static PerfMeasure& Instance();

    // Discards everything and starts the total measurement.
    void Start(const char* name);
    // Starts a step, or reopens the step with this key (key 0: always a new step).
    void Begin(const char* name, int32_t key);
    // Starts a subtracted step.
    void Add(const char* name);
    // Ends a step; its elapsed ms, -2 when not active, -1 when no step matches.
    int32_t End(int32_t key);
    void Stop();
    // Prints the report (only for a stopped total) and discards all entries.
    void Report();

    bool IsActive() const { return active_ != 0; }
    int32_t Count() const { return count_; }
    const Entry* EntryAt(int32_t index) const {
        return index >= 0 && index < count_ ? entries_[index].get() : nullptr;
    }

    // The clock (ms of the day and day number); the system layer's clock unless replaced.
    using Clock = uint32_t (*)(uint32_t* day);
    void SetClock(Clock clock);

private:
    PerfMeasure() = default;
    int32_t ElapsedSince(const Entry& entry) const;
    void Stamp(Entry* entry) const;
    void AppendStep(const char* name, int32_t key, bool subtracted);
    void Discard();

    uint8_t active_ = 0;
    int32_t count_ = 1;
    std::unique_ptr<Entry> entries_[kMaxEntries];
    Clock clock_ = nullptr;
};
