#include "platform/storage/document_store.h"

#include "platform/storage/save_date.h"
#include "platform/storage/store_internal.h"
#include "platform/storage/store_text.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace platform::storage {

namespace {

// Two texts of one instant count as one save date even when they are written differently.
bool SameSaveDate(const std::u16string& stored, const std::u16string& expected) {
    SaveDate a, b;
    if (ParseSaveDate(stored, &a) && ParseSaveDate(expected, &b))
        return a == b;
    return stored == expected;
}

struct CodeText {
    HRESULT code;
    const char* text;
};

const CodeText kCodeTexts[] = {
    {NY_S_NOTSTORED, "Nothing is stored under this identity."},
    {NY_S_NOCONTENT, "The object holds no document."},
    {NY_E_NOACCESS, "The object lies outside your access."},
    {NY_E_REMOVING, "The object is being removed."},
    {NY_E_NOTFOUND, "The object does not exist in the storage."},
    {NY_E_DATABASE, "The storage could not read or write its data."},
    {NY_E_NOTRANSACTION, "No transaction is open."},
    {NY_E_INTRANSACTION, "A transaction is open already."},
    {NY_E_STALE, "The document was saved by someone else after it was read."},
    {NY_E_BUSY, "The storage is kept busy by another writer."},
    {NY_E_RESERVED, "The object is reserved by another workplace."},
    {NY_E_FILENOTFOUND, "The file does not exist."},
    {NY_E_CORRUPT, "The stored data is damaged."},
    {NY_E_DISCONNECTED, "The connection to the storage's server is lost."},
    {E_INVALIDARG, "An argument is not valid."},
    {E_POINTER, "An argument is missing."},
    {E_UNEXPECTED, "The storage has been shut down."},
    {E_FAIL, "Unspecified failure."},
    {E_OUTOFMEMORY, "Not enough memory."},
};

} // namespace

bool GuidLess::operator()(const GUID& a, const GUID& b) const {
    return std::memcmp(&a, &b, sizeof a) < 0;
}

Session::Session(const NyWorkplace& who)
    : workplace(FromUtf8(who.workplace.empty() ? HostName() : who.workplace)),
      user(FromUtf8(who.user.empty() ? LoginName() : who.user)) {}

DocumentStore::DocumentStore(std::shared_ptr<Session> session) : session_(std::move(session)) {}

DocumentStore::~DocumentStore() = default;

HRESULT DocumentStore::Fail(HRESULT code, std::string description) {
    SetNyErrorDescription(std::move(description));
    return code;
}

HRESULT DocumentStore::QueryInterface(const IID& iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_INyStorage)
        *out = static_cast<INyStorage*>(this);
    else if (iid == IID_INyStorageQuor)
        *out = static_cast<INyStorageQuor*>(this);
    else if (iid == IID_INyEntityTracker)
        *out = static_cast<INyEntityTracker*>(this);
    else if (iid == IID_INyThreadProxySource)
        *out = static_cast<INyThreadProxySource*>(this);
    else if (iid == IID_INyReservation)
        *out = static_cast<INyReservation*>(this);
    else if (iid == IID_INyEngineeringServices)
        *out = static_cast<INyEngineeringServices*>(this);
    else if (iid == IID_INyUnitOperations)
        *out = static_cast<INyUnitOperations*>(this);
    else if (iid == IID_INyCrossEnvironmentLookup)
        *out = static_cast<INyCrossEnvironmentLookup*>(this);
    else if (iid == IID_INyProjectLookup)
        *out = static_cast<INyProjectLookup*>(this);
    else if (iid == IID_INyFileStore)
        *out = static_cast<INyFileStore*>(this);
    else if (iid == IID_INyFileStore2)
        *out = static_cast<INyFileStore2*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

uint32_t DocumentStore::AddRef() {
    return ++refs_;
}

uint32_t DocumentStore::Release() {
    uint32_t left = --refs_;
    if (left == 0) {
        {
            std::lock_guard<std::recursive_mutex> guard(lock_);
            if (!closed_) {
                if (transaction_ != Transaction::None)
                    Rollback();
                Close();
                closed_ = true;
            }
        }
        delete this;
    }
    return left;
}

// ---- Transactions ----

std::unique_lock<std::recursive_mutex> DocumentStore::Enter(HRESULT* hr) {
    std::unique_lock<std::recursive_mutex> guard(lock_);
    SetNyErrorDescription({});
    *hr = closed_ ? Fail(E_UNEXPECTED, "The storage has been shut down.") : S_OK;
    return guard;
}

HRESULT DocumentStore::OpenTransaction(Transaction kind) {
    STORE_USABLE();
    if (transaction_ != Transaction::None)
        return Fail(NY_E_INTRANSACTION, "A transaction is open already.");
    HRESULT hr = Begin();
    if (SUCCEEDED(hr))
        transaction_ = kind;
    return hr;
}

