#include "platform/storage/postgres_store.h"

#include "platform/storage/document_store.h"
#include "platform/storage/store_text.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <type_traits>
#include <utility>

namespace platform::storage {

namespace {

constexpr int64_t kSchemaVersion = 1;

// Identities are their 16 bytes, document texts their UTF-16 bytes (an enciphered text holds any
// 16-bit value), names UTF-8 text. New documents below a parent follow the order of their row numbers.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS counters(name text PRIMARY KEY, value bigint NOT NULL);
CREATE TABLE IF NOT EXISTS documents(
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    target bytea NOT NULL UNIQUE,
    parent bytea NOT NULL,
    kind text NOT NULL,
    name text NOT NULL,
    save_date text NOT NULL,
    revision bigint NOT NULL,
    visible_parent bytea NOT NULL,
    controller bytea NOT NULL,
    position bigint,
    content bytea NOT NULL,
    icon bytea);
CREATE INDEX IF NOT EXISTS documents_by_parent ON documents(parent, kind, id);
CREATE INDEX IF NOT EXISTS documents_by_kind ON documents(kind);
CREATE TABLE IF NOT EXISTS reservations(
    target bytea PRIMARY KEY,
    environment bytea NOT NULL,
    workplace text NOT NULL,
    user_name text NOT NULL,
    time text NOT NULL,
    comment text NOT NULL,
    flag integer NOT NULL);
CREATE TABLE IF NOT EXISTS files(
    object bytea NOT NULL,
    name text NOT NULL,
    kind integer NOT NULL,
    content bytea NOT NULL,
    PRIMARY KEY(object, name));
INSERT INTO counters VALUES('revision', 0) ON CONFLICT DO NOTHING;
INSERT INTO counters VALUES('version', 1) ON CONFLICT DO NOTHING;
)";

// Type identities of the parameters.
constexpr Oid kBytea = 17;
constexpr Oid kText = 25;
constexpr Oid kInt8 = 20;
constexpr Oid kInt4 = 23;

struct StatementText {
    const char* sql;
    int count;
    Oid types[12];
};

#define BELOW_TARGET                                                                                         \
    "WITH RECURSIVE below(t) AS (SELECT $1::bytea UNION SELECT d.target FROM documents d JOIN below ON "     \
    "d.parent = below.t) "
#define DOCUMENT_PARAMETERS kBytea, kBytea, kText, kText, kText, kInt8, kBytea, kBytea, kBytea, kBytea

// Every statement the store sends, prepared once per connection, by its use.
enum Statement {
    kStBegin,
    kStLockWriter,
    kStCommit,
    kStRollback,
    kStSavepoint,
    kStRelease,
    kStRollbackTo,
    kStLockTimeout,
    kStFetchHead,
    kStFetchAll,
    kStPut,
    kStPutOver,
    kStRemoveTree,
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
    kStatements
};

const StatementText kStatementTexts[kStatements] = {
    {"BEGIN", 0, {}},
    // The storage's write lock: the revision counter's row, held to the end of the transaction.
    {"SELECT value FROM counters WHERE name = 'revision' FOR UPDATE", 0, {}},
    {"COMMIT", 0, {}},
    {"ROLLBACK", 0, {}},
    {"SAVEPOINT step", 0, {}},
    {"RELEASE SAVEPOINT step", 0, {}},
    {"ROLLBACK TO SAVEPOINT step", 0, {}},
    {"SELECT set_config('lock_timeout', $1, false)", 1, {kText}},
    {"SELECT parent, kind, name, save_date, revision FROM documents WHERE target = $1", 1, {kBytea}},
    {"SELECT parent, kind, name, save_date, revision, content FROM documents WHERE target = $1", 1, {kBytea}},
    {"INSERT INTO documents(target, parent, kind, name, save_date, revision, visible_parent, controller, "
     "content, icon) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT(target) DO UPDATE SET "
     "parent = excluded.parent, kind = excluded.kind, name = excluded.name, save_date = excluded.save_date, "
     "revision = excluded.revision, visible_parent = excluded.visible_parent, controller = "
     "excluded.controller, content = excluded.content, icon = excluded.icon",
     10,
     {DOCUMENT_PARAMETERS}},
    {"UPDATE documents SET parent = $2, kind = $3, name = $4, save_date = $5, revision = $6, visible_parent "
     "= $7, controller = $8, content = $9, icon = $10 WHERE target = $1 AND revision = $11",
     11,
     {DOCUMENT_PARAMETERS, kInt8}},
    // Files and reservations go with their documents, in one statement.
    {BELOW_TARGET ", files_gone AS (DELETE FROM files WHERE object IN (SELECT t FROM below)), "
                  "reservations_gone AS (DELETE FROM reservations WHERE target IN (SELECT t FROM below)) "
                  "DELETE FROM documents WHERE target IN (SELECT t FROM below)",
     1,
     {kBytea}},
    {"UPDATE counters SET value = value + 1 WHERE name = 'revision' RETURNING value", 0, {}},
    {"SELECT target, parent, kind, name, save_date, COALESCE(position, id) AS place FROM documents WHERE "
     "parent = $1 AND ($2 = '' OR kind = $2) ORDER BY place, id",
     2,
     {kBytea, kText}},
    {"SELECT target, parent, kind, name, save_date, COALESCE(position, id) AS place FROM documents WHERE "
     "($1 = '' OR kind = $1) ORDER BY place, id",
     1,
     {kText}},
    {"UPDATE documents SET position = $2 WHERE target = $1", 2, {kBytea, kInt8}},
    {"UPDATE documents SET parent = COALESCE($2, parent), name = COALESCE($3, name) WHERE target = $1",
     3,
     {kBytea, kBytea, kText}},
    {"SELECT environment, workplace, user_name, time, comment, flag FROM reservations WHERE target = $1",
     1,
     {kBytea}},
    {"INSERT INTO reservations(target, environment, workplace, user_name, time, comment, flag) VALUES($1, "
     "$2, $3, $4, $5, $6, $7) ON CONFLICT(target) DO UPDATE SET environment = excluded.environment, "
     "workplace = excluded.workplace, user_name = excluded.user_name, time = excluded.time, comment = "
     "excluded.comment, flag = excluded.flag",
     7,
     {kBytea, kBytea, kText, kText, kText, kText, kInt4}},
    {"DELETE FROM reservations WHERE target = $1", 1, {kBytea}},
    {"SELECT environment, workplace, user_name, time, comment, flag, target FROM reservations", 0, {}},
    {"INSERT INTO files(object, name, kind, content) VALUES($1, $2, $3, $4) ON CONFLICT(object, name) DO "
     "UPDATE SET kind = excluded.kind, content = excluded.content",
     4,
     {kBytea, kText, kInt4, kBytea}},
    {"SELECT content FROM files WHERE object = $1 AND name = $2", 2, {kBytea, kText}},
    {"DELETE FROM files WHERE object = $1 AND name = $2", 2, {kBytea, kText}},
    // Byte order of the UTF-8 names, whatever the database's collation.
    {"SELECT name, kind FROM files WHERE object = $1 ORDER BY name COLLATE \"C\"", 1, {kBytea}},
};

#undef BELOW_TARGET
#undef DOCUMENT_PARAMETERS

// The parameters of one statement, all sent in binary form: no value is ever part of a statement's text.
class Params {
public:
    Params& Bytes(const void* data, size_t size) {
        // A zero-length value still needs an address that is not null (null means NULL).
        static const char kNothing = 0;
        values_.push_back(size ? static_cast<const char*>(data) : &kNothing);
        lengths_.push_back(static_cast<int>(size));
        return *this;
    }
    Params& Guid(const GUID& guid) { return Bytes(&guid, sizeof guid); }
    Params& Text(const std::u16string& text) {
        const std::string& utf8 = owned_.emplace_back(ToUtf8(text));
        return Bytes(utf8.data(), utf8.size());
    }
    Params& Text8(std::string text) {
        const std::string& kept = owned_.emplace_back(std::move(text));
        return Bytes(kept.data(), kept.size());
    }
    Params& Utf16(const std::u16string& text) { return Bytes(text.data(), text.size() * 2); }
    Params& Int64(int64_t value) { return Integer(value); }
    Params& Int32(int32_t value) { return Integer(value); }
    Params& Null() {
        values_.push_back(nullptr);
        lengths_.push_back(0);
        return *this;
    }

