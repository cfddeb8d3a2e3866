#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/smart_performance.h"

#include "runtime/system/logs/perf_measure.h"

namespace TavSourceCodeStorage {

namespace {

// The stack reuses an entry only by its key, so a measure's key stands for its name: the same name
// measured again adds to the one entry and counts the call.
int32_t KeyOf(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    const auto key = static_cast<int32_t>(hash & 0x7FFFFFFFu);
    return key != 0 ? key : 1;
}

} // namespace

SmartPerformanceSession::SmartPerformanceSession(const char* name) : m_active(true) {
    PerfMeasure::Instance().Start(name);
}

SmartPerformanceSession::~SmartPerformanceSession() {
    if (m_active) {
        m_active = false;
        PerfMeasure::Instance().Stop();
        PerfMeasure::Instance().Report();
    }
}

void SmartPerformanceSession::End() {
    m_active = false;
    PerfMeasure::Instance().Stop();
}

void SmartPerformanceSession::Report() {
    PerfMeasure::Instance().Report();
}

SmartPerformanceMeasure::SmartPerformanceMeasure(const char* name) : SmartPerformanceMeasure(name, true) {}

SmartPerformanceMeasure::SmartPerformanceMeasure(const char* name, bool active) : m_name(name ? name : "") {
    if (active)
        Resume();
}

SmartPerformanceMeasure::~SmartPerformanceMeasure() {
    End();
}

void SmartPerformanceMeasure::End() {
    if (!m_active)
        return;
    m_active = false;
    PerfMeasure::Instance().End(KeyOf(m_name));
}

void SmartPerformanceMeasure::Resume() {
    if (m_active)
        return;
    m_active = true;
    PerfMeasure::Instance().Begin(m_name.c_str(), KeyOf(m_name));
}

} // namespace TavSourceCodeStorage
