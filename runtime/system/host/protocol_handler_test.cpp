#include "runtime/system/host/protocol_handler_facade.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/host/framework_test_util.h"
#include "runtime/system/host/integration_access_callback.h"
#include "runtime/system/host/protocol_handler_base.h"
#include "runtime/system/host/protocol_handler_instance.h"
#include "runtime/system/host/protocol_handler_unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using base_test::Lines;
using system_test::CountedService;

constexpr CLSID kFakeClass{0x0FA4E000, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
constexpr CLSID kNowhereClass{0x0FA4E000, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};
constexpr CLSID kBuiltInClass{0x0FA4E000, 0x0003, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x03}};
constexpr CLSID kRefusingBuiltInClass{0x0FA4E000, 0x0004, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x04}};
// The class the test plug-in library serves.
constexpr CLSID kPluginClass{0x5A1B2C3D, 0x0001, 0x4E5F, {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};

// How a fake protocol handler behaves.
struct Recipe {
    bool config = true;      // answers IPhConfigTav
    bool config1 = false;    // answers IPhConfigTav1
    int externalVersion = 0; // answers the external-configuration interface up to this version
    bool ioAccess = false;
    bool olu = false;
    HRESULT productInfo = S_OK;
    HRESULT initialize = S_OK;
    HRESULT answer = S_OK; // of every other operation
    uint32_t errWord = 0;  // written by every other operation
    uint32_t primary = 0, backup = 0;
    uint32_t value = 0; // what the I/O reads deliver
};

// Everything a fake handler saw; outlives the handler.
struct Trace {
    std::vector<std::string> calls;
    std::vector<uint8_t> flags;   // the external-configuration flag seen by each external request
    std::vector<uint32_t> values; // arguments of the last external request
    ICommonCallback* common = nullptr;
    bool destroyed = false;
};

class FakeHandler final : public IPhCommonTav,
                          public IPhConfigTav1,
                          public IPhExternalConfigTav3,
                          public IPhIOAccessTav,
                          public IPhOLUTav {
public:
    FakeHandler(const Recipe& recipe, Trace* trace) : r_(recipe), t_(trace) {}

    HRESULT QueryInterface(const IID& iid, void** out) override {
        *out = nullptr;
        if (iid == IID_IPhCommonTav)
            *out = static_cast<IPhCommonTav*>(this);
        else if ((iid == IID_IPhConfigTav && r_.config) || (iid == IID_IPhConfigTav1 && r_.config1))
            *out = static_cast<IPhConfigTav1*>(this);
        else if ((iid == IID_IPhExternalConfigTav1 && r_.externalVersion >= 1) ||
                 (iid == IID_IPhExternalConfigTav2 && r_.externalVersion >= 2) ||
                 (iid == IID_IPhExternalConfigTav3 && r_.externalVersion >= 3))
            *out = static_cast<IPhExternalConfigTav3*>(this);
        else if (iid == IID_IPhIOAccessTav && r_.ioAccess)
            *out = static_cast<IPhIOAccessTav*>(this);
        else if (iid == IID_IPhOLUTav && r_.olu)
            *out = static_cast<IPhOLUTav*>(this);
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }

    HRESULT GetProductInfo(char* vendor, char* name, char* version, uint32_t size) override {
        t_->calls.push_back("GetProductInfo " + std::to_string(size));
        std::snprintf(vendor, size, "Vendor");
        std::snprintf(name, size, "Fake handler");
        std::snprintf(version, size, "2.0");
        return r_.productInfo;
    }
    HRESULT Initialize(ICommonCallback* common) override {
        t_->calls.push_back("Initialize");
        t_->common = common;
        return r_.initialize;
    }

    HRESULT Answer(const char* name, uint32_t* err, std::vector<uint32_t> values = {}) {
        t_->calls.push_back(name);
        t_->values = std::move(values);
        *err = r_.errWord;
        return r_.answer;
    }
    HRESULT External(const char* name, uint32_t* err, std::vector<uint32_t> values) {
        t_->flags.push_back(GetExtConfigCallFlag());
        return Answer(name, err, std::move(values));
    }

    HRESULT Compile(void*, void*, uint32_t* err) override { return Answer("Compile", err); }
    HRESULT CompileSecondStep(void*, void*, uint32_t* err) override {
        return Answer("CompileSecondStep", err);
    }
    HRESULT Terminate(uint32_t* err) override { return Answer("Terminate", err); }
    HRESULT CalculateScanCycle(void*, uint32_t*, uint32_t*, uint32_t*, uint32_t* err) override {
        return Answer("CalculateScanCycle", err);
    }

    HRESULT GetExtConfigData(void*, uint32_t v, uint32_t* err) override { return External("3", err, {v}); }
    HRESULT UpdateSettings(void*, uint32_t v, uint32_t* err) override { return External("4", err, {v}); }
    HRESULT Request5(void*, uint32_t v, uint16_t w, uint32_t* err) override {
        return External("5", err, {v, w});
    }
    HRESULT Request6(void*, uint16_t w, uint32_t a, uint32_t b, uint32_t* err) override {
        return External("6", err, {w, a, b});
    }
    HRESULT Request7(void*, uint32_t a, uint32_t b, uint32_t* err, uint32_t c) override {
        return External("7", err, {a, b, c});
    }
    HRESULT Request8(void*, uint32_t a, uint32_t b, uint32_t* err) override {
        return External("8", err, {a, b});
    }
    HRESULT Request9(void*, uint32_t* err) override { return External("9", err, {}); }

    HRESULT ReadValue(uint32_t what, uint32_t* value, uint32_t* err) override {
        *value = r_.value + what;
        return Answer("ReadValue", err);
    }
    HRESULT ReadIndexedValue(uint32_t what, uint32_t* value, uint32_t* err, uint16_t index) override {
        *value = r_.value + what + index;
        return Answer("ReadIndexedValue", err);
    }
    HRESULT ReadOtherValue(uint32_t what, uint32_t* value, uint32_t* err) override {
        *value = r_.value - what;
        return Answer("ReadOtherValue", err);
    }

    HRESULT CheckFirmwareUpgrade(void*, uint32_t* primary, uint32_t* backup, uint8_t* mode,
                                 uint32_t* err) override {
        t_->values = {*primary, *backup, mode ? *mode : 0xFFu, *err};
        *primary = r_.primary;
        *backup = r_.backup;
        *err = r_.errWord;
        t_->calls.push_back("CheckFirmwareUpgrade");
        return r_.answer;
    }

private:
    ~FakeHandler() override { t_->destroyed = true; }
    Recipe r_;
    Trace* t_;
    uint32_t refs_ = 0;
};

class FakeFactory final : public IClassFactory {
public:
    Recipe recipe;
    Trace* trace = nullptr;
    bool answerWithoutObject = false;
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** out) override {
        *out = nullptr;
        if (answerWithoutObject)
            return S_OK;
        IUnknown* handler = static_cast<IPhCommonTav*>(new FakeHandler(recipe, trace));
        handler->AddRef();
        HRESULT hr = handler->QueryInterface(iid, out);
        handler->Release();
        return hr;
    }
    HRESULT LockServer(int32_t) override { return S_OK; }
};

