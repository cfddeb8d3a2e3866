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
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" for messages and listings.
std::string GuidLabel(const GUID& guid);
// The 36-character form, in braces or not, either case; blanks around it are ignored.
bool GuidFromLabel(std::string_view text, GUID* guid);

// This machine's name and the login name, for the workplace of a session.
std::string HostName();
std::string LoginName();

} // namespace platform::storage
