#pragma once
// The application's profile: its values in the user key, under "Software\<registry key>\<profile
// name>\<section>", the key the application names once at start-up.

#include <string>
#include <string_view>

namespace platform::ui {

// registryKey is e.g. "Orvane\Tavrin"; profileName is the application's name.
void SetRegistryKey(std::string_view registryKey, std::string_view profileName);
// "Software\<registry key>\<profile name>"; empty until SetRegistryKey.
const std::string& ProfileKey();

// The text value; false, value emptied, when the key or the value is missing or not text.
bool GetProfileString(std::string_view section, std::string_view entry, std::string& value);
// Writes the text value, creating the section's key; false when no registry key is set or the store
// refuses the write.
bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value);
// Removes the value; true when it is gone (or was never there).
bool DeleteProfileValue(std::string_view section, std::string_view entry);

} // namespace platform::ui
