// Reservations of stored units for several workplaces on one storage.

#include "platform/storage/document_store.h"

#include "platform/storage/save_date.h"
#include "platform/storage/store_internal.h"
#include "platform/storage/store_text.h"

#include <set>

namespace platform::storage {

namespace {

std::string HolderText(const StoredReservation& r) {
    return ToUtf8(r.user) + " at " + ToUtf8(r.workplace) + " since " + ToUtf8(r.time);
}

} // namespace

bool DocumentStore::IsMine(const StoredReservation& reservation) {
    std::lock_guard<std::mutex> sessionGuard(session_->lock);
    return reservation.workplace == session_->workplace && reservation.user == session_->user;
}

HRESULT DocumentStore::HoldingReservation(const GUID& target, const GUID* parent, StoredReservation* out,
                                          bool* found) {
    *found = false;
    std::vector<StoredReservation> all;
    HRESULT hr = ListReservations(&all);
    if (FAILED(hr) || all.empty())
        return hr;
    std::map<GUID, const StoredReservation*, GuidLess> byTarget;
    for (const StoredReservation& r : all)
        byTarget.emplace(r.target, &r);
    std::set<GUID, GuidLess> visited;
    auto walk = [&](GUID id) -> HRESULT {
        for (int depth = 0; depth < kMaxDepth; ++depth) {
            if (IsNull(id) || !visited.insert(id).second)
                return S_OK;
            if (auto it = byTarget.find(id); it != byTarget.end()) {
                *out = *it->second;
                *found = true;
                return S_OK;
            }
            StoredHead head;
            bool stored = false;
            HRESULT step = Fetch(id, &head, nullptr, &stored);
            if (FAILED(step) || !stored)
                return step;
            id = head.parent;
        }
        return S_OK;
    };
    hr = walk(target);
    if (SUCCEEDED(hr) && !*found && parent != nullptr)
        hr = walk(*parent);
    return hr;
}

HRESULT DocumentStore::StateOf(const GUID& unit, int32_t* state) {
    *state = 0;
    StoredReservation r;
    bool found = false;
    HRESULT hr = HoldingReservation(unit, nullptr, &r, &found);
    if (FAILED(hr) || !found)
        return hr;
    GUID environment;
    {
        std::lock_guard<std::mutex> sessionGuard(session_->lock);
        environment = session_->environment;
    }
    *state = (IsMine(r) ? NY_RESERVED_BY_ME : NY_RESERVED_BY_OTHER) |
             (r.environment == environment ? NY_RESERVED_IN_THIS_ENV : NY_RESERVED_IN_OTHER_ENV);
    return S_OK;
}

HRESULT DocumentStore::CheckHeld(const GUID& target, const GUID* newParent) {
    StoredReservation r;
    bool found = false;
    HRESULT hr = HoldingReservation(target, newParent, &r, &found);
    if (FAILED(hr))
        return hr;
    if (found && !IsMine(r))
        return Fail(NY_E_RESERVED, GuidLabel(target) + " is reserved by " + HolderText(r) + ".");
    return S_OK;
}

HRESULT DocumentStore::CheckSubtreeFree(const GUID& target) {
    std::vector<StoredReservation> all;
    HRESULT hr = ListReservations(&all);
    for (const StoredReservation& r : all) {
        if (FAILED(hr))
            break;
        if (IsMine(r))
            continue;
        std::set<GUID, GuidLess> visited;
        GUID id = r.target;
        for (int depth = 0; depth < kMaxDepth && !IsNull(id) && visited.insert(id).second; ++depth) {
            if (id == target)
                return Fail(NY_E_RESERVED, GuidLabel(r.target) + " below " + GuidLabel(target) +
                                               " is reserved by " + HolderText(r) + ".");
            StoredHead head;
            bool stored = false;
            hr = Fetch(id, &head, nullptr, &stored);
            if (FAILED(hr) || !stored)
                break;
            id = head.parent;
        }
    }
    return hr;
}

HRESULT DocumentStore::ClaimOne(const GUID& unit, const std::u16string& comment, int32_t flag, Claim claim) {
    StoredReservation held;
    bool found = false;
    HRESULT hr = FetchReservation(unit, &held, &found);
    if (FAILED(hr))
        return hr;
    if (claim == Claim::Release) {
        if (!found)
            return S_OK;
        if (!IsMine(held))
            return Fail(NY_E_RESERVED, GuidLabel(unit) + " is reserved by " + HolderText(held) + ".");
        return RemoveReservation(unit);
    }
    if (claim == Claim::Reserve && found && !IsMine(held))
        return Fail(NY_E_RESERVED, GuidLabel(unit) + " is reserved by " + HolderText(held) + ".");
    StoredReservation mine;
    mine.target = unit;
    {
        std::lock_guard<std::mutex> sessionGuard(session_->lock);
        mine.environment = session_->environment;
        mine.workplace = session_->workplace;
        mine.user = session_->user;
    }
    mine.time = FormatSaveDate(SaveDateNow());
    mine.comment = comment;
    mine.flag = flag;
    return PutReservation(mine);
}

HRESULT DocumentStore::ClaimMany(const std::vector<GUID>& units, const std::u16string& comment, Claim claim) {
    STORE_USABLE();
    if (units.empty())
        return S_OK;
    return Change([&]() -> HRESULT {
        for (const GUID& unit : units) {
            HRESULT hr = ClaimOne(unit, comment, 0, claim);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    });
}

HRESULT DocumentStore::ReserveOne(const GUID& unit, const std::u16string& comment, int32_t flag) {
    STORE_USABLE();
    return Change([&] { return ClaimOne(unit, comment, flag, Claim::Reserve); });
}

HRESULT DocumentStore::ReleaseOne(const GUID& unit, const std::u16string& comment, int32_t flag) {
    STORE_USABLE();
    return Change([&] { return ClaimOne(unit, comment, flag, Claim::Release); });
}

HRESULT DocumentStore::TakeOverOne(const GUID& unit, const std::u16string& comment, int32_t flag) {
    STORE_USABLE();
    return Change([&] { return ClaimOne(unit, comment, flag, Claim::TakeOver); });
}

HRESULT DocumentStore::ReserveMany(const std::vector<GUID>& units, const std::u16string& comment) {
    return ClaimMany(units, comment, Claim::Reserve);
}

HRESULT DocumentStore::ReleaseMany(const std::vector<GUID>& units, const std::u16string& comment) {
    return ClaimMany(units, comment, Claim::Release);
}

HRESULT DocumentStore::TakeOverMany(const std::vector<GUID>& units, const std::u16string& comment) {
    return ClaimMany(units, comment, Claim::TakeOver);
}

HRESULT DocumentStore::GetState(const GUID& unit, int32_t* state) {
    if (state == nullptr)
        return Fail(E_POINTER, "GetState needs a place for the state.");
    STORE_USABLE();
    return StateOf(unit, state);
}

HRESULT DocumentStore::GetStates(const std::vector<GUID>& units, std::vector<int32_t>* states) {
    if (states == nullptr)
        return Fail(E_POINTER, "GetStates needs a place for the states.");
    STORE_USABLE();
    states->assign(units.size(), 0);
    for (size_t i = 0; i < units.size(); ++i) {
        HRESULT hr = StateOf(units[i], &(*states)[i]);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT DocumentStore::GetStatesWithHolders(const std::vector<GUID>& units,
                                            std::vector<NyReservationEntry>* entries) {
    if (entries == nullptr)
        return Fail(E_POINTER, "GetStatesWithHolders needs a place for the entries.");
    STORE_USABLE();
    entries->assign(units.size(), NyReservationEntry{});
    for (size_t i = 0; i < units.size(); ++i) {
        NyReservationEntry& entry = (*entries)[i];
        StoredReservation r;
        bool found = false;
        HRESULT hr = HoldingReservation(units[i], nullptr, &r, &found);
        if (SUCCEEDED(hr))
            hr = StateOf(units[i], &entry.state);
        if (FAILED(hr))
            return hr;
        if (found)
            entry.holders.push_back({r.workplace, r.user, r.time, r.comment});
    }
    return S_OK;
}

} // namespace platform::storage
