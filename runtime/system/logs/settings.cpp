#include "runtime/system/logs/settings.h"

#include "platform/os/file_system.h"
#include "platform/registry/registry.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace os = platform::os;
namespace reg = platform::registry;

namespace {

// Guards our own reads and writes of the environment against each other.
std::mutex& EnvironmentMutex() {
    static std::mutex mutex;
    return mutex;
}

bool NameMatches(const char* entry, const char* name, size_t length) {
    return strncasecmp(entry, name, length) == 0 && entry[length] == '=';
}

// The environment entry of the setting ("NAME=value"), exact spelling first; null when unset.
const char* FindEntry(const char* name) {
    size_t length = std::strlen(name);
    if (length == 0 || std::strchr(name, '=') != nullptr)
        return nullptr;
    const char* exact = nullptr;
    const char* other = nullptr;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') {
            exact = *entry;
            break;
        }
        if (!other && NameMatches(*entry, name, length))
            other = *entry;
    }
    return exact ? exact : other;
}

// Copies the value (empty when unset) into out; true when set to a non-empty text.
bool ReadSetting(const char* name, std::string& out) {
    std::lock_guard guard(EnvironmentMutex());
    const char* entry = name ? FindEntry(name) : nullptr;
    if (!entry || entry[std::strlen(name) + 1] == '\0') {
        out.clear();
        return false;
    }
    out.assign(entry + std::strlen(name) + 1);
    return true;
}

ProductIdentity gIdentity;
std::atomic<TerminalSessionQuery> gTerminalQuery{nullptr};

bool CopyOut(const std::string& value, char* buffer, uint32_t size) {
    if (!buffer || size == 0)
        return false;
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return true;
}

bool EqualsIgnoreCase(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

} // namespace

const char* GetEnvRef(const char* name) {
    thread_local std::vector<char> buffer;
    std::string value;
    if (!ReadSetting(name, value))
        return nullptr;
    if (buffer.size() < value.size() + 1)
        buffer.resize(value.size() + 1 < kPathBufferSize ? kPathBufferSize : value.size() + 1);
    std::memcpy(buffer.data(), value.c_str(), value.size() + 1);
    return buffer.data();
}

bool GetEnvVar(const char* name, char* buffer, uint32_t size) {
    std::string value;
    if (!ReadSetting(name, value))
        return false;
    return CopyOut(value, buffer, size);
}

bool SetEnvVar(const char* name, const char* value) {
    if (!name || !*name || std::strchr(name, '=') || !value)
        return false;
    std::lock_guard guard(EnvironmentMutex());
    std::string spelling = name;
    if (const char* entry = FindEntry(name))
        spelling.assign(entry, std::strlen(name));
    return ::setenv(spelling.c_str(), value, 1) == 0;
}

int32_t SetEnvDefault(const char* name, const char* prefix, const char* suffix, bool force) {
    if (!force && GetEnvRef(name))
        return 1;
    std::string joined = std::string(prefix ? prefix : "") + (suffix ? suffix : "");
    if (joined.size() >= 512)
        return -1;
    return SetEnvVar(name, joined.c_str()) ? 0 : -1;
}

bool SetEnvFromRegOrDefault(const char* name, const char* prefix, const char* suffix, bool force) {
    std::string value;
    char registry[kPathBufferSize];
    if (!force && ReadSetting(name, value)) {
        // the environment wins
    } else if (RegGetProductFilePath(name, registry, sizeof registry)) {
        value = registry;
    } else {
        value = std::string(prefix ? prefix : "") + (suffix ? suffix : "");
        if (value.size() >= kPathBufferSize)
            return false;
    }
    SetEnvVar(name, value.c_str());
    char key[kPathBufferSize + 64];
    if (RegGetInstallationKey(key, sizeof key)) {
        std::string filePaths = std::string(key) + "\\FilePaths";
        RegSetUserString(filePaths.c_str(), name, value.c_str());
    }
    return true;
}

bool RegReadString(reg::Root root, const char* keyPath, const char* valueName, char* buffer, uint32_t size) {
    if (buffer && size > 0)
        buffer[0] = '\0';
    if (!keyPath || !valueName || !buffer || size == 0)
        return false;
    reg::Key key;
    if (reg::Key::Open(root, keyPath, reg::Access::Read, key) != os::kErrorSuccess)
        return false;
    std::string text;
    if (key.GetString(valueName, text) != os::kErrorSuccess || text.empty() || text.size() >= kPathBufferSize)
        return false;
    return CopyOut(text, buffer, size);
}

bool RegSetUserString(const char* keyPath, const char* valueName, const char* text) {
    if (!keyPath || !valueName || !text)
        return false;
    reg::Key key;
    if (reg::Key::Open(reg::Root::User, keyPath, reg::Access::Write, key) != os::kErrorSuccess)
        return false;
    return key.SetString(valueName, text) == os::kErrorSuccess;
}

