#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/storage_reservation_service.h"

#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include <functional>

namespace TavSourceCodeStorage {

namespace {

// The platform's text of a failure: its description, else the storage's text for the code.
CString FailureText(CStorageInterface& storage, HRESULT hr) {
    CString text = NyErrorDescription();
    if (text.IsEmpty())
        storage.HrToString(hr, text);
    return text;
}

// A further interface of the platform through the storage's accessor; a failure gives its code and
// text.
template <class T>
HRESULT Take(CStorageInterface& storage, HRESULT (CStorageInterface::*accessor)(T**), ComPtr<T>& out,
             CString& text) {
    try {
        HRESULT hr = (storage.*accessor)(out.ReleaseAndGetAddressOf());
        if (FAILED(hr)) {
            text = storage.GetLastErrorText();
            if (text.IsEmpty())
                text.Format("The platform storage does not offer the interface (hr: 0x%x).",
                            static_cast<uint32_t>(hr));
        }
        return hr;
    } catch (const SourceStorageError& error) {
        text = error.GetNativeMessage();
        return error.GetCode();
    }
}

// One call on the reservation interface; the message tells a failure.
HRESULT OnReservation(CStorageInterface& storage, CString& message,
                      const std::function<HRESULT(INyReservation&)>& call) {
    ComPtr<INyReservation> reservation;
    HRESULT hr = Take(storage, &CStorageInterface::GetINyReservation, reservation, message);
    if (FAILED(hr))
        return hr;
    hr = call(*reservation.Get());
    if (FAILED(hr))
        message = FailureText(storage, hr);
    return hr;
}

} // namespace

CStorageInterface& StorageReservationService::Storage() {
    return m_storage ? *m_storage : CStorageInterface::Instance();
}

HRESULT StorageReservationService::ReserveUnit(const GUID& unit, const CString& comment, bool flag,
                                               CString& message) {
    return OnReservation(Storage(), message, [&](INyReservation& r) {
        return r.ReserveOne(unit, AnsiToUtf16(comment.str()), flag ? 1 : 0);
    });
}

bool StorageReservationService::ReleaseUnit(const GUID& unit, const CString& comment, bool flag,
                                            CString& message) {
    return SUCCEEDED(OnReservation(Storage(), message, [&](INyReservation& r) {
        return r.ReleaseOne(unit, AnsiToUtf16(comment.str()), flag ? 1 : 0);
    }));
}

bool StorageReservationService::TakeOverUnit(const GUID& unit, const CString& comment, bool flag,
                                             CString& message) {
    return SUCCEEDED(OnReservation(Storage(), message, [&](INyReservation& r) {
        return r.TakeOverOne(unit, AnsiToUtf16(comment.str()), flag ? 1 : 0);
    }));
}

void StorageReservationService::RefreshReservationState(IReservable& unit) {
    CStorageInterface& storage = Storage();
    ComPtr<INyReservation> reservation;
    CString text;
    HRESULT hr = Take(storage, &CStorageInterface::GetINyReservation, reservation, text);
    if (FAILED(hr)) {
        mPrint(1, "Failed to get reservation COM interface. HRESULT: 0x%x. Message: %s",
               static_cast<uint32_t>(hr), text.GetString());
        return;
    }
    GUID guid;
    unit.GetGUID(guid);
    int32_t state = 0;
    hr = reservation->GetState(guid, &state);
    if (FAILED(hr)) {
        mPrint(1, "Failed to get reservation state for enity %s. HRESULT: 0x%x. Message: %s",
               XMLUtility::GuidToUpperString(guid).GetString(), static_cast<uint32_t>(hr),
               FailureText(storage, hr).GetString());
        return;
    }
    unit.SetReservationState(ToReservationState(state));
}

bool StorageReservationService::InvokeUnitOperation(const GUID& unit, CString& message) {
    CStorageInterface& storage = Storage();
    ComPtr<INyUnitOperations> operations;
    if (FAILED(Take(storage, &CStorageInterface::GetINyUnitOperations, operations, message)))
        return false;
    HRESULT hr = operations->InvokeUnitOperation(unit);
    if (FAILED(hr))
        message = FailureText(storage, hr);
    return SUCCEEDED(hr);
}

namespace {

std::vector<GUID> Identities(const std::vector<IReservable*>& units) {
    std::vector<GUID> guids(units.size());
    for (size_t i = 0; i < units.size(); ++i)
        units[i]->GetGUID(guids[i]);
    return guids;
}

CString HolderText(const std::u16string& text) {
    return CString(Utf16ToAnsi(text).c_str());
}

} // namespace

bool StorageReservationService::Claim(ListRequest request, const std::vector<IReservable*>& units,
                                      const CString& comment, CString& message) {
    if (units.empty())
        return true;
    CStorageInterface& storage = Storage();
    ComPtr<INyReservation> reservation;
    HRESULT hr = Take(storage, &CStorageInterface::GetINyReservation, reservation, message);
    if (FAILED(hr) || !reservation)
        return SUCCEEDED(hr) && reservation;
    const std::vector<GUID> guids = Identities(units);
    const std::u16string text = AnsiToUtf16(comment.str());
    switch (request) {
    case ListRequest::Reserve:
        hr = reservation->ReserveMany(guids, text);
        break;
    case ListRequest::Release:
        hr = reservation->ReleaseMany(guids, text);
        break;
    case ListRequest::TakeOver:
        hr = reservation->TakeOverMany(guids, text);
        break;
    }
    if (FAILED(hr)) {
        message = FailureText(storage, hr);
        return false;
    }
    const ReservationState after = request == ListRequest::Release ? NotReserved : ReservedByMe;
    for (IReservable* unit : units)
        unit->SetReservationState(after);
    return true;
}

void StorageReservationService::RefreshStates(const std::vector<IReservable*>& units) {
    CStorageInterface& storage = Storage();
    if (units.empty() || storage.HasTransactionStorage())
        return;
    ComPtr<INyReservation> reservation;
    CString text;
    HRESULT hr = Take(storage, &CStorageInterface::GetINyReservation, reservation, text);
    if (FAILED(hr)) {
        mPrint(1, "Failed to get reservation COM interface. HRESULT: 0x%x. Message: %s",
               static_cast<uint32_t>(hr), text.GetString());
        return;
    }
    std::vector<int32_t> states;
    hr = reservation->GetStates(Identities(units), &states);
    if (FAILED(hr)) {
        mPrint(1, "Failed to get reservation state for enities. HRESULT: 0x%x. Message: %s",
               static_cast<uint32_t>(hr), FailureText(storage, hr).GetString());
        return;
    }
    for (size_t i = 0; i < units.size() && i < states.size(); ++i)
        units[i]->SetReservationState(ToReservationState(states[i]));
}

void StorageReservationService::RefreshHolders(const std::vector<IReservable*>& units) {
    if (units.empty())
        return;
    CStorageInterface& storage = Storage();
    ComPtr<INyReservation> reservation;
    CString text;
    if (FAILED(Take(storage, &CStorageInterface::GetINyReservation, reservation, text)))
        return;
    std::vector<NyReservationEntry> entries;
    if (FAILED(reservation->GetStatesWithHolders(Identities(units), &entries)))
        return;
    for (size_t i = 0; i < units.size() && i < entries.size(); ++i) {
        IReservable* unit = units[i];
        unit->ClearEntries();
        for (const NyReservationHolder& holder : entries[i].holders)
            unit->AddEntry(HolderText(holder.workplace), HolderText(holder.user), HolderText(holder.time),
                           HolderText(holder.comment));
        unit->SetReservationState(ToReservationState(entries[i].state));
    }
}

} // namespace TavSourceCodeStorage
