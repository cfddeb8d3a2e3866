#include "platform/storage/folder_store.h"

#include "platform/storage/document_store.h"
#include "platform/storage/store_internal.h"
#include "platform/storage/store_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace platform::storage {

namespace {

constexpr char kCatalogue[] = "catalogue";
constexpr char kCatalogueTemporary[] = "catalogue.tmp";
constexpr char kLockFile[] = ".lock";
constexpr char kHeader[] = "TavrinFolderStorage";
// Format 2 adds reservation lines ("R") and the lines of kept files ("F"); format 1 is read as well.
constexpr int kFormat = 2;

struct Entry {
    GUID parent{};
    GUID visibleParent{};
    GUID controller{};
    std::u16string kind;
    std::u16string name;
    std::u16string saveDate;
    int64_t revision = 0;
    int64_t position = 0;
    bool hasIcon = false;
};

// A file kept with an object: its text lies in a file of its own, named by object and revision.
struct FileKey {
    GUID object{};
    std::u16string name;
    friend bool operator<(const FileKey& a, const FileKey& b) {
        if (GuidLess()(a.object, b.object))
            return true;
        if (GuidLess()(b.object, a.object))
            return false;
        return a.name < b.name;
    }
};

struct FileEntry {
    int32_t kind = 29;
    int64_t revision = 0;
};

struct Catalogue {
    int64_t revisionCounter = 0;
    int64_t nextPosition = 1;
    std::map<GUID, Entry, GuidLess> entries;
    std::map<GUID, StoredReservation, GuidLess> reservations;
    std::map<FileKey, FileEntry> files;
};

// The catalogue's own identity on disk, to notice that a commit elsewhere replaced it.
struct FileStamp {
    ino_t inode = 0;
    int64_t modified = 0;
    off_t size = -1;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::string Escape(const std::u16string& text) {
    std::string utf8 = ToUtf8(text);
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            static const char kDigits[] = "0123456789ABCDEF";
            out += '%';
            out += kDigits[static_cast<unsigned char>(c) >> 4];
            out += kDigits[c & 15];
        } else {
            out += c;
        }
    }
    return out;
}

bool Unescape(std::string_view text, std::u16string* out) {
    std::string utf8;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            utf8 += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        int high = hex(text[i + 1]), low = hex(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        utf8 += static_cast<char>(high << 4 | low);
        i += 2;
    }
    *out = FromUtf8(utf8);
    return true;
}

