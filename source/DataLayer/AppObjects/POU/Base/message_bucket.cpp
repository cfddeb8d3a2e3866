#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"

#include <algorithm>

MessageBucket::~MessageBucket() {
    Clear();
}

void MessageBucket::Add(MessageBase* message) {
    if (message != nullptr)
        messages_.push_back(message);
}

void MessageBucket::Clear() {
    for (MessageBase* message : messages_)
        delete message;
    messages_.clear();
    cursor_ = 0;
}

void MessageBucket::CopyInto(MessageBucket& other) const {
    if (&other == this)
        return;
    other.messages_.reserve(other.messages_.size() + messages_.size());
    for (const MessageBase* message : messages_)
        other.Add(message->Copy());
}

void MessageBucket::DeleteUpToLevel(int32_t level) {
    auto kept = std::stable_partition(messages_.begin(), messages_.end(),
                                      [level](const MessageBase* m) { return m->GetLevel() > level; });
    for (auto it = kept; it != messages_.end(); ++it)
        delete *it;
    messages_.erase(kept, messages_.end());
    cursor_ = 0;
}

MessageBase* MessageBucket::First() {
    cursor_ = 0;
    return Next();
}

MessageBase* MessageBucket::Next() {
    if (cursor_ >= messages_.size())
        return nullptr;
    return messages_[cursor_++];
}
