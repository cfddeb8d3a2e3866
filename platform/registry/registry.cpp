#include "platform/registry/registry.h"

#include "platform/os/file_system.h"
#include "platform/os/named_lock.h"

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::registry {

namespace os = platform::os;

namespace {

std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

struct Value {
    std::string name;
    ValueType type = ValueType::String;
    std::string data;
};

struct Node {
    std::string path; // as first written
    std::map<std::string, Value> values;
};

// Keys by their lower-case path; the root key is the empty path and always exists. A key has a node
// only when it was made or written as one; the keys above it exist through it, without nodes of
// their own, so that what a key costs does not grow with the square of its depth.
using Store = std::map<std::string, Node>;

bool HasKeysBelow(const Store& store, const std::string& lower) {
    std::string prefix = lower.empty() ? std::string() : lower + "\\";
    auto it = store.upper_bound(prefix);
    return it != store.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

bool KeyExists(const Store& store, const std::string& lower) {
    return store.count(lower) != 0 || HasKeysBelow(store, lower);
}

// The key's path as the store spells it: its own, or the start of the first key's below it.
std::string Spelling(const Store& store, const std::string& lower) {
    auto it = store.find(lower);
    if (it == store.end())
        it = store.upper_bound(lower + "\\");
    if (it != store.end() && it->first.compare(0, lower.size(), lower) == 0)
        return it->second.path.substr(0, lower.size());
    return lower;
}

// The key's own node, made when the key exists only through the keys below it; null when the key
// does not exist.
Node* NodeOf(Store& store, const std::string& lower) {
    auto it = store.find(lower);
    if (it != store.end())
        return &it->second;
    if (!HasKeysBelow(store, lower))
        return nullptr;
    Node& node = store[lower];
    node.path = Spelling(store, lower);
    return &node;
}

// Removes the key (a normal path) and every key below it; the key above it stays.
os::WinError EraseKeyTree(Store& store, const std::string& normal) {
    std::string lower = Lower(normal);
    if (!KeyExists(store, lower))
        return os::kErrorFileNotFound;
    size_t cut = lower.find_last_of('\\');
    std::string parent = cut == std::string::npos ? std::string() : lower.substr(0, cut);
    std::string parentSpelling = Spelling(store, lower).substr(0, parent.size());
    std::string below = lower + "\\";
    for (auto it = store.lower_bound(lower); it != store.end();) {
        if (it->first == lower || it->first.compare(0, below.size(), below) == 0)
            it = store.erase(it);
        else if (it->first > below)
            break;
        else
            ++it;
    }
    if (!parent.empty() && !KeyExists(store, parent))
        store[parent].path = parentSpelling;
    return os::kErrorSuccess;
}

struct FileIdentity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    long long size = 0;
    long long mtimeSec = 0;
    long mtimeNsec = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct Snapshot {
    std::string file;
    FileIdentity identity;
    Store store;
    WinError error = os::kErrorSuccess; // kErrorBadDb with a problem text when refused
    std::string problem;
};

struct RootState {
    std::mutex mutex;
    std::string overridePath;
    std::shared_ptr<const Snapshot> cache;
};

RootState& State(Root root) {
    static RootState machine, user, classes;
    switch (root) {
    case Root::Machine:
        return machine;
    case Root::User:
        return user;
    case Root::Classes:
        break;
    }
    return classes;
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// A key path in its stored form: "\" between non-empty names, no leading or trailing "\".
// kErrorInvalidParameter for a path that is none, kErrorFilenameExcedRange for one too deep or long.
os::WinError NormalKeyPath(std::string_view path, std::string& out) {
    if (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    out.assign(path);
    if (path.empty())
        return os::kErrorSuccess;
    if (path.size() > kMaxKeyPathLength)
        return os::kErrorFilenameExcedRange;
    size_t start = 0;
    for (uint32_t depth = 1;; ++depth) {
        if (depth > kMaxKeyDepth)
            return os::kErrorFilenameExcedRange;
        size_t end = path.find('\\', start);
        size_t length = (end == std::string_view::npos ? path.size() : end) - start;
        if (length == 0 || length > 255)
            return os::kErrorInvalidParameter;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    for (char c : path)
        if (IsControl(static_cast<unsigned char>(c)))
            return os::kErrorInvalidParameter;
    return os::kErrorSuccess;
}

bool IsNormalKeyPath(std::string_view path, std::string& out) {
    return NormalKeyPath(path, out) == os::kErrorSuccess;
}

// Adds a key; the keys above it exist through it.
void AddKey(Store& store, const std::string& path) {
    std::string lower = Lower(path);
    if (!KeyExists(store, lower))
        store[lower].path = path;
}

// ---- the store file's text ----

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        // Plain characters go in runs.
        size_t run = 0;
        while (run < text.size() && text[run] != '"' && text[run] != '\\' &&
               !IsControl(static_cast<unsigned char>(text[run])))
            ++run;
        out.append(text.data(), run);
        text.remove_prefix(run);
        if (text.empty())
            break;
        char c = text.front();
        text.remove_prefix(1);
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        }
    }
    out += '"';
}

std::string Serialise(const Store& store) {
    std::string out(kStoreHeader);
    out += '\n';
    for (const auto& [lower, node] : store) {
        // Each key once: a key without values that has keys below it exists through them.
        if (node.values.empty() && (lower.empty() || HasKeysBelow(store, lower)))
            continue;
        out += "\n[";
        out += node.path;
        out += "]\n";
        for (const auto& [lowerName, value] : node.values) {
            AppendQuoted(out, value.name);
            if (value.type == ValueType::DWord) {
                uint32_t number = 0;
                for (size_t i = 0; i < 4 && i < value.data.size(); ++i)
                    number |= static_cast<uint32_t>(static_cast<unsigned char>(value.data[i])) << (8 * i);
                char text[24];
                std::snprintf(text, sizeof text, "=dword:%08x\n", static_cast<unsigned>(number));
                out += text;
            } else {
                out += "=sz:";
                AppendQuoted(out, value.data);
                out += '\n';
            }
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text at the start of line, leaving line after its closing quote.
bool ParseQuoted(std::string_view& line, std::string& out) {
    out.clear();
    if (line.empty() || line.front() != '"')
        return false;
    size_t i = 1;
    while (i < line.size()) {
        char c = line[i];
        if (c == '"') {
            line.remove_prefix(i + 1);
            return true;
        }
        if (IsControl(static_cast<unsigned char>(c)))
            return false;
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= line.size())
            return false;
        char e = line[i + 1];
        if (e == '"' || e == '\\') {
            out += e;
            i += 2;
        } else if (e == 'x' && i + 3 < line.size() && HexDigit(line[i + 2]) >= 0 &&
                   HexDigit(line[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(line[i + 2]) * 16 + HexDigit(line[i + 3]));
            i += 4;
        } else {
            return false;
        }
    }
    return false;
}

bool Parse(std::string_view text, Store& store, std::string& problem) {
    store.clear();
    store[""].path = "";
    Node* current = nullptr;
    int number = 0;
    auto fail = [&](const std::string& what) {
        problem = "line " + std::to_string(number) + ": " + what;
        store.clear();
        store[""].path = "";
        return false;
    };
    while (!text.empty() || number == 0) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos)
            return fail("a zero byte");
        if (number == 1) {
            if (line != kStoreHeader)
                return fail("not a key store (the first line is not the store header)");
            continue;
        }
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']')
                return fail("a key line that is not \"[key path]\"");
            std::string path;
            WinError pathError = NormalKeyPath(line.substr(1, line.size() - 2), path);
            if (pathError == os::kErrorFilenameExcedRange)
                return fail("a key path deeper than " + std::to_string(kMaxKeyDepth) +
                            " keys or longer than " + std::to_string(kMaxKeyPathLength) + " characters");
            if (pathError != os::kErrorSuccess || path.empty() || path.size() != line.size() - 2)
                return fail("an invalid key path");
            std::string lower = Lower(path);
            if (store.count(lower))
                return fail("a key written twice");
            current = &store[lower];
            current->path = path;
            continue;
        }
        if (line.front() != '"')
            return fail("a line that is neither a key nor a value");
        if (!current)
            return fail("a value before the first key");
        Value value;
        if (!ParseQuoted(line, value.name))
            return fail("a value name that is not a closed quoted text");
        if (line.substr(0, 4) == "=sz:") {
            line.remove_prefix(4);
            value.type = ValueType::String;
            if (!ParseQuoted(line, value.data) || !line.empty())
                return fail("a text value that is not one closed quoted text");
        } else if (line.substr(0, 7) == "=dword:") {
            line.remove_prefix(7);
            if (line.size() != 8)
                return fail("a number value that is not eight hexadecimal digits");
            uint32_t n = 0;
            for (char c : line) {
                int digit = HexDigit(c);
                if (digit < 0)
                    return fail("a number value that is not eight hexadecimal digits");
                n = n * 16 + static_cast<uint32_t>(digit);
            }
            value.type = ValueType::DWord;
            value.data.assign(reinterpret_cast<const char*>(&n), 4);
        } else {
            return fail("a value of unknown type");
        }
        std::string lowerName = Lower(value.name);
        if (current->values.count(lowerName))
            return fail("a value written twice");
        current->values.emplace(std::move(lowerName), std::move(value));
    }
    return true;
}

// ---- loading and writing ----

std::string DefaultStoreFile(Root root) {
    if (root == Root::Machine || root == Root::Classes) {
        std::string installation = os::InstallationFromExecutable();
        if (installation.empty())
            return {};
        return installation + (root == Root::Machine ? "/registry/machine.reg" : "/registry/classes.reg");
    }
    std::string config = os::UserConfigDirectory();
    return config.empty() ? std::string() : config + "/tavrin/user.reg";
}

std::string FileOf(RootState& state, Root root) {
    return state.overridePath.empty() ? DefaultStoreFile(root) : state.overridePath;
}

FileIdentity Identify(const std::string& file) {
    FileIdentity id;
    struct stat st;
    if (::stat(file.c_str(), &st) != 0)
        return id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = static_cast<long long>(st.st_size);
    id.mtimeSec = static_cast<long long>(st.st_mtim.tv_sec);
    id.mtimeNsec = st.st_mtim.tv_nsec;
    return id;
}

// The store as its file holds it now; called with the root's mutex held.
std::shared_ptr<const Snapshot> LoadLocked(RootState& state, Root root) {
    std::string file = FileOf(state, root);
    FileIdentity identity = Identify(file);
    if (state.cache && state.cache->file == file && state.cache->identity == identity)
        return state.cache;
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->file = file;
    snapshot->identity = identity;
    snapshot->store[""].path = "";
    if (identity.exists) {
        std::string text;
        WinError error = os::ReadWholeFile(file, text, kMaxStoreBytes);
        if (error == os::kErrorInvalidData) {
            snapshot->error = os::kErrorBadDb;
            snapshot->problem = "'" + file + "' is larger than a key store may be";
        } else if (error != os::kErrorSuccess) {
            snapshot->error = error;
            snapshot->problem = "'" + file + "' cannot be read: " + os::WinErrorText(error);
        } else if (!Parse(text, snapshot->store, snapshot->problem)) {
            snapshot->error = os::kErrorBadDb;
            snapshot->problem = "'" + file + "' is not a sound key store, " + snapshot->problem;
        }
    }
    state.cache = snapshot;
    return snapshot;
}

std::shared_ptr<const Snapshot> Load(Root root, WinError& error) {
    RootState& state = State(root);
    std::lock_guard guard(state.mutex);
    if (FileOf(state, root).empty()) {
        error = os::kErrorPathNotFound;
        return nullptr;
    }
    auto snapshot = LoadLocked(state, root);
    error = snapshot->error;
    return error == os::kErrorSuccess ? snapshot : nullptr;
}

// Whether the store file could be replaced: its folder (or the nearest one that exists) is writable,
// and so is the file itself when it exists.
bool StoreWritable(const std::string& file) {
    if (file.empty())
        return false;
    if (os::PathExists(file) && ::access(file.c_str(), W_OK) != 0)
        return false;
    std::string folder = file;
    for (;;) {
        size_t cut = folder.find_last_of('/');
        if (cut == std::string::npos)
            return false;
        folder.resize(cut == 0 ? 1 : cut);
        if (os::PathExists(folder))
            return os::IsDirectory(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
        if (cut == 0)
            return false;
    }
}

// Changes the store as one step under its lock file: read the current file, change it, replace it.
template <typename Change> WinError Mutate(Root root, Change change) {
    RootState& state = State(root);
    std::string file;
    {
        std::lock_guard guard(state.mutex);
        file = FileOf(state, root);
    }
    if (file.empty())
        return os::kErrorPathNotFound;
    if (!StoreWritable(file))
        return os::kErrorAccessDenied;
    size_t cut = file.find_last_of('/');
    if (cut != std::string::npos && cut > 0) {
        WinError error = os::CreateDirectories(file.substr(0, cut));
        if (error != os::kErrorSuccess)
            return error;
    }
    os::FileLock lock;
    WinError error = lock.Acquire(file + ".lock", true);
    if (error != os::kErrorSuccess)
        return error;
    std::lock_guard guard(state.mutex);
    auto snapshot = LoadLocked(state, root);
    if (snapshot->error != os::kErrorSuccess)
        return snapshot->error;
    Store store = snapshot->store;
    error = change(store);
    if (error != os::kErrorSuccess)
        return error;
    std::string text = Serialise(store);
    // A store the reader would refuse is never written: the change is refused instead.
    if (text.size() > kMaxStoreBytes)
        return os::kErrorRegistryQuotaLimit;
    error = os::WriteFileAtomically(file, text);
    if (error != os::kErrorSuccess)
        return error;
    auto written = std::make_shared<Snapshot>();
    written->file = file;
    written->identity = Identify(file);
    written->store = std::move(store);
    state.cache = std::move(written);
    return os::kErrorSuccess;
}

} // namespace

std::string StoreFile(Root root) {
    RootState& state = State(root);
    std::lock_guard guard(state.mutex);
    return FileOf(state, root);
}

void SetStoreFile(Root root, std::string path) {
    RootState& state = State(root);
    std::lock_guard guard(state.mutex);
    state.overridePath = std::move(path);
    state.cache.reset();
}

std::string StoreProblem(Root root) {
    RootState& state = State(root);
    std::lock_guard guard(state.mutex);
    if (FileOf(state, root).empty())
        return {};
    return LoadLocked(state, root)->problem;
}

WinError Key::Open(Root root, std::string_view path, Access access, Key& key) {
    key = Key();
    std::string normal;
    if (!IsNormalKeyPath(path, normal))
        return os::kErrorFileNotFound;
    WinError error;
    auto snapshot = Load(root, error);
    if (!snapshot)
        return error;
    if (!KeyExists(snapshot->store, Lower(normal)))
        return os::kErrorFileNotFound;
    if (access == Access::Write && !StoreWritable(snapshot->file))
        return os::kErrorAccessDenied;
    key.root_ = root;
    key.path_ = normal;
    key.access_ = access;
    key.open_ = true;
    return os::kErrorSuccess;
}

WinError Key::Create(Root root, std::string_view path, Key& key) {
    key = Key();
    std::string normal;
    WinError error = NormalKeyPath(path, normal);
    if (error != os::kErrorSuccess)
        return error;
    error = Mutate(root, [&](Store& store) {
        if (KeyExists(store, Lower(normal)))
            return os::kErrorAlreadyExists; // nothing to write
        AddKey(store, normal);
        return os::kErrorSuccess;
    });
    if (error != os::kErrorSuccess && error != os::kErrorAlreadyExists)
        return error;
    return Open(root, normal, Access::Write, key);
}

WinError Key::Delete(Root root, std::string_view path) {
    std::string normal;
    if (!IsNormalKeyPath(path, normal) || normal.empty())
        return os::kErrorInvalidParameter;
    return Mutate(root, [&](Store& store) { return EraseKeyTree(store, normal); });
}

namespace {
// The values of an open key in a fresh snapshot, which values keeps alive; null, and the error, when
// the store cannot be read, the key was deleted, or the key exists without values (noValues).
const std::map<std::string, Value>* ValuesOfKey(Root root, const std::string& path, WinError noValues,
                                                std::shared_ptr<const Snapshot>& snapshot, WinError& error) {
    snapshot = Load(root, error);
    if (!snapshot)
        return nullptr;
    std::string lower = Lower(path);
    auto node = snapshot->store.find(lower);
    if (node == snapshot->store.end()) {
        error = KeyExists(snapshot->store, lower) ? noValues : os::kErrorKeyDeleted;
        return nullptr;
    }
    return &node->second.values;
}
} // namespace

WinError Key::GetValue(std::string_view name, ValueType& type, std::string& data) const {
    if (!open_)
        return os::kErrorInvalidHandle;
    std::shared_ptr<const Snapshot> snapshot;
    WinError error;
    const auto* values = ValuesOfKey(root_, path_, os::kErrorFileNotFound, snapshot, error);
    if (values == nullptr)
        return error;
    auto value = values->find(Lower(name));
    if (value == values->end())
        return os::kErrorFileNotFound;
    type = value->second.type;
    data = value->second.data;
    return os::kErrorSuccess;
}

WinError Key::GetString(std::string_view name, std::string& text) const {
    ValueType type;
    std::string data;
    WinError error = GetValue(name, type, data);
    if (error != os::kErrorSuccess)
        return error;
    if (type != ValueType::String)
        return os::kErrorInvalidData;
    text = std::move(data);
    return os::kErrorSuccess;
}

WinError Key::GetDWord(std::string_view name, uint32_t& number) const {
    ValueType type;
    std::string data;
    WinError error = GetValue(name, type, data);
    if (error != os::kErrorSuccess)
        return error;
    if (type != ValueType::DWord || data.size() != 4)
        return os::kErrorInvalidData;
    number = 0;
    for (size_t i = 0; i < 4; ++i)
        number |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    return os::kErrorSuccess;
}

WinError Key::SetValue(std::string_view name, ValueType type, std::string data) {
    if (!open_)
        return os::kErrorInvalidHandle;
    // Values live in keys; the store's root holds keys only.
    if (access_ != Access::Write || path_.empty())
        return os::kErrorAccessDenied;
    if (name.size() + data.size() > kMaxStoreBytes)
        return os::kErrorRegistryQuotaLimit;
    return Mutate(root_, [&](Store& store) {
        Node* node = NodeOf(store, Lower(path_));
        if (!node)
            return os::kErrorKeyDeleted;
        Value& value = node->values[Lower(name)];
        value.name.assign(name);
        value.type = type;
        value.data = std::move(data);
        return os::kErrorSuccess;
    });
}

WinError Key::SetString(std::string_view name, std::string_view text) {
    return SetValue(name, ValueType::String, std::string(text));
}

WinError Key::SetDWord(std::string_view name, uint32_t number) {
    std::string data(4, '\0');
    for (size_t i = 0; i < 4; ++i)
        data[i] = static_cast<char>((number >> (8 * i)) & 0xff);
    return SetValue(name, ValueType::DWord, std::move(data));
}

WinError Key::DeleteValue(std::string_view name) {
    if (!open_)
        return os::kErrorInvalidHandle;
    if (access_ != Access::Write)
        return os::kErrorAccessDenied;
    return Mutate(root_, [&](Store& store) {
        std::string lower = Lower(path_);
        auto node = store.find(lower);
        if (node == store.end())
            return KeyExists(store, lower) ? os::kErrorFileNotFound : os::kErrorKeyDeleted;
        return node->second.values.erase(Lower(name)) ? os::kErrorSuccess : os::kErrorFileNotFound;
    });
}

WinError Key::EnumSubKey(uint32_t index, std::string& name) const {
    if (!open_)
        return os::kErrorInvalidHandle;
    WinError error;
    auto snapshot = Load(root_, error);
    if (!snapshot)
        return error;
    std::string lower = Lower(path_);
    if (!KeyExists(snapshot->store, lower))
        return os::kErrorKeyDeleted;
    // The names of the keys directly below, each spelled as the store first has it.
    std::string prefix = lower.empty() ? std::string() : lower + "\\";
    std::map<std::string, std::string> names;
    for (auto it = snapshot->store.upper_bound(prefix); it != snapshot->store.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0)
            break;
        size_t end = it->first.find('\\', prefix.size());
        size_t length = (end == std::string::npos ? it->first.size() : end) - prefix.size();
        names.emplace(it->first.substr(prefix.size(), length), it->second.path.substr(prefix.size(), length));
    }
    if (index >= names.size())
        return os::kErrorNoMoreItems;
    name = std::next(names.begin(), index)->second;
    return os::kErrorSuccess;
}

WinError Key::EnumValue(uint32_t index, std::string& name) const {
    if (!open_)
        return os::kErrorInvalidHandle;
    std::shared_ptr<const Snapshot> snapshot;
    WinError error;
    const auto* values = ValuesOfKey(root_, path_, os::kErrorNoMoreItems, snapshot, error);
    if (values == nullptr)
        return error;
    if (index >= values->size())
        return os::kErrorNoMoreItems;
    name = std::next(values->begin(), index)->second.name;
    return os::kErrorSuccess;
}

// ---- several changes as one write ----

namespace {
Store& StoreOf(void* store) {
    return *static_cast<Store*>(store);
}
} // namespace

bool StoreEdit::KeyExists(std::string_view path) const {
    std::string normal;
    return IsNormalKeyPath(path, normal) && registry::KeyExists(StoreOf(store_), Lower(normal));
}

bool StoreEdit::HasSubKeys(std::string_view path) const {
    std::string normal;
    return IsNormalKeyPath(path, normal) && HasKeysBelow(StoreOf(store_), Lower(normal));
}

bool StoreEdit::HasValues(std::string_view path) const {
    std::string normal;
    if (!IsNormalKeyPath(path, normal))
        return false;
    auto node = StoreOf(store_).find(Lower(normal));
    return node != StoreOf(store_).end() && !node->second.values.empty();
}

WinError StoreEdit::CreateKey(std::string_view path) {
    std::string normal;
    WinError error = NormalKeyPath(path, normal);
    if (error == os::kErrorSuccess && normal.empty())
        error = os::kErrorInvalidParameter;
    if (error == os::kErrorSuccess)
        AddKey(StoreOf(store_), normal);
    return error;
}

WinError StoreEdit::DeleteKey(std::string_view path) {
    std::string normal;
    if (!IsNormalKeyPath(path, normal) || normal.empty())
        return os::kErrorInvalidParameter;
    return EraseKeyTree(StoreOf(store_), normal);
}

WinError StoreEdit::SetString(std::string_view path, std::string_view name, std::string_view text) {
    WinError error = CreateKey(path);
    if (error != os::kErrorSuccess)
        return error;
    std::string normal;
    NormalKeyPath(path, normal);
    Value& value = NodeOf(StoreOf(store_), Lower(normal))->values[Lower(name)];
    value.name.assign(name);
    value.type = ValueType::String;
    value.data.assign(text);
    return os::kErrorSuccess;
}

WinError StoreEdit::DeleteValue(std::string_view path, std::string_view name) {
    std::string normal;
    if (!IsNormalKeyPath(path, normal))
        return os::kErrorFileNotFound;
    auto node = StoreOf(store_).find(Lower(normal));
    if (node == StoreOf(store_).end())
        return os::kErrorFileNotFound;
    return node->second.values.erase(Lower(name)) ? os::kErrorSuccess : os::kErrorFileNotFound;
}

WinError EditStore(Root root, const std::function<WinError(StoreEdit&)>& edit) {
    return Mutate(root, [&](Store& store) {
        StoreEdit editor(&store);
        return edit(editor);
    });
}

} // namespace platform::registry
