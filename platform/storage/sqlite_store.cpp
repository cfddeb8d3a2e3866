#include "platform/storage/sqlite_store.h"

#include "platform/storage/document_store.h"

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace platform::storage {

namespace {

constexpr int kSchemaVersion = 2;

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

// Version 2: the order of children, reservations and the files kept with objects.
constexpr const char* kSchema2 = R"(
ALTER TABLE documents ADD COLUMN position INTEGER;
CREATE INDEX IF NOT EXISTS documents_by_kind ON documents(kind);
CREATE TABLE IF NOT EXISTS reservations(
    target BLOB PRIMARY KEY,
    environment BLOB NOT NULL,
    workplace TEXT NOT NULL,
    user TEXT NOT NULL,
    time TEXT NOT NULL,
    comment TEXT NOT NULL,
    flag INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS files(
    object BLOB NOT NULL,
    name TEXT NOT NULL,
    kind INTEGER NOT NULL,
    content BLOB NOT NULL,
    PRIMARY KEY(object, name));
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
constexpr const char* kPutOver =
    "UPDATE documents SET parent = ?2, kind = ?3, name = ?4, save_date = ?5, revision = ?6, visible_parent "
    "= ?7, controller = ?8, content = ?9, icon = ?10 WHERE target = ?1 AND revision = ?11";
#define BELOW_TARGET                                                                                         \
    "WITH RECURSIVE below(t) AS (SELECT ?1 UNION SELECT d.target FROM documents d JOIN below ON d.parent = " \
    "below.t) "
constexpr const char* kRemoveTree = BELOW_TARGET "DELETE FROM documents WHERE target IN below";
constexpr const char* kRemoveTreeFiles = BELOW_TARGET "DELETE FROM files WHERE object IN below";
constexpr const char* kRemoveTreeReservations = BELOW_TARGET "DELETE FROM reservations WHERE target IN below";
#undef BELOW_TARGET
constexpr const char* kNextRevision =
    "UPDATE counters SET value = value + 1 WHERE name = 'revision' RETURNING value";
constexpr const char* kChildren =
    "SELECT target, parent, kind, name, save_date, COALESCE(position, id) AS place FROM documents WHERE "
    "parent = ?1 AND (?2 = '' OR kind = ?2) ORDER BY place, id";
constexpr const char* kOfKind =
    "SELECT target, parent, kind, name, save_date, COALESCE(position, id) AS place FROM documents WHERE "
    "(?1 = '' OR kind = ?1) ORDER BY place, id";
constexpr const char* kSetPosition = "UPDATE documents SET position = ?2 WHERE target = ?1";
constexpr const char* kUpdateHead =
    "UPDATE documents SET parent = COALESCE(?2, parent), name = COALESCE(?3, name) WHERE target = ?1";
constexpr const char* kFetchReservation =
    "SELECT environment, workplace, user, time, comment, flag FROM reservations WHERE target = ?1";
constexpr const char* kPutReservation =
    "INSERT OR REPLACE INTO reservations(target, environment, workplace, user, time, comment, flag) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr const char* kRemoveReservation = "DELETE FROM reservations WHERE target = ?1";
constexpr const char* kListReservations =
    "SELECT environment, workplace, user, time, comment, flag, target FROM reservations";
constexpr const char* kPutFile =
    "INSERT OR REPLACE INTO files(object, name, kind, content) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kFetchFile = "SELECT content FROM files WHERE object = ?1 AND name = ?2";
constexpr const char* kRemoveFile = "DELETE FROM files WHERE object = ?1 AND name = ?2";
constexpr const char* kListFiles = "SELECT name, kind FROM files WHERE object = ?1 ORDER BY name";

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

// The prepared statements of a connection, by their use.
enum Statement {
    kStFetchHead,
    kStFetchAll,
    kStPut,
    kStPutOver,
    kStRemoveTree,
    kStRemoveTreeFiles,
    kStRemoveTreeReservations,
    kStNextRevision,
    kStChildren,
    kStOfKind,
    kStSetPosition,
    kStUpdateHead,
    kStFetchReservation,
    kStPutReservation,
    kStRemoveReservation,
    kStListReservations,
    kStPutFile,
    kStFetchFile,
    kStRemoveFile,
    kStListFiles,
    kStSavepoint,
    kStRelease,
    kStRollbackTo,
    kStatements
};

const char* const kStatementTexts[kStatements] = {
    kFetchHead,
    kFetchAll,
    kPut,
    kPutOver,
    kRemoveTree,
    kRemoveTreeFiles,
    kRemoveTreeReservations,
    kNextRevision,
    kChildren,
    kOfKind,
    kSetPosition,
    kUpdateHead,
    kFetchReservation,
    kPutReservation,
    kRemoveReservation,
    kListReservations,
    kPutFile,
    kFetchFile,
    kRemoveFile,
    kListFiles,
    "SAVEPOINT step",
    "RELEASE step",
    "ROLLBACK TO step",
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

    HRESULT BeginStep() override { return Run(kStSavepoint, "Cannot begin a change"); }

    void EndStep(bool keep) override {
        std::string description = NyErrorDescription();
        if (!keep)
            Run(kStRollbackTo, "Cannot undo a change");
        Run(kStRelease, "Cannot end a change");
        if (!keep)
            SetNyErrorDescription(std::move(description));
    }

    HRESULT Fetch(const GUID& target, StoredHead* head, std::u16string* content, bool* found) override {
        sqlite3_stmt* s = st_[content ? kStFetchAll : kStFetchHead];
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
        sqlite3_stmt* s = st_[r.replaces ? kStPutOver : kStPut];
        Use use(s);
        if (r.replaces)
            sqlite3_bind_int64(s, 11, *r.replaces);
        BindGuid(s, 1, r.target);
        BindGuid(s, 2, r.head.parent);
        BindText16(s, 3, r.head.kind);
        BindText16(s, 4, r.head.name);
        BindText16(s, 5, r.head.saveDate);
        sqlite3_bind_int64(s, 6, r.head.revision);
        BindGuid(s, 7, r.visibleParent);
        BindGuid(s, 8, r.controller);
        if (r.content->empty())
            sqlite3_bind_zeroblob(s, 9, 0);
        else
            sqlite3_bind_blob(s, 9, r.content->data(), static_cast<int>(r.content->size() * 2),
                              SQLITE_STATIC);
        if (r.icon == nullptr)
            sqlite3_bind_null(s, 10);
        else if (r.icon->empty())
            sqlite3_bind_zeroblob(s, 10, 0);
        else
            sqlite3_bind_blob(s, 10, r.icon->data(), static_cast<int>(r.icon->size()), SQLITE_STATIC);
        HRESULT hr = Done(s, "Cannot store a document");
        if (SUCCEEDED(hr) && r.replaces && sqlite3_changes(db_) == 0)
            return NY_E_STALE;
        return hr;
    }

    HRESULT RemoveTree(const GUID& target) override {
        // Files and reservations first: they are found through the documents.
        for (Statement which : {kStRemoveTreeFiles, kStRemoveTreeReservations, kStRemoveTree}) {
            sqlite3_stmt* s = st_[which];
            Use use(s);
            BindGuid(s, 1, target);
            HRESULT hr = Done(s, "Cannot delete a document");
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    }

    HRESULT NextRevision(int64_t* revision) override {
        sqlite3_stmt* s = st_[kStNextRevision];
        Use use(s);
        int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW)
            return Error(rc, "Cannot count a change");
        *revision = sqlite3_column_int64(s, 0);
        return S_OK;
    }

    HRESULT Children(const GUID* parent, const std::u16string& kind,
                     std::vector<StoredEntry>* entries) override {
        sqlite3_stmt* s = st_[parent ? kStChildren : kStOfKind];
        Use use(s);
        if (parent) {
            BindGuid(s, 1, *parent);
            BindText16(s, 2, kind);
        } else {
            BindText16(s, 1, kind);
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            StoredEntry entry;
            if (!ColumnGuid(s, 0, &entry.target) || !ColumnGuid(s, 1, &entry.parent))
                return Fail(NY_E_CORRUPT, "A stored document has a damaged identity.");
            entry.kind = ColumnText16(s, 2);
            entry.name = ColumnText16(s, 3);
            entry.saveDate = ColumnText16(s, 4);
            entry.position = sqlite3_column_int64(s, 5);
            entries->push_back(std::move(entry));
        }
        return rc == SQLITE_DONE ? S_OK : Error(rc, "Cannot list documents");
    }

    HRESULT SetPosition(const GUID& target, int64_t position) override {
        sqlite3_stmt* s = st_[kStSetPosition];
        Use use(s);
        BindGuid(s, 1, target);
        sqlite3_bind_int64(s, 2, position);
        return Done(s, "Cannot order a document");
    }

    HRESULT UpdateHead(const GUID& target, const GUID* parent, const std::u16string* name) override {
        sqlite3_stmt* s = st_[kStUpdateHead];
        Use use(s);
        BindGuid(s, 1, target);
        if (parent)
            BindGuid(s, 2, *parent);
        if (name)
            BindText16(s, 3, *name);
        return Done(s, "Cannot move or rename a document");
    }

    HRESULT FetchReservation(const GUID& target, StoredReservation* r, bool* found) override {
        sqlite3_stmt* s = st_[kStFetchReservation];
        Use use(s);
        BindGuid(s, 1, target);
        int rc = sqlite3_step(s);
        *found = rc == SQLITE_ROW;
        if (rc == SQLITE_DONE)
            return S_OK;
        if (rc != SQLITE_ROW)
            return Error(rc, "Cannot read a reservation");
        r->target = target;
        return ReadReservation(s, r);
    }

    HRESULT PutReservation(const StoredReservation& r) override {
        sqlite3_stmt* s = st_[kStPutReservation];
        Use use(s);
        BindGuid(s, 1, r.target);
        BindGuid(s, 2, r.environment);
        BindText16(s, 3, r.workplace);
        BindText16(s, 4, r.user);
        BindText16(s, 5, r.time);
        BindText16(s, 6, r.comment);
        sqlite3_bind_int(s, 7, r.flag);
        return Done(s, "Cannot store a reservation");
    }

    HRESULT RemoveReservation(const GUID& target) override {
        sqlite3_stmt* s = st_[kStRemoveReservation];
        Use use(s);
        BindGuid(s, 1, target);
        return Done(s, "Cannot remove a reservation");
    }

    HRESULT ListReservations(std::vector<StoredReservation>* reservations) override {
        sqlite3_stmt* s = st_[kStListReservations];
        Use use(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            StoredReservation r;
            if (!ColumnGuid(s, 6, &r.target))
                return Fail(NY_E_CORRUPT, "A stored reservation has a damaged identity.");
            HRESULT hr = ReadReservation(s, &r);
            if (FAILED(hr))
                return hr;
            reservations->push_back(std::move(r));
        }
        return rc == SQLITE_DONE ? S_OK : Error(rc, "Cannot list reservations");
    }

    HRESULT PutFile(const StoredFile& file, const std::string& bytes) override {
        sqlite3_stmt* s = st_[kStPutFile];
        Use use(s);
        BindGuid(s, 1, file.object);
        BindText16(s, 2, file.name);
        sqlite3_bind_int(s, 3, file.kind);
        if (bytes.empty())
            sqlite3_bind_zeroblob(s, 4, 0);
        else
            sqlite3_bind_blob(s, 4, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        return Done(s, "Cannot store a file");
    }

    HRESULT FetchFile(const GUID& object, const std::u16string& name, std::string* bytes,
                      bool* found) override {
        sqlite3_stmt* s = st_[kStFetchFile];
        Use use(s);
        BindGuid(s, 1, object);
        BindText16(s, 2, name);
        int rc = sqlite3_step(s);
        *found = rc == SQLITE_ROW;
        if (rc == SQLITE_DONE)
            return S_OK;
        if (rc != SQLITE_ROW)
            return Error(rc, "Cannot read a file");
        const void* data = sqlite3_column_blob(s, 0);
        int size = sqlite3_column_bytes(s, 0);
        bytes->assign(static_cast<const char*>(data), data ? static_cast<size_t>(size) : 0);
        return S_OK;
    }

    HRESULT RemoveStoredFile(const GUID& object, const std::u16string& name, bool* found) override {
        sqlite3_stmt* s = st_[kStRemoveFile];
        Use use(s);
        BindGuid(s, 1, object);
        BindText16(s, 2, name);
        HRESULT hr = Done(s, "Cannot remove a file");
        *found = SUCCEEDED(hr) && sqlite3_changes(db_) > 0;
        return hr;
    }

    HRESULT ListStoredFiles(const GUID& object, std::vector<StoredFile>* files) override {
        sqlite3_stmt* s = st_[kStListFiles];
        Use use(s);
        BindGuid(s, 1, object);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            files->push_back({object, ColumnText16(s, 0), sqlite3_column_int(s, 1)});
        return rc == SQLITE_DONE ? S_OK : Error(rc, "Cannot list files");
    }

    HRESULT OpenProxy(ComPtr<DocumentStore>* proxy) override {
        return Open(path_, busyMs_, session(), proxy);
    }

    void Close() override {
        for (sqlite3_stmt*& s : st_) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    std::string Location() const override { return path_; }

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

    // A statement without results, bound by the caller.
    HRESULT Done(sqlite3_stmt* s, const char* doing) {
        int rc = sqlite3_step(s);
        return rc == SQLITE_DONE ? S_OK : Error(rc, doing);
    }

    HRESULT Run(Statement which, const char* doing) {
        Use use(st_[which]);
        return Done(st_[which], doing);
    }

    HRESULT ReadReservation(sqlite3_stmt* s, StoredReservation* r) {
        if (!ColumnGuid(s, 0, &r->environment))
            return Fail(NY_E_CORRUPT, "A stored reservation has a damaged environment.");
        r->workplace = ColumnText16(s, 1);
        r->user = ColumnText16(s, 2);
        r->time = ColumnText16(s, 3);
        r->comment = ColumnText16(s, 4);
        r->flag = sqlite3_column_int(s, 5);
        return S_OK;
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
        for (int i = 0; i < kStatements && SUCCEEDED(hr); ++i) {
            rc = sqlite3_prepare_v3(db_, kStatementTexts[i], -1, SQLITE_PREPARE_PERSISTENT, &st_[i], nullptr);
            if (rc != SQLITE_OK)
                hr = Error(rc, "Cannot prepare a statement");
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

    // Creates the tables of a new storage and brings an older one up to date. A storage in use is
    // only read here, so that a connection opens while another holds the write lock.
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
        if (SUCCEEDED(hr) && version < 1)
            hr = Exec(kSchema, "Cannot create the storage's tables");
        if (SUCCEEDED(hr) && version < 2)
            hr = Exec(kSchema2, "Cannot bring the storage's tables up to date");
        if (SUCCEEDED(hr) && version < kSchemaVersion)
            hr = Exec("PRAGMA user_version = 2", "Cannot mark the storage's version");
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
    sqlite3_stmt* st_[kStatements] = {};
};

} // namespace

} // namespace platform::storage

HRESULT OpenSqliteStorage(const std::string& path, uint32_t busyMs, INyStorage** storage) {
    return OpenSqliteStorage(path, busyMs, NyWorkplace{}, storage);
}

HRESULT OpenSqliteStorage(const std::string& path, uint32_t busyMs, const NyWorkplace& who,
                          INyStorage** storage) {
    if (storage == nullptr)
        return E_POINTER;
    *storage = nullptr;
    using namespace platform::storage;
    ComPtr<DocumentStore> store;
    HRESULT hr = SqliteStore::Open(path, busyMs, std::make_shared<Session>(who), &store);
    if (FAILED(hr))
        return hr;
    *storage = static_cast<INyStorage*>(store.Detach());
    return S_OK;
}
