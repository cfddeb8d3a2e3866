#pragma once
// The base of the compiler collectors: objects that watch the two walks of a safety application's
// double compilation through two connectors, one per walk, and keep what the first walk gave until the
// second is compared with it. The derived collectors (the safety access table's, the OC data's) decide
// what they gather.

#include "source/DataLayer/AppObjects/POU/Traversal/application_traversal.h"

#include <cstdint>
#include <map>
#include <string>

class CompilerCollector {
public:
    // The observer one walk calls: its index is 0 for the first compilation, 1 for the second.
    class Connector final : public IRichApplicationRTObserver {
    public:
        Connector(CompilerCollector* collector, int32_t index) : m_collector(collector), m_index(index) {}
        ~Connector() override;
        Connector(const Connector&) = delete;
        Connector& operator=(const Connector&) = delete;

        void Update(uint32_t eventLow, uint32_t eventHigh) override;
        // Attaches to a walk with the collector's event mask; detaches from the one before.
        void AttachTo(ApplicationRTTraverser* traverser);

        ApplicationRTTraverser* GetTraverser() const { return m_traverser; }
        CompilerCollector* GetCollector() const { return m_collector; }
        int32_t GetIndex() const { return m_index; }

    private:
        ApplicationRTTraverser* m_traverser = nullptr;
        CompilerCollector* m_collector;
        int32_t m_index;
    };

    CompilerCollector();
    virtual ~CompilerCollector();
    CompilerCollector(const CompilerCollector&) = delete;
    CompilerCollector& operator=(const CompilerCollector&) = delete;

    // One walk event with the walk's current record (null when the connector has no walk); crc
    // receives the collector's sum at the end of a walk.
    virtual void HandleEvent(uint32_t event, uint32_t argument, const ApplicationRTContext* record,
                             uint16_t& crc) = 0;
    virtual const char* GetName() const = 0;
    virtual uint64_t GetEventMask() const = 0;

    Connector& FirstConnector() { return m_first; }
    Connector& SecondConnector() { return m_second; }
    bool IsActive() const { return m_active; }
    // The sums of first compilations not yet compared, by application path.
    std::map<std::string, uint16_t>& Entries() { return m_entries; }

private:
    Connector m_first;
    Connector m_second;
    bool m_active;
    std::map<std::string, uint16_t> m_entries;
};
