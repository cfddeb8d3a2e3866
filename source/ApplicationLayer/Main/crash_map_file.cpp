#include "source/ApplicationLayer/Main/crash_map_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Symbol lines follow this line of the map.
constexpr char kSymbolLinesStart[] = "Linker script and memory map";

void CopyText(const char* text, size_t length, char* out, size_t size) {
    if (size == 0)
        return;
    if (length > size - 1)
        length = size - 1;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p))
        ++p;
    return p;
}

const char* FieldEnd(const char* p) {
    while (*p != '\0' && !IsBlank(*p))
        ++p;
    return p;
}

// A "0x..." field; p moves behind it.
bool ParseAddress(const char*& p, uintptr_t& value) {
    if (p[0] != '0' || p[1] != 'x')
        return false;
    const char* q = p + 2;
    uint64_t v = 0;
    const char* digits = q;
    for (;; ++q) {
        char c = *q;
        if (c >= '0' && c <= '9')
            v = v * 16 + static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v = v * 16 + static_cast<unsigned>(c - 'A' + 10);
        else
            break;
    }
    if (q == digits || (*q != '\0' && !IsBlank(*q)))
        return false;
    value = static_cast<uintptr_t>(v);
    p = q;
    return true;
}

size_t TrimmedLength(const char* text) {
    size_t length = std::strlen(text);
    while (length > 0 && (IsBlank(text[length - 1]) || text[length - 1] == '\r'))
        --length;
    return length;
}

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool IsCodeSection(const char* name, size_t length) {
    return length >= 5 && std::strncmp(name, ".text", 5) == 0 && (length == 5 || name[5] == '.');
}

} // namespace

int LinkerMapFile::Open(const char* path) {
    Close();
    fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return errno;
    readPos_ = readEnd_ = 0;
    return 0;
}

void LinkerMapFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool LinkerMapFile::ReadLine() {
    size_t used = 0;
    bool tooLong = false;
    for (;;) {
        if (readPos_ == readEnd_) {
            ssize_t n;
            do {
                n = ::read(fd_, read_, readSize_);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) {
                if (used == 0 && !tooLong)
                    return false;
                break;
            }
            readPos_ = 0;
            readEnd_ = static_cast<size_t>(n);
        }
        char c = read_[readPos_++];
        if (c == '\n')
            break;
        if (used + 1 < lineSize_)
            line_[used++] = c;
        else
            tooLong = true;
    }
    // A line longer than the buffer cannot be a symbol line of ours: read it as empty.
    line_[tooLong ? 0 : used] = '\0';
    return true;
}

void LinkerMapFile::Resolve(MapSymbolQuery* const* queries, size_t count) {
    if (fd_ < 0 || lineSize_ < 2 || ::lseek(fd_, 0, SEEK_SET) != 0)
        return;
    readPos_ = readEnd_ = 0;
    bool started = false;
    bool inCode = false;
    char object[kCrashObjectSize] = "";
    while (ReadLine()) {
        const char* line = line_;
        if (!started) {
            started = StartsWith(line, kSymbolLinesStart);
            continue;
        }
        if (line[0] == '\0')
            continue;
        if (!IsBlank(line[0])) {
            // An output section: ".text   0x... 0x..." or its name alone.
            inCode = IsCodeSection(line, static_cast<size_t>(FieldEnd(line) - line));
            object[0] = '\0';
            continue;
        }
        if (!inCode)
            continue;
        const char* p = SkipBlanks(line);
        uintptr_t address = 0;
        if (p == line + 1) {
            // An input section: " .text.name  0xaddress  0xsize  object", or its name alone.
            if (*p == '*')
                continue;
            object[0] = '\0';
            p = SkipBlanks(FieldEnd(p));
            if (*p == '\0' || !ParseAddress(p, address))
                continue;
        } else if (!ParseAddress(p, address)) {
            continue;
        }
        p = SkipBlanks(p);
        uintptr_t size = 0;
        const char* afterAddress = p;
        if (ParseAddress(p, size)) {
            // The input section's size and object (also the second line of a long section name).
            p = SkipBlanks(p);
            ShapeObjectName(p, TrimmedLength(p), object, sizeof object);
            continue;
        }
        p = afterAddress;
        size_t length = TrimmedLength(p);
        if (length == 0 || std::strstr(p, " = ") != nullptr || StartsWith(p, "PROVIDE") || *p == '.')
            continue;
        for (size_t i = 0; i < count; ++i) {
            MapSymbolQuery& query = *queries[i];
            if (address > query.target)
                continue;
            uintptr_t distance = query.target - address;
            if (distance >= kMaxSymbolDistance || (query.found && distance >= query.distance))
                continue;
            query.found = true;
            query.distance = distance;
            ShapeSymbolName(p, length, query.symbol, sizeof query.symbol);
            CopyText(object, std::strlen(object), query.object, sizeof query.object);
        }
    }
}

