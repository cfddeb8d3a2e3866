#include "runtime/system/logs/perf_measure.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/scheduler/scheduler_state.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kNameColumn = 50;

std::string Dashes() {
    return std::string(76, '-');
}

// "name: " filled with fill up to width characters.
std::string NameField(const char* name, int32_t width, char fill) {
    std::string field = name;
    field += ": ";
    if (static_cast<int32_t>(field.size()) < width) {
        field.append(static_cast<size_t>(width) - field.size(), fill);
    }
    return field;
}

} // namespace

PerfMeasure& PerfMeasure::Instance() {
    static PerfMeasure instance; // initialisation of a function-local static is thread-safe
    return instance;
}

void PerfMeasure::SetClock(Clock clock) {
    NoteHookSlot("PerfMeasure::SetClock", clock != nullptr);
    clock_ = clock;
}

void PerfMeasure::Stamp(Entry* entry) const {
    entry->startMs = clock_ != nullptr ? clock_(&entry->startDay) : SchedClockMs(&entry->startDay);
}

int32_t PerfMeasure::ElapsedSince(const Entry& entry) const {
    uint32_t day = 0;
    const uint32_t ms = clock_ != nullptr ? clock_(&day) : SchedClockMs(&day);
    const int64_t elapsed =
        (static_cast<int64_t>(day) - entry.startDay) * 86400000 + (static_cast<int64_t>(ms) - entry.startMs);
    return static_cast<int32_t>(elapsed);
}

void PerfMeasure::Discard() {
    for (auto& entry : entries_) {
        entry.reset();
    }
    count_ = 1;
}

void PerfMeasure::Start(const char* name) {
    Discard();
    entries_[0] = std::make_unique<Entry>();
    std::snprintf(entries_[0]->name, sizeof entries_[0]->name, "%s", name != nullptr ? name : "");
    Stamp(entries_[0].get());
    active_ = 1;
}

void PerfMeasure::AppendStep(const char* name, int32_t key, bool subtracted) {
    if (count_ >= kMaxEntries) {
        return;
    }
    int32_t open = 0;
    for (int32_t i = 1; i < count_; ++i) {
        if (entries_[i]->done == 0) {
            ++open;
        }
    }
    auto entry = std::make_unique<Entry>();
    std::snprintf(entry->name, sizeof entry->name, "%s", name != nullptr ? name : "");
    entry->key = key;
    entry->subtracted = subtracted ? 1 : 0;
    entry->depth = open;
    Stamp(entry.get());
    entries_[count_++] = std::move(entry);
}

void PerfMeasure::Begin(const char* name, int32_t key) {
    if (active_ == 0) {
        return;
    }
    if (key != 0) {
        for (int32_t i = count_ - 1; i >= 1; --i) {
            Entry& entry = *entries_[i];
            if (entry.key == key) {
                entry.done = 0;
                ++entry.calls;
                Stamp(&entry);
                return;
            }
        }
    }
    AppendStep(name, key, false);
}

void PerfMeasure::Add(const char* name) {
    if (active_ == 0) {
        return;
    }
    AppendStep(name, 0, true);
}

int32_t PerfMeasure::End(int32_t key) {
    if (active_ == 0) {
        return -2;
    }
    for (int32_t i = count_ - 1; i >= 1; --i) {
        Entry& entry = *entries_[i];
        if (key != 0 && entry.key == key) {
            const int32_t elapsed = ElapsedSince(entry);
            entry.elapsed += elapsed;
            entry.done = 1;
            return elapsed;
        }
        if (key == 0 && entry.done == 0) {
            entry.elapsed = ElapsedSince(entry);
            entry.done = 1;
            return entry.elapsed;
        }
    }
    mPrint(1, "Performance measure error (%d)", key);
    for (int32_t i = 1; i < count_; ++i) {
        if (entries_[i]->done == 0) {
            mPrint(3, "  Stacked key (%d)", entries_[i]->key);
        }
    }
    return -1;
}

void PerfMeasure::Stop() {
    if (entries_[0] != nullptr) {
        entries_[0]->elapsed = ElapsedSince(*entries_[0]);
        entries_[0]->done = 1;
    }
    active_ = 0;
}

void PerfMeasure::Report() {
    const Entry* totalEntry = entries_[0].get();
    if (totalEntry != nullptr && totalEntry->done != 0) {
        // Subtracted steps come off the total and off every step that encloses them.
        int32_t total = totalEntry->elapsed;
        bool anySubtracted = false;
        for (int32_t i = 1; i < count_; ++i) {
            const Entry& sub = *entries_[i];
            if (sub.done == 0 || sub.subtracted == 0) {
                continue;
            }
            anySubtracted = true;
            total -= sub.elapsed;
            int32_t depth = sub.depth;
            for (int32_t j = i - 1; j >= 1 && depth > 0; --j) {
                if (entries_[j]->depth < depth) {
                    entries_[j]->elapsed -= sub.elapsed;
                    depth = entries_[j]->depth;
                }
            }
        }

        const double totalSeconds = total / 1000.0;
        char line[256];
        mPrint(3, "%s", Dashes().c_str());
        mPrint(3, "| Performance Measure - %s", totalEntry->name);
        mPrint(3, "|---------------------------------------------");
        mPrint(3, "|   Total time: %8.3f s", totalSeconds);
        mPrint(3, "|");
        for (int32_t i = 1; i < count_; ++i) {
            const Entry& e = *entries_[i];
            if (e.done == 0 || e.subtracted != 0) {
                continue;
            }
            const double seconds = e.elapsed / 1000.0;
            const double share = total != 0 ? seconds * 100.0 / totalSeconds : 0.0;
            std::string text = "|   ";
            text.append(static_cast<size_t>(e.depth), ' ');
            text += NameField(e.name, kNameColumn - e.depth, e.depth == 0 ? '.' : ' ');
            std::snprintf(line, sizeof line, "%8.3f s (%3.3f %%", seconds, share);
            text += line;
            if (e.calls > 1) {
                std::snprintf(line, sizeof line, ", %d calls", e.calls);
                text += line;
            }
            text += ")";
            mPrint(3, "%s", text.c_str());
        }
        if (anySubtracted) {
            mPrint(3, "|");
            mPrint(3, "|  Substracted time");
            for (int32_t i = 1; i < count_; ++i) {
                const Entry& e = *entries_[i];
                if (e.done == 0 || e.subtracted == 0) {
                    continue;
                }
                std::snprintf(line, sizeof line, "-%8.3f s", e.elapsed / 1000.0);
                mPrint(3, "|   %s%s", NameField(e.name, kNameColumn, ' ').c_str(), line);
            }
        }
        mPrint(3, "|");
        mPrint(3, "%s", Dashes().c_str());
    }
    Discard();
}
