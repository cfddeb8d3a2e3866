#pragma once
// Tests only: the runtime the storage back end stands on, a storage interface of the test's own, and
// a scripted platform storage that records its calls and answers as told.

#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/heap.h"
#include "runtime/base/message_param.h"
#include "runtime/base/pstring.h"
#include "runtime/base/time_text.h"
#include "runtime/system/logs/message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace backend_testing {

inline std::vector<std::string>& MessageBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

inline std::vector<std::string>& OutputPane() {
    static std::vector<std::string> lines;
    return lines;
}

// Once per process: heap, strings, time texts, message parameters, the English texts, and message
// boxes and output-pane lines kept for the tests to look at.
inline void InitRuntime() {
    static bool done = [] {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitTimeTexts();
        InitStringPar();
        testing::internal::GetCapturedStdout();
        static auto resources = platform::ui::ResourceLibrary::Load(TAVRIN_RESOURCES_ENU);
        platform::ui::SetResourceHandle(resources.get());
        SetSystemMessageBox([](const char* text, const char* caption, MessageBoxIcon, bool) {
            MessageBoxes().push_back(std::string(caption) + "|" + text);
        });
        SetStorageOutputPane([](const CString& text, const CString& detail) {
            OutputPane().push_back((text + detail).str());
        });
        return true;
    }();
    (void)done;
    MessageBoxes().clear();
    OutputPane().clear();
}

// A storage interface of the test's own, without a platform storage until the test gives one.
class TestStorageInterface : public CStorageInterface {
public:
    TestStorageInterface() : CStorageInterface(false) {}
};

inline GUID Id(uint32_t n) {
    GUID g;
    g.Data1 = n;
    g.Data2 = 0xABCD;
    g.Data4[7] = 0x5A;
    return g;
}

// The unit that most tests store.
inline const GUID kUnit = Id(7);

// A save date from its text.
inline uint64_t Date(const char* text) {
    bool ok = false;
    uint64_t value = CStringToDateAndTime(text, ok);
    EXPECT_TRUE(ok) << text;
    return value;
}