void ShapeSymbolName(const char* name, size_t length, char* out, size_t size) {
    // The parameter list starts at the first "(" outside template arguments that does not belong to an
    // operator's own name ("operator()", "operator<<", "operator new").
    size_t cut = length;
    size_t nameStart = 0;
    size_t operatorAt = length;
    int angle = 0;
    for (size_t i = 0; i < length; ++i) {
        char c = name[i];
        bool wordStart = i == 0 || name[i - 1] == ':' || IsBlank(name[i - 1]);
        if (wordStart && length - i >= 8 && std::strncmp(name + i, "operator", 8) == 0 &&
            (length - i == 8 || !((name[i + 8] >= 'a' && name[i + 8] <= 'z') || name[i + 8] == '_'))) {
            operatorAt = i;
            size_t j = i + 8;
            if (j + 1 < length && name[j] == '(' && name[j + 1] == ')')
                j += 2;
            while (j < length && name[j] != '(')
                ++j;
            cut = j;
            break;
        }
        if (c == '<') {
            ++angle;
        } else if (c == '>') {
            if (angle > 0)
                --angle;
        } else if (c == '(' && angle == 0) {
            cut = i;
            break;
        } else if (IsBlank(c) && angle == 0) {
            // A return type ends here (templates print theirs).
            nameStart = i + 1;
        }
    }
    if (operatorAt < length) {
        // Only spaces before the operator can end a return type.
        nameStart = 0;
        int depth = 0;
        for (size_t i = 0; i < operatorAt; ++i) {
            if (name[i] == '<')
                ++depth;
            else if (name[i] == '>' && depth > 0)
                --depth;
            else if (IsBlank(name[i]) && depth == 0)
                nameStart = i + 1;
        }
    }
    if (nameStart > cut)
        nameStart = 0;
    CopyText(name + nameStart, cut - nameStart, out, size);
}

void ShapeObjectName(const char* object, size_t length, char* out, size_t size) {
    const char* member = static_cast<const char*>(std::memchr(object, '(', length));
    size_t folderEnd = 0;
    size_t limit = member ? static_cast<size_t>(member - object) : length;
    for (size_t i = 0; i < limit; ++i) {
        if (object[i] == '/')
            folderEnd = i + 1;
    }
    CopyText(object + folderEnd, length - folderEnd, out, size);
}

bool MapFileOf(const char* modulePath, char* out, size_t size) {
    size_t length = std::strlen(modulePath);
    size_t nameStart = 0;
    for (size_t i = 0; i < length; ++i) {
        if (modulePath[i] == '/')
            nameStart = i + 1;
    }
    size_t stem = length;
    for (size_t i = length; i > nameStart; --i) {
        if (modulePath[i - 1] == '.') {
            stem = i - 1;
            break;
        }
    }
    if (stem + 4 >= size)
        return false;
    std::memcpy(out, modulePath, stem);
    std::memcpy(out + stem, ".map", 5);
    return true;
}
