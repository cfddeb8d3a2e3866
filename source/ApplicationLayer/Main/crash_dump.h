#pragma once
// The crash dump file, this system's own format (there is no system dump writer to call):
//
//   header   "TAVRDUMP", then 32-bit little-endian words: format version (1), dump type (0x40 the
//            failing thread's stack and the memory its registers and stack words point at; 2 every
//            readable region except files mapped read-only), exception code, exception address, signal
//            number, signal code, fault address, process id, thread id
//   records  each a 32-bit kind, a 32-bit address and a 32-bit length, then length bytes:
//            1 the general registers as the signal context holds them (19 words, GS first)
//            2 the floating-point state of the signal context
//            3 the program's file name
//            4 the memory map as the system lists it
//            5 a block of memory at the address
//
// Everything is written with plain system calls from the process's own memory, so the writer runs
// inside a fault handler; memory that cannot be read is left out.

#include <cstdint>

struct CrashException;
namespace platform::os {
class MemoryMapSnapshot;
}

inline constexpr uint32_t kDumpWithIndirectMemory = 0x40;
inline constexpr uint32_t kDumpFullMemory = 2;

inline constexpr char kDumpMagic[8] = {'T', 'A', 'V', 'R', 'D', 'U', 'M', 'P'};
inline constexpr uint32_t kDumpVersion = 1;
inline constexpr uint32_t kDumpHeaderSize = 8 + 9 * 4;

enum DumpRecordKind : uint32_t {
    kDumpRecordRegisters = 1,
    kDumpRecordFloatingPoint = 2,
    kDumpRecordProgram = 3,
    kDumpRecordMemoryMap = 4,
    kDumpRecordMemory = 5,
};

// Writes the dump into the open file; 0, or the errno of the write that failed.
int WriteCrashDump(int fd, const CrashException& exception, uint32_t dumpType,
                   const platform::os::MemoryMapSnapshot& map);
