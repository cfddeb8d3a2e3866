#include "source/ApplicationLayer/io_framework/HWDescription/hwd_message_sink.h"



#include "platform/os/hook_ledger.h"

#include <atomic>

namespace {
std::atomic<HWDMessageSectionWriter> gWriter{nullptr};
std::atomic<HWDMessagesBucketGetter> gMessagesBucket{nullptr};
std::atomic<HWDMessagesTabUpdater> gUpdateMessagesTab{nullptr};
} // namespace

void SetHWDMessageSectionWriter(HWDMessageSectionWriter writer) {
    NoteHookSlot("SetHWDMessageSectionWriter", writer != nullptr);
    gWriter.store(writer, std::memory_order_release);
}

void AddHWDMessageSection(MessageBucket* bucket, int32_t kind, const char* text) {
    HWDMessageSectionWriter writer = gWriter.load(std::memory_order_acquire);
    if (bucket != nullptr && writer != nullptr)
        writer(bucket, kind, text);
}

void SetHWDMessagesWindow(HWDMessagesBucketGetter getBucket, HWDMessagesTabUpdater updateTab) {
    NoteHookSlot("SetHWDMessagesWindow", getBucket != nullptr && updateTab != nullptr);
    gMessagesBucket.store(getBucket, std::memory_order_release);
    gUpdateMessagesTab.store(updateTab, std::memory_order_release);
}

void AddHWDParseMessage(MessageBucket* bucket, int32_t kind, const char* text) {
    if (bucket != nullptr) {
        AddHWDMessageSection(bucket, kind, text);
        return;
    }
    HWDMessagesBucketGetter getBucket = gMessagesBucket.load(std::memory_order_acquire);
    if (getBucket == nullptr)
        return;
    AddHWDMessageSection(getBucket(), kind, text);
    if (HWDMessagesTabUpdater updateTab = gUpdateMessagesTab.load(std::memory_order_acquire))
        updateTab();
}
