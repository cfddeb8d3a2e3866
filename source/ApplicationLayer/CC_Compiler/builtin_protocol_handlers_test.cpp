#include "source/ApplicationLayer/CC_Compiler/builtin_protocol_handlers.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_callback_facade.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/host/integration_access_callback.h"
#include "runtime/system/host/protocol_handler_facade.h"
#include "runtime/system/host/protocol_handler_instance.h"
#include "runtime/system/host/protocol_handler_unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class BuiltInHandlersTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallHostServiceRegistry();
        InitHeap();
        RegisterBuiltInProtocolHandlers();
    }

    // Creates a built-in handler and asks it for an interface; null when it does not answer.
    template <typename T> T* Create(const CLSID& clsid, const IID& iid) {
        void* out = nullptr;
        HRESULT hr = CreateBuiltInPh(clsid, iid, &out);
        EXPECT_EQ(hr == S_OK, out != nullptr);
        return static_cast<T*>(out);
    }
};

TEST_F(BuiltInHandlersTest, EachAnswersItsOwnInterfacesOnly) {
    struct Case {
        const char* name;
        CLSID clsid;
        bool config, config1, external1, olu;
    } cases[] = {
        {"Trellink", CLSID_CPhTrellinkTav, false, true, true, false},
        {"Simulation", CLSID_CPhSimulationTav, true, false, false, false},
        {"QT540", CLSID_CPhQT540Tav, true, false, false, true},
    };
    for (const Case& c : cases) {
        auto* common = Create<IPhCommonTav>(c.clsid, IID_IPhCommonTav);
        ASSERT_NE(common, nullptr) << c.name;
        const struct {
            const IID& iid;
            bool answers;
        } faces[] = {{IID_IPhCommonTav, true},
                     {IID_IPhConfigTav, c.config},
                     {IID_IPhConfigTav1, c.config1},
                     {IID_IPhExternalConfigTav1, c.external1},
                     {IID_IPhExternalConfigTav2, false},
                     {IID_IPhIOAccessTav, false},
                     {IID_IPhOLUTav, c.olu},
                     {IID_IUnknown, false}};
        for (const auto& face : faces) {
            void* out = common;
            HRESULT hr = common->QueryInterface(face.iid, &out);
            EXPECT_EQ(hr, face.answers ? S_OK : E_NOINTERFACE) << c.name << " " << GuidToString(face.iid);
            if (face.answers) {
                ASSERT_NE(out, nullptr);
                static_cast<IUnknown*>(out)->Release();
            } else {
                EXPECT_EQ(out, nullptr);
            }
        }
        EXPECT_EQ(common->Release(), 0u) << c.name << ": the first reference was the factory's question";
    }
    void* out = nullptr;
    const CLSID other{0x02A678FA, 0xCA7D, 0x4E4B, {0xAB, 0xEA, 0x88, 0x8C, 0xF8, 0xCC, 0xE2, 0xF9}};
    EXPECT_EQ(CreateBuiltInPh(other, IID_IPhCommonTav, &out), E_NOINTERFACE);
}

TEST_F(BuiltInHandlersTest, ProductInformation) {
    struct Case {
        const char* name;
        CLSID clsid;
        const char* product;
        const char* version;
    } cases[] = {
        {"Trellink", CLSID_CPhTrellinkTav, "PHTrellinkTav", "6.1.1000.69 ; 2020-11-25"},
        {"Simulation", CLSID_CPhSimulationTav, "PhSimulationTav", "6.1.1000.69 ; 2020-11-25"},
        {"QT540", CLSID_CPhQT540Tav, "Safety Module PH", "6.1.1001.0 ; 2020-04-20"},
    };
    for (const Case& c : cases) {
        auto* ph = Create<IPhCommonTav>(c.clsid, IID_IPhCommonTav);
        ASSERT_NE(ph, nullptr);
        char vendor[52] = {}, product[52] = {}, version[52] = {};
        EXPECT_EQ(ph->GetProductInfo(vendor, product, version, 50), S_OK) << c.name;
        EXPECT_STREQ(vendor, "Orvane");
        EXPECT_STREQ(product, c.product);
        EXPECT_STREQ(version, c.version);

        // A short size copies only that many characters.
        char small[8];
        std::memset(small, 'x', sizeof small);
        EXPECT_EQ(ph->GetProductInfo(vendor, small, version, 3), S_OK);
        EXPECT_EQ(std::string(small, 3), std::string(c.product, 3)) << c.name;
        EXPECT_EQ(small[4], 'x') << c.name;
        ph->Release();
    }

    auto* trellink = Create<IPhCommonTav>(CLSID_CPhTrellinkTav, IID_IPhCommonTav);
    auto* qt540 = Create<IPhCommonTav>(CLSID_CPhQT540Tav, IID_IPhCommonTav);
    auto* simulation = Create<IPhCommonTav>(CLSID_CPhSimulationTav, IID_IPhCommonTav);
    char text[52];
    EXPECT_EQ(trellink->GetProductInfo(text, nullptr, text, 50), E_FAIL);
    EXPECT_EQ(qt540->GetProductInfo(text, text, nullptr, 50), E_INVALIDARG);
    EXPECT_EQ(qt540->GetProductInfo(text, text, text, 0), E_INVALIDARG);
    EXPECT_EQ(simulation->GetProductInfo(nullptr, text, nullptr, 50), S_OK) << "null buffers are passed over";
    EXPECT_STREQ(text, "PhSimulationTav");
    trellink->Release();
    qt540->Release();
    simulation->Release();
}