bool ParseNumber(std::string_view text, int64_t* value) {
    if (text.empty() || text.size() > 18)
        return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t end = line.find(separator, start);
        fields.push_back(
            line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

std::string FormatCatalogue(const Catalogue& catalogue) {
    std::string text = std::string(kHeader) + "\t" + std::to_string(kFormat) + "\t" +
                       std::to_string(catalogue.revisionCounter) + "\t" +
                       std::to_string(catalogue.nextPosition) + "\n";
    text.reserve(catalogue.entries.size() * 200);
    for (const auto& [target, e] : catalogue.entries) {
        text += GuidHex(target) + '\t' + GuidHex(e.parent) + '\t' + GuidHex(e.visibleParent) + '\t' +
                GuidHex(e.controller) + '\t' + std::to_string(e.revision) + '\t' +
                std::to_string(e.position) + '\t' + (e.hasIcon ? '1' : '0') + '\t' + Escape(e.saveDate) +
                '\t' + Escape(e.kind) + '\t' + Escape(e.name) + '\n';
    }
    for (const auto& [target, r] : catalogue.reservations) {
        text += "R\t" + GuidHex(target) + '\t' + GuidHex(r.environment) + '\t' + std::to_string(r.flag) +
                '\t' + Escape(r.workplace) + '\t' + Escape(r.user) + '\t' + Escape(r.time) + '\t' +
                Escape(r.comment) + '\n';
    }
    for (const auto& [key, f] : catalogue.files) {
        text += "F\t" + GuidHex(key.object) + '\t' + std::to_string(f.revision) + '\t' +
                std::to_string(f.kind) + '\t' + Escape(key.name) + '\n';
    }
    return text;
}

bool ParseCatalogue(std::string_view text, Catalogue* catalogue) {
    std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.empty() || !lines.back().empty())
        return false; // the last line must be complete
    lines.pop_back();
    if (lines.empty())
        return false;
    std::vector<std::string_view> header = Split(lines[0], '\t');
    int64_t format = 0;
    if (header.size() != 4 || header[0] != kHeader || !ParseNumber(header[1], &format) ||
        (format != 1 && format != kFormat) || !ParseNumber(header[2], &catalogue->revisionCounter) ||
        !ParseNumber(header[3], &catalogue->nextPosition))
        return false;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string_view> f = Split(lines[i], '\t');
        if (format >= 2 && !f.empty() && f[0] == "R") {
            StoredReservation r;
            int64_t flag = 0;
            if (f.size() != 8 || !GuidFromHex(f[1], &r.target) || !GuidFromHex(f[2], &r.environment) ||
                !ParseNumber(f[3], &flag) || flag > INT32_MAX || !Unescape(f[4], &r.workplace) ||
                !Unescape(f[5], &r.user) || !Unescape(f[6], &r.time) || !Unescape(f[7], &r.comment))
                return false;
            r.flag = static_cast<int32_t>(flag);
            if (!catalogue->reservations.emplace(r.target, std::move(r)).second)
                return false;
            continue;
        }
        if (format >= 2 && !f.empty() && f[0] == "F") {
            FileKey key;
            FileEntry file;
            int64_t kind = 0;
            if (f.size() != 5 || !GuidFromHex(f[1], &key.object) || !ParseNumber(f[2], &file.revision) ||
                !ParseNumber(f[3], &kind) || kind > 29 || !Unescape(f[4], &key.name))
                return false;
            file.kind = static_cast<int32_t>(kind);
            if (!catalogue->files.emplace(std::move(key), file).second)
                return false;
            continue;
        }
        GUID target;
        Entry e;
        if (f.size() != 10 || !GuidFromHex(f[0], &target) || !GuidFromHex(f[1], &e.parent) ||
            !GuidFromHex(f[2], &e.visibleParent) || !GuidFromHex(f[3], &e.controller) ||
            !ParseNumber(f[4], &e.revision) || !ParseNumber(f[5], &e.position) ||
            (f[6] != "0" && f[6] != "1") || !Unescape(f[7], &e.saveDate) || !Unescape(f[8], &e.kind) ||
            !Unescape(f[9], &e.name))
            return false;
        e.hasIcon = f[6] == "1";
        if (!catalogue->entries.emplace(target, std::move(e)).second)
            return false;
    }
    return true;
}

std::string ContentName(const GUID& target, int64_t revision, const char* extension) {
    return GuidHex(target) + "-" + std::to_string(revision) + extension;
}

constexpr char kFileExtension[] = ".file";

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

class FolderStore final : public DocumentStore {
public:
    static HRESULT Open(const std::string& folder, uint32_t busyMs, std::shared_ptr<Session> session,
                        bool cleanUp, ComPtr<DocumentStore>* out) {
        auto* store = new FolderStore(folder, busyMs, std::move(session));
        ComPtr<DocumentStore> held = ComPtr<DocumentStore>::Adopt(store);
        HRESULT hr = store->Connect(cleanUp);
        if (FAILED(hr))
            return hr;
        *out = std::move(held);
        return S_OK;
    }

protected:
    HRESULT Begin() override {
        HRESULT hr = Lock();
        if (FAILED(hr))
            return hr;
        hr = Refresh();
        if (FAILED(hr)) {
            Unlock();
            return hr;
        }
        working_ = committed_;
        written_.clear();
        obsolete_.clear();
        return S_OK;
    }

