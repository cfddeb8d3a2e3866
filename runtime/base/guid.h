#pragma once
// A 16-byte identity with the Windows field layout, little-endian in memory as stored and sent.

#include <cstdint>
#include <string>
#include <string_view>

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    friend bool operator==(const GUID&, const GUID&) = default;
};
static_assert(sizeof(GUID) == 16, "GUID is stored and exchanged as 16 bytes");

using IID = GUID;
using CLSID = GUID;

inline constexpr GUID GUID_NULL{};

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower-case hexadecimal, no braces.
std::string GuidToString(const GUID& guid);

// Accepts the 36-character form (either case). Returns false and leaves *out untouched otherwise.
bool GuidFromString(std::string_view text, GUID* out);

bool GuidIsNull(const GUID& guid);
