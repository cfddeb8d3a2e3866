#include "platform/ui/profile.h"

#include "platform/registry/registry.h"

namespace platform::ui {

namespace reg = platform::registry;
namespace os = platform::os;

namespace {

std::string gProfileKey;

std::string SectionKey(std::string_view section) {
    std::string path = gProfileKey;
    path += '\\';
    path += section;
    return path;
}

} // namespace

void SetRegistryKey(std::string_view registryKey, std::string_view profileName) {
    gProfileKey = "Software\\";
    gProfileKey += registryKey;
    gProfileKey += '\\';
    gProfileKey += profileName;
}

const std::string& ProfileKey() {
    return gProfileKey;
}

bool GetProfileString(std::string_view section, std::string_view entry, std::string& value) {
    value.clear();
    if (gProfileKey.empty())
        return false;
    reg::Key key;
    if (reg::Key::Open(reg::Root::User, SectionKey(section), reg::Access::Read, key) != os::kErrorSuccess)
        return false;
    if (key.GetString(entry, value) != os::kErrorSuccess) {
        value.clear();
        return false;
    }
    return true;
}

bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) {
    if (gProfileKey.empty())
        return false;
    reg::Key key;
    if (reg::Key::Create(reg::Root::User, SectionKey(section), key) != os::kErrorSuccess)
        return false;
    return key.SetString(entry, value) == os::kErrorSuccess;
}

bool DeleteProfileValue(std::string_view section, std::string_view entry) {
    if (gProfileKey.empty())
        return false;
    reg::Key key;
    os::WinError opened = reg::Key::Open(reg::Root::User, SectionKey(section), reg::Access::Write, key);
    if (opened == os::kErrorFileNotFound)
        return true;
    if (opened != os::kErrorSuccess)
        return false;
    os::WinError deleted = key.DeleteValue(entry);
    return deleted == os::kErrorSuccess || deleted == os::kErrorFileNotFound;
}

} // namespace platform::ui