    HRESULT Commit() override {
        if (!working_)
            return Fail(NY_E_NOTRANSACTION, "No transaction is open.");
        std::string text = FormatCatalogue(*working_);
        std::string temporary = Path(kCatalogueTemporary);
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && WriteAll(fd, text.data(), text.size());
        // The texts written in the transaction and the new catalogue reach the disk before the
        // rename makes them the committed state.
        ok = ok && SyncData(fd);
        if (fd >= 0)
            ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.c_str(), Path(kCatalogue).c_str()) == 0;
        if (!ok) {
            int error = errno;
            ::unlink(temporary.c_str());
            Rollback();
            return Fail(NY_E_DATABASE,
                        "Cannot commit to the storage folder '" + folder_ + "': " + std::strerror(error));
        }
        SyncFolder();
        for (const std::string& name : obsolete_)
            ::unlink(Path(name).c_str());
        committed_ = std::move(*working_);
        working_.reset();
        stamp_ = Stamp();
        written_.clear();
        obsolete_.clear();
        Unlock();
        return S_OK;
    }

    HRESULT Rollback() override {
        for (const std::string& name : written_)
            ::unlink(Path(name).c_str());
        written_.clear();
        obsolete_.clear();
        undo_.clear();
        undoReservations_.clear();
        undoFiles_.clear();
        working_.reset();
        Unlock();
        return S_OK;
    }

    HRESULT BeginStep() override {
        undo_.clear();
        undoReservations_.clear();
        undoFiles_.clear();
        undoCounter_ = working_->revisionCounter;
        undoPosition_ = working_->nextPosition;
        undoWritten_ = written_.size();
        undoObsolete_ = obsolete_.size();
        stepping_ = true;
        return S_OK;
    }

    void EndStep(bool keep) override {
        if (!keep) {
            for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
                if (it->second)
                    working_->entries[it->first] = *it->second;
                else
                    working_->entries.erase(it->first);
            }
            for (auto it = undoReservations_.rbegin(); it != undoReservations_.rend(); ++it) {
                if (it->second)
                    working_->reservations[it->first] = *it->second;
                else
                    working_->reservations.erase(it->first);
            }
            for (auto it = undoFiles_.rbegin(); it != undoFiles_.rend(); ++it) {
                if (it->second)
                    working_->files[it->first] = *it->second;
                else
                    working_->files.erase(it->first);
            }
            working_->revisionCounter = undoCounter_;
            working_->nextPosition = undoPosition_;
            for (size_t i = undoWritten_; i < written_.size(); ++i)
                ::unlink(Path(written_[i]).c_str());
            written_.resize(undoWritten_);
            obsolete_.resize(undoObsolete_);
        }
        undo_.clear();
        undoReservations_.clear();
        undoFiles_.clear();
        stepping_ = false;
    }

    HRESULT Fetch(const GUID& target, StoredHead* head, std::u16string* content, bool* found) override {
        for (int attempt = 0;; ++attempt) {
            if (!working_) {
                HRESULT hr = Refresh();
                if (FAILED(hr))
                    return hr;
            }
            const Catalogue& catalogue = working_ ? *working_ : committed_;
            auto it = catalogue.entries.find(target);
            *found = it != catalogue.entries.end();
            if (!*found)
                return S_OK;
            const Entry& e = it->second;
            *head = {e.parent, e.kind, e.name, e.saveDate, e.revision};
            if (content == nullptr)
                return S_OK;
            std::string bytes;
            int error = ReadWholeFile(Path(ContentName(target, e.revision, ".xml")), &bytes);
            if (error == 0) {
                if (bytes.size() % 2 != 0)
                    return Fail(NY_E_CORRUPT, "The stored text of " + GuidLabel(target) + " is damaged.");
                content->assign(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
                return S_OK;
            }
            // A commit elsewhere replaced the text since the catalogue was read: read it again.
            if (error != ENOENT || working_ || attempt == 3)
                return Fail(error == ENOENT ? NY_E_CORRUPT : NY_E_DATABASE,
                            "Cannot read the stored text of " + GuidLabel(target) + ": " +
                                std::strerror(error));
        }
    }

    HRESULT Put(const StoredRecord& r) override {
        Catalogue& catalogue = *working_;
        if (r.replaces) {
            auto stored = catalogue.entries.find(r.target);
            if (stored == catalogue.entries.end() || stored->second.revision != *r.replaces)
                return NY_E_STALE;
        }
        std::string name = ContentName(r.target, r.head.revision, ".xml");
        HRESULT hr = WriteFile(name, r.content->data(), r.content->size() * 2);
        if (FAILED(hr))
            return hr;
        if (r.icon) {
            hr = WriteFile(ContentName(r.target, r.head.revision, ".icon"), r.icon->data(), r.icon->size());
            if (FAILED(hr))
                return hr;
        }
        auto it = catalogue.entries.find(r.target);
        Entry e;
        if (it != catalogue.entries.end()) {
            Remember(r.target, &it->second);
            MarkObsolete(r.target, it->second);
            e.position = it->second.position;
        } else {
            Remember(r.target, nullptr);
            e.position = catalogue.nextPosition++;
        }
        e.parent = r.head.parent;
        e.visibleParent = r.visibleParent;
        e.controller = r.controller;
        e.kind = r.head.kind;
        e.name = r.head.name;
        e.saveDate = r.head.saveDate;
        e.revision = r.head.revision;
        e.hasIcon = r.icon != nullptr;
        catalogue.entries[r.target] = std::move(e);
        return S_OK;
    }

    HRESULT RemoveTree(const GUID& target) override {
        Catalogue& catalogue = *working_;
        std::map<GUID, std::vector<GUID>, GuidLess> children;
        for (const auto& [id, e] : catalogue.entries)
            children[e.parent].push_back(id);
        std::set<GUID, GuidLess> removed;
        std::vector<GUID> pending{target};
        while (!pending.empty()) {
            GUID id = pending.back();
            pending.pop_back();
            if (!removed.insert(id).second)
                continue;
            if (auto c = children.find(id); c != children.end())
                pending.insert(pending.end(), c->second.begin(), c->second.end());
        }
        for (const GUID& id : removed) {
            auto it = catalogue.entries.find(id);
            if (it != catalogue.entries.end()) {
                Remember(id, &it->second);
                MarkObsolete(id, it->second);
                catalogue.entries.erase(it);
            }
            if (auto r = catalogue.reservations.find(id); r != catalogue.reservations.end()) {
                RememberReservation(id);
                catalogue.reservations.erase(r);
            }
            for (auto f = catalogue.files.lower_bound(FileKey{id, {}});
                 f != catalogue.files.end() && f->first.object == id;) {
                RememberFile(f->first);
                obsolete_.push_back(ContentName(id, f->second.revision, kFileExtension));
                f = catalogue.files.erase(f);
            }
        }
        return S_OK;
    }

    HRESULT NextRevision(int64_t* revision) override {
        *revision = ++working_->revisionCounter;
        return S_OK;
    }

    HRESULT Children(const GUID* parent, const std::u16string& kind,
                     std::vector<StoredEntry>* entries) override {
        HRESULT hr = S_OK;
        const Catalogue& catalogue = Current(&hr);
        if (FAILED(hr))
            return hr;
        std::vector<StoredEntry> found;
        for (const auto& [id, e] : catalogue.entries) {
            if ((parent == nullptr || e.parent == *parent) && (kind.empty() || e.kind == kind))
                found.push_back(StoredEntry{id, e.parent, e.kind, e.name, e.saveDate, e.position});
        }
        std::sort(found.begin(), found.end(),
                  [](const StoredEntry& a, const StoredEntry& b) { return a.position < b.position; });
        for (StoredEntry& entry : found)
            entries->push_back(std::move(entry));
        return S_OK;
    }

    HRESULT SetPosition(const GUID& target, int64_t position) override {
        auto it = working_->entries.find(target);
        if (it == working_->entries.end())
            return S_OK;
        Remember(target, &it->second);
        it->second.position = position;
        return S_OK;
    }

    HRESULT UpdateHead(const GUID& target, const GUID* parent, const std::u16string* name) override {
        auto it = working_->entries.find(target);
        if (it == working_->entries.end())
            return S_OK;
        Remember(target, &it->second);
        if (parent)
            it->second.parent = *parent;
        if (name)
            it->second.name = *name;
        return S_OK;
    }

    HRESULT FetchReservation(const GUID& target, StoredReservation* r, bool* found) override {
        HRESULT hr = S_OK;
        const Catalogue& catalogue = Current(&hr);
        if (FAILED(hr))
            return hr;
        auto it = catalogue.reservations.find(target);
        *found = it != catalogue.reservations.end();
        if (*found)
            *r = it->second;
        return S_OK;
    }

    HRESULT PutReservation(const StoredReservation& r) override {
        RememberReservation(r.target);
        working_->reservations[r.target] = r;
        return S_OK;
    }

    HRESULT RemoveReservation(const GUID& target) override {
        RememberReservation(target);
        working_->reservations.erase(target);
        return S_OK;
    }

    HRESULT ListReservations(std::vector<StoredReservation>* reservations) override {
        HRESULT hr = S_OK;
        const Catalogue& catalogue = Current(&hr);
        if (FAILED(hr))
            return hr;
        for (const auto& [target, r] : catalogue.reservations)
            reservations->push_back(r);
        return S_OK;
    }

    HRESULT PutFile(const StoredFile& file, const std::string& bytes) override {
        Catalogue& catalogue = *working_;
        FileEntry entry{file.kind, ++catalogue.revisionCounter};
        HRESULT hr =
            WriteFile(ContentName(file.object, entry.revision, kFileExtension), bytes.data(), bytes.size());
        if (FAILED(hr))
            return hr;
        FileKey key{file.object, file.name};
        RememberFile(key);
        if (auto it = catalogue.files.find(key); it != catalogue.files.end())
            obsolete_.push_back(ContentName(file.object, it->second.revision, kFileExtension));
        catalogue.files[key] = entry;
        return S_OK;
    }

    HRESULT FetchFile(const GUID& object, const std::u16string& name, std::string* bytes,
                      bool* found) override {
        for (int attempt = 0;; ++attempt) {
            HRESULT hr = S_OK;
            const Catalogue& catalogue = Current(&hr);
            if (FAILED(hr))
                return hr;
            auto it = catalogue.files.find(FileKey{object, name});
            *found = it != catalogue.files.end();
            if (!*found)
                return S_OK;
            int error = ReadWholeFile(Path(ContentName(object, it->second.revision, kFileExtension)), bytes);
            if (error == 0)
                return S_OK;
            // A commit elsewhere replaced the file since the catalogue was read: read it again.
            if (error != ENOENT || working_ || attempt == 3)
                return Fail(error == ENOENT ? NY_E_CORRUPT : NY_E_DATABASE,
                            "Cannot read the file '" + ToUtf8(name) + "' kept with " + GuidLabel(object) +
                                ": " + std::strerror(error));
        }
    }

    HRESULT RemoveStoredFile(const GUID& object, const std::u16string& name, bool* found) override {
        FileKey key{object, name};
        auto it = working_->files.find(key);
        *found = it != working_->files.end();
        if (!*found)
            return S_OK;
        RememberFile(key);
        obsolete_.push_back(ContentName(object, it->second.revision, kFileExtension));
        working_->files.erase(it);
        return S_OK;
    }

    HRESULT ListStoredFiles(const GUID& object, std::vector<StoredFile>* files) override {
        HRESULT hr = S_OK;
        const Catalogue& catalogue = Current(&hr);
        if (FAILED(hr))
            return hr;
        for (auto it = catalogue.files.lower_bound(FileKey{object, {}});
             it != catalogue.files.end() && it->first.object == object; ++it)
            files->push_back({object, it->first.name, it->second.kind});
        return S_OK;
    }

    std::string Location() const override { return folder_; }

    HRESULT OpenProxy(ComPtr<DocumentStore>* proxy) override {
        return Open(folder_, busyMs_, session(), false, proxy);
    }

    void Close() override {
        if (working_)
            Rollback();
        if (lockFd_ >= 0)
            ::close(lockFd_);
        lockFd_ = -1;
    }

private:
    FolderStore(std::string folder, uint32_t busyMs, std::shared_ptr<Session> session)
        : DocumentStore(std::move(session)), folder_(std::move(folder)), busyMs_(busyMs) {}
    ~FolderStore() override {
        if (lockFd_ >= 0)
            Close();
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    HRESULT Connect(bool cleanUp) {
        if (::mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST)
            return Fail(NY_E_DATABASE,
                        "Cannot create the storage folder '" + folder_ + "': " + std::strerror(errno));
        lockFd_ = ::open(Path(kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd_ < 0)
            return Fail(NY_E_DATABASE,
                        "Cannot open the storage folder '" + folder_ + "': " + std::strerror(errno));
        struct stat st {};
        if (::stat(Path(kCatalogue).c_str(), &st) != 0) {
            // A new storage starts with an empty catalogue.
            HRESULT hr = Lock();
            if (FAILED(hr))
                return hr;
            if (::stat(Path(kCatalogue).c_str(), &st) != 0) {
                working_ = Catalogue{};
                hr = Commit();
            }
            Unlock();
            if (FAILED(hr))
                return hr;
        }
        HRESULT hr = Refresh();
        // Leftovers are removed only while no one writes; another time will do otherwise.
        if (SUCCEEDED(hr) && cleanUp && ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
            hr = Refresh();
            if (SUCCEEDED(hr))
                RemoveLeftovers();
            Unlock();
        }
        return hr;
    }

    // Texts that no committed catalogue names: left by a writer that died before its commit, or by
    // one that died after it, before it removed the texts it had replaced.
    void RemoveLeftovers() {
        std::set<std::string> kept;
        for (const auto& [id, e] : committed_.entries) {
            kept.insert(ContentName(id, e.revision, ".xml"));
            if (e.hasIcon)
                kept.insert(ContentName(id, e.revision, ".icon"));
        }
        for (const auto& [key, f] : committed_.files)
            kept.insert(ContentName(key.object, f.revision, kFileExtension));
        DIR* dir = ::opendir(folder_.c_str());
        if (dir == nullptr)
            return;
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            bool text = name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
            bool icon = name.size() > 5 && name.compare(name.size() - 5, 5, ".icon") == 0;
            bool file = name.size() > 5 && name.compare(name.size() - 5, 5, kFileExtension) == 0;
            if (((text || icon || file) && !kept.count(name)) || name == kCatalogueTemporary)
                ::unlinkat(::dirfd(dir), name.c_str(), 0);
        }
        ::closedir(dir);
    }

    HRESULT Lock() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMs_);
        for (;;) {
            if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
                return S_OK;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return Fail(NY_E_DATABASE,
                            "Cannot lock the storage folder '" + folder_ + "': " + std::strerror(errno));
            if (std::chrono::steady_clock::now() >= deadline)
                return Fail(NY_E_BUSY, "Another writer keeps the storage folder '" + folder_ + "' busy.");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void Unlock() { ::flock(lockFd_, LOCK_UN); }

    FileStamp Stamp() const {
        struct stat st {};
        if (::stat(Path(kCatalogue).c_str(), &st) != 0)
            return {};
        return {st.st_ino, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                st.st_size};
    }

    // Loads the committed catalogue when a commit has replaced it since it was read.
    HRESULT Refresh() {
        FileStamp now = Stamp();
        if (loaded_ && now == stamp_)
            return S_OK;
        std::string text;
        int error = ReadWholeFile(Path(kCatalogue), &text);
        if (error != 0)
            return Fail(NY_E_DATABASE,
                        "Cannot read the storage folder's catalogue: " + std::string(std::strerror(error)));
        Catalogue catalogue;
        if (!ParseCatalogue(text, &catalogue))
            return Fail(NY_E_CORRUPT, "The catalogue of the storage folder '" + folder_ + "' is damaged.");
        committed_ = std::move(catalogue);
        stamp_ = now;
        loaded_ = true;
        return S_OK;
    }

    HRESULT WriteFile(const std::string& name, const void* data, size_t size) {
        std::string path = Path(name);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return Fail(NY_E_DATABASE, "Cannot write '" + path + "': " + std::strerror(errno));
        written_.push_back(name);
        bool ok = WriteAll(fd, data, size);
        int error = errno;
        ok = ::close(fd) == 0 && ok;
        return ok ? S_OK : Fail(NY_E_DATABASE, "Cannot write '" + path + "': " + std::strerror(error));
    }

    void MarkObsolete(const GUID& target, const Entry& e) {
        obsolete_.push_back(ContentName(target, e.revision, ".xml"));
        if (e.hasIcon)
            obsolete_.push_back(ContentName(target, e.revision, ".icon"));
    }

    void Remember(const GUID& target, const Entry* before) {
        if (!stepping_)
            return;
        undo_.push_back({target, before ? std::optional<Entry>(*before) : std::nullopt});
    }

    void RememberReservation(const GUID& target) {
        if (!stepping_)
            return;
        auto it = working_->reservations.find(target);
        undoReservations_.push_back(
            {target, it == working_->reservations.end() ? std::nullopt : std::optional(it->second)});
    }

    void RememberFile(const FileKey& key) {
        if (!stepping_)
            return;
        auto it = working_->files.find(key);
        undoFiles_.push_back({key, it == working_->files.end() ? std::nullopt : std::optional(it->second)});
    }

    // The catalogue as this connection sees it: its own changes inside a transaction, else the
    // last committed one.
    const Catalogue& Current(HRESULT* hr) {
        if (!working_)
            *hr = Refresh();
        return working_ ? *working_ : committed_;
    }

    // Everything written in the transaction on disk: one call for the whole file system where the
    // system offers it, else each file.
    bool SyncData(int catalogueFd) {
        if (::syncfs(catalogueFd) == 0)
            return true;
        bool ok = ::fsync(catalogueFd) == 0;
        for (const std::string& name : written_) {
            int fd = ::open(Path(name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue; // replaced again within the transaction and removed
            ok = ::fsync(fd) == 0 && ok;
            ::close(fd);
        }
        return ok;
    }

    void SyncFolder() {
        int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    std::string folder_;
    uint32_t busyMs_;
    int lockFd_ = -1;
    Catalogue committed_;
    FileStamp stamp_;
    bool loaded_ = false;
    std::optional<Catalogue> working_;
    std::vector<std::string> written_;
    std::vector<std::string> obsolete_;
    std::vector<std::pair<GUID, std::optional<Entry>>> undo_;
    std::vector<std::pair<GUID, std::optional<StoredReservation>>> undoReservations_;
    std::vector<std::pair<FileKey, std::optional<FileEntry>>> undoFiles_;
    int64_t undoCounter_ = 0;
    int64_t undoPosition_ = 0;
    size_t undoWritten_ = 0;
    size_t undoObsolete_ = 0;
    bool stepping_ = false;
};

} // namespace

} // namespace platform::storage

HRESULT OpenFolderStorage(const std::string& folder, uint32_t busyMs, INyStorage** storage) {
    return OpenFolderStorage(folder, busyMs, NyWorkplace{}, storage);
}

HRESULT OpenFolderStorage(const std::string& folder, uint32_t busyMs, const NyWorkplace& who,
                          INyStorage** storage) {
    if (storage == nullptr)
        return E_POINTER;
    *storage = nullptr;
    using namespace platform::storage;
    ComPtr<DocumentStore> store;
    HRESULT hr = FolderStore::Open(folder, busyMs, std::make_shared<Session>(who), true, &store);
    if (FAILED(hr))
        return hr;
    *storage = static_cast<INyStorage*>(store.Detach());
    return S_OK;
}
