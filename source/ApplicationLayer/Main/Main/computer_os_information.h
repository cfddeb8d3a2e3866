#pragma once
// The block of facts about the computer that start-up writes into the session log once, right after
// the folders and the log are set up: operating system, computer, processors, memory and monitors.

#include <cstdint>
#include <string>

// Writes the whole block as plain lines (no level prefix, no time stamp).
void LogComputerAndOSInformation();

// User account control does not exist here: always false.
bool IsUACEnabled();
// True when the process runs with the administrator's rights (as root).
bool IsTavElevated();

namespace computer_info_detail {
// One property line: "%-30s: %s" (texts) or "%-30s: %u" (numbers).
std::string PropertyLine(const char* name, const std::string& value);
std::string PropertyLine(const char* name, uint32_t value);
// A time in the management interface's date-time text: "yyyymmddHHMMSS.000000+ooo" with the
// offset from UTC in minutes.
std::string ManagementDateTime(long long unixSeconds);
} // namespace computer_info_detail
