#include "source/ApplicationLayer/Main/crash_dump.h"

#include "platform/os/signal_safe.h"
#include "source/ApplicationLayer/Main/crash_report.h"

#include <cerrno>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace os = platform::os;

namespace {

constexpr uintptr_t kPage = 4096;
// The part of the failing thread's stack that goes into the dump.
constexpr uintptr_t kMaxStackBytes = 1024 * 1024;
// Stack words searched for pointers, and the memory taken around each pointer.
constexpr uintptr_t kPointerScanBytes = 64 * 1024;
constexpr uintptr_t kAroundPointer = 256;
constexpr unsigned kMaxIndirectBlocks = 256;

// The process's memory goes to the file through the kernel, which answers an unreadable page with EFAULT
// instead of a fault. The bare system call also keeps the sanitizers out: what is copied whole here
// includes the redzones they guard.
ssize_t WriteMemoryAt(int fd, const void* data, size_t size, off_t offset) {
    const uint64_t at = static_cast<uint64_t>(offset);
#if defined(__i386__)
    return ::syscall(SYS_pwrite64, fd, data, size, static_cast<uint32_t>(at),
                     static_cast<uint32_t>(at >> 32));
#else
    return ::syscall(SYS_pwrite64, fd, data, size, at);
#endif
}

class DumpWriter {
public:
    explicit DumpWriter(int fd) : fd_(fd) {}

    int Error() const { return error_; }

    void Raw(const void* data, size_t size) {
        if (error_ == 0 && !WriteAt(data, size, offset_))
            error_ = errno != 0 ? errno : EIO;
        else
            offset_ += size;
    }

    void Word(uint32_t value) { Raw(&value, sizeof value); }

    void Record(uint32_t kind, uintptr_t address, const void* data, uint32_t size) {
        Word(kind);
        Word(static_cast<uint32_t>(address));
        Word(size);
        Raw(data, size);
    }

    // A block of the process's memory; unreadable pages are left out, each readable run its own record.
    void Memory(uintptr_t start, uintptr_t end) {
        uintptr_t at = start;
        while (error_ == 0 && at < end) {
            const off_t header = offset_;
            offset_ += 12;
            size_t written = 0;
            while (at + written < end) {
                size_t want = static_cast<size_t>(end - at - written);
                ssize_t n = WriteMemoryAt(fd_, reinterpret_cast<const void*>(at + written), want,
                                          offset_ + static_cast<off_t>(written));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    if (n < 0 && errno != EFAULT)
                        error_ = errno;
                    break;
                }
                written += static_cast<size_t>(n);
            }
            if (error_ != 0)
                return;
            if (written > 0) {
                uint32_t words[3] = {kDumpRecordMemory, static_cast<uint32_t>(at),
                                     static_cast<uint32_t>(written)};
                if (!WriteAt(words, sizeof words, header)) {
                    error_ = errno;
                    return;
                }
                offset_ += static_cast<off_t>(written);
            } else {
                offset_ = header;
            }
            // Go on behind the page that could not be read.
            uintptr_t failed = at + written;
            at = (failed & ~(kPage - 1)) + kPage;
            if (at <= failed)
                return;
        }
    }

private:
    bool WriteAt(const void* data, size_t size, off_t offset) {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            ssize_t n = ::pwrite(fd_, p, size, offset);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            size -= static_cast<size_t>(n);
            offset += n;
        }
        return true;
    }

    int fd_;
    off_t offset_ = 0;
    int error_ = 0;
};

struct FullDumpVisit {
    DumpWriter* writer;
};

bool DumpRegion(const os::MemoryRegion& region, void* context) {
    DumpWriter& writer = *static_cast<FullDumpVisit*>(context)->writer;
    // As in the system's core dumps: file contents mapped read-only are in their files already.
    if (!region.readable || (!region.writable && region.pathLength > 0 && region.path[0] == '/'))
        return true;
    // The kernel's own pages for the clock are not the program's memory.
    if (region.pathLength >= 2 && region.path[0] == '[' &&
        (std::strncmp(region.path, "[vvar]", region.pathLength) == 0 ||
         std::strncmp(region.path, "[vsyscall]", region.pathLength) == 0))
        return true;
    writer.Memory(region.start, region.end);
    return writer.Error() == 0;
}

// Memory around a value that points into writable memory of the process.
bool AddPointedMemory(DumpWriter& writer, const os::MemoryMapSnapshot& map, uintptr_t value) {
    os::MemoryRegion region;
    if (!map.Find(value, region) || !region.readable)
        return false;
    uintptr_t from = value - region.start > kAroundPointer / 2 ? value - kAroundPointer / 2 : region.start;
    uintptr_t to = region.end - value > kAroundPointer / 2 ? value + kAroundPointer / 2 : region.end;
    writer.Memory(from, to);
    return true;
}

