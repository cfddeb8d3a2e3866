#include "platform/os/guid_source.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/random.h>

namespace platform::os {

namespace {

constexpr size_t kBlockBytes = 4096;

struct RandomBlock {
    std::mutex lock;
    uint8_t bytes[kBlockBytes];
    size_t used = kBlockBytes;
};

RandomBlock gBlock;

// Held across fork, so that the child gets the block in a consistent state. A forked child must not
// hand out the bytes its parent has not used yet: it starts a block of its own.
void LockBeforeFork() {
    gBlock.lock.lock();
}
void UnlockInParent() {
    gBlock.lock.unlock();
}
void DropBlockInChild() {
    gBlock.used = kBlockBytes;
    gBlock.lock.unlock();
}

RandomBlock& Block() {
    static const bool registered = pthread_atfork(LockBeforeFork, UnlockInParent, DropBlockInChild) == 0;
    (void)registered;
    return gBlock;
}

void Refill(RandomBlock& block) {
    size_t filled = 0;
    while (filled < kBlockBytes) {
        ssize_t got = getrandom(block.bytes + filled, kBlockBytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Without a random source no identity can be trusted to be unique.
            std::abort();
        }
        filled += static_cast<size_t>(got);
    }
    block.used = 0;
}

} // namespace

GUID NewGuid() {
    RandomBlock& block = Block();
    GUID guid;
    {
        std::lock_guard<std::mutex> hold(block.lock);
        if (block.used + sizeof guid > kBlockBytes)
            Refill(block);
        std::memcpy(&guid, block.bytes + block.used, sizeof guid);
        block.used += sizeof guid;
    }
    guid.Data3 = static_cast<uint16_t>((guid.Data3 & 0x0FFF) | 0x4000);  // version 4
    guid.Data4[0] = static_cast<uint8_t>((guid.Data4[0] & 0x3F) | 0x80); // RFC 4122 variant
    return guid;
}

} // namespace platform::os