// The hardware interface's view of the test's units: one unit description at a time.
class FakeUnits final : public IPhUnitServices {
public:
    bool known = true;
    CLSID clsid = kFakeClass;
    std::string typeName = "TestType";
    std::string path = "/nonexistent/ph_library.so";
    bool GetPhClassId(void*, CLSID* out) override {
        if (known)
            *out = clsid;
        return known;
    }
    std::string GetTypeName(void*) override { return typeName; }
    std::string GetPhLibraryPath(void*) override { return path; }
    std::string GetAddressText(void*) override { return "1.2.3"; }
    bool GetUnitIdentity(void*, GUID*) override { return false; }
};

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

class ProtocolHandlerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallHostServiceRegistry();
        InitHeap();
    }
    void SetUp() override {
        factory.trace = &trace;
        ASSERT_EQ(RegisterComponentClass(kFakeClass, nullptr, CLSCTX_INPROC_SERVER, &factory), S_OK);
        SetPhUnitServices(&units);
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        testing::internal::GetCapturedStdout();
        SetPhUnitServices(nullptr);
        RevokeComponentClass(kFakeClass);
    }
    // The lines written since the last call; capturing goes on.
    std::vector<std::string> Log() {
        std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
        testing::internal::CaptureStdout();
        return lines;
    }

    // A per-instance registry with one counted service, as the hardware interface builds it.
    CCommon_CallbackFacade* NewCommonCallback() {
        CFrameworkCommon* registry = CFrameworkCommon::Create();
        registry->RegisterCallbackInterface(IID_IMessagesTavCallback, new CountedService(&serviceDeletions));
        return new CCommon_CallbackFacade(registry);
    }
    CPhConfigTav_Facade* Configured(int32_t expected = 0) {
        auto* facade = new CPhConfigTav_Facade;
        EXPECT_EQ(facade->Initialize(unit, NewCommonCallback()), expected);
        return facade;
    }

    FakeFactory factory;
    Trace trace;
    FakeUnits units;
    int serviceDeletions = 0;
    void* unit = reinterpret_cast<void*>(0x4000);
};

