#include "runtime/system/text/text_helpers.h"

#include <cstring>

void DeleteChars(char* text, int32_t position, int32_t count) {
    const auto length = static_cast<int32_t>(std::strlen(text));
    if (position < 1 || position > length || count < 1)
        return;
    const int32_t following = length - position + 1;
    if (following <= count) {
        text[position - 1] = '\0';
        return;
    }
    std::memmove(text + position - 1, text + position - 1 + count,
                 static_cast<size_t>(following - count + 1));
}

void InsertText(const char* insert, char* destination, int32_t position) {
    const size_t length = std::strlen(destination);
    const size_t n = std::strlen(insert);
    size_t at = position < 1 ? 0 : static_cast<size_t>(position - 1);
    if (at > length)
        at = length;
    std::memmove(destination + at + n, destination + at, length - at + 1);
    std::memcpy(destination + at, insert, n);
}

int32_t FindText(const char* text, const char* pattern, int32_t start) {
    if (*pattern == '\0')
        return 0;
    const auto length = static_cast<int32_t>(std::strlen(text));
    const int32_t from = start < 1 ? 1 : start;
    if (from > length)
        return 0;
    const char* hit = std::strstr(text + from - 1, pattern);
    return hit != nullptr ? static_cast<int32_t>(hit - text) + 1 : 0;
}

void CopySubText(char* destination, const char* source, int32_t position, int32_t count) {
    const auto length = static_cast<int32_t>(std::strlen(source));
    if (position < 1 || position > length || count < 1) {
        *destination = '\0';
        return;
    }
    const int32_t n = count < length - position + 1 ? count : length - position + 1;
    std::memmove(destination, source + position - 1, static_cast<size_t>(n));
    destination[n] = '\0';
}
