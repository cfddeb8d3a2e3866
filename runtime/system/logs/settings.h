#pragma once
// Settings: the process environment, read by name. Names are found without regard to case (the
// system's rule); a variable set to an empty text counts as not set. Folder and file settings get
// their defaults at start-up (folders.h); the installation's registry values and the user's copy of
// the folder values are read and written here.

#include <cstdint>

namespace platform::registry {
enum class Root;
}

// Path buffers hold this many characters, terminator included.
inline constexpr uint32_t kPathBufferSize = 260;

// The setting's value in a buffer of the calling thread, valid until that thread's next call; null
// when it is not set. The buffer only grows, so two calls in a row return the same pointer unless the
// second value is longer than any before.
const char* GetEnvRef(const char* name);
// Copies the value into buffer (cut to size - 1 characters); true when the setting is set.
bool GetEnvVar(const char* name, char* buffer, uint32_t size);
// Sets the setting (under the spelling it already has when it exists in another letter case).
bool SetEnvVar(const char* name, const char* value);

// Leaves an existing setting alone (1) unless force; otherwise sets it to prefix + suffix (0), or
// refuses a joined text of 512 characters or more (-1).
int32_t SetEnvDefault(const char* name, const char* prefix, const char* suffix, bool force);
// The existing setting (unless force), else the installation's file-path value of that name, else
// prefix + suffix (false, nothing set, when that does not fit a path buffer). The value is set and
// copied into the user's FilePaths key of the installation when that key exists.
bool SetEnvFromRegOrDefault(const char* name, const char* prefix, const char* suffix, bool force);

// The installation's FilePaths value of that name, else the product's; true only for a non-empty
// text that fits a path buffer.
bool RegGetProductFilePath(const char* name, char* buffer, uint32_t size);
// "Software\Orvane\<registry key name>\<version>".
bool RegGetProductKey(char* buffer, uint32_t size);
// The product key followed by "\Installations\" and the installation's key name; false when the
// product's setup key gives no installation.
bool RegGetInstallationKey(char* buffer, uint32_t size);
// The key name of an installation folder: a last component "bin" removed, ":" made "." and "\" made "/".
bool InstallationKeyName(const char* fullPath, char* buffer, uint32_t size);
// A non-empty text value of a key; empty output and false on any failure.
bool RegReadString(platform::registry::Root root, const char* keyPath, const char* valueName, char* buffer,
                   uint32_t size);
// Stores a text value in an existing key of the user key; false when the key cannot be opened for
// writing or the write fails. Never creates the key.
bool RegSetUserString(const char* keyPath, const char* valueName, const char* text);

// Appends the folder to the program search path ("PATH"); a result of 512 characters or more leaves
// it unchanged.
void AddToPath(const char* folder);
// True when the path or one of its ancestors exists; false for an empty path.
bool PathOrParentExists(const char* path);

// Writes the number of the process's open descriptors to the session log.
void LogOpenHandles();

// The running product, as the application shell selects it before start-up. Null members are
// missing parts of the identity.
struct ProductIdentity {
    const char* displayName = nullptr;
    const char* registryKeyName = nullptr;
    const char* versionText = nullptr;
};
void SetProductIdentity(const ProductIdentity& identity);
const ProductIdentity& CurrentProductIdentity();

// Terminal sessions: the answer whether the process runs in a terminal session, with its session
// number and user name. Until one is registered no session is a terminal session.
using TerminalSessionQuery = bool (*)(uint32_t* sessionId, char* userName, uint32_t userNameSize);
void SetTerminalSessionQuery(TerminalSessionQuery query);
bool QueryTerminalSession(uint32_t* sessionId, char* userName, uint32_t userNameSize);
