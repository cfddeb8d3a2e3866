#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/file_versions.h"

#include "platform/os/file_system.h"
#include "platform/registry/registry.h"
#include "runtime/system/xml/xml_utility.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <gnu/libc-version.h>

namespace os = platform::os;
namespace reg = platform::registry;

namespace {

constexpr uint16_t kFileVersionsResource = 136;
constexpr char kAspectSystemKey[] = "SOFTWARE\\Orvane\\ZORB\\Systems\\{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}";
constexpr char kAspectSystemValue[] = "SE_VexonMC_SystemExtension";
constexpr char kSharedLibrariesKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut == 0 ? 1 : cut);
}

// The folder of the system's shared libraries for this program: where its C library was loaded from.
// Asked by a routine no sanitizer replaces (printf, say, would lead to the sanitizer's library).
std::string SystemLibraryFolder() {
    Dl_info info = {};
    if (::dladdr(reinterpret_cast<void*>(&gnu_get_libc_version), &info) == 0 || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!::realpath(info.dli_fname, resolved))
        return {};
    return FolderOf(resolved);
}

// The folder of a Directory entry; false when this system has none for the key. native64 marks the
// host's native 64-bit folder; sharedList the entries looked up in the registry's shared libraries.
bool FolderOfKey(const std::string& key, std::string& folder, bool& native64, bool& sharedList) {
    native64 = false;
    sharedList = false;
    if (key == "AspectSystem:") {
        reg::Key systems;
        reg::ValueType type = reg::ValueType::DWord;
        if (reg::Key::Open(reg::Root::Machine, kAspectSystemKey, reg::Access::Read, systems) !=
                os::kErrorSuccess ||
            systems.GetValue(kAspectSystemValue, type, folder) != os::kErrorSuccess ||
            type != reg::ValueType::String)
            return false;
        return true;
    }
    if (key == "Install:") {
        folder = FolderOf(os::ExecutablePath());
        return !folder.empty();
    }
    if (key == "System32:") {
        folder = SystemLibraryFolder();
        return !folder.empty();
    }
    if (key == "SystemNative:") {
        // The host's own libraries beside this 32-bit program's.
        folder = Lower(SystemLibraryFolder());
        const size_t at = folder.find("i386-linux-gnu");
        if (at == std::string::npos)
            return false;
        folder.replace(at, std::strlen("i386-linux-gnu"), "x86_64-linux-gnu");
        native64 = true;
        return true;
    }
    if (key == "SharedDLLs:") {
        sharedList = true;
        return true;
    }
    // The platform's common files have no counterpart here.
    return false;
}

// The first registered shared library whose path holds the file name, compared without regard to
// case; empty when none does. The path is kept as registered: file names here have a case.
std::string SharedLibraryPath(const std::string& fileName) {
    reg::Key shared;
    if (reg::Key::Open(reg::Root::Machine, kSharedLibrariesKey, reg::Access::Read, shared) !=
        os::kErrorSuccess)
        return {};
    const std::string wanted = Lower(fileName);
    std::string name;
    for (uint32_t index = 0; shared.EnumValue(index, name) == os::kErrorSuccess; ++index)
        if (Lower(name).find(wanted) != std::string::npos)
            return name;
    return {};
}

std::string Line(const char* format, const std::string& a, const std::string& b = {}) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), b.c_str());
    return buffer;
}

} // namespace

namespace file_versions_detail {

bool FileVersionText(const std::string& path, std::string& version) {
    char resolved[PATH_MAX];
    if (!::realpath(os::NativePath(path).c_str(), resolved))
        return false;
    std::string name = resolved;
    name = name.substr(name.find_last_of('/') + 1);
    size_t at = name.find(".so.");
    if (at == std::string::npos)
        return false;
    unsigned long numbers[4] = {0, 0, 0, 0};
    const char* cursor = name.c_str() + at + 4;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        if (*cursor < '0' || *cursor > '9')
            return false;
        numbers[i] = std::strtoul(cursor, &end, 10);
        cursor = end;
        if (*cursor == '\0')
            break;
        if (*cursor != '.')
            return false;
        ++cursor;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(numbers[0] & 0xFFFF),
                  static_cast<int>(numbers[1] & 0xFFFF), static_cast<int>(numbers[2] & 0xFFFF),
                  static_cast<int>(numbers[3] & 0xFFFF));
    version = text;
    return true;
}

void SummaryFromResource(const char* data, size_t size, std::vector<std::string>& lines) {
    lines.clear();
    if (!data) {
        lines.push_back("Unable to load FileVersions file from resources\n");
        return;
    }
    XMLUtility xml;
    XMLNode root = xml.LoadXML(std::string_view(data, size));
    if (!root) {
        lines.push_back(
            Line("Unable to parse FileVersions file. Message: %s\n", xml.GetErrorText().GetString()));
        return;
    }
    for (XMLNode directory = root.FirstChild(); directory; directory = directory.NextSibling()) {
        if (directory.Type() != platform::xml::NodeType::Element || directory.Name() != "Directory")
            continue;
        std::string key;
        std::string folder;
        bool native64 = false;
        bool sharedList = false;
        if (!directory.GetAttribute("Name", key) || !FolderOfKey(key, folder, native64, sharedList))
            continue;
        for (XMLNode file = directory.FirstChild(); file; file = file.NextSibling()) {
            if (file.Type() != platform::xml::NodeType::Element || file.Name() != "File")
                continue;
            std::string name;
            file.GetAttribute("Name", name);
            std::string version;
            const std::string path = sharedList ? SharedLibraryPath(name) : folder + "/" + name;
            if (!path.empty() && FileVersionText(path, version))
                lines.push_back(Line("%-32s %s\n", name, native64 ? version + "(64)" : version));
            else
                lines.push_back(Line("%s was not found.\n", name));
        }
    }
}

} // namespace file_versions_detail

void GetFileVersionSummary(std::vector<std::string>& lines) {
    uint32_t size = 0;
    const void* data = LoadResourceData("XML", kFileVersionsResource, &size);
    file_versions_detail::SummaryFromResource(static_cast<const char*>(data), size, lines);
}