    int Count() const { return static_cast<int>(values_.size()); }

    const char* const* Values() const { return values_.data(); }
    const int* Lengths() const { return lengths_.data(); }
    const int* Formats() {
        formats_.assign(values_.size(), 1);
        return formats_.data();
    }

private:
    // The server's binary form of an integer: big-endian.
    template <typename Int> Params& Integer(Int value) {
        using Bits = std::make_unsigned_t<Int>;
        std::string& bytes = owned_.emplace_back(sizeof(Int), '\0');
        for (size_t i = 0; i < sizeof(Int); ++i)
            bytes[i] = static_cast<char>(static_cast<Bits>(value) >> (8 * (sizeof(Int) - 1 - i)));
        return Bytes(bytes.data(), sizeof(Int));
    }

    std::vector<const char*> values_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
    std::deque<std::string> owned_;
};

// A result, cleared however the caller leaves; its values are in binary form.
class Result {
public:
    Result() = default;
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
    Result& operator=(Result&& other) noexcept {
        std::swap(result_, other.result_);
        return *this;
    }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    PGresult* get() const { return result_; }
    int Rows() const { return PQntuples(result_); }
    int Changed() const { return std::atoi(PQcmdTuples(result_)); }
    bool IsNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
    const char* Data(int row, int column) const { return PQgetvalue(result_, row, column); }
    size_t Size(int row, int column) const { return static_cast<size_t>(PQgetlength(result_, row, column)); }

