#include "platform/os/signal_safe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace platform::os {
namespace {

TEST(SignalSafe, MemoryIsReadOnlyWhereItIsReadable) {
    std::vector<unsigned char> source(10000);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<unsigned char>(i * 7);
    std::vector<unsigned char> copy(source.size());
    ASSERT_TRUE(ReadProcessMemory(reinterpret_cast<uintptr_t>(source.data()), copy.data(), copy.size()));
    EXPECT_EQ(copy, source);
    EXPECT_FALSE(ReadProcessMemory(16, copy.data(), 4));

    // Two pages, the second taken away: reads crossing into it fail, the first page still reads.
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    void* pages = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ::munmap(static_cast<char*>(pages) + page, page);
    const uintptr_t start = reinterpret_cast<uintptr_t>(pages);
    EXPECT_TRUE(ReadProcessMemory(start + page - 8, copy.data(), 8));
    EXPECT_FALSE(ReadProcessMemory(start + page - 8, copy.data(), 16));
    ::munmap(pages, page);
}

struct LoadBias {
    const char* name;
    uintptr_t address;
    uintptr_t bias = 0;
    bool found = false;
};

int FindBias(struct dl_phdr_info* info, size_t, void* data) {
    LoadBias& wanted = *static_cast<LoadBias*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        uintptr_t from = info->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && wanted.address >= from && wanted.address < from + segment.p_memsz) {
            wanted.bias = info->dlpi_addr;
            wanted.found = true;
            return 1;
        }
    }
    return 0;
}

TEST(SignalSafe, MemoryMapFindsRegionsAndModules) {
    static char buffer[256 * 1024];
    MemoryMapSnapshot map(buffer, sizeof buffer);
    ASSERT_TRUE(map.Load());
    int local = 0;
    MemoryRegion region;
    ASSERT_TRUE(map.Find(reinterpret_cast<uintptr_t>(&local), region));
    EXPECT_TRUE(region.readable);
    EXPECT_TRUE(region.writable);
    EXPECT_FALSE(map.Find(16, region));

    // The program and a library: their file and the same load bias the dynamic loader knows.
    char program[512];
    ASSERT_TRUE(ReadExecutablePath(program, sizeof program));
    EXPECT_NE(std::string(program).find("platform_os_test"), std::string::npos);
    const struct {
        uintptr_t address;
        std::string file;
    } modules[] = {
        {reinterpret_cast<uintptr_t>(&FindBias), program},
        {reinterpret_cast<uintptr_t>(&::getpid), "libc.so"},
    };
    for (const auto& module : modules) {
        char path[512];
        uintptr_t bias = 1;
        ASSERT_TRUE(map.ModuleOf(module.address, path, sizeof path, bias)) << module.file;
        EXPECT_NE(std::string(path).find(module.file), std::string::npos) << path;
        LoadBias expected{"", module.address};
        ::dl_iterate_phdr(&FindBias, &expected);
        ASSERT_TRUE(expected.found);
        EXPECT_EQ(bias, expected.bias) << path;
    }
    char path[8];
    uintptr_t bias = 0;
    EXPECT_FALSE(map.ModuleOf(reinterpret_cast<uintptr_t>(&local), path, sizeof path, bias)) << "the stack";

    // A buffer too small for the whole map keeps whole lines.
    static char small[200];
    MemoryMapSnapshot cut(small, sizeof small);
    EXPECT_FALSE(cut.Load());
    ASSERT_GT(cut.Length(), 0u);
    EXPECT_EQ(cut.Text()[cut.Length() - 1], '\n');
}

__attribute__((noinline)) size_t CaptureHere(StackFrame* frames, size_t capacity, uintptr_t* returnAddress) {
    *returnAddress = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    return CaptureStackFrames(frames, capacity);
}

TEST(SignalSafe, StackFramesCarryTheCallersReturnAddresses) {
    StackFrame frames[64];
    uintptr_t returnAddress = 0;
    size_t count = CaptureHere(frames, 64, &returnAddress);
    ASSERT_GT(count, 2u);
    bool found = false;
    for (size_t i = 0; i < count; ++i)
        found = found || (frames[i].address == returnAddress && !frames[i].interrupted);
    EXPECT_TRUE(found);
    EXPECT_EQ(CaptureHere(frames, 2, &returnAddress), 2u);
}

TEST(SignalSafe, DescriptorsEnvironmentAndTracer) {
    const uint32_t before = CountOpenDescriptors();
    ASSERT_GT(before, 0u);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_EQ(CountOpenDescriptors(), before + 2);
    ::close(fds[0]);
    ::close(fds[1]);

    ::setenv("TavSignalSafeProbe", "value", 1);
    EXPECT_STREQ(FindEnvironmentValue("tavsignalsafeprobe"), "value");
    EXPECT_EQ(FindEnvironmentValue("TavSignalSafe"), nullptr);
    ::setenv("TavSignalSafeProbe", "", 1);
    EXPECT_EQ(FindEnvironmentValue("TavSignalSafeProbe"), nullptr) << "an empty setting is not set";
    ::unsetenv("TavSignalSafeProbe");

    EXPECT_FALSE(DebuggerAttached());
}

} // namespace
} // namespace platform::os
