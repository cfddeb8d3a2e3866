// The process lookup of the text helpers, on the kernel's process file system.

#include "runtime/system/text/text_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <unistd.h>

namespace {

// The base name of the program file of a process, up to 256 characters; false when the process is gone
// or may not be inspected (another user's, or a kernel thread without a program file).
bool ProgramBaseName(unsigned long pid, char* name, size_t size) {
    char link[64];
    char path[257];
    std::snprintf(link, sizeof link, "/proc/%lu/exe", pid);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    // A program file replaced while it runs keeps its name with this mark.
    static const char kDeleted[] = " (deleted)";
    const size_t markLength = sizeof kDeleted - 1;
    if (static_cast<size_t>(n) > markLength && std::strcmp(path + n - markLength, kDeleted) == 0)
        path[n - markLength] = '\0';
    const char* slash = std::strrchr(path, '/');
    std::snprintf(name, size, "%s", slash != nullptr ? slash + 1 : path);
    return true;
}

} // namespace

uint32_t FindProcessId(const char* programFileName) {
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return 0;
    uint32_t found = 0;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const unsigned long pid = std::strtoul(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid == 0)
            continue;
        char name[257];
        if (ProgramBaseName(pid, name, sizeof name) && strcasecmp(name, programFileName) == 0) {
            found = static_cast<uint32_t>(pid);
            break;
        }
    }
    closedir(proc);
    return found;
}