    bool Guid(int row, int column, GUID* guid) const {
        if (Size(row, column) != sizeof(GUID))
            return false;
        std::memcpy(guid, Data(row, column), sizeof(GUID));
        return true;
    }
    std::u16string Text(int row, int column) const {
        return FromUtf8(std::string_view(Data(row, column), Size(row, column)));
    }
    bool Utf16(int row, int column, std::u16string* text) const {
        size_t size = Size(row, column);
        if (size % 2 != 0)
            return false;
        text->resize(size / 2);
        if (size)
            std::memcpy(text->data(), Data(row, column), size);
        return true;
    }
    int64_t Int64(int row, int column) const { return Integer<int64_t>(row, column); }
    int32_t Int32(int row, int column) const { return Integer<int32_t>(row, column); }

private:
    // A column of another width reads as 0, as a null column does.
    template <typename Int> Int Integer(int row, int column) const {
        if (Size(row, column) != sizeof(Int))
            return 0;
        std::make_unsigned_t<Int> value = 0;
        for (size_t i = 0; i < sizeof(Int); ++i)
            value =
                static_cast<decltype(value)>(value << 8 | static_cast<unsigned char>(Data(row, column)[i]));
        return static_cast<Int>(value);
    }

    PGresult* result_ = nullptr;
};

// The server's message without its line break.
std::string Message(const char* text) {
    std::string message = text ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "no further information" : message;
}

// A server or connection state that says the connection is gone (or about to go).
bool IsConnectionState(const char* state) {
    if (state == nullptr)
        return false;
    return std::strncmp(state, "08", 2) == 0 || std::strcmp(state, "57P01") == 0 ||
           std::strcmp(state, "57P02") == 0 || std::strcmp(state, "57P03") == 0;
}

class PostgresStore final : public DocumentStore {
public:
    static HRESULT Open(const std::string& connection, uint32_t busyMs, std::shared_ptr<Session> session,
                        ComPtr<DocumentStore>* out) {
        auto* store = new PostgresStore(connection, busyMs, std::move(session));
        ComPtr<DocumentStore> held = ComPtr<DocumentStore>::Adopt(store);
        HRESULT hr = store->Connect();
        if (FAILED(hr))
            return hr;
        hr = store->SetUpSchema();
        if (FAILED(hr))
            return hr;
        *out = std::move(held);
        return S_OK;
    }

protected:
    HRESULT Begin() override {
        Result ignored;
        HRESULT hr = Exec(kStBegin, nullptr, &ignored, "Cannot begin a transaction");
        if (FAILED(hr))
            return hr;
        inTransaction_ = true;
        hr = Exec(kStLockWriter, nullptr, &ignored, "Cannot take the storage's write lock");
        if (FAILED(hr)) {
            std::string description = NyErrorDescription();
            Rollback();
            SetNyErrorDescription(std::move(description));
        }
        return hr;
    }

