#pragma once
// Texts inside the stores: UTF-8 for files and messages, identities as 32 hexadecimal digits.

#include "runtime/base/guid.h"

#include <string>
#include <string_view>

namespace platform::storage {

std::string ToUtf8(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);

// The 16 bytes as they lie in memory, in lower-case hexadecimal.
std::string GuidHex(const GUID& guid);
bool GuidFromHex(std::string_view hex, GUID* guid);
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" for messages.
std::string GuidLabel(const GUID& guid);

} // namespace platform::storage