HRESULT DocumentStore::EndTransaction(Transaction kind, bool commit) {
    STORE_USABLE();
    if (transaction_ != kind)
        return Fail(NY_E_NOTRANSACTION, kind == Transaction::Import ? "No import transaction is open."
                                                                    : "No transaction is open.");
    transaction_ = Transaction::None;
    return commit ? Commit() : Rollback();
}

HRESULT DocumentStore::CreateTransaction() {
    return OpenTransaction(Transaction::Regular);
}
HRESULT DocumentStore::CommitTransaction() {
    return EndTransaction(Transaction::Regular, true);
}
HRESULT DocumentStore::CancelTransaction() {
    return EndTransaction(Transaction::Regular, false);
}
HRESULT DocumentStore::CreateImportTransaction(int32_t) {
    return OpenTransaction(Transaction::Import);
}
HRESULT DocumentStore::CommitImportTransaction() {
    return EndTransaction(Transaction::Import, true);
}
HRESULT DocumentStore::CancelImportTransaction() {
    return EndTransaction(Transaction::Import, false);
}

// ---- Documents ----

HRESULT DocumentStore::ReadDocument(const GUID& parent, const GUID& target, int32_t* state,
                                    std::u16string* document, std::u16string* saveDate) {
    STORE_USABLE();
    if (document)
        document->clear();
    if (saveDate)
        saveDate->clear();
    StoredHead head;
    bool found = false;
    HRESULT hr = Fetch(target, &head, document, &found);
    if (FAILED(hr))
        return hr;
    if (!found || (!IsNull(parent) && !(head.parent == parent))) {
        if (document)
            document->clear();
        return Fail(NY_S_NOTSTORED, "Nothing is stored under " + GuidLabel(target) + ".");
    }
    if (state) {
        hr = StateOf(target, state);
        if (FAILED(hr))
            return hr;
    }
    if (saveDate)
        *saveDate = std::move(head.saveDate);
    return S_OK;
}

HRESULT DocumentStore::Read(const GUID& parent, const GUID& target, std::u16string* document) {
    if (document == nullptr)
        return Fail(E_POINTER, "Read needs a place for the document.");
    return ReadDocument(parent, target, nullptr, document, nullptr);
}

HRESULT DocumentStore::ReadWithReservationState(const GUID& parent, const GUID& target, int32_t* state,
                                                std::u16string* document) {
    if (document == nullptr || state == nullptr)
        return Fail(E_POINTER, "Read needs a place for the document and its state.");
    return ReadDocument(parent, target, state, document, nullptr);
}

HRESULT DocumentStore::GetSaveDate(const GUID& parent, const GUID& target, std::u16string* saveDate) {
    if (saveDate == nullptr)
        return Fail(E_POINTER, "GetSaveDate needs a place for the date.");
    return ReadDocument(parent, target, nullptr, nullptr, saveDate);
}

HRESULT DocumentStore::GetSaveDateAndReservationState(const GUID& parent, const GUID& target, int32_t* state,
                                                      std::u16string* saveDate) {
    if (saveDate == nullptr || state == nullptr)
        return Fail(E_POINTER, "GetSaveDate needs a place for the date and the state.");
    return ReadDocument(parent, target, state, nullptr, saveDate);
}

HRESULT DocumentStore::WriteDocument(const GUID& parent, const GUID& visibleParent, const GUID& controller,
                                     const std::u16string* originalSaveDate, const std::u16string& document,
                                     const std::vector<uint8_t>* icon, const NyDocumentFacts& facts) {
    STORE_USABLE();
    if (IsNull(facts.target))
        return Fail(E_INVALIDARG, "A document needs an identity of its own.");
    int64_t revision = 0;
    HRESULT hr = Change([&]() -> HRESULT {
        StoredHead stored;
        bool found = false;
        HRESULT step = Fetch(facts.target, &stored, nullptr, &found);
        if (FAILED(step))
            return step;
        step = CheckHeld(facts.target, found ? nullptr : &parent);
        if (FAILED(step))
            return step;
        if (originalSaveDate && !originalSaveDate->empty()) {
            if (!found)
                return Fail(NY_E_NOTFOUND,
                            "The document " + Describe(facts.target, facts.name) + " is no longer stored.");
            if (!SameSaveDate(stored.saveDate, *originalSaveDate))
                return Fail(NY_E_STALE, "The document " + Describe(facts.target, facts.name) +
                                            " was saved by someone else after it was read (stored " +
                                            ToUtf8(stored.saveDate) + ", read " + ToUtf8(*originalSaveDate) +
                                            ").");
        }
        // The date the document carries is its save date; without one the store stamps the time,
        // always later than the date it replaces so that the old one never matches again.
        SaveDate date;
        if (!ParseSaveDate(facts.saveDate, &date)) {
            date = SaveDateNow();
            SaveDate before;
            if (found && ParseSaveDate(stored.saveDate, &before) && date <= before)
                date = NextSaveDate(before);
        }
        step = NextRevision(&revision);
        if (FAILED(step))
            return step;
        StoredRecord record;
        record.target = facts.target;
        record.visibleParent = visibleParent;
        record.controller = controller;
        record.head = {parent, facts.kind, facts.name, FormatSaveDate(date), revision};
        record.content = &document;
        record.icon = icon;
        if (originalSaveDate && !originalSaveDate->empty())
            record.replaces = &stored.revision;
        step = Put(record);
        if (step == NY_E_STALE)
            return Fail(NY_E_STALE, "The document " + Describe(facts.target, facts.name) +
                                        " was saved by someone else after it was read.");
        return step;
    });
    if (SUCCEEDED(hr)) {
        // The session's own write does not make the entity dirty for it.
        std::lock_guard<std::mutex> sessionGuard(session_->lock);
        auto it = session_->tracked.find(facts.target);
        if (it != session_->tracked.end())
            it->second = revision;
    }
    return hr;
}