TEST_F(ProtocolHandlerTest, FacadesAreCountedAndNumberedInOrder) {
    struct Probe : CFacadePtr {
        bool* deleted;
        explicit Probe(bool* d) : deleted(d) {}
        ~Probe() override { *deleted = true; }
    };
    auto* config = new CPhConfigTav_Facade;
    auto* external = new CPhExternalConfigTav_Facade;
    auto* io = new CPhIOAccessTav_Facade;
    auto* olu = new PhOLUTavFacade;
    EXPECT_EQ(config->RefCount(), 1u);
    EXPECT_EQ(external->RefCount(), 1u);
    EXPECT_EQ(io->RefCount(), 1u);
    EXPECT_EQ(olu->RefCount(), 0u);
    EXPECT_EQ(external->SerialNumber(), config->SerialNumber() + 1);
    EXPECT_EQ(io->SerialNumber(), config->SerialNumber() + 2);
    EXPECT_EQ(olu->SerialNumber(), config->SerialNumber() + 3);

    bool deleted = false;
    auto* probe = new Probe(&deleted);
    probe->IncrementCount();
    probe->IncrementCount();
    probe->IncrementCount();
    probe->Release();
    EXPECT_EQ(probe->RefCount(), 2u);
    probe->Release();
    EXPECT_FALSE(deleted);
    probe->Release();
    EXPECT_TRUE(deleted) << "released at count 1";
    for (CFacadePtr* f : std::initializer_list<CFacadePtr*>{config, external, io, olu})
        f->Release();
}

TEST_F(ProtocolHandlerTest, UnknownUnitGivesEFailAndNoLine) {
    units.known = false;
    void* out = this;
    EXPECT_EQ(CreatePhInstance(unit, IID_IPhCommonTav, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    SetPhUnitServices(nullptr);
    EXPECT_EQ(CreatePhInstance(unit, IID_IPhCommonTav, &out), E_FAIL);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ProtocolHandlerTest, RegisteredClassIsCreatedWithoutTheLibrary) {
    void* out = nullptr;
    EXPECT_EQ(CreatePhInstance(unit, IID_IPhCommonTav, &out), S_OK);
    ASSERT_NE(out, nullptr);
    static_cast<IPhCommonTav*>(out)->Release();
    EXPECT_TRUE(trace.destroyed);
    EXPECT_TRUE(Log().empty()) << "the library path is never tried";
}

TEST_F(ProtocolHandlerTest, UnloadableUnknownClassIsLoggedAndTheFacadeFails) {
    units.clsid = kNowhereClass;
    auto* facade = Configured(8105);
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].substr(0, 2), "E ");
    EXPECT_NE(
        log[0].find("Loading of a dll (dyn linked) for the 'TestType' communication protocol for unit at "
                    "position 1.2.3 failed with error 126: /nonexistent/ph_library.so"),
        std::string::npos)
        << log[0];
    EXPECT_EQ(log[1].substr(0, 2), "I ");
    EXPECT_NE(log[1].find("Possible cause: debug dll"), std::string::npos);
    EXPECT_NE(log[2].find("(Line 75) CPhCommonTav_Facade::Initialize calls protocol handler failed! Returned "
                          "HRESULT = 0x80004002 "),
              std::string::npos)
        << log[2];
    EXPECT_EQ(facade->CommonFacade(), nullptr);
    EXPECT_EQ(serviceDeletions, 0);
    facade->Release();
    EXPECT_EQ(serviceDeletions, 1) << "the facade owned the common call-back and its registry";
}

