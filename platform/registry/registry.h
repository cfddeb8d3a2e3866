#pragma once
// The machine key, the user key and the classes root: file-backed key stores with the same key paths, value
// names and value types as the system uses. Key paths use "\" between key names, and key and value
// names are compared without regard to case.
//
// Each store is one text file, read afresh when it changed and replaced as a whole on every write
// (written beside it and renamed over it, under a lock file, so that processes sharing a store never
// lose each other's writes and never see a half-written file). A store file that is not exactly in
// the store's format is refused: its keys cannot be opened and it is never written over.

#include "platform/os/win_error.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::registry {

using platform::os::WinError;

enum class Root {
    Machine, // the installation's store: <installation>/registry/machine.reg
    User,    // the user's store: $XDG_CONFIG_HOME/tavrin/user.reg
    Classes, // the machine's component classes and file types: <installation>/registry/classes.reg
};

enum class ValueType : uint32_t {
    String = 1, // text (the system's 8-bit text, without terminator)
    DWord = 4,  // 32-bit number
};

enum class Access { Read, Write };

// The file that holds a store.
std::string StoreFile(Root root);
// Puts a store into another file (an empty path restores the default).
void SetStoreFile(Root root, std::string path);
// Why the store's file was refused, with its path and line; empty while the store is sound.
std::string StoreProblem(Root root);

// An open key. Every operation reads or writes the store file; a key deleted meanwhile by another
// process answers kErrorKeyDeleted.
class Key {
public:
    Key() = default;

    // Opens an existing key: kErrorFileNotFound when it does not exist, kErrorAccessDenied when write
    // access is asked and the store cannot be written, kErrorBadDb when the store file is refused.
    static WinError Open(Root root, std::string_view path, Access access, Key& key);
    // Opens a key for writing, creating it and every missing key above it. kErrorInvalidParameter for
    // a path that is no key path, kErrorFilenameExcedRange for one deeper or longer than a key may be.
    static WinError Create(Root root, std::string_view path, Key& key);
    // Deletes a key with everything below it.
    static WinError Delete(Root root, std::string_view path);

    bool IsOpen() const { return open_; }
    const std::string& Path() const { return path_; }

    // kErrorFileNotFound for a missing value.
    WinError GetValue(std::string_view name, ValueType& type, std::string& data) const;
    // A text value; kErrorInvalidData when the value is not text.
    WinError GetString(std::string_view name, std::string& text) const;
    WinError GetDWord(std::string_view name, uint32_t& number) const;

    WinError SetString(std::string_view name, std::string_view text);
    WinError SetDWord(std::string_view name, uint32_t number);
    WinError DeleteValue(std::string_view name);

    // The name of the index-th key directly below this one, in the order of their names without
    // regard to case; kErrorNoMoreItems past the last.
    WinError EnumSubKey(uint32_t index, std::string& name) const;
    // The name of the index-th value of this key, in the order of the names without regard to case;
    // kErrorNoMoreItems past the last.
    WinError EnumValue(uint32_t index, std::string& name) const;

private:
    WinError SetValue(std::string_view name, ValueType type, std::string data);

    Root root_ = Root::Machine;
    std::string path_;
    Access access_ = Access::Read;
    bool open_ = false;
};

// Several changes to one store made as one write, for a caller that reads and changes many keys (the
// registrar). Paths are full key paths in the store; they are checked as Key::Create checks them.
class StoreEdit {
public:
    bool KeyExists(std::string_view path) const;
    // Whether the key has keys below it, and whether it holds values.
    bool HasSubKeys(std::string_view path) const;
    bool HasValues(std::string_view path) const;

    // Creates the key and every missing key above it.
    WinError CreateKey(std::string_view path);
    // Deletes the key with everything below it; kErrorFileNotFound when it does not exist.
    WinError DeleteKey(std::string_view path);
    // Creates the key when it is missing.
    WinError SetString(std::string_view path, std::string_view name, std::string_view text);
    // kErrorFileNotFound when the key or the value does not exist.
    WinError DeleteValue(std::string_view path, std::string_view name);

private:
    friend WinError EditStore(Root, const std::function<WinError(StoreEdit&)>&);
    explicit StoreEdit(void* store) : store_(store) {}
    void* store_;
};

// Runs the edit against the store's current content under the store's lock and writes the result
// once. When the edit returns an error the store is left as it was.
WinError EditStore(Root root, const std::function<WinError(StoreEdit&)>& edit);

// The first line of every store file.
constexpr std::string_view kStoreHeader = "TAVRIN KEY STORE 1";
// Larger store files are refused rather than read, and a change that would make the file larger is
// refused (kErrorRegistryQuotaLimit).
constexpr uint64_t kMaxStoreBytes = 16u << 20;
// Key paths deeper or longer are refused: by the reader (the store's problem names the line) and by
// Key::Create and StoreEdit (kErrorFilenameExcedRange).
constexpr uint32_t kMaxKeyDepth = 512;
constexpr uint32_t kMaxKeyPathLength = 4096;

} // namespace platform::registry
