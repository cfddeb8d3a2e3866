#include "platform/storage/sqlite_store.h"

#include "platform/storage/document_store.h"

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace platform::storage {

namespace {

constexpr int kSchemaVersion = 1;

// Rows keep identities as their 16 bytes and texts as UTF-16; the order of new documents below a
// parent is the order of their row numbers.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS documents(
    id INTEGER PRIMARY KEY,
    target BLOB NOT NULL UNIQUE,
    parent BLOB NOT NULL,
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    save_date TEXT NOT NULL,
    revision INTEGER NOT NULL,
    visible_parent BLOB NOT NULL,
    controller BLOB NOT NULL,
    content BLOB NOT NULL,
    icon BLOB);
CREATE INDEX IF NOT EXISTS documents_by_parent ON documents(parent, kind, id);
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT OR IGNORE INTO counters VALUES('revision', 0);
)";

constexpr const char* kFetchHead =
    "SELECT parent, kind, name, save_date, revision FROM documents WHERE target = ?1";
constexpr const char* kFetchAll =
    "SELECT parent, kind, name, save_date, revision, content FROM documents WHERE target = ?1";
constexpr const char* kPut =
    "INSERT INTO documents(target, parent, kind, name, save_date, revision, visible_parent, controller, "
    "content, icon) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(target) DO UPDATE SET "
    "parent = excluded.parent, kind = excluded.kind, name = excluded.name, save_date = excluded.save_date, "
    "revision = excluded.revision, visible_parent = excluded.visible_parent, controller = "
    "excluded.controller, "
    "content = excluded.content, icon = excluded.icon";
constexpr const char* kRemoveTree =
    "WITH RECURSIVE below(t) AS (SELECT ?1 UNION SELECT d.target FROM documents d JOIN below ON d.parent = "
    "below.t) DELETE FROM documents WHERE target IN below";
constexpr const char* kNextRevision =
    "UPDATE counters SET value = value + 1 WHERE name = 'revision' RETURNING value";
constexpr const char* kList =
    "SELECT target, name, save_date FROM documents WHERE parent = ?1 AND (?2 = '' OR "
    "kind = ?2) ORDER BY id";

HRESULT CodeOf(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return NY_E_BUSY;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return NY_E_CORRUPT;
    case SQLITE_NOMEM:
        return E_OUTOFMEMORY;
    default:
        return NY_E_DATABASE;
    }
}

bool ColumnGuid(sqlite3_stmt* s, int column, GUID* guid) {
    if (sqlite3_column_bytes(s, column) != static_cast<int>(sizeof(GUID)))
        return false;
    std::memcpy(guid, sqlite3_column_blob(s, column), sizeof(GUID));
    return true;
}

std::u16string ColumnText16(sqlite3_stmt* s, int column) {
    const void* text = sqlite3_column_text16(s, column);
    int bytes = sqlite3_column_bytes16(s, column);
    if (text == nullptr || bytes <= 0)
        return {};
    return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(bytes) / 2);
}

void BindGuid(sqlite3_stmt* s, int index, const GUID& guid) {
    sqlite3_bind_blob(s, index, &guid, sizeof guid, SQLITE_TRANSIENT);
}

void BindText16(sqlite3_stmt* s, int index, const std::u16string& text) {
    sqlite3_bind_text16(s, index, text.data(), static_cast<int>(text.size() * 2), SQLITE_STATIC);
}

// Resets the statement however the caller leaves.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    sqlite3_stmt* s_;
};

class SqliteStore final : public DocumentStore {
public:
    static HRESULT Open(const std::string& path, uint32_t busyMs, std::shared_ptr<Session> session,
                        ComPtr<DocumentStore>* out) {
        auto* store = new SqliteStore(path, busyMs, std::move(session));
        ComPtr<DocumentStore> held = ComPtr<DocumentStore>::Adopt(store);
        HRESULT hr = store->Connect();
        if (FAILED(hr))
            return hr;
        *out = std::move(held);
        return S_OK;
    }

protected:
    HRESULT Begin() override { return Exec("BEGIN IMMEDIATE", "Cannot begin a transaction"); }

    HRESULT Commit() override {
        HRESULT hr = Exec("COMMIT", "Cannot commit the transaction");
        if (FAILED(hr) && sqlite3_get_autocommit(db_) == 0) {
            std::string description = NyErrorDescription();
            Exec("ROLLBACK", "Cannot cancel the transaction");
            SetNyErrorDescription(std::move(description));
        }
        return hr;
    }

