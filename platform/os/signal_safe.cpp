#include "platform/os/signal_safe.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unwind.h>

extern char** environ;

namespace platform::os {

namespace {

// Pipe writes up to this size are done in one piece.
constexpr size_t kProbeChunk = 4096;

void CloseQuietly(int fd) {
    int saved = errno;
    ::close(fd);
    errno = saved;
}

// Reads a whole small file into buffer (terminated); the length read, or -1.
ssize_t ReadSmallFile(const char* path, char* buffer, size_t size) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t used = 0;
    while (used + 1 < size) {
        ssize_t n = ::read(fd, buffer + used, size - 1 - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        used += static_cast<size_t>(n);
    }
    CloseQuietly(fd);
    buffer[used] = '\0';
    return static_cast<ssize_t>(used);
}

bool ParseHex(const char*& p, const char* end, uint64_t& value) {
    const char* start = p;
    value = 0;
    while (p < end) {
        char c = *p;
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        value = value * 16 + digit;
        ++p;
    }
    return p != start;
}

void SkipBlanks(const char*& p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
}

void SkipField(const char*& p, const char* end) {
    while (p < end && *p != ' ' && *p != '\t' && *p != '\n')
        ++p;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct UnwindState {
    StackFrame* frames;
    size_t capacity;
    size_t count;
};

_Unwind_Reason_Code CollectFrame(struct _Unwind_Context* context, void* argument) {
    UnwindState* state = static_cast<UnwindState*>(argument);
    if (state->count == state->capacity)
        return _URC_END_OF_STACK;
    int beforeInstruction = 0;
    uintptr_t ip = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (ip == 0)
        return _URC_END_OF_STACK;
    state->frames[state->count++] = StackFrame{ip, beforeInstruction != 0};
    return _URC_NO_REASON;
}

} // namespace

bool ReadProcessMemory(uintptr_t address, void* out, size_t size) {
    if (size == 0)
        return true;
    if (address + size < address)
        return false;
    // The kernel copies from the address into the pipe and answers EFAULT for memory that cannot be read.
    // The bare system call keeps the sanitizers from checking memory that is read on purpose whole.
    int probe[2];
    if (::pipe2(probe, O_CLOEXEC) != 0)
        return false;
    bool ok = true;
    unsigned char* target = static_cast<unsigned char*>(out);
    for (size_t done = 0; ok && done < size;) {
        size_t chunk = size - done < kProbeChunk ? size - done : kProbeChunk;
        ssize_t written =
            ::syscall(SYS_write, probe[1], reinterpret_cast<const void*>(address + done), chunk);
        if (written < 0 && errno == EINTR)
            continue;
        if (written != static_cast<ssize_t>(chunk)) {
            ok = false;
            break;
        }
        size_t got = 0;
        while (got < chunk) {
            ssize_t n = ::read(probe[0], target + done + got, chunk - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            got += static_cast<size_t>(n);
        }
        done += chunk;
    }
    CloseQuietly(probe[0]);
    CloseQuietly(probe[1]);
    return ok;
}

bool MemoryMapSnapshot::Load() {
    length_ = 0;
    if (capacity_ < 2)
        return false;
    ssize_t n = ReadSmallFile("/proc/self/maps", buffer_, capacity_);
    if (n <= 0)
        return false;
    length_ = static_cast<size_t>(n);
    if (length_ + 1 < capacity_)
        return true;
    // Cut at the last whole line.
    while (length_ > 0 && buffer_[length_ - 1] != '\n')
        --length_;
    buffer_[length_] = '\0';
    return false;
}

bool MemoryMapSnapshot::Parse(const char*& cursor, MemoryRegion& region) const {
    const char* end = buffer_ + length_;
    while (cursor < end) {
        const char* line = cursor;
        const char* lineEnd =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        if (!lineEnd)
            lineEnd = end;
        cursor = lineEnd < end ? lineEnd + 1 : end;

        const char* p = line;
        uint64_t start = 0, stop = 0, offset = 0;
        if (!ParseHex(p, lineEnd, start) || p >= lineEnd || *p++ != '-' || !ParseHex(p, lineEnd, stop))
            continue;
        SkipBlanks(p, lineEnd);
        if (lineEnd - p < 4)
            continue;
        region.start = static_cast<uintptr_t>(start);
        region.end = static_cast<uintptr_t>(stop);
        region.readable = p[0] == 'r';
        region.writable = p[1] == 'w';
        region.executable = p[2] == 'x';
        region.shared = p[3] == 's';
        p += 4;
        SkipBlanks(p, lineEnd);
        ParseHex(p, lineEnd, offset);
        region.offset = offset;
        SkipBlanks(p, lineEnd);
        SkipField(p, lineEnd); // device
        SkipBlanks(p, lineEnd);
        SkipField(p, lineEnd); // inode
        SkipBlanks(p, lineEnd);
        region.path = p;
        region.pathLength = static_cast<size_t>(lineEnd - p);
        return true;
    }
    return false;
}

bool MemoryMapSnapshot::Find(uintptr_t address, MemoryRegion& region) const {
    const char* cursor = buffer_;
    MemoryRegion candidate;
    while (Parse(cursor, candidate)) {
        if (address >= candidate.start && address < candidate.end) {
            region = candidate;
            return true;
        }
    }
    return false;
}

void MemoryMapSnapshot::ForEach(bool (*visit)(const MemoryRegion&, void*), void* context) const {
    const char* cursor = buffer_;
    MemoryRegion region;
    while (Parse(cursor, region)) {
        if (!visit(region, context))
            return;
    }
}

bool MemoryMapSnapshot::ModuleOf(uintptr_t address, char* path, size_t pathSize, uintptr_t& loadBias) const {
    MemoryRegion region;
    if (!Find(address, region) || region.pathLength == 0 || region.path[0] != '/' || pathSize == 0)
        return false;
    // The module's first mapping (file offset 0 at or below the address) holds its ELF header.
    const char* cursor = buffer_;
    MemoryRegion candidate;
    uintptr_t base = 0;
    bool found = false;
    while (Parse(cursor, candidate)) {
        if (candidate.start > address)
            break;
        if (candidate.offset == 0 && candidate.pathLength == region.pathLength &&
            std::memcmp(candidate.path, region.path, region.pathLength) == 0) {
            base = candidate.start;
            found = true;
        }
    }
    if (!found)
        return false;
    ElfW(Ehdr) header;
    if (!ReadProcessMemory(base, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return false;
    uintptr_t firstLoad = 0;
    bool haveLoad = false;
    for (unsigned i = 0; i < header.e_phnum && !haveLoad; ++i) {
        ElfW(Phdr) program;
        if (!ReadProcessMemory(base + header.e_phoff + i * sizeof program, &program, sizeof program))
            return false;
        if (program.p_type == PT_LOAD) {
            uintptr_t align = program.p_align > 1 ? program.p_align : 1;
            firstLoad = (program.p_vaddr - program.p_offset) & ~(align - 1);
            haveLoad = true;
        }
    }
    if (!haveLoad)
        return false;
    loadBias = base - firstLoad;
    size_t length = region.pathLength < pathSize - 1 ? region.pathLength : pathSize - 1;
    std::memcpy(path, region.path, length);
    path[length] = '\0';
    // A file replaced on disk while mapped shows as "<path> (deleted)".
    constexpr char kDeleted[] = " (deleted)";
    constexpr size_t kDeletedLength = sizeof kDeleted - 1;
    if (length > kDeletedLength && std::memcmp(path + length - kDeletedLength, kDeleted, kDeletedLength) == 0)
        path[length - kDeletedLength] = '\0';
    return true;
}

size_t CaptureStackFrames(StackFrame* frames, size_t capacity) {
    UnwindState state{frames, capacity, 0};
    if (capacity > 0)
        _Unwind_Backtrace(&CollectFrame, &state);
    return state.count;
}

uint32_t CountOpenDescriptors() {
    int dir = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    alignas(8) char buffer[4096];
    uint32_t count = 0;
    for (;;) {
        long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (long at = 0; at < n;) {
            // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
            unsigned short recordLength;
            std::memcpy(&recordLength, buffer + at + 16, sizeof recordLength);
            const char* name = buffer + at + 19;
            if (name[0] != '.')
                ++count;
            at += recordLength;
        }
    }
    CloseQuietly(dir);
    // The directory's own descriptor is not one of the process's.
    return count > 0 ? count - 1 : 0;
}

const char* FindEnvironmentValue(const char* name) {
    if (!name || !environ)
        return nullptr;
    for (char** entry = environ; *entry; ++entry) {
        const char* e = *entry;
        const char* n = name;
        while (*n && *e && *e != '=' && LowerAscii(*e) == LowerAscii(*n)) {
            ++e;
            ++n;
        }
        if (*n == '\0' && *e == '=')
            return e[1] != '\0' ? e + 1 : nullptr;
    }
    return nullptr;
}

bool ReadExecutablePath(char* path, size_t size) {
    if (size == 0)
        return false;
    ssize_t n = ::readlink("/proc/self/exe", path, size - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    return true;
}

bool DebuggerAttached() {
    char status[4096];
    if (ReadSmallFile("/proc/self/status", status, sizeof status) <= 0)
        return false;
    const char* tracer = std::strstr(status, "TracerPid:");
    if (!tracer)
        return false;
    tracer += sizeof "TracerPid:" - 1;
    while (*tracer == ' ' || *tracer == '\t')
        ++tracer;
    return *tracer >= '1' && *tracer <= '9';
}

} // namespace platform::os
