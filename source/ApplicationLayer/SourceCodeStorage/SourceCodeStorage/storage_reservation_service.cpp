#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/storage_reservation_service.h"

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

// One call on the reservation interface; the message tells a failure.
HRESULT OnReservation(CStorageInterface& storage, CString& message,
                      const std::function<HRESULT(INyReservation&)>& call) {
    ComPtr<INyReservation> reservation;
    HRESULT hr = S_OK;
    try {
        hr = storage.GetINyReservation(reservation.ReleaseAndGetAddressOf());
    } catch (const SourceStorageError& error) {
        message = error.GetNativeMessage();
        return error.GetCode();
    }
    if (FAILED(hr)) {
        message = storage.GetLastErrorText();
        if (message.IsEmpty())
            message.Format("The platform storage offers no reservation interface (hr: 0x%x).",
                           static_cast<uint32_t>(hr));
        return hr;
    }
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
    HRESULT hr = S_OK;
    try {
        hr = storage.GetINyReservation(reservation.ReleaseAndGetAddressOf());
    } catch (const SourceStorageError& error) {
        hr = error.GetCode();
        storage.GetLastErrorText() = error.GetNativeMessage();
    }
    if (FAILED(hr)) {
        mPrint(1, "Failed to get reservation COM interface. HRESULT: 0x%x. Message: %s",
               static_cast<uint32_t>(hr), storage.GetLastErrorText().GetString());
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
    HRESULT hr = S_OK;
    try {
        hr = storage.GetINyUnitOperations(operations.ReleaseAndGetAddressOf());
    } catch (const SourceStorageError& error) {
        message = error.GetNativeMessage();
        return false;
    }
    if (FAILED(hr)) {
        message = storage.GetLastErrorText();
        return false;
    }
    hr = operations->InvokeUnitOperation(unit);
    if (FAILED(hr))
        message = FailureText(storage, hr);
    return SUCCEEDED(hr);
}

} // namespace TavSourceCodeStorage
