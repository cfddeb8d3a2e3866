#pragma once
// The hosting platform's central storage as the workstation reaches it: every project document is an
// XML text kept under the identity of its parent and its own identity and stamped with a save date.
// A write names the save date its writer read; when the stored document has been saved since, the
// write is refused (optimistic concurrency). Transactions group writes and deletes; only a commit
// makes them visible to others, and a crash leaves the last committed state.
//
// The store does not parse documents: a protected unit reaches it enciphered, so the writer states
// what the store keeps about a document (identity, kind, name, save date) beside its text.
//
// Texts are UTF-16 strings, as the platform's automation strings are. Every method returns a result
// code; a failure leaves a description for the calling thread (NyErrorDescription).

#include "platform/access/component.h"

#include <cstdint>
#include <string>
#include <vector>

// The platform's storage class and its interfaces.
inline constexpr CLSID CLSID_NyStorageQuor{
    0x113E791B, 0x650A, 0x455C, {0x85, 0xEB, 0xFC, 0x78, 0x86, 0xBD, 0x4C, 0x2A}};
inline constexpr IID IID_INyStorage{
    0x145FAF43, 0xCF50, 0x45A6, {0xBB, 0xBB, 0x72, 0xFD, 0x73, 0x57, 0x56, 0xFC}};
inline constexpr IID IID_INyStorageQuor{
    0x5E1F81E2, 0xCC3D, 0x4BC5, {0x8E, 0x75, 0x0D, 0x62, 0x19, 0x95, 0x5D, 0x1F}};
inline constexpr IID IID_INyEntityTracker{
    0x7E900334, 0x5102, 0x433F, {0x8E, 0xFB, 0xEA, 0xEB, 0xF5, 0x04, 0x97, 0x8B}};
inline constexpr IID IID_INyThreadProxySource{
    0xA93F5928, 0x2979, 0x4735, {0x92, 0xB5, 0xD2, 0x00, 0x37, 0xB0, 0x20, 0x8A}};
inline constexpr char kNyStorageProgId[] = "NyStorageQuor";

// Result codes of the store. The first five are answers the workstation reacts to without treating
// them as failures of its own (it ends a read without a document, or commits a write or delete).
constexpr HRESULT NY_S_NOTSTORED = 0x0C3D0900;                       // nothing stored under that identity
constexpr HRESULT NY_S_NOCONTENT = 0x0C3D0901;                       // the object holds no document text
constexpr HRESULT NY_E_NOACCESS = static_cast<HRESULT>(0x8C3D0908u); // outside the user's access
constexpr HRESULT NY_E_REMOVING = static_cast<HRESULT>(0x8C3D090Bu); // the object is being removed
constexpr HRESULT NY_E_NOTFOUND = static_cast<HRESULT>(0x8C3D090Du); // no such object
constexpr HRESULT NY_E_DATABASE = static_cast<HRESULT>(0x8C3D0902u); // the store's files failed
constexpr HRESULT NY_E_NOTRANSACTION = static_cast<HRESULT>(0x8C3D0903u); // commit or cancel with none open
constexpr HRESULT NY_E_INTRANSACTION = static_cast<HRESULT>(0x8C3D0904u); // a transaction is open already
constexpr HRESULT NY_E_STALE = static_cast<HRESULT>(0x8C3D0906u);         // saved by someone else since read
constexpr HRESULT NY_E_BUSY = static_cast<HRESULT>(0x8C3D0907u);          // another writer holds the store
constexpr HRESULT NY_E_CORRUPT = static_cast<HRESULT>(0x8C3D45C0u);       // the stored data is damaged

// Reservation state bits a read may report.
constexpr int32_t NY_RESERVED_BY_ME = 1;
constexpr int32_t NY_RESERVED_BY_OTHER = 2;

// What the store keeps about a document beside its text.
struct NyDocumentFacts {
    GUID target;             // the document's own identity
    std::u16string kind;     // its kind (the name of its root element)
    std::u16string name;     // its name, for listings
    std::u16string saveDate; // the save date it carries ("YYYY-MM-DD-HH:MI:SS.TTT"); empty: the
                             // store stamps the time of the write
};

struct NyListEntry {
    GUID target;
    std::u16string name;
    std::u16string saveDate;
};

class INyStorage : public IUnknown {
public:
    // One transaction at a time per connection; writes outside one are committed each on its own.
    virtual HRESULT CreateTransaction() = 0;
    virtual HRESULT CommitTransaction() = 0;
    virtual HRESULT CancelTransaction() = 0;
    // An import runs as one transaction; isMigration is kept for the platform's bookkeeping.
    virtual HRESULT CreateImportTransaction(int32_t isMigration) = 0;
    virtual HRESULT CommitImportTransaction() = 0;
    virtual HRESULT CancelImportTransaction() = 0;