    HRESULT Commit() override {
        Result ignored;
        HRESULT hr = Exec(kStCommit, nullptr, &ignored, "Cannot commit the transaction");
        if (FAILED(hr)) {
            std::string description = NyErrorDescription();
            Rollback();
            SetNyErrorDescription(std::move(description));
        }
        inTransaction_ = false;
        return hr;
    }

    HRESULT Rollback() override {
        const bool open = inTransaction_;
        inTransaction_ = false;
        // The server drops the transaction of a connection it lost.
        if (!open || PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) == PQTRANS_IDLE)
            return S_OK;
        Result ignored;
        return Exec(kStRollback, nullptr, &ignored, "Cannot cancel the transaction");
    }

    HRESULT BeginStep() override {
        Result ignored;
        return Exec(kStSavepoint, nullptr, &ignored, "Cannot begin a change");
    }

    void EndStep(bool keep) override {
        std::string description = NyErrorDescription();
        Result ignored;
        if (!keep)
            Exec(kStRollbackTo, nullptr, &ignored, "Cannot undo a change");
        Exec(kStRelease, nullptr, &ignored, "Cannot end a change");
        if (!keep)
            SetNyErrorDescription(std::move(description));
    }

    HRESULT Fetch(const GUID& target, StoredHead* head, std::u16string* content, bool* found) override {
        Params p;
        p.Guid(target);
        Result r;
        HRESULT hr = Exec(content ? kStFetchAll : kStFetchHead, &p, &r, "Cannot read a document");
        *found = SUCCEEDED(hr) && r.Rows() > 0;
        if (FAILED(hr) || !*found)
            return hr;
        if (!r.Guid(0, 0, &head->parent))
            return Fail(NY_E_CORRUPT, "A stored document has a damaged parent identity.");
        head->kind = r.Text(0, 1);
        head->name = r.Text(0, 2);
        head->saveDate = r.Text(0, 3);
        head->revision = r.Int64(0, 4);
        if (content && !r.Utf16(0, 5, content))
            return Fail(NY_E_CORRUPT, "A stored document text has an odd number of bytes.");
        return S_OK;
    }

    HRESULT Put(const StoredRecord& rec) override {
        Params p;
        p.Guid(rec.target)
            .Guid(rec.head.parent)
            .Text(rec.head.kind)
            .Text(rec.head.name)
            .Text(rec.head.saveDate)
            .Int64(rec.head.revision)
            .Guid(rec.visibleParent)
            .Guid(rec.controller)
            .Utf16(*rec.content);
        if (rec.icon)
            p.Bytes(rec.icon->data(), rec.icon->size());
        else
            p.Null();
        if (rec.replaces)
            p.Int64(*rec.replaces);
        Result r;
        HRESULT hr = Exec(rec.replaces ? kStPutOver : kStPut, &p, &r, "Cannot store a document");
        if (SUCCEEDED(hr) && rec.replaces && r.Changed() == 0)
            return NY_E_STALE;
        return hr;
    }

    HRESULT RemoveTree(const GUID& target) override {
        Params p;
        p.Guid(target);
        Result r;
        return Exec(kStRemoveTree, &p, &r, "Cannot delete a document");
    }

    HRESULT NextRevision(int64_t* revision) override {
        Result r;
        HRESULT hr = Exec(kStNextRevision, nullptr, &r, "Cannot count a change");
        if (SUCCEEDED(hr) && r.Rows() != 1)
            hr = Fail(NY_E_CORRUPT, "The storage's revision counter is missing.");
        if (SUCCEEDED(hr))
            *revision = r.Int64(0, 0);
        return hr;
    }

    HRESULT Children(const GUID* parent, const std::u16string& kind,
                     std::vector<StoredEntry>* entries) override {
        Params p;
        if (parent)
            p.Guid(*parent);
        p.Text(kind);
        Result r;
        HRESULT hr = Exec(parent ? kStChildren : kStOfKind, &p, &r, "Cannot list documents");
        if (FAILED(hr))
            return hr;
        entries->reserve(entries->size() + static_cast<size_t>(r.Rows()));
        for (int row = 0; row < r.Rows(); ++row) {
            StoredEntry entry;
            if (!r.Guid(row, 0, &entry.target) || !r.Guid(row, 1, &entry.parent))
                return Fail(NY_E_CORRUPT, "A stored document has a damaged identity.");
            entry.kind = r.Text(row, 2);
            entry.name = r.Text(row, 3);
            entry.saveDate = r.Text(row, 4);
            entry.position = r.Int64(row, 5);
            entries->push_back(std::move(entry));
        }
        return S_OK;
    }

