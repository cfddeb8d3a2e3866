#pragma once
// Scope objects through which the long storage operations (reading, refreshing and upgrading a
// project) time themselves on the process-wide performance-measure stack: a session for the whole
// operation, whose report goes to the session log, and measures for its steps. Both finish on their
// own when left by an exception.

#include <cstdint>
#include <string>

namespace TavSourceCodeStorage {

class SmartPerformanceSession {
public:
    // Starts a session of that name (the stack keeps its first 44 characters).
    explicit SmartPerformanceSession(const char* name);
    // When still active: ends the session and writes its report.
    virtual ~SmartPerformanceSession();
    SmartPerformanceSession(const SmartPerformanceSession&) = delete;
    SmartPerformanceSession& operator=(const SmartPerformanceSession&) = delete;

    void End();
    // The stack's report of the ended session to the session log.
    void Report();

private:
    uint8_t m_active;
};

class SmartPerformanceMeasure {
public:
    explicit SmartPerformanceMeasure(const char* name);
    // Begins the measure only when active is set.
    SmartPerformanceMeasure(const char* name, bool active);
    virtual ~SmartPerformanceMeasure();
    SmartPerformanceMeasure(const SmartPerformanceMeasure&) = delete;
    SmartPerformanceMeasure& operator=(const SmartPerformanceMeasure&) = delete;

    void End();
    // Begins the ended measure again: the report shows one entry, with the times added and the calls
    // counted. Nothing while it runs.
    void Resume();

private:
    std::string m_name;
    uint8_t m_active = false;
};

} // namespace TavSourceCodeStorage