TEST_F(ProtocolHandlerTest, LibraryWithoutClassEntryIsRefusedUnlessTheClassIsBuiltIn) {
    units.clsid = kNowhereClass;
    units.path = TAVRIN_TEST_PLUGIN_NOENTRY;
    void* out = nullptr;
    EXPECT_EQ(CreatePhInstance(unit, IID_IPhCommonTav, &out), E_NOINTERFACE)
        << "the built-in attempt is last";
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("communication protocol for unit at position 1.2.3 failed with error 0: "),
              std::string::npos)
        << log[0];

    // The same library for a class that is built in.
    units.clsid = kBuiltInClass;
    RegisterBuiltInPh(kBuiltInClass, [] { return static_cast<IUnknown*>(nullptr); });
    EXPECT_EQ(CreatePhInstance(unit, IID_IPhCommonTav, &out), E_OUTOFMEMORY);
    Log();
    static Trace builtInTrace;
    RegisterBuiltInPh(kBuiltInClass, [] {
        return static_cast<IUnknown*>(static_cast<IPhCommonTav*>(new FakeHandler(Recipe{}, &builtInTrace)));
    });
    EXPECT_EQ(CreatePhInstance(unit, IID_IPhCommonTav, &out), S_OK);
    ASSERT_NE(out, nullptr);
    static_cast<IPhCommonTav*>(out)->Release();
    EXPECT_TRUE(builtInTrace.destroyed);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ProtocolHandlerTest, BuiltInFactoryAnswersOnlyItsClasses) {
    void* out = this;
    EXPECT_EQ(CreateBuiltInPh(kRefusingBuiltInClass, IID_IPhCommonTav, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    static Trace refusedTrace;
    RegisterBuiltInPh(kRefusingBuiltInClass, [] {
        Recipe recipe;
        recipe.config = false;
        return static_cast<IUnknown*>(static_cast<IPhCommonTav*>(new FakeHandler(recipe, &refusedTrace)));
    });
    EXPECT_EQ(CreateBuiltInPh(kRefusingBuiltInClass, IID_IPhConfigTav, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(refusedTrace.destroyed) << "an object that answers nothing does not live on";
}

TEST_F(ProtocolHandlerTest, ConfigurationFacadeLogsProductThenInitialises) {
    auto* facade = Configured(0);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"GetProductInfo 50", "Initialize"}));
    EXPECT_EQ(trace.common, facade->CommonCallback());
    EXPECT_NE(facade->Config(), nullptr);
    EXPECT_EQ(facade->Config1(), nullptr);
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("I "), std::string::npos);
    EXPECT_NE(log[0].find("ProductName    = Fake handler"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("ProductVersion = 2.0"), std::string::npos) << log[1];

    facade->Release();
    EXPECT_EQ(trace.calls.back(), "Terminate");
    EXPECT_TRUE(trace.destroyed) << "every reference was released";
    EXPECT_EQ(serviceDeletions, 1);
}

TEST_F(ProtocolHandlerTest, ConfigurationFacadeOutcomes) {
    struct Case {
        const char* name;
        std::function<void(Recipe&)> setUp;
        int32_t expected;
        const char* logged; // a line that must appear, or null
    } cases[] = {
        {"newest interface", [](Recipe& r) { r.config1 = true; }, 0, nullptr},
        {"neither interface", [](Recipe& r) { r.config = false; }, 8106, nullptr},
        {"product info fails", [](Recipe& r) { r.productInfo = E_FAIL; }, 8105,
         "E (Line 84) CPhCommonTav_Facade::Initialize calls protocol handler failed! Returned HRESULT = "
         "0x80004005 "},
        {"initialise fails", [](Recipe& r) { r.initialize = E_ACCESSDENIED; }, 8105,
         "E (Line 92) CPhCommonTav_Facade::Initialize calls protocol handler failed! Returned HRESULT = "
         "0x80070005 "},
        {"initialise answers S_FALSE", [](Recipe& r) { r.initialize = S_FALSE; }, 0,
         "W (Line 92) CPhCommonTav_Facade::Initialize calls protocol handler failed! Returned HRESULT = "
         "0x00000001 "},
    };
    for (const Case& c : cases) {
        factory.recipe = Recipe{};
        c.setUp(factory.recipe);
        trace = Trace{};
        Log();
        auto* facade = Configured(c.expected);
        std::vector<std::string> log = Log();
        if (c.logged) {
            std::string logged = c.logged;
            bool found = false;
            for (const std::string& line : log) // the stamp sits between prefix and text
                found |= line.substr(0, 2) == logged.substr(0, 2) &&
                         line.find(logged.substr(2)) != std::string::npos && line.size() > logged.size();
            EXPECT_TRUE(found) << c.name;
        }
        if (c.expected == 8105) {
            EXPECT_EQ(facade->CommonFacade(), nullptr) << c.name;
            EXPECT_TRUE(trace.destroyed) << c.name << ": the instance is released at once";
        }
        if (c.expected == 0) {
            EXPECT_NE(facade->Config1() ? static_cast<void*>(facade->Config1()) : facade->Config(), nullptr);
        }
        facade->Release();
        EXPECT_TRUE(trace.destroyed) << c.name;
    }
}

TEST_F(ProtocolHandlerTest, CreationThatAnswersSuccessWithoutObjectFailsQuietly) {
    factory.answerWithoutObject = true;
    auto* facade = Configured(8105);
    EXPECT_TRUE(Log().empty());
    facade->Release();
}

TEST_F(ProtocolHandlerTest, ExternalConfigurationKeepsTheNewestVersion) {
    for (int version = 0; version <= 3; ++version) {
        factory.recipe.externalVersion = version;
        auto* config = Configured(0);
        auto* external = new CPhExternalConfigTav_Facade;
        EXPECT_EQ(external->Connect(config->CommonFacade()), version == 0 ? 8106 : 0) << version;
        EXPECT_EQ(external->HasVersion3(), version == 3);
        external->Release();
        config->Release();
    }
    auto* external = new CPhExternalConfigTav_Facade;
    EXPECT_EQ(external->Connect(nullptr), 8106);
    EXPECT_EQ(external->GetExtConfigData(unit, 1), 2) << "no interface";
    external->Release();
}

TEST_F(ProtocolHandlerTest, ExternalConfigurationRequestsMapAnswersAndRaiseTheFlag) {
    struct Case {
        const char* slot;
        std::function<int32_t(CPhExternalConfigTav_Facade&)> call;
        bool flag;
        std::vector<uint32_t> values;
    } cases[] = {
        {"3", [&](CPhExternalConfigTav_Facade& f) { return f.GetExtConfigData(unit, 11); }, false, {11}},
        {"4", [&](CPhExternalConfigTav_Facade& f) { return f.UpdateSettings(unit, 12); }, true, {12}},
        {"5", [&](CPhExternalConfigTav_Facade& f) { return f.Request5(unit, 13, 14); }, false, {13, 14}},
        {"6",
         [&](CPhExternalConfigTav_Facade& f) { return f.Request6(unit, 15, 16, 17); },
         false,
         {15, 16, 17}},
        {"7",
         [&](CPhExternalConfigTav_Facade& f) { return f.Request7(unit, 18, 19, 20); },
         true,
         {18, 19, 20}},
        {"8", [&](CPhExternalConfigTav_Facade& f) { return f.Request8(unit, 21, 22); }, true, {21, 22}},
        {"9", [&](CPhExternalConfigTav_Facade& f) { return f.Request9(unit); }, false, {}},
    };
    struct Answer {
        HRESULT hr;
        uint32_t err;
        int32_t expected;
    } answers[] = {{S_OK, 0, 0}, {E_NOTIMPL, 0, 0}, {S_FALSE, 0, 2}, {S_OK, 5, 2}, {E_FAIL, 0, 2}};
    factory.recipe.externalVersion = 3;
    for (const Answer& a : answers) {
        factory.recipe.answer = a.hr;
        factory.recipe.errWord = a.err;
        trace = Trace{};
        auto* config = Configured(0);
        CPhExternalConfigTav_Facade external;
        ASSERT_EQ(external.Connect(config->CommonFacade()), 0);
        for (const Case& c : cases) {
            trace.flags.clear();
            Log();
            EXPECT_EQ(c.call(external), a.expected) << "slot " << c.slot << " hr " << a.hr;
            std::vector<std::string> log = Log();
            EXPECT_EQ(trace.calls.back(), c.slot);
            EXPECT_EQ(trace.values, c.values) << "slot " << c.slot;
            EXPECT_EQ(trace.flags, std::vector<uint8_t>{c.flag}) << "slot " << c.slot;
            EXPECT_EQ(GetExtConfigCallFlag(), 0);
            if (a.expected == 2) {
                ASSERT_EQ(log.size(), 1u);
                EXPECT_NE(log[0].find("E "), std::string::npos);
                EXPECT_NE(log[0].find("CPhExternalConfigTav_Facade::CheckPhReturn hwfError=" +
                                      std::to_string(a.err)),
                          std::string::npos);
            } else {
                EXPECT_TRUE(log.empty());
            }
        }
        config->Release();
    }
}

TEST_F(ProtocolHandlerTest, OlderExternalVersionsAnswerTheNewerRequestsQuietly) {
    factory.recipe.externalVersion = 1;
    auto* config = Configured(0);
    CPhExternalConfigTav_Facade v1;
    ASSERT_EQ(v1.Connect(config->CommonFacade()), 0);
    factory.recipe.externalVersion = 2;
    auto* config2 = Configured(0);
    CPhExternalConfigTav_Facade v2;
    ASSERT_EQ(v2.Connect(config2->CommonFacade()), 0);
    Log();
    trace.calls.clear();
    EXPECT_EQ(v1.Request8(unit, 1, 2), 8106);
    EXPECT_EQ(v1.Request7(unit, 1, 2, 3), 2);
    EXPECT_EQ(v2.Request9(unit), 2);
    EXPECT_TRUE(trace.calls.empty());
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(v2.Request8(unit, 1, 2), 0);
    config->Release();
    config2->Release();
}

TEST_F(ProtocolHandlerTest, IOAccessReadsTellByTheErrorWordOnly) {
    auto* io = new CPhIOAccessTav_Facade;
    EXPECT_EQ(io->Connect(nullptr, IID_IPhIOAccessTav), 8104);
    uint32_t value = 0;
    EXPECT_EQ(io->ReadValue(1, &value), 8106);
    auto* config = Configured(0);
    EXPECT_EQ(io->Connect(config, IID_IPhIOAccessTav), 8106) << "the handler has no I/O access";
    io->Release();
    config->Release();

    factory.recipe.ioAccess = true;
    factory.recipe.value = 1000;
    factory.recipe.answer = E_FAIL; // not looked at
    config = Configured(0);
    io = new CPhIOAccessTav_Facade;
    ASSERT_EQ(io->Connect(config, IID_IPhIOAccessTav), 0);
    EXPECT_EQ(io->ReadValue(5, &value), 0);
    EXPECT_EQ(value, 1005u);
    EXPECT_EQ(io->ReadIndexedValue(5, &value, 3), 0);
    EXPECT_EQ(value, 1008u);
    EXPECT_EQ(io->ReadOtherValue(5, &value), 0);
    EXPECT_EQ(value, 995u);
    io->Release();
    config->Release();

    factory.recipe.errWord = 4;
    config = Configured(0);
    io = new CPhIOAccessTav_Facade;
    ASSERT_EQ(io->Connect(config, IID_IPhIOAccessTav), 0);
    EXPECT_EQ(io->ReadValue(5, &value), 8106);
    EXPECT_EQ(io->ReadIndexedValue(5, &value, 1), 8106);
    io->Release();
    config->Release();
}

TEST_F(ProtocolHandlerTest, OnlineUpgradeCompatibility) {
    auto* config = Configured(0);
    PhOLUTavFacade none;
    EXPECT_EQ(none.Connect(config->CommonFacade()), 201);
    uint32_t primary = 9, backup = 9;
    uint8_t mode = 1;
    EXPECT_EQ(none.CheckCompatibility(unit, &primary, &backup, &mode), 201);
    config->Release();

    struct Case {
        HRESULT hr;
        uint32_t err, primary, backup;
        int32_t expected;
        uint32_t primaryResult, backupResult;
    } cases[] = {{S_OK, 0, 7, 1, 100, 2, 1},
                 {S_OK, 0, 0, 2, 100, 0, 2},
                 {S_OK, 3, 0, 0, 202, 9, 9},
                 {S_FALSE, 0, 0, 0, 202, 9, 9}};
    factory.recipe.olu = true;
    for (const Case& c : cases) {
        factory.recipe.answer = c.hr;
        factory.recipe.errWord = c.err;
        factory.recipe.primary = c.primary;
        factory.recipe.backup = c.backup;
        config = Configured(0);
        PhOLUTavFacade olu;
        ASSERT_EQ(olu.Connect(config->CommonFacade()), 100);
        EXPECT_EQ(olu.CheckCompatibility(nullptr, &primary, &backup, &mode), 202);
        primary = backup = 9;
        EXPECT_EQ(olu.CheckCompatibility(unit, &primary, &backup, &mode), c.expected);
        EXPECT_EQ(trace.values, (std::vector<uint32_t>{2, 2, 1, 0})) << "words preset before the call";
        EXPECT_EQ(primary, c.primaryResult);
        EXPECT_EQ(backup, c.backupResult);
        config->Release();
    }
}

TEST(ProtocolHandlerBase, DefaultsCheckTheirArgumentsAndAnswerNotImplemented) {
    struct Config : CPhConfigTav_Base1 {
        HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
    } config;
    struct External : CPhExternalConfigTav1_Base {
        HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
    } external;
    struct Olu : CPhOLUTav_Base {
        HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
    } olu;
    struct Common : CPhCommonTav_Base {
        HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
    } common;

    void* u = &config;
    uint32_t v = 0;
    uint8_t b = 0;
    struct Case {
        const char* name;
        std::function<HRESULT(uint32_t*)> call;
        HRESULT expected;
        uint32_t err; // the error word after the call (preset 0)
    } cases[] = {
        {"compile", [&](uint32_t* e) { return config.Compile(u, u, e); }, E_NOTIMPL, 0},
        {"compile, no unit but a previous one", [&](uint32_t* e) { return config.Compile(nullptr, u, e); },
         E_NOTIMPL, 3},
        {"second step, neither unit",
         [&](uint32_t* e) { return config.CompileSecondStep(nullptr, nullptr, e); }, E_NOTIMPL, 0},
        {"terminate", [&](uint32_t* e) { return config.Terminate(e); }, E_NOTIMPL, 0},
        {"scan cycle", [&](uint32_t* e) { return config.CalculateScanCycle(u, &v, &v, &v, e); }, E_NOTIMPL,
         0},
        {"ext 3", [&](uint32_t* e) { return external.GetExtConfigData(u, 1, e); }, E_NOTIMPL, 0},
        {"ext 3, value 0", [&](uint32_t* e) { return external.GetExtConfigData(u, 0, e); }, E_NOTIMPL, 3},
        {"ext 4, no unit", [&](uint32_t* e) { return external.UpdateSettings(nullptr, 1, e); }, E_NOTIMPL, 3},
        {"ext 5, 16-bit 0", [&](uint32_t* e) { return external.Request5(u, 1, 0, e); }, E_NOTIMPL, 3},
        {"ext 6", [&](uint32_t* e) { return external.Request6(u, 65534, 1, 1, e); }, E_NOTIMPL, 0},
        {"ext 6, 16-bit 65535", [&](uint32_t* e) { return external.Request6(u, 65535, 1, 1, e); }, E_NOTIMPL,
         3},
        {"ext 6, 16-bit 0 is fine", [&](uint32_t* e) { return external.Request6(u, 0, 1, 1, e); }, E_NOTIMPL,
         0},
        {"olu", [&](uint32_t* e) { return olu.CheckFirmwareUpgrade(u, &v, &v, &b, e); }, E_NOTIMPL, 0},
        {"olu, no mode", [&](uint32_t* e) { return olu.CheckFirmwareUpgrade(u, &v, &v, nullptr, e); },
         E_NOTIMPL, 2},
    };
    for (const Case& c : cases) {
        uint32_t err = 0;
        EXPECT_EQ(c.call(&err), c.expected) << c.name;
        EXPECT_EQ(err, c.err) << c.name;
        EXPECT_EQ(c.call(nullptr), E_FAIL) << c.name << ": no error word";
    }

    char text[4] = "abc";
    EXPECT_EQ(common.GetProductInfo(text, text, text, 4), S_OK);
    EXPECT_STREQ(text, "abc") << "buffers untouched";
    EXPECT_EQ(common.GetProductInfo(text, nullptr, text, 4), E_FAIL);
    EXPECT_EQ(common.GetProductInfo(text, text, text, 0), E_FAIL);
    EXPECT_EQ(common.Initialize(nullptr), E_FAIL);
}

// The test plug-in is a shared object loaded as a hardware library's protocol handler is. On
// Initialize it uses the host services it finds by identity; its I/O-access interface reports the
// outcomes back.
TEST_F(ProtocolHandlerTest, PluginLibraryIsLoadedAndCallsTheHostBack) {
    units.clsid = kPluginClass;
    units.path = TAVRIN_TEST_PLUGIN;
    CFrameworkCommon* registry = CFrameworkCommon::Create();
    registry->RegisterCallbackInterface(IID_IMessagesTavCallback, new CountedService(&serviceDeletions));
    registry->RegisterCallbackInterface(IID_IQuorAccessTavCallback, new CQuorAccessTav_CallbackFacade);
    auto* config = new CPhConfigTav_Facade;
    ASSERT_EQ(config->Initialize(unit, new CCommon_CallbackFacade(registry)), 0);
    ASSERT_NE(config->Config1(), nullptr);
    std::vector<std::string> log = Log();
    EXPECT_TRUE(Contains(log, "ProductName    = Test protocol handler"));
    EXPECT_TRUE(Contains(log, "ProductVersion = 1.0.0.1 ; test"));
    EXPECT_TRUE(Contains(log, "PH Framework: QueryCallbackInterface failed. Unsupported interface"))
        << "its probe";

    auto* io = new CPhIOAccessTav_Facade;
    ASSERT_EQ(io->Connect(config, IID_IPhIOAccessTav), 0);
    auto read = [&](uint32_t what) {
        uint32_t value = 0xDEAD;
        EXPECT_EQ(io->ReadValue(what, &value), 0) << what;
        return value;
    };
    EXPECT_EQ(read(1), static_cast<uint32_t>(S_OK)) << "the heap facade was found through the fallback";
    EXPECT_GE(read(2), 1500u) << "a dynamic element type";
    EXPECT_LE(read(2), 1999u);
    EXPECT_EQ(read(3), 3u) << "three records in its list";
    EXPECT_EQ(read(4), 300u) << "the last record's payload";
    EXPECT_EQ(read(5), 0u) << "the disposed list variable is nil";
    EXPECT_EQ(read(6), 1u) << "the aspect-integration access answers 'no platform'";
    EXPECT_EQ(read(7), static_cast<uint32_t>(E_NOINTERFACE));
    EXPECT_EQ(read(8), static_cast<uint32_t>(E_FAIL)) << "a nil out-argument";
    uint32_t value = 0;
    EXPECT_EQ(io->ReadValue(99, &value), 8106) << "the plug-in refuses";

    PhOLUTavFacade olu;
    ASSERT_EQ(olu.Connect(config->CommonFacade()), 100);
    uint32_t primary = 0, backup = 0;
    uint8_t mode = 1;
    EXPECT_EQ(olu.CheckCompatibility(unit, &primary, &backup, &mode), 100);
    EXPECT_EQ(primary, 2u);
    EXPECT_EQ(backup, 1u);

    CPhExternalConfigTav_Facade external;
    EXPECT_EQ(external.Connect(config->CommonFacade()), 8106);

    io->Release();
    config->Release();
    EXPECT_EQ(serviceDeletions, 1);

    // The library stays loaded: a second unit of the type gets its own instance.
    config = Configured(0);
    config->Release();
}

} // namespace
