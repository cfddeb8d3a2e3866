#pragma once
// Tests only: the runtime the storage back end stands on, a storage interface of the test's own, and
// a scripted platform storage that records its calls and answers as told.

#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"
#include "platform/storage/storage_class.h"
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
#include <mutex>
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

// Connects the storage interface to a session of its own on the SQLite storage at path, for who.
inline void ConnectCentralStorage(TestStorageInterface& storage, const std::string& path,
                                  const NyWorkplace& who = {}) {
    NyStorageLocation location;
    location.path = path;
    location.who = who;
    ASSERT_EQ(RegisterNyStorageClass(location), S_OK);
    ASSERT_EQ(storage.ConnectStorage(), S_OK);
    RevokeNyStorageClass();
}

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
class FakeStorage final : public INyStorage,
                          public INyStorageQuor,
                          public INyReservation,
                          public INyEngineeringServices {
public:
    std::vector<std::string> calls;
    std::map<std::string, HRESULT> answers;          // by method name; S_OK when none
    std::map<std::string, std::string> descriptions; // the description left with an answer
    std::u16string document;                         // what a read returns
    std::u16string saveDate;                         // what a save-date query returns
    std::vector<GUID> typeInstances;                 // what an instance listing of a type returns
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
        else if (iid == IID_INyReservation && reservationOffered)
            *out = static_cast<INyReservation*>(this);
        else if (iid == IID_INyEngineeringServices && engineeringOffered)
            *out = static_cast<INyEngineeringServices*>(this);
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
    GUID deleted{}; // the last deleted object or library, and the parent it was deleted under
    GUID deletedParent{};
    HRESULT Delete(const GUID& parent, const GUID& target) override {
        deleted = target;
        deletedParent = parent;
        return Answer("Delete");
    }
    HRESULT DeleteLibrary(const GUID& library) override {
        deleted = library;
        return Answer("DeleteLibrary");
    }
    HRESULT ListDocuments(const GUID&, const std::u16string&, std::vector<NyListEntry>*) override {
        return Answer("ListDocuments");
    }
    HRESULT SetEnvironmentContext(const GUID&) override { return Answer("SetEnvironmentContext"); }
    HRESULT GetEnvironmentContext(GUID* context) override {
        *context = Id(77);
        return Answer("GetEnvironmentContext");
    }
    HRESULT SetSystemContext(const GUID&) override { return Answer("SetSystemContext"); }
    HRESULT GetSystemContext(GUID* system) override {
        *system = Id(76);
        return Answer("GetSystemContext");
    }
    HRESULT GetSystemContextInfo(std::u16string* name, std::u16string* description) override {
        *name = U("System");
        *description = U("The one system");
        return Answer("GetSystemContextInfo");
    }
    HRESULT SetUserContext(IUnknown*, uint32_t) override { return Answer("SetUserContext"); }
    HRESULT GetUserContext(GUID* user) override {
        *user = Id(78);
        return Answer("GetUserContext");
    }

    // Listings answer with these.
    std::vector<NyNamedEntry> named;
    std::vector<NyDirectoryEntry> directory;
    HRESULT ListSystems(std::vector<NyNamedEntry>* e) override { return Named("ListSystems", e); }
    HRESULT ListEnvironments(const GUID&, std::vector<NyNamedEntry>* e) override {
        return Named("ListEnvironments", e);
    }
    HRESULT ListProjects(const GUID&, const GUID&, std::vector<NyNamedEntry>* e) override {
        return Named("ListProjects", e);
    }
    HRESULT ListLibraries(std::vector<NyNamedEntry>* e) override { return Named("ListLibraries", e); }
    HRESULT ListHWLibraries(std::vector<NyNamedEntry>* e) override { return Named("ListHWLibraries", e); }
    HRESULT ListApplications(const GUID&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListApplications", e);
    }
    HRESULT ListControllers(const GUID&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListControllers", e);
    }
    HRESULT ListDataTypes(const GUID&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListDataTypes", e);
    }
    HRESULT ListFBTypes(const GUID&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListFBTypes", e);
    }
    HRESULT ListCMTypes(const GUID&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListCMTypes", e);
    }
    HRESULT ListDiagramTypes(const GUID&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListDiagramTypes", e);
    }
    HRESULT ListPrograms(const GUID&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListPrograms", e);
    }
    HRESULT ListDiagrams(const GUID&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListDiagrams", e);
    }
    HRESULT ListHWTypes(const GUID&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListHWTypes", e);
    }
    HRESULT ListHWUnits(const GUID&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListHWUnits", e);
    }
    HRESULT ListFolders(int32_t kind, const GUID&, std::vector<NyDirectoryEntry>* e) override {
        folderKind = kind;
        return Dir("ListFolders", e);
    }
    HRESULT ListControllersWithFile(const std::u16string&, std::vector<NyDirectoryEntry>* e) override {
        return Dir("ListControllersWithFile", e);
    }
    HRESULT ListInstancesOfHWType(const GUID&, std::vector<GUID>* instances) override {
        *instances = typeInstances;
        return Answer("ListInstancesOfHWType");
    }
    HRESULT ListInstancesOfPOUType(const GUID&, std::vector<GUID>* instances) override {
        *instances = typeInstances;
        return Answer("ListInstancesOfPOUType");
    }
    HRESULT LibraryUsage(const GUID&, std::vector<NyLibraryUse>*) override { return Answer("LibraryUsage"); }
    HRESULT NewFolder(int32_t, const GUID&, const GUID&, const std::u16string&) override {
        return Answer("NewFolder");
    }
    HRESULT RenameFolder(const GUID&, const std::u16string&) override { return Answer("RenameFolder"); }
    HRESULT MoveFolderObject(int32_t, const GUID&, const GUID&) override {
        return Answer("MoveFolderObject");
    }
    HRESULT MoveObjectTo(int32_t, const GUID&, const GUID&) override { return Answer("MoveObjectTo"); }
    // Answers in turn, then S_OK.
    std::vector<HRESULT> copyAnswers;
    HRESULT CopyObjectTo(int32_t, const GUID&, const GUID&) override {
        calls.push_back("CopyObjectTo");
        HRESULT hr = copyAnswers.empty() ? S_OK : copyAnswers.front();
        if (!copyAnswers.empty())
            copyAnswers.erase(copyAnswers.begin());
        return hr;
    }
    int32_t orderKind = -1;
    int32_t folderKind = -1;
    std::vector<std::u16string> order;
    HRESULT SetChildrenOrderEx(const GUID&, int32_t kind,
                               const std::vector<std::u16string>& children) override {
        orderKind = kind;
        order = children;
        return Answer("SetChildrenOrderEx");
    }
    int32_t used = 0;
    HRESULT IsHardwareTypeUsed(const GUID&, int32_t* u) override {
        *u = used;
        return Answer("IsHardwareTypeUsed");
    }
    HRESULT IsPOUTypeUsed(const GUID&, int32_t* u) override {
        *u = used;
        return Answer("IsPOUTypeUsed");
    }
    HRESULT SetHardwareUndefined(const GUID&) override { return Answer("SetHardwareUndefined"); }
    HRESULT SynchHWExternalConfig(const GUID&, const std::u16string&) override {
        return Answer("SynchHWExternalConfig");
    }
    HRESULT HrToString(HRESULT code, std::u16string* text) override {
        *text = code == static_cast<HRESULT>(0x8C3D0999u) ? U("The platform's own text.") : std::u16string();
        return S_OK;
    }
    HRESULT Shutdown() override { return Answer("Shutdown"); }
    HRESULT GetRuntimeExtension(int32_t* present) override {
        *present = platformAnswer;
        return Answer("GetRuntimeExtension");
    }
    int32_t platformAnswer = 0;
    std::vector<std::u16string> permissionNames;
    HRESULT GetAllPermissionNames(std::vector<std::u16string>* names) override {
        *names = permissionNames;
        return Answer("GetAllPermissionNames");
    }
    HRESULT DownloadComplete(const GUID&, std::u16string*) override { return Answer("DownloadComplete"); }
    HRESULT DownloadCompleteAll() override { return Answer("DownloadCompleteAll"); }
    // The file store handed out, when one is set.
    IUnknown* fileStore = nullptr;
    HRESULT GetFileStore(IUnknown** store) override {
        *store = fileStore;
        if (fileStore)
            fileStore->AddRef();
        HRESULT hr = Answer("GetFileStore");
        return fileStore || FAILED(hr) ? hr : E_NOINTERFACE;
    }
    HRESULT NotifyFOUChange(const GUID&) override { return Answer("NotifyFOUChange"); }
    HRESULT CheckLoadedSystemExtension(int32_t* loaded) override {
        *loaded = platformAnswer;
        return Answer("CheckLoadedSystemExtension");
    }
    HRESULT UpdateRelations(const GUID&, uint8_t) override { return Answer("UpdateRelations"); }
    HRESULT UpdateSystemAlarmInfo(const GUID&) override { return Answer("UpdateSystemAlarmInfo"); }
    HRESULT GetPlatformMode(int32_t* mode) override {
        *mode = platformAnswer;
        return Answer("GetPlatformMode");
    }
    HRESULT GetPlatformVersion(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d) override {
        *a = 6;
        *b = 1;
        *c = 0;
        *d = 0;
        return Answer("GetPlatformVersion");
    }

    // Reservation: every unit answers reservationBits.
    HRESULT ReserveOne(const GUID&, const std::u16string&, int32_t) override { return Answer("ReserveOne"); }
    HRESULT ReleaseOne(const GUID&, const std::u16string&, int32_t) override { return Answer("ReleaseOne"); }
    HRESULT GetStates(const std::vector<GUID>& units, std::vector<int32_t>* states) override {
        states->assign(units.size(), reservationBits);
        return Answer("GetStates");
    }
    HRESULT GetStatesWithHolders(const std::vector<GUID>& units,
                                 std::vector<NyReservationEntry>* entries) override {
        entries->assign(units.size(), NyReservationEntry{{}, reservationBits});
        return Answer("GetStatesWithHolders");
    }
    HRESULT ReserveMany(const std::vector<GUID>&, const std::u16string&) override {
        return Answer("ReserveMany");
    }
    HRESULT ReleaseMany(const std::vector<GUID>&, const std::u16string&) override {
        return Answer("ReleaseMany");
    }
    HRESULT GetState(const GUID&, int32_t* state) override {
        *state = reservationBits;
        return Answer("GetState");
    }
    HRESULT TakeOverOne(const GUID&, const std::u16string&, int32_t) override {
        return Answer("TakeOverOne");
    }
    HRESULT TakeOverMany(const std::vector<GUID>&, const std::u16string&) override {
        return Answer("TakeOverMany");
    }

    // Engineering services: flags answer engineeringAnswer.
    int16_t engineeringAnswer = 0;
    HRESULT WindowCall7(uintptr_t) override { return Answer("WindowCall7"); }
    HRESULT WindowCall8(uintptr_t) override { return Answer("WindowCall8"); }
    HRESULT Call9() override { return Answer("Call9"); }
    HRESULT Call10() override { return Answer("Call10"); }
    HRESULT Call11() override { return Answer("Call11"); }
    HRESULT Flag12(int16_t* a) override {
        *a = engineeringAnswer;
        return Answer("Flag12");
    }
    HRESULT Flag13(int16_t* a) override {
        *a = engineeringAnswer;
        return Answer("Flag13");
    }
    HRESULT Call14() override { return Answer("Call14"); }
    HRESULT Flag15(int16_t* a) override {
        *a = engineeringAnswer;
        return Answer("Flag15");
    }
    HRESULT QueryInfo16(std::u16string* first, std::u16string* second, int16_t* flag) override {
        *first = U("first");
        *second = U("second");
        *flag = engineeringAnswer;
        return Answer("QueryInfo16");
    }

    bool quorOffered = true;
    bool reservationOffered = true;
    bool engineeringOffered = true;
    std::atomic<uint32_t> refs{1};

    // Identity checks answer from here by the identity's text, else "neither stored".
    struct GuidCheck {
        int32_t result = NY_CHECK_NOT_FOUND;
        GUID stored{};
        std::u16string path;
    };
    std::map<std::string, GuidCheck> guidChecks;
    std::vector<std::u16string> checkedPaths;
    HRESULT CheckGuidAndPath(const GUID& guid, const std::u16string& asked, int32_t* result, GUID* stored,
                             std::u16string* path) override {
        checkedPaths.push_back(asked);
        auto it = guidChecks.find(GuidToString(guid));
        GuidCheck answer = it == guidChecks.end() ? GuidCheck{} : it->second;
        *result = answer.result;
        *stored = answer.stored;
        *path = answer.path;
        return Answer("CheckGuidAndPath");
    }

    int Count(const std::string& method) {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        int n = 0;
        for (const std::string& call : calls)
            n += call == method;
        return n;
    }

private:
    HRESULT Named(const std::string& method, std::vector<NyNamedEntry>* entries) {
        *entries = named;
        return Answer(method);
    }
    HRESULT Dir(const std::string& method, std::vector<NyDirectoryEntry>* entries) {
        *entries = directory;
        return Answer(method);
    }
    // The file queue's worker calls in from its own thread.
    std::recursive_mutex lock_;
    HRESULT Answer(const std::string& method) {
        std::lock_guard<std::recursive_mutex> guard(lock_);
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
