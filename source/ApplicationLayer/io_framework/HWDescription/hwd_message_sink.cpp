#include "source/ApplicationLayer/io_framework/HWDescription/hwd_message_sink.h"

#include <atomic>

namespace {
std::atomic<HWDMessageSectionWriter> gWriter{nullptr};
} // namespace

void SetHWDMessageSectionWriter(HWDMessageSectionWriter writer) {
    gWriter.store(writer, std::memory_order_release);
}

void AddHWDMessageSection(MessageBucket* bucket, int32_t kind, const char* text) {
    HWDMessageSectionWriter writer = gWriter.load(std::memory_order_acquire);
    if (bucket != nullptr && writer != nullptr)
        writer(bucket, kind, text);
}