HRESULT DocumentStore::Write(const GUID& parent, const std::u16string& originalSaveDate,
                             const std::u16string& document, const NyDocumentFacts& facts) {
    return WriteDocument(parent, GUID{}, GUID{}, &originalSaveDate, document, nullptr, facts);
}

HRESULT DocumentStore::WriteHWUnit(const GUID& parent, const GUID& controller,
                                   const std::u16string& originalSaveDate, const std::u16string& document,
                                   const NyDocumentFacts& facts) {
    return WriteDocument(parent, GUID{}, controller, &originalSaveDate, document, nullptr, facts);
}

HRESULT DocumentStore::WriteHWType(const GUID& parent, const std::u16string& document,
                                   const std::vector<uint8_t>* icon, const NyDocumentFacts& facts) {
    return WriteDocument(parent, GUID{}, GUID{}, nullptr, document, icon, facts);
}

HRESULT DocumentStore::WriteSingleControlModule(const GUID& visibleParent, const GUID& parent,
                                                const GUID& unit, const std::u16string& document,
                                                const NyDocumentFacts& facts) {
    NyDocumentFacts own = facts;
    if (IsNull(own.target))
        own.target = unit;
    return WriteDocument(parent, visibleParent, GUID{}, nullptr, document, nullptr, own);
}

HRESULT DocumentStore::Remove(const GUID& parent, const GUID& target) {
    STORE_USABLE();
    return Change([&]() -> HRESULT {
        StoredHead stored;
        bool found = false;
        HRESULT step = Fetch(target, &stored, nullptr, &found);
        if (FAILED(step))
            return step;
        if (!found || (!IsNull(parent) && !(stored.parent == parent)))
            return Fail(NY_E_NOTFOUND, "Nothing is stored under " + GuidLabel(target) + ".");
        step = CheckHeld(target, nullptr);
        if (SUCCEEDED(step))
            step = CheckSubtreeFree(target);
        if (FAILED(step))
            return step;
        return RemoveTree(target);
    });
}

HRESULT DocumentStore::Change(const std::function<HRESULT()>& change) {
    const bool own = transaction_ == Transaction::None;
    HRESULT hr = own ? Begin() : BeginStep();
    if (FAILED(hr))
        return hr;
    hr = change();
    if (!own) {
        EndStep(SUCCEEDED(hr));
    } else if (SUCCEEDED(hr)) {
        hr = Commit();
    } else {
        std::string description = NyErrorDescription();
        Rollback();
        SetNyErrorDescription(std::move(description));
    }
    return hr;
}

HRESULT DocumentStore::Delete(const GUID& parent, const GUID& target) {
    return Remove(parent, target);
}

HRESULT DocumentStore::DeleteLibrary(const GUID& library) {
    return Remove(GUID{}, library);
}

HRESULT DocumentStore::ListDocuments(const GUID& parent, const std::u16string& kind,
                                     std::vector<NyListEntry>* entries) {
    if (entries == nullptr)
        return Fail(E_POINTER, "ListDocuments needs a place for the entries.");
    STORE_USABLE();
    entries->clear();
    std::vector<StoredEntry> children;
    HRESULT hr = Children(&parent, kind, &children);
    for (StoredEntry& child : children)
        entries->push_back({child.target, std::move(child.name), std::move(child.saveDate)});
    return hr;
}