    HRESULT SetPosition(const GUID& target, int64_t position) override {
        Params p;
        p.Guid(target).Int64(position);
        Result r;
        return Exec(kStSetPosition, &p, &r, "Cannot order a document");
    }

    HRESULT UpdateHead(const GUID& target, const GUID* parent, const std::u16string* name) override {
        Params p;
        p.Guid(target);
        if (parent)
            p.Guid(*parent);
        else
            p.Null();
        if (name)
            p.Text(*name);
        else
            p.Null();
        Result r;
        return Exec(kStUpdateHead, &p, &r, "Cannot move or rename a document");
    }

    HRESULT FetchReservation(const GUID& target, StoredReservation* reservation, bool* found) override {
        Params p;
        p.Guid(target);
        Result r;
        HRESULT hr = Exec(kStFetchReservation, &p, &r, "Cannot read a reservation");
        *found = SUCCEEDED(hr) && r.Rows() > 0;
        if (FAILED(hr) || !*found)
            return hr;
        reservation->target = target;
        return ReadReservation(r, 0, reservation);
    }

    HRESULT PutReservation(const StoredReservation& res) override {
        Params p;
        p.Guid(res.target)
            .Guid(res.environment)
            .Text(res.workplace)
            .Text(res.user)
            .Text(res.time)
            .Text(res.comment)
            .Int32(res.flag);
        Result r;
        return Exec(kStPutReservation, &p, &r, "Cannot store a reservation");
    }

    HRESULT RemoveReservation(const GUID& target) override {
        Params p;
        p.Guid(target);
        Result r;
        return Exec(kStRemoveReservation, &p, &r, "Cannot remove a reservation");
    }

    HRESULT ListReservations(std::vector<StoredReservation>* reservations) override {
        Result r;
        HRESULT hr = Exec(kStListReservations, nullptr, &r, "Cannot list reservations");
        for (int row = 0; SUCCEEDED(hr) && row < r.Rows(); ++row) {
            StoredReservation reservation;
            if (!r.Guid(row, 6, &reservation.target))
                return Fail(NY_E_CORRUPT, "A stored reservation has a damaged identity.");
            hr = ReadReservation(r, row, &reservation);
            if (SUCCEEDED(hr))
                reservations->push_back(std::move(reservation));
        }
        return hr;
    }

    HRESULT PutFile(const StoredFile& file, const std::string& bytes) override {
        Params p;
        p.Guid(file.object).Text(file.name).Int32(file.kind).Bytes(bytes.data(), bytes.size());
        Result r;
        return Exec(kStPutFile, &p, &r, "Cannot store a file");
    }

    HRESULT FetchFile(const GUID& object, const std::u16string& name, std::string* bytes,
                      bool* found) override {
        Params p;
        p.Guid(object).Text(name);
        Result r;
        HRESULT hr = Exec(kStFetchFile, &p, &r, "Cannot read a file");
        *found = SUCCEEDED(hr) && r.Rows() > 0;
        if (SUCCEEDED(hr) && *found)
            bytes->assign(r.Data(0, 0), r.Size(0, 0));
        return hr;
    }

    HRESULT RemoveStoredFile(const GUID& object, const std::u16string& name, bool* found) override {
        Params p;
        p.Guid(object).Text(name);
        Result r;
        HRESULT hr = Exec(kStRemoveFile, &p, &r, "Cannot remove a file");
        *found = SUCCEEDED(hr) && r.Changed() > 0;
        return hr;
    }

    HRESULT ListStoredFiles(const GUID& object, std::vector<StoredFile>* files) override {
        Params p;
        p.Guid(object);
        Result r;
        HRESULT hr = Exec(kStListFiles, &p, &r, "Cannot list files");
        for (int row = 0; SUCCEEDED(hr) && row < r.Rows(); ++row)
            files->push_back({object, r.Text(row, 0), r.Int32(row, 1)});
        return hr;
    }

