#pragma once
// The rules every store follows, whatever keeps its data: transactions, the save-date check of a
// write, the stamping of save dates, deletes of whole subtrees, the session's entity tracking and the
// texts of the result codes. A store supplies the few primitives below; one object is one connection,
// used by one thread at a time (other threads get proxies, connections of their own that share the
// session).

#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::storage {

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const;
};

// What one user's session keeps across its connections.
struct Session {
    std::mutex lock;
    GUID environment{};
    // Tracked entities and the revision of their document when they were last seen clean (0: none
    // was stored).
    std::map<GUID, int64_t, GuidLess> tracked;
};

// The stored facts of a document without its text.
struct StoredHead {
    GUID parent{};
    std::u16string kind;
    std::u16string name;
    std::u16string saveDate;
    int64_t revision = 0;
};

struct StoredRecord {
    GUID target{};
    GUID visibleParent{};
    GUID controller{};
    StoredHead head;
    const std::u16string* content = nullptr;
    const std::vector<uint8_t>* icon = nullptr;
};

class DocumentStore : public INyStorage,
                      public INyStorageQuor,
                      public INyEntityTracker,
                      public INyThreadProxySource {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT CreateTransaction() override;
    HRESULT CommitTransaction() override;
    HRESULT CancelTransaction() override;
    HRESULT CreateImportTransaction(int32_t isMigration) override;
    HRESULT CommitImportTransaction() override;
    HRESULT CancelImportTransaction() override;
    HRESULT Read(const GUID& parent, const GUID& target, std::u16string* document) override;
    HRESULT ReadWithReservationState(const GUID& parent, const GUID& target, int32_t* state,
                                     std::u16string* document) override;
    HRESULT GetSaveDate(const GUID& parent, const GUID& target, std::u16string* saveDate) override;
    HRESULT GetSaveDateAndReservationState(const GUID& parent, const GUID& target, int32_t* state,
                                           std::u16string* saveDate) override;
    HRESULT Write(const GUID& parent, const std::u16string& originalSaveDate, const std::u16string& document,
                  const NyDocumentFacts& facts) override;
    HRESULT WriteHWUnit(const GUID& parent, const GUID& controller, const std::u16string& originalSaveDate,
                        const std::u16string& document, const NyDocumentFacts& facts) override;
    HRESULT WriteHWType(const GUID& parent, const std::u16string& document, const std::vector<uint8_t>* icon,
                        const NyDocumentFacts& facts) override;
    HRESULT WriteSingleControlModule(const GUID& visibleParent, const GUID& parent, const GUID& unit,
                                     const std::u16string& document, const NyDocumentFacts& facts) override;
    HRESULT Delete(const GUID& parent, const GUID& target) override;
    HRESULT DeleteLibrary(const GUID& library) override;
    HRESULT ListDocuments(const GUID& parent, const std::u16string& kind,
                          std::vector<NyListEntry>* entries) override;
    HRESULT SetEnvironmentContext(const GUID& context) override;
    HRESULT GetEnvironmentContext(GUID* context) override;
    HRESULT HrToString(HRESULT code, std::u16string* text) override;

    HRESULT Shutdown() override;
    HRESULT GetRuntimeExtension(int32_t* present) override;

    HRESULT SetupTracker() override;
    HRESULT Track(const GUID& entity) override;
    HRESULT IsDirty(const GUID& entity, int32_t* changed, int32_t* removed) override;
    HRESULT IsAnythingDirty(int32_t* dirty) override;
    HRESULT SetClean(const GUID& entity) override;
    HRESULT SetAllClean() override;
    HRESULT PrintDirtyList(const std::u16string& fileName) override;

    HRESULT CreateThreadProxy(IUnknown** proxy) override;

protected:
    explicit DocumentStore(std::shared_ptr<Session> session);
    virtual ~DocumentStore();

    // An outer transaction that holds the store's write lock until it ends. NY_E_BUSY when another
    // writer keeps it longer than the store waits.
    virtual HRESULT Begin() = 0;
    virtual HRESULT Commit() = 0;
    virtual HRESULT Rollback() = 0;
    // One change inside a transaction, undone alone when it fails.
    virtual HRESULT BeginStep() { return S_OK; }
    virtual void EndStep(bool keep) { (void)keep; }

    // found is false (and S_OK returned) when nothing is stored under target; content may be null.
    virtual HRESULT Fetch(const GUID& target, StoredHead* head, std::u16string* content, bool* found) = 0;
    // Inserts or replaces; a new document goes after its siblings in storage order.
    virtual HRESULT Put(const StoredRecord& record) = 0;
    // The document and everything stored below it, at any depth.
    virtual HRESULT RemoveTree(const GUID& target) = 0;
    virtual HRESULT NextRevision(int64_t* revision) = 0;
    virtual HRESULT List(const GUID& parent, const std::u16string& kind,
                         std::vector<NyListEntry>* entries) = 0;
    // A new connection to the same data that shares this session.
    virtual HRESULT OpenProxy(ComPtr<DocumentStore>* proxy) = 0;
    virtual void Close() = 0;

    const std::shared_ptr<Session>& session() const { return session_; }

    // Sets the calling thread's description and returns code.
    static HRESULT Fail(HRESULT code, std::string description);

private:
    HRESULT WriteDocument(const GUID& parent, const GUID& visibleParent, const GUID& controller,
                          const std::u16string* originalSaveDate, const std::u16string& document,
                          const std::vector<uint8_t>* icon, const NyDocumentFacts& facts);
    HRESULT ReadDocument(const GUID& parent, const GUID& target, int32_t* state, std::u16string* document,
                         std::u16string* saveDate);
    HRESULT Remove(const GUID& parent, const GUID& target);
    // One change: a transaction of its own outside one, else a step of the open transaction.
    HRESULT Change(const std::function<HRESULT()>& change);
    HRESULT Dirty(const GUID& entity, bool* changed, bool* removed);
    std::vector<GUID> TrackedEntities();

    enum class Transaction { None, Regular, Import };
    HRESULT OpenTransaction(Transaction kind);
    HRESULT EndTransaction(Transaction kind, bool commit);

    std::atomic<uint32_t> refs_{1};
    std::recursive_mutex lock_;
    std::shared_ptr<Session> session_;
    Transaction transaction_ = Transaction::None;
    bool closed_ = false;
};

} // namespace platform::storage