HRESULT DocumentStore::HrToString(HRESULT code, std::u16string* text) {
    if (text == nullptr)
        return Fail(E_POINTER, "HrToString needs a place for the text.");
    text->clear();
    for (const CodeText& entry : kCodeTexts) {
        if (entry.code == code) {
            *text = FromUtf8(entry.text);
            break;
        }
    }
    return S_OK;
}

// ---- Entity tracking ----

HRESULT DocumentStore::SetupTracker() {
    STORE_USABLE();
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    session_->tracked.clear();
    return S_OK;
}

HRESULT DocumentStore::Track(const GUID& entity) {
    STORE_USABLE();
    StoredHead head;
    bool found = false;
    HRESULT hr = Fetch(entity, &head, nullptr, &found);
    if (FAILED(hr))
        return hr;
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    session_->tracked[entity] = found ? head.revision : 0;
    return S_OK;
}

HRESULT DocumentStore::Dirty(const GUID& entity, bool* changed, bool* removed) {
    StoredHead head;
    bool found = false;
    HRESULT hr = Fetch(entity, &head, nullptr, &found);
    if (FAILED(hr))
        return hr;
    int64_t current = found ? head.revision : 0;
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    auto it = session_->tracked.find(entity);
    if (it == session_->tracked.end()) {
        *changed = true;
        *removed = !found;
    } else {
        *changed = current != it->second;
        *removed = !found && it->second != 0;
    }
    return S_OK;
}

HRESULT DocumentStore::IsDirty(const GUID& entity, int32_t* changed, int32_t* removed) {
    if (changed == nullptr || removed == nullptr)
        return Fail(E_POINTER, "IsDirty needs places for its answers.");
    STORE_USABLE();
    bool c = true, r = false;
    HRESULT hr = Dirty(entity, &c, &r);
    *changed = c ? 1 : 0;
    *removed = r ? 1 : 0;
    return hr;
}

std::vector<GUID> DocumentStore::TrackedEntities() {
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    std::vector<GUID> entities;
    for (const auto& [entity, revision] : session_->tracked)
        entities.push_back(entity);
    return entities;
}

HRESULT DocumentStore::IsAnythingDirty(int32_t* dirty) {
    if (dirty == nullptr)
        return Fail(E_POINTER, "IsAnythingDirty needs a place for its answer.");
    STORE_USABLE();
    const std::vector<GUID> entities = TrackedEntities();
    *dirty = 0;
    for (const GUID& entity : entities) {
        bool changed = false, removed = false;
        HRESULT hr = Dirty(entity, &changed, &removed);
        if (FAILED(hr)) {
            *dirty = 1;
            return hr;
        }
        if (changed) {
            *dirty = 1;
            break;
        }
    }
    return S_OK;
}

// Clean is what tracking starts from: the entity as it is stored now.
HRESULT DocumentStore::SetClean(const GUID& entity) {
    return Track(entity);
}

HRESULT DocumentStore::SetAllClean() {
    STORE_USABLE();
    std::map<GUID, int64_t, GuidLess> tracked;
    {
        std::lock_guard<std::mutex> sessionGuard(session_->lock);
        tracked = session_->tracked;
    }
    for (auto& [entity, revision] : tracked) {
        StoredHead head;
        bool found = false;
        HRESULT hr = Fetch(entity, &head, nullptr, &found);
        if (FAILED(hr))
            return hr;
        revision = found ? head.revision : 0;
    }
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    for (const auto& [entity, revision] : tracked)
        session_->tracked[entity] = revision;
    return S_OK;
}

HRESULT DocumentStore::PrintDirtyList(const std::u16string& fileName) {
    STORE_USABLE();
    const std::vector<GUID> entities = TrackedEntities();
    std::string text;
    for (const GUID& entity : entities) {
        bool changed = false, removed = false;
        HRESULT hr = Dirty(entity, &changed, &removed);
        if (FAILED(hr))
            return hr;
        if (changed)
            text += GuidLabel(entity) + (removed ? "\tremoved\n" : "\tchanged\n");
    }
    std::string path = ToUtf8(fileName);
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return Fail(NY_E_DATABASE, "Cannot write the dirty list to '" + path + "'.");
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fclose(file) == 0 && ok;
    return ok ? S_OK : Fail(NY_E_DATABASE, "Cannot write the dirty list to '" + path + "'.");
}

HRESULT DocumentStore::CreateThreadProxy(IUnknown** proxy) {
    if (proxy == nullptr)
        return Fail(E_POINTER, "CreateThreadProxy needs a place for the proxy.");
    *proxy = nullptr;
    STORE_USABLE();
    ComPtr<DocumentStore> made;
    HRESULT hr = OpenProxy(&made);
    if (FAILED(hr))
        return hr;
    *proxy = static_cast<INyStorage*>(made.Detach());
    return S_OK;
}

} // namespace platform::storage