// The writable regions of the map, for telling pointers among the stack words.
struct WritableRegions {
    static constexpr size_t kCapacity = 512;
    uintptr_t start[kCapacity];
    uintptr_t end[kCapacity];
    size_t count = 0;

    bool Holds(uintptr_t address) const {
        for (size_t i = 0; i < count; ++i) {
            if (address >= start[i] && address < end[i])
                return true;
        }
        return false;
    }
};

bool CollectWritable(const os::MemoryRegion& region, void* context) {
    WritableRegions& regions = *static_cast<WritableRegions*>(context);
    if (region.readable && region.writable) {
        regions.start[regions.count] = region.start;
        regions.end[regions.count] = region.end;
        ++regions.count;
    }
    return regions.count < WritableRegions::kCapacity;
}

} // namespace

int WriteCrashDump(int fd, const CrashException& exception, uint32_t dumpType,
                   const os::MemoryMapSnapshot& map) {
    DumpWriter writer(fd);
    writer.Raw(kDumpMagic, sizeof kDumpMagic);
    writer.Word(kDumpVersion);
    writer.Word(dumpType);
    writer.Word(exception.code);
    writer.Word(static_cast<uint32_t>(exception.address));
    writer.Word(static_cast<uint32_t>(exception.signal));
    writer.Word(static_cast<uint32_t>(exception.signalCode));
    writer.Word(static_cast<uint32_t>(exception.faultAddress));
    writer.Word(static_cast<uint32_t>(::getpid()));
    writer.Word(static_cast<uint32_t>(::syscall(SYS_gettid)));

    const mcontext_t* registers = exception.context ? &exception.context->uc_mcontext : nullptr;
    if (registers) {
        writer.Record(kDumpRecordRegisters, 0, registers->gregs, sizeof registers->gregs);
        if (registers->fpregs)
            writer.Record(kDumpRecordFloatingPoint, 0, registers->fpregs, sizeof *registers->fpregs);
    }
    char program[kCrashPathSize];
    if (os::ReadExecutablePath(program, sizeof program))
        writer.Record(kDumpRecordProgram, 0, program, static_cast<uint32_t>(std::strlen(program)));
    writer.Record(kDumpRecordMemoryMap, 0, map.Text(), static_cast<uint32_t>(map.Length()));

    if (dumpType == kDumpFullMemory) {
        FullDumpVisit visit{&writer};
        map.ForEach(&DumpRegion, &visit);
        return writer.Error();
    }
    if (!registers)
        return writer.Error();

    // The failing thread's stack from its stack pointer up.
    const uintptr_t sp = static_cast<uint32_t>(registers->gregs[REG_ESP]);
    os::MemoryRegion stack;
    const bool haveStack = map.Find(sp, stack);
    if (haveStack) {
        uintptr_t from = sp & ~uintptr_t{15};
        uintptr_t to = stack.end - from > kMaxStackBytes ? from + kMaxStackBytes : stack.end;
        writer.Memory(from, to);
    }
    // What the registers point at, then what the words near the top of the stack point at.
    static const int kPointerRegisters[] = {REG_EAX, REG_EBX, REG_ECX, REG_EDX,
                                            REG_ESI, REG_EDI, REG_EBP, REG_EIP};
    for (int index : kPointerRegisters)
        AddPointedMemory(writer, map, static_cast<uint32_t>(registers->gregs[index]));
    if (!haveStack)
        return writer.Error();
    WritableRegions writable;
    map.ForEach(&CollectWritable, &writable);
    unsigned blocks = 0;
    uintptr_t scanEnd = stack.end - sp > kPointerScanBytes ? sp + kPointerScanBytes : stack.end;
    uint32_t words[kPage / 4];
    for (uintptr_t at = sp & ~uintptr_t{3};
         at < scanEnd && blocks < kMaxIndirectBlocks && writer.Error() == 0;) {
        uintptr_t chunk = scanEnd - at < sizeof words ? scanEnd - at : sizeof words;
        chunk &= ~uintptr_t{3};
        if (chunk == 0 || !os::ReadProcessMemory(at, words, chunk))
            break;
        for (size_t i = 0; i < chunk / 4 && blocks < kMaxIndirectBlocks; ++i) {
            uintptr_t word = words[i];
            if (word < kPage || (word >= stack.start && word < stack.end) || !writable.Holds(word))
                continue;
            if (AddPointedMemory(writer, map, word))
                ++blocks;
        }
        at += chunk;
    }
    return writer.Error();
}