    HRESULT Rollback() override {
        if (sqlite3_get_autocommit(db_) != 0)
            return S_OK;
        return Exec("ROLLBACK", "Cannot cancel the transaction");
    }

    HRESULT BeginStep() override { return Run(savepoint_, "Cannot begin a change"); }

    void EndStep(bool keep) override {
        std::string description = NyErrorDescription();
        if (!keep)
            Run(rollbackTo_, "Cannot undo a change");
        Run(release_, "Cannot end a change");
        if (!keep)
            SetNyErrorDescription(std::move(description));
    }

    HRESULT Fetch(const GUID& target, StoredHead* head, std::u16string* content, bool* found) override {
        sqlite3_stmt* s = content ? fetchAll_ : fetchHead_;
        Use use(s);
        BindGuid(s, 1, target);
        int rc = sqlite3_step(s);
        *found = rc == SQLITE_ROW;
        if (rc == SQLITE_DONE)
            return S_OK;
        if (rc != SQLITE_ROW)
            return Error(rc, "Cannot read a document");
        if (!ColumnGuid(s, 0, &head->parent))
            return Fail(NY_E_CORRUPT, "A stored document has a damaged parent identity.");
        head->kind = ColumnText16(s, 1);
        head->name = ColumnText16(s, 2);
        head->saveDate = ColumnText16(s, 3);
        head->revision = sqlite3_column_int64(s, 4);
        if (content) {
            const void* bytes = sqlite3_column_blob(s, 5);
            int size = sqlite3_column_bytes(s, 5);
            if (size % 2 != 0)
                return Fail(NY_E_CORRUPT, "A stored document text has an odd number of bytes.");
            content->assign(static_cast<const char16_t*>(bytes), bytes ? static_cast<size_t>(size) / 2 : 0);
        }
        return S_OK;
    }

    HRESULT Put(const StoredRecord& r) override {
        Use use(put_);
        BindGuid(put_, 1, r.target);
        BindGuid(put_, 2, r.head.parent);
        BindText16(put_, 3, r.head.kind);
        BindText16(put_, 4, r.head.name);
        BindText16(put_, 5, r.head.saveDate);
        sqlite3_bind_int64(put_, 6, r.head.revision);
        BindGuid(put_, 7, r.visibleParent);
        BindGuid(put_, 8, r.controller);
        if (r.content->empty())
            sqlite3_bind_zeroblob(put_, 9, 0);
        else
            sqlite3_bind_blob(put_, 9, r.content->data(), static_cast<int>(r.content->size() * 2),
                              SQLITE_STATIC);
        if (r.icon == nullptr)
            sqlite3_bind_null(put_, 10);
        else if (r.icon->empty())
            sqlite3_bind_zeroblob(put_, 10, 0);
        else
            sqlite3_bind_blob(put_, 10, r.icon->data(), static_cast<int>(r.icon->size()), SQLITE_STATIC);
        int rc = sqlite3_step(put_);
        return rc == SQLITE_DONE ? S_OK : Error(rc, "Cannot store a document");
    }

    HRESULT RemoveTree(const GUID& target) override {
        Use use(removeTree_);
        BindGuid(removeTree_, 1, target);
        int rc = sqlite3_step(removeTree_);
        return rc == SQLITE_DONE ? S_OK : Error(rc, "Cannot delete a document");
    }

    HRESULT NextRevision(int64_t* revision) override {
        Use use(nextRevision_);
        int rc = sqlite3_step(nextRevision_);
        if (rc != SQLITE_ROW)
            return Error(rc, "Cannot count a change");
        *revision = sqlite3_column_int64(nextRevision_, 0);
        return S_OK;
    }

