#pragma once
// Symbol look-up for crash call stacks in the linker's map file (the GNU linker's "-Map" output, with
// demangled names): the closest global routine at or below an address. Works on buffers of the
// caller's and plain reads, so it can run while the program is failing.

#include <cstddef>
#include <cstdint>

inline constexpr size_t kCrashSymbolSize = 512;
inline constexpr size_t kCrashObjectSize = 256;

// One address to resolve: target is the link-time address (run-time address minus the load bias).
struct MapSymbolQuery {
    uintptr_t target = 0;
    bool found = false;
    uintptr_t distance = 0;
    char symbol[kCrashSymbolSize] = "";
    char object[kCrashObjectSize] = "";
};

// A symbol only counts when the address lies less than this far behind it.
inline constexpr uintptr_t kMaxSymbolDistance = 8192;

class LinkerMapFile {
public:
    // lineBuffer holds one line (longer lines are skipped); readBuffer is the read-ahead.
    LinkerMapFile(char* lineBuffer, size_t lineSize, char* readBuffer, size_t readSize)
        : line_(lineBuffer), lineSize_(lineSize), read_(readBuffer), readSize_(readSize) {}
    ~LinkerMapFile() { Close(); }
    LinkerMapFile(const LinkerMapFile&) = delete;
    LinkerMapFile& operator=(const LinkerMapFile&) = delete;

    // 0, or the errno of the failed open.
    int Open(const char* path);
    void Close();
    // Resolves every query in one pass over the symbol lines.
    void Resolve(MapSymbolQuery* const* queries, size_t count);

private:
    bool ReadLine();

    char* line_;
    size_t lineSize_;
    char* read_;
    size_t readSize_;
    size_t readPos_ = 0;
    size_t readEnd_ = 0;
    int fd_ = -1;
};

// A linker's demangled name as "class::method": the parameter list and a leading return type dropped.
void ShapeSymbolName(const char* name, size_t length, char* out, size_t size);

// The object file of a map line without its folder ("libx.a(y.o)" keeps the archive member).
void ShapeObjectName(const char* object, size_t length, char* out, size_t size);

// The map file of a module: its file name with the extension replaced by "map" (added when it has none).
bool MapFileOf(const char* modulePath, char* out, size_t size);