inline std::u16string U(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// A platform storage that answers as scripted and records what it was asked.
class FakeStorage final : public INyStorage, public INyStorageQuor {
public:
    std::vector<std::string> calls;
    std::map<std::string, HRESULT> answers;          // by method name; S_OK when none
    std::map<std::string, std::string> descriptions; // the description left with an answer
    std::u16string document;                         // what a read returns
    std::u16string saveDate;                         // what a save-date query returns
    int32_t reservationBits = 0;
    // The last write.
    std::u16string written;
    std::u16string expectedSaveDate;
    NyDocumentFacts facts;
    GUID writtenParent{};

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_INyStorage)
            *out = static_cast<INyStorage*>(this);
        else if (iid == IID_INyStorageQuor && quorOffered)
            *out = static_cast<INyStorageQuor*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; } // lives on the test's stack

    HRESULT CreateTransaction() override { return Answer("CreateTransaction"); }
    HRESULT CommitTransaction() override { return Answer("CommitTransaction"); }
    HRESULT CancelTransaction() override { return Answer("CancelTransaction"); }
    HRESULT CreateImportTransaction(int32_t) override { return Answer("CreateImportTransaction"); }
    HRESULT CommitImportTransaction() override { return Answer("CommitImportTransaction"); }
    HRESULT CancelImportTransaction() override { return Answer("CancelImportTransaction"); }
    HRESULT Read(const GUID&, const GUID&, std::u16string* out) override {
        *out = document;
        return Answer("Read");
    }
    HRESULT ReadWithReservationState(const GUID&, const GUID&, int32_t* state, std::u16string* out) override {
        *state = reservationBits;
        *out = document;
        return Answer("ReadWithReservationState");
    }
    HRESULT GetSaveDate(const GUID&, const GUID&, std::u16string* out) override {
        *out = saveDate;
        return Answer("GetSaveDate");
    }
    HRESULT GetSaveDateAndReservationState(const GUID&, const GUID&, int32_t* state,
                                           std::u16string* out) override {
        *state = reservationBits;
        *out = saveDate;
        return Answer("GetSaveDateAndReservationState");
    }
    HRESULT Write(const GUID& parent, const std::u16string& date, const std::u16string& text,
                  const NyDocumentFacts& f) override {
        Keep(parent, date, text, f);
        return Answer("Write");
    }
    HRESULT WriteHWUnit(const GUID& parent, const GUID&, const std::u16string& date,
                        const std::u16string& text, const NyDocumentFacts& f) override {
        Keep(parent, date, text, f);
        return Answer("WriteHWUnit");
    }
    HRESULT WriteHWType(const GUID& parent, const std::u16string& text, const std::vector<uint8_t>*,
                        const NyDocumentFacts& f) override {
        Keep(parent, {}, text, f);
        return Answer("WriteHWType");
    }
    HRESULT WriteSingleControlModule(const GUID&, const GUID& parent, const GUID&, const std::u16string& text,
                                     const NyDocumentFacts& f) override {
        Keep(parent, {}, text, f);
        return Answer("WriteSingleControlModule");
    }
    HRESULT Delete(const GUID&, const GUID&) override { return Answer("Delete"); }
    HRESULT DeleteLibrary(const GUID&) override { return Answer("DeleteLibrary"); }
    HRESULT ListDocuments(const GUID&, const std::u16string&, std::vector<NyListEntry>*) override {
        return Answer("ListDocuments");
    }
    HRESULT SetEnvironmentContext(const GUID&) override { return Answer("SetEnvironmentContext"); }
    HRESULT GetEnvironmentContext(GUID* context) override {
        *context = Id(77);
        return Answer("GetEnvironmentContext");
    }
    HRESULT HrToString(HRESULT code, std::u16string* text) override {
        *text = code == static_cast<HRESULT>(0x8C3D0999u) ? U("The platform's own text.") : std::u16string();
        return S_OK;
    }
    HRESULT Shutdown() override { return Answer("Shutdown"); }
    HRESULT GetRuntimeExtension(int32_t* present) override {
        *present = 0;
        return Answer("GetRuntimeExtension");
    }

    bool quorOffered = true;
    std::atomic<uint32_t> refs{1};

    int Count(const std::string& method) const {
        int n = 0;
        for (const std::string& call : calls)
            n += call == method;
        return n;
    }

private:
    HRESULT Answer(const std::string& method) {
        calls.push_back(method);
        auto it = answers.find(method);
        HRESULT hr = it == answers.end() ? S_OK : it->second;
        auto d = descriptions.find(method);
        SetNyErrorDescription(d == descriptions.end() ? std::string() : d->second);
        return hr;
    }
    void Keep(const GUID& parent, const std::u16string& date, const std::u16string& text,
              const NyDocumentFacts& f) {
        writtenParent = parent;
        expectedSaveDate = date;
        written = text;
        facts = f;
    }
};

// The storage engine's side, recording what the storage interface asked of it.
class RecordingEngine final : public IStorageEngineCallback {
public:
    void ForceFullProjectRefresh() override { ++fullRefreshes; }
    void SetCleanConditionally(const CString& folder, const CString& name, uint64_t) override {
        clean.push_back((folder + "|" + name).str());
    }
    int fullRefreshes = 0;
    std::vector<std::string> clean;
};

// Makes the platform storage class create the given storage (held by the caller) while alive.
class FakeStorageClass final : public IClassFactory {
public:
    explicit FakeStorageClass(INyStorage* storage) : storage_(storage) {
        RegisterComponentClass(CLSID_NyStorageQuor, "NyStorageQuor", CLSCTX_INPROC_SERVER, this);
    }
    ~FakeStorageClass() { RevokeComponentClass(CLSID_NyStorageQuor); }
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** out) override {
        if (storage_ == nullptr) {
            *out = nullptr;
            return REGDB_E_CLASSNOTREG;
        }
        return storage_->QueryInterface(iid, out);
    }
    HRESULT LockServer(int32_t) override { return S_OK; }

private:
    INyStorage* storage_;
};

} // namespace backend_testing
