#pragma once
// Views of the running process that stay usable inside a fault handler: no allocation, no locks of
// the C library, only system calls on the caller's buffers. Memory is read through the kernel, so an
// unreadable address gives an answer instead of a second fault.

#include <cstddef>
#include <cstdint>

namespace platform::os {

// Copies size bytes at address into out; false (out undefined) unless every byte could be read.
bool ReadProcessMemory(uintptr_t address, void* out, size_t size);

// One line of the process's memory map.
struct MemoryRegion {
    uintptr_t start = 0;
    uintptr_t end = 0; // one past the last byte
    uint64_t offset = 0;
    bool readable = false;
    bool writable = false;
    bool executable = false;
    bool shared = false;
    const char* path = nullptr; // file or "[stack]"-like name, not terminated; pathLength 0 for none
    size_t pathLength = 0;
};

// The memory map as it stood when Load was called, kept as text in a buffer of the caller's.
class MemoryMapSnapshot {
public:
    MemoryMapSnapshot(char* buffer, size_t size) : buffer_(buffer), capacity_(size) {}

    // Reads the map afresh; false when it cannot be read (or not wholly: then it is cut at a line).
    bool Load();

    // The region that holds the address.
    bool Find(uintptr_t address, MemoryRegion& region) const;
    // Calls visit for every region in address order; stops when visit returns false.
    void ForEach(bool (*visit)(const MemoryRegion& region, void* context), void* context) const;

    // The module (program or shared library) that holds the address: its file path (terminated, into
    // path) and its load bias, the distance between where it runs and the addresses it was linked
    // for. False for memory that belongs to no file.
    bool ModuleOf(uintptr_t address, char* path, size_t pathSize, uintptr_t& loadBias) const;

    // The map as the system lists it.
    const char* Text() const { return buffer_; }
    size_t Length() const { return length_; }

private:
    bool Parse(const char*& cursor, MemoryRegion& region) const;

    char* buffer_;
    size_t capacity_;
    size_t length_ = 0;
};

// One frame of the calling thread's stack, innermost first. A frame interrupted by a signal carries
// the address of the interrupted instruction; every other frame carries its return address.
struct StackFrame {
    uintptr_t address = 0;
    bool interrupted = false;
};

// The frames of the calling thread from the unwinder, which also walks out of a signal handler into
// the interrupted code. Returns how many were stored (at most capacity). Allocates nothing; the
// unwinder may take the dynamic loader's lock.
size_t CaptureStackFrames(StackFrame* frames, size_t capacity);

// The number of open descriptors of the process; 0 when it cannot be counted.
uint32_t CountOpenDescriptors();

// The value of an environment variable found without regard to case, as the settings are found;
// null when it is not set or empty. Reads the environment as it stands, without copying.
const char* FindEnvironmentValue(const char* name);

// The running program's file (terminated); false when it cannot be read.
bool ReadExecutablePath(char* path, size_t size);

// Whether a debugger (a tracer) is attached to the process.
bool DebuggerAttached();

} // namespace platform::os