    HRESULT List(const GUID& parent, const std::u16string& kind, std::vector<NyListEntry>* entries) override {
        Use use(list_);
        BindGuid(list_, 1, parent);
        BindText16(list_, 2, kind);
        int rc;
        while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
            NyListEntry entry;
            if (!ColumnGuid(list_, 0, &entry.target))
                return Fail(NY_E_CORRUPT, "A stored document has a damaged identity.");
            entry.name = ColumnText16(list_, 1);
            entry.saveDate = ColumnText16(list_, 2);
            entries->push_back(std::move(entry));
        }
        return rc == SQLITE_DONE ? S_OK : Error(rc, "Cannot list documents");
    }

    HRESULT OpenProxy(ComPtr<DocumentStore>* proxy) override {
        return Open(path_, busyMs_, session(), proxy);
    }

    void Close() override {
        for (sqlite3_stmt** s : {&fetchHead_, &fetchAll_, &put_, &removeTree_, &nextRevision_, &list_,
                                 &savepoint_, &release_, &rollbackTo_}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    SqliteStore(std::string path, uint32_t busyMs, std::shared_ptr<Session> session)
        : DocumentStore(std::move(session)), path_(std::move(path)), busyMs_(busyMs) {}
    ~SqliteStore() override {
        if (db_)
            Close();
    }

    HRESULT Error(int rc, const char* doing) {
        return Fail(CodeOf(rc), std::string(doing) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
    }

    HRESULT Exec(const char* sql, const char* doing) {
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? S_OK : Error(rc, doing);
    }

    // A prepared statement without results.
    HRESULT Run(sqlite3_stmt* s, const char* doing) {
        Use use(s);
        int rc = sqlite3_step(s);
        return rc == SQLITE_DONE ? S_OK : Error(rc, doing);
    }

    HRESULT Prepare(const char* sql, sqlite3_stmt** s) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, s, nullptr);
        return rc == SQLITE_OK ? S_OK : Error(rc, "Cannot prepare a statement");
    }

    HRESULT Connect() {
        int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK)
            return Error(rc, ("Cannot open the storage '" + path_ + "'").c_str());
        sqlite3_busy_timeout(db_, static_cast<int>(busyMs_));
        HRESULT hr = Exec("PRAGMA journal_mode = WAL", "Cannot set up the storage's log");
        if (SUCCEEDED(hr))
            hr = Exec("PRAGMA synchronous = FULL", "Cannot set up the storage's writing");
        if (SUCCEEDED(hr))
            hr = SetUpSchema();
        for (auto [sql, s] :
             {std::pair{kFetchHead, &fetchHead_}, std::pair{kFetchAll, &fetchAll_}, std::pair{kPut, &put_},
              std::pair{kRemoveTree, &removeTree_}, std::pair{kNextRevision, &nextRevision_},
              std::pair{kList, &list_}, std::pair{"SAVEPOINT step", &savepoint_},
              std::pair{"RELEASE step", &release_}, std::pair{"ROLLBACK TO step", &rollbackTo_}}) {
            if (SUCCEEDED(hr))
                hr = Prepare(sql, s);
        }
        return hr;
    }

    HRESULT ReadVersion(int* version) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &s, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW)
            *version = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return rc == SQLITE_ROW ? S_OK : Error(rc, "Cannot read the storage's version");
    }

    // Creates the tables of a new storage. A storage in use is only read here, so that a connection
    // opens while another holds the write lock.
    HRESULT SetUpSchema() {
        int version = 0;
        HRESULT hr = ReadVersion(&version);
        if (SUCCEEDED(hr) && version == kSchemaVersion)
            return S_OK;
        if (SUCCEEDED(hr))
            hr = Begin();
        if (FAILED(hr))
            return hr;
        hr = ReadVersion(&version);
        if (SUCCEEDED(hr) && version > kSchemaVersion)
            hr = Fail(NY_E_DATABASE,
                      "The storage '" + path_ + "' was made by a newer version of the program.");
        else if (SUCCEEDED(hr) && version < kSchemaVersion) {
            hr = Exec(kSchema, "Cannot create the storage's tables");
            if (SUCCEEDED(hr))
                hr = Exec("PRAGMA user_version = 1", "Cannot mark the storage's version");
        }
        if (FAILED(hr)) {
            std::string description = NyErrorDescription();
            Rollback();
            SetNyErrorDescription(std::move(description));
            return hr;
        }
        return Commit();
    }

    std::string path_;
    uint32_t busyMs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* fetchHead_ = nullptr;
    sqlite3_stmt* fetchAll_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* removeTree_ = nullptr;
    sqlite3_stmt* nextRevision_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    sqlite3_stmt* savepoint_ = nullptr;
    sqlite3_stmt* release_ = nullptr;
    sqlite3_stmt* rollbackTo_ = nullptr;
};

} // namespace

} // namespace platform::storage

HRESULT OpenSqliteStorage(const std::string& path, uint32_t busyMs, INyStorage** storage) {
    if (storage == nullptr)
        return E_POINTER;
    *storage = nullptr;
    using namespace platform::storage;
    ComPtr<DocumentStore> store;
    HRESULT hr = SqliteStore::Open(path, busyMs, std::make_shared<Session>(), &store);
    if (FAILED(hr))
        return hr;
    *storage = static_cast<INyStorage*>(store.Detach());
    return S_OK;
}