    // A zero parent matches any; a non-zero one must be the document's. NY_S_NOTSTORED when there is
    // no such document (the out text is then empty).
    virtual HRESULT Read(const GUID& parent, const GUID& target, std::u16string* document) = 0;
    virtual HRESULT ReadWithReservationState(const GUID& parent, const GUID& target, int32_t* state,
                                             std::u16string* document) = 0;
    virtual HRESULT GetSaveDate(const GUID& parent, const GUID& target, std::u16string* saveDate) = 0;
    virtual HRESULT GetSaveDateAndReservationState(const GUID& parent, const GUID& target, int32_t* state,
                                                   std::u16string* saveDate) = 0;

    // originalSaveDate is the save date the writer read, empty for an unconditional write (a new
    // document). NY_E_STALE when the stored document has another save date, NY_E_NOTFOUND when it has
    // been deleted since.
    virtual HRESULT Write(const GUID& parent, const std::u16string& originalSaveDate,
                          const std::u16string& document, const NyDocumentFacts& facts) = 0;
    virtual HRESULT WriteHWUnit(const GUID& parent, const GUID& controller,
                                const std::u16string& originalSaveDate, const std::u16string& document,
                                const NyDocumentFacts& facts) = 0;
    // A hardware type with its icon (null: none).
    virtual HRESULT WriteHWType(const GUID& parent, const std::u16string& document,
                                const std::vector<uint8_t>* icon, const NyDocumentFacts& facts) = 0;
    // A single control module written in place of its unit, shown below visibleParent.
    virtual HRESULT WriteSingleControlModule(const GUID& visibleParent, const GUID& parent, const GUID& unit,
                                             const std::u16string& document,
                                             const NyDocumentFacts& facts) = 0;

    // Removes the document and everything stored below it. NY_E_NOTFOUND when there is none.
    virtual HRESULT Delete(const GUID& parent, const GUID& target) = 0;
    virtual HRESULT DeleteLibrary(const GUID& library) = 0;

    // The documents of a kind stored below a parent, in storage order (every kind for an empty one).
    virtual HRESULT ListDocuments(const GUID& parent, const std::u16string& kind,
                                  std::vector<NyListEntry>* entries) = 0;

    virtual HRESULT SetEnvironmentContext(const GUID& context) = 0;
    virtual HRESULT GetEnvironmentContext(GUID* context) = 0;

    // The store's text for a result code (its own codes and the common ones).
    virtual HRESULT HrToString(HRESULT code, std::u16string* text) = 0;

protected:
    ~INyStorage() = default;
};

// The platform's own face of the storage object.
class INyStorageQuor : public IUnknown {
public:
    // Ends the session: an open transaction is cancelled, the connection closed.
    virtual HRESULT Shutdown() = 0;
    // Whether the platform's runtime extension is installed (never, here).
    virtual HRESULT GetRuntimeExtension(int32_t* present) = 0;

protected:
    ~INyStorageQuor() = default;
};

// Entity tracking for one session: the workstation tells which stored entities it has read, and
// asks which of them others have changed since.
class INyEntityTracker : public IUnknown {
public:
    // Forgets every tracked entity.
    virtual HRESULT SetupTracker() = 0;
    // Tracks the entity as of its stored state now.
    virtual HRESULT Track(const GUID& entity) = 0;
    // changed: saved or deleted by another session since it was tracked or set clean; removed: no
    // longer stored. An untracked entity counts as changed.
    virtual HRESULT IsDirty(const GUID& entity, int32_t* changed, int32_t* removed) = 0;
    virtual HRESULT IsAnythingDirty(int32_t* dirty) = 0;
    virtual HRESULT SetClean(const GUID& entity) = 0;
    virtual HRESULT SetAllClean() = 0;
    // Writes the dirty entities into a text file, one line each.
    virtual HRESULT PrintDirtyList(const std::u16string& fileName) = 0;

protected:
    ~INyEntityTracker() = default;
};

// Objects that are bound to the thread that made them hand other threads a proxy of their own.
class INyThreadProxySource : public IUnknown {
public:
    virtual HRESULT CreateThreadProxy(IUnknown** proxy) = 0;

protected:
    ~INyThreadProxySource() = default;
};

// The description of the calling thread's last failure of a store method (empty after a success).
const std::string& NyErrorDescription();
void SetNyErrorDescription(std::string text);