    HRESULT OpenProxy(ComPtr<DocumentStore>* proxy) override {
        auto* store = new PostgresStore(connection_, busyMs_, session());
        ComPtr<DocumentStore> held = ComPtr<DocumentStore>::Adopt(store);
        HRESULT hr = store->Connect();
        if (FAILED(hr))
            return hr;
        *proxy = std::move(held);
        return S_OK;
    }

    void Close() override {
        PQfinish(conn_);
        conn_ = nullptr;
    }

    std::string Location() const override { return PostgresConnectionLabel(connection_); }

private:
    PostgresStore(std::string connection, uint32_t busyMs, std::shared_ptr<Session> session)
        : DocumentStore(std::move(session)), connection_(std::move(connection)), busyMs_(busyMs) {}
    ~PostgresStore() override {
        if (conn_)
            Close();
    }

    HRESULT Unreachable(const char* doing) {
        return Fail(NY_E_DISCONNECTED, std::string(doing) + ": the storage's server " + Location() +
                                           " is not reached: " + Message(PQerrorMessage(conn_)));
    }

    HRESULT Connect() {
        // The text is the database client's own; the client reads the user's password file when the
        // text names no password. An unreachable server is not waited for without end.
        const char* const keys[] = {"connect_timeout", "client_encoding", "fallback_application_name",
                                    "dbname", nullptr};
        const char* const values[] = {"10", "UTF8", "tavrin", connection_.c_str(), nullptr};
        conn_ = PQconnectdbParams(keys, values, /*expand_dbname=*/1);
        if (conn_ == nullptr)
            return Fail(E_OUTOFMEMORY, "Cannot connect to the storage's server: out of memory.");
        if (PQstatus(conn_) != CONNECTION_OK)
            return Unreachable("Cannot connect");
        return Configure();
    }