bool RegGetProductKey(char* buffer, uint32_t size) {
    std::string key = "Software\\Orvane\\";
    if (gIdentity.registryKeyName) {
        key += gIdentity.registryKeyName;
        key += '\\';
        if (gIdentity.versionText)
            key += gIdentity.versionText;
    }
    if (!buffer || key.size() >= size)
        return false;
    return CopyOut(key, buffer, size);
}

bool InstallationKeyName(const char* fullPath, char* buffer, uint32_t size) {
    if (!fullPath || !buffer || size == 0)
        return false;
    std::string name = fullPath;
    size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos && EqualsIgnoreCase(name.c_str() + cut + 1, "bin"))
        name.resize(cut);
    for (char& c : name) {
        if (c == ':')
            c = '.';
        else if (c == '\\')
            c = '/';
    }
    if (name.size() >= size)
        return false;
    return CopyOut(name, buffer, size);
}

bool RegGetInstallationKey(char* buffer, uint32_t size) {
    char product[kPathBufferSize];
    if (!RegGetProductKey(product, sizeof product))
        return false;
    std::string setup = std::string(product) + "\\Setup";
    char installed[kPathBufferSize];
    if (!RegReadString(reg::Root::Machine, setup.c_str(), "LatestInstallPath", installed, sizeof installed))
        return false;
    std::string full = os::FullPath(installed);
    if (full.empty() || full.size() >= kPathBufferSize)
        return false;
    char name[kPathBufferSize];
    if (!InstallationKeyName(full.c_str(), name, sizeof name))
        return false;
    std::string key = std::string(product) + "\\Installations\\" + name;
    if (!buffer || key.size() >= size)
        return false;
    return CopyOut(key, buffer, size);
}

bool RegGetProductFilePath(const char* name, char* buffer, uint32_t size) {
    if (!name || !buffer || size == 0)
        return false;
    buffer[0] = '\0';
    char key[kPathBufferSize + 64];
    std::string value(kPathBufferSize, '\0');
    bool found = false;
    if (RegGetInstallationKey(key, sizeof key)) {
        std::string filePaths = std::string(key) + "\\FilePaths";
        found = RegReadString(reg::Root::Machine, filePaths.c_str(), name, value.data(), kPathBufferSize);
    }
    if (!found && RegGetProductKey(key, sizeof key)) {
        std::string filePaths = std::string(key) + "\\FilePaths";
        found = RegReadString(reg::Root::Machine, filePaths.c_str(), name, value.data(), kPathBufferSize);
    }
    if (!found)
        return false;
    value.resize(std::strlen(value.c_str()));
    if (value.size() >= size)
        return false;
    return CopyOut(value, buffer, size);
}

void AddToPath(const char* folder) {
    // The program search path here is "PATH" with ":" between unquoted folders; an empty entry
    // would mean the current directory, so none is made.
    std::string current;
    ReadSetting("PATH", current);
    std::string addition = current.empty()
                               ? std::string(folder ? folder : "")
                               : std::string(1, os::kSearchPathSeparator) + (folder ? folder : "");
    SetEnvDefault("PATH", current.c_str(), addition.c_str(), true);
}

bool PathOrParentExists(const char* path) {
    if (!path || !*path)
        return false;
    std::string candidate = path;
    for (;;) {
        if (os::PathExists(candidate))
            return true;
        size_t cut = candidate.find_last_of("\\/");
        if (cut == std::string::npos)
            return false;
        candidate.resize(cut);
        if (candidate.empty())
            return os::PathExists("/");
    }
}

void LogOpenHandles() {
    unsigned handles = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        int own = ::dirfd(fds);
        while (struct dirent* entry = ::readdir(fds))
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != own)
                ++handles;
        ::closedir(fds);
    }
    // No graphics or window-manager objects are counted per process here.
    mPrint(0, "Open handles: %4u, GDI objects: %4u, User objects: %4u", handles, 0u, 0u);
}

void SetProductIdentity(const ProductIdentity& identity) {
    gIdentity = identity;
}

const ProductIdentity& CurrentProductIdentity() {
    return gIdentity;
}

void SetTerminalSessionQuery(TerminalSessionQuery query) {
    NoteHookSlot("SetTerminalSessionQuery", query != nullptr);
    gTerminalQuery.store(query);
}

bool QueryTerminalSession(uint32_t* sessionId, char* userName, uint32_t userNameSize) {
    if (sessionId)
        *sessionId = 0;
    if (userName && userNameSize > 0)
        userName[0] = '\0';
    TerminalSessionQuery query = gTerminalQuery.load();
    return query && query(sessionId, userName, userNameSize);
}
