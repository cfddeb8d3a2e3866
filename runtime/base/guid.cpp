#include "runtime/base/guid.h"

#include <cstdio>

namespace {

int GuidHexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string GuidToString(const GUID& g) {
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                  g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

bool GuidFromString(std::string_view text, GUID* out) {
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    uint8_t bytes[16];
    size_t pos = 0;
    for (uint8_t& b : bytes) {
        // Only the four fixed hyphens are skipped: a hyphen elsewhere is no digit.
        if (pos == 8 || pos == 13 || pos == 18 || pos == 23)
            ++pos;
        int hi = GuidHexDigit(text[pos]);
        int lo = GuidHexDigit(text[pos + 1]);
        if (hi < 0 || lo < 0)
            return false;
        b = static_cast<uint8_t>(hi << 4 | lo);
        pos += 2;
    }
    GUID g;
    g.Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    g.Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    g.Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = bytes[8 + i];
    *out = g;
    return true;
}

bool GuidIsNull(const GUID& guid) {
    return guid == GUID_NULL;
}
