#pragma once
// Messages of the hardware definition files beside the session log. Their receiver, a message bucket
// of the compile outputs, lives in a layer above; that layer registers how a message section is added
// to a bucket. Until one is registered, messages go to the session log only.

#include <cstdint>

class MessageBucket;

// Adds a message section of the kind with the text to the bucket.
using HWDMessageSectionWriter = void (*)(MessageBucket* bucket, int32_t kind, const char* text);
void SetHWDMessageSectionWriter(HWDMessageSectionWriter writer);

// Nothing for a null bucket or without a registered writer.
void AddHWDMessageSection(MessageBucket* bucket, int32_t kind, const char* text);

// Parse messages without a bucket of their own go to the output window's messages. The window's
// layer registers where that bucket is and how the window refreshes its current tab.
using HWDMessagesBucketGetter = MessageBucket* (*)();
using HWDMessagesTabUpdater = void (*)();
void SetHWDMessagesWindow(HWDMessagesBucketGetter getBucket, HWDMessagesTabUpdater updateTab);

// Into the bucket; for null into the output window's messages, whose tab is then refreshed.
void AddHWDParseMessage(MessageBucket* bucket, int32_t kind, const char* text);