// A per-instance registry with the given services under the given identities.
CCommon_CallbackFacade* CommonWith(std::initializer_list<std::pair<IID, ICallback*>> services) {
    CFrameworkCommon* registry = CFrameworkCommon::Create();
    for (const auto& [iid, service] : services)
        registry->RegisterCallbackInterface(iid, service);
    return new CCommon_CallbackFacade(registry);
}

struct Service : ICallback {};

TEST_F(BuiltInHandlersTest, InitialiseFetchesTheHostServices) {
    testing::internal::CaptureStdout(); // the misses are logged
    ICallback* processHeap = nullptr;
    ASSERT_EQ(CFrameworkCommon::Instance()->QueryCallbackInterface(IID_IHeapCallback, &processHeap), S_OK);

    auto* config2 = new Service;
    auto* quor = new CQuorAccessTav_CallbackFacade;
    CCommon_CallbackFacade* common =
        CommonWith({{IID_IConfigTavCallback2, config2}, {IID_IQuorAccessTavCallback, quor}});
    auto* simulation =
        static_cast<CPhSimulationTav*>(Create<IPhCommonTav>(CLSID_CPhSimulationTav, IID_IPhCommonTav));
    EXPECT_EQ(simulation->Initialize(nullptr), E_FAIL);
    EXPECT_EQ(simulation->Initialize(common), S_OK);
    EXPECT_EQ(simulation->CommonCallback(), common);
    EXPECT_EQ(simulation->Heap(), processHeap) << "found through the process-wide registry";
    EXPECT_EQ(simulation->QuorAccess(), quor);
    simulation->Release();

    auto* crc = new Service;
    auto* systemUtilities = new Service;
    CCommon_CallbackFacade* common2 =
        CommonWith({{IID_ICRCCallback, crc}, {IID_ISystemUtilitiesCallback, systemUtilities}});
    auto* trellink =
        static_cast<CPhTrellinkTav*>(Create<IPhCommonTav>(CLSID_CPhTrellinkTav, IID_IPhCommonTav));
    EXPECT_EQ(trellink->Initialize(nullptr), E_FAIL);
    EXPECT_EQ(trellink->Initialize(common2), S_OK) << "services that are missing are stored as null";
    ASSERT_NE(trellink->CompileContext(), nullptr);
    EXPECT_EQ(trellink->CompileContext()->crc, crc);
    EXPECT_EQ(trellink->CompileContext()->systemUtilities, systemUtilities);
    EXPECT_EQ(trellink->CompileContext()->config1, nullptr);
    trellink->Release();

    auto* qt540 = static_cast<CPhQT540Tav*>(Create<IPhCommonTav>(CLSID_CPhQT540Tav, IID_IPhCommonTav));
    EXPECT_EQ(qt540->Initialize(nullptr), E_INVALIDARG);
    EXPECT_EQ(qt540->Initialize(common2), E_NOINTERFACE) << "its first service is missing";
    auto* su1 = new Service;
    CCommon_CallbackFacade* common3 = CommonWith({{IID_IConfigTavCallback1, new Service},
                                                  {IID_IMessagesTavCallback, new Service},
                                                  {IID_IOLUTavCallback, nullptr},
                                                  {IID_ISystemUtilitiesCallback1, su1}});
    EXPECT_EQ(qt540->Initialize(common3), E_NOINTERFACE) << "a service registered as null";
    EXPECT_EQ(qt540->SystemUtilities1(), nullptr) << "stopped at the missing one";
    qt540->Release();

    delete static_cast<ICallback*>(common);
    delete static_cast<ICallback*>(common2);
    delete static_cast<ICallback*>(common3);
    testing::internal::GetCapturedStdout();
}

// The host's facade reaches a built-in handler when no component and no library yields one.
class OneUnit final : public IPhUnitServices {
public:
    bool GetPhClassId(void*, CLSID* out) override {
        *out = CLSID_CPhTrellinkTav;
        return true;
    }
    std::string GetTypeName(void*) override { return "Trellink bus"; }
    std::string GetPhLibraryPath(void*) override { return "/nonexistent/PhTrellinkTav.so"; }
    std::string GetAddressText(void*) override { return "0.1"; }
    bool GetUnitIdentity(void*, GUID*) override { return false; }
};

TEST_F(BuiltInHandlersTest, ConfigurationFacadeFallsBackToTheBuiltInHandler) {
    OneUnit units;
    SetPhUnitServices(&units);
    testing::internal::CaptureStdout();
    auto* facade = new CPhConfigTav_Facade;
    EXPECT_EQ(facade->Initialize(&units, CommonWith({})), 0);
    EXPECT_NE(facade->Config1(), nullptr);
    EXPECT_EQ(facade->Config(), nullptr);
    auto* external = new CPhExternalConfigTav_Facade;
    EXPECT_EQ(external->Connect(facade->CommonFacade()), 0);
    EXPECT_EQ(external->UpdateSettings(&units, 1), 0) << "the base answers E_NOTIMPL with error word 0";
    external->Release();
    facade->Release();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("ProductName    = PHTrellinkTav"), std::string::npos) << log;
    EXPECT_EQ(log.find("Loading of a dll"), std::string::npos)
        << "the built-in handler is no failure: " << log;
    SetPhUnitServices(nullptr);
}

} // namespace
