#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Compiler/compiler_collector.h"

CompilerCollector::Connector::~Connector() {
    if (m_traverser != nullptr)
        m_traverser->Detach(this);
}

void CompilerCollector::Connector::AttachTo(ApplicationRTTraverser* traverser) {
    if (m_traverser != nullptr)
        m_traverser->Detach(this);
    m_traverser = traverser;
    if (m_traverser != nullptr) {
        const uint64_t mask = m_collector->GetEventMask();
        m_traverser->Attach(this, static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32));
    }
}

void CompilerCollector::Connector::Update(uint32_t eventLow, uint32_t eventHigh) {
    uint16_t crc = 0;
    m_collector->HandleEvent(eventLow, eventHigh,
                             m_traverser != nullptr ? &m_traverser->GetContext() : nullptr, crc);
}

CompilerCollector::CompilerCollector() : m_first(this, 0), m_second(this, 1), m_active(true) {}

CompilerCollector::~CompilerCollector() = default;