    HRESULT Reconnect() {
        std::fill(std::begin(prepared_), std::end(prepared_), false);
        inTransaction_ = false;
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK)
            return Unreachable("Cannot connect again");
        return Configure();
    }

    // What every new connection needs: texts in UTF-8 and the wait for another writer.
    HRESULT Configure() {
        const char* encoding = PQparameterStatus(conn_, "server_encoding");
        if (encoding == nullptr || std::strcmp(encoding, "UTF8") != 0)
            return Fail(NY_E_DATABASE, "The database of " + Location() + " keeps its texts in " +
                                           (encoding ? encoding : "an unknown encoding") +
                                           "; the central storage needs UTF8.");
        Params p;
        p.Text8(std::to_string(busyMs_ ? busyMs_ : 1));
        Result r;
        return Exec(kStLockTimeout, &p, &r, "Cannot set the wait for other writers");
    }

    HRESULT Error(PGresult* result, const char* doing) {
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        std::string message = std::string(doing) + ": " +
                              Message(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
        if (PQstatus(conn_) != CONNECTION_OK || IsConnectionState(state))
            return Fail(NY_E_DISCONNECTED,
                        message + " (the connection to the storage's server " + Location() + " is lost)");
        if (state && (std::strcmp(state, "55P03") == 0 || std::strcmp(state, "40P01") == 0 ||
                      std::strcmp(state, "40001") == 0))
            return Fail(NY_E_BUSY, message);
        if (state && std::strcmp(state, "53200") == 0)
            return Fail(E_OUTOFMEMORY, message);
        return Fail(NY_E_DATABASE, message);
    }

    // Runs one of the store's statements with its parameters; the answer's values come in binary form.
    // Outside a transaction a lost connection loses nothing: the statement runs again on a new one
    // (the server may have been restarted since the last call).
    HRESULT Exec(Statement which, Params* params, Result* result, const char* doing) {
        HRESULT hr = ExecOnce(which, params, result, doing);
        if (hr == NY_E_DISCONNECTED && !inTransaction_ && PQstatus(conn_) != CONNECTION_OK) {
            hr = Reconnect();
            if (SUCCEEDED(hr))
                hr = ExecOnce(which, params, result, doing);
        }
        return hr;
    }

    HRESULT ExecOnce(Statement which, Params* params, Result* result, const char* doing) {
        if (PQstatus(conn_) != CONNECTION_OK)
            return Error(nullptr, doing);
        const StatementText& text = kStatementTexts[which];
        char name[24];
        std::snprintf(name, sizeof name, "tavrin_%d", static_cast<int>(which));
        if (!prepared_[which]) {
            Result prepared(PQprepare(conn_, name, text.sql, text.count, text.types));
            if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
                return Error(prepared.get(), doing);
            prepared_[which] = true;
        }
        Params none;
        Params& p = params ? *params : none;
        *result = Result(
            PQexecPrepared(conn_, name, p.Count(), p.Values(), p.Lengths(), p.Formats(), /*resultFormat=*/1));
        ExecStatusType status = PQresultStatus(result->get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return S_OK;
        return Error(result->get(), doing);
    }

    HRESULT RunText(const char* sql, const char* doing) {
        Result r(PQexec(conn_, sql));
        ExecStatusType status = PQresultStatus(r.get());
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? S_OK : Error(r.get(), doing);
    }

    HRESULT ReadReservation(const Result& r, int row, StoredReservation* reservation) {
        if (!r.Guid(row, 0, &reservation->environment))
            return Fail(NY_E_CORRUPT, "A stored reservation has a damaged environment.");
        reservation->workplace = r.Text(row, 1);
        reservation->user = r.Text(row, 2);
        reservation->time = r.Text(row, 3);
        reservation->comment = r.Text(row, 4);
        reservation->flag = r.Int32(row, 5);
        return S_OK;
    }

    // The stored version, or 0 when the tables are not there yet; read without a lock, so that a
    // session opens while another writes.
    HRESULT ReadVersion(int64_t* version) {
        *version = 0;
        Result r(PQexecParams(conn_, "SELECT value FROM counters WHERE name = 'version'", 0, nullptr, nullptr,
                              nullptr, nullptr, 1));
        ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_TUPLES_OK) {
            if (r.Rows() > 0)
                *version = r.Int64(0, 0);
            return S_OK;
        }
        // No such table: a new storage.
        const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        if (state && std::strcmp(state, "42P01") == 0)
            return S_OK;
        return Error(r.get(), "Cannot read the storage's version");
    }

    // Creates the tables of a new storage, one session at a time.
    HRESULT SetUpSchema() {
        int64_t version = 0;
        HRESULT hr = ReadVersion(&version);
        if (SUCCEEDED(hr) && version == kSchemaVersion)
            return S_OK;
        if (SUCCEEDED(hr) && version > kSchemaVersion)
            return Fail(NY_E_DATABASE,
                        "The storage " + Location() + " was made by a newer version of the program.");
        if (FAILED(hr))
            return hr;
        hr = RunText("BEGIN", "Cannot begin a transaction");
        if (SUCCEEDED(hr))
            hr = RunText("SELECT pg_advisory_xact_lock(7561000001)", "Cannot wait for another session");
        if (SUCCEEDED(hr))
            hr = RunText(kSchema, "Cannot create the storage's tables");
        if (SUCCEEDED(hr))
            return RunText("COMMIT", "Cannot commit the storage's tables");
        std::string description = NyErrorDescription();
        RunText("ROLLBACK", "Cannot cancel the transaction");
        SetNyErrorDescription(std::move(description));
        return hr;
    }

    std::string connection_;
    uint32_t busyMs_;
    PGconn* conn_ = nullptr;
    bool inTransaction_ = false;
    bool prepared_[kStatements] = {};
};

} // namespace

} // namespace platform::storage

std::string PostgresConnectionLabel(const std::string& connection) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &error);
    PQfreemem(error);
    if (options == nullptr)
        return "'(a connection text that cannot be read)'";
    std::string label;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (option->val == nullptr || *option->val == '\0' || std::strcmp(option->keyword, "password") == 0)
            continue;
        if (!label.empty())
            label += ' ';
        label += std::string(option->keyword) + "=" + option->val;
    }
    PQconninfoFree(options);
    return "'" + label + "'";
}

HRESULT OpenPostgresStorage(const std::string& connection, uint32_t busyMs, const NyWorkplace& who,
                            INyStorage** storage) {
    if (storage == nullptr)
        return E_POINTER;
    *storage = nullptr;
    using namespace platform::storage;
    ComPtr<DocumentStore> store;
    HRESULT hr = PostgresStore::Open(connection, busyMs, std::make_shared<Session>(who), &store);
    if (FAILED(hr))
        return hr;
    *storage = static_cast<INyStorage*>(store.Detach());
    return S_OK;
}
