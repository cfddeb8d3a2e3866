#pragma once
// The holder of the compiler and check messages of one type or code block. The message classes
// themselves belong to the compile outputs, which stand above the model: they derive from MessageBase,
// and the model only keeps, copies, walks and deletes them.

#include "runtime/base/cstring.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MessageBase {
public:
    virtual ~MessageBase() = default;
    // 4 marks a location entry; the message classes give the other numbers.
    virtual int32_t GetKind() const { return 0; }
    // Messages of a level up to a given one can be dropped together.
    virtual int32_t GetLevel() const = 0;
    // The message text; false when the message has none.
    virtual bool GetText(CString& text) const = 0;
    // An independent copy, owned by the caller.
    virtual MessageBase* Copy() const = 0;
};

class MessageBucket {
public:
    MessageBucket() = default;
    ~MessageBucket();
    MessageBucket(const MessageBucket&) = delete;
    MessageBucket& operator=(const MessageBucket&) = delete;

    // Takes ownership; a null message is ignored.
    void Add(MessageBase* message);
    void Clear();
    // Copies every message into the other bucket; this one keeps its own.
    void CopyInto(MessageBucket& other) const;
    // Deletes every message whose level is at most the given one and rewinds the cursor.
    void DeleteUpToLevel(int32_t level);

    // Walk with the bucket's cursor: null at the end.
    MessageBase* First();
    MessageBase* Next();

    size_t Count() const { return messages_.size(); }
    bool IsEmpty() const { return messages_.empty(); }

private:
    std::vector<MessageBase*> messages_;
    size_t cursor_ = 0;
};
