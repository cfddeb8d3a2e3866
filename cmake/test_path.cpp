#include "cmake/test_path.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace tavrin_test {

namespace {

// /proc/self/exe names the program itself under qemu's user-mode emulation too.
std::string ExecutableFolder() {
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) {
        std::fprintf(stderr, "test paths: cannot read /proc/self/exe\n");
        std::abort();
    }
    path.resize(static_cast<size_t>(length));
    return path.substr(0, path.rfind('/'));
}

} // namespace

const char* PathBesideExecutable(const char* relative) {
    static const std::string folder = ExecutableFolder();
    static std::mutex mutex;
    // A map's texts stay where they are while it grows, so each may be handed out for good.
    static std::map<std::string, std::string, std::less<>> paths;
    std::lock_guard lock(mutex);
    auto found = paths.find(relative);
    if (found == paths.end())
        found = paths.emplace(relative, folder + "/" + relative).first;
    return found->second.c_str();
}

} // namespace tavrin_test
