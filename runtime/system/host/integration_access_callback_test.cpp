#include "runtime/system/host/integration_access_callback.h"

#include "platform/access/quor_access.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/host/protocol_handler_unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr CLSID kPlatformClass{0x7929F92A, 0x0000, 0x4F94, {0x8D, 0x2C, 0x79, 0x90, 0x6B, 0x2E, 0x7D, 0x01}};
constexpr GUID kUnitIdentity{0x00C0FFEE, 0x1111, 0x2222, {3, 3, 3, 3, 3, 3, 3, 3}};
constexpr GUID kSomeId{0xA1A1A1A1, 0xB2B2, 0xC3C3, {4, 4, 4, 4, 4, 4, 4, 4}};

// Stands in for the platform's access object: records which position was called with what, and
// answers with a chosen HRESULT and, when asked, a status of its own.
class FakeAccess final : public IQuorAccess, public IQuorAccessContext {
public:
    struct Call {
        int position;
        std::vector<uint32_t> values;
        GUID id{};
    };
    std::vector<Call> calls;
    HRESULT answer = S_OK;
    HRESULT answer08 = S_OK; // position 8 answers apart: the unit form falls back on E_INVALIDARG
    uint32_t statusToWrite = 0;
    bool hasContextFace = true;
    GUID systemContext{}, environmentContext{};
    int refs = 0;

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid == IID_IQuorAccess || iid == IID_IUnknown)
            *out = static_cast<IQuorAccess*>(this);
        else if (iid == IID_IQuorAccessContext && hasContextFace)
            *out = static_cast<IQuorAccessContext*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        ++refs;
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }

    HRESULT Record(int position, std::vector<uint32_t> values, uint32_t* status, GUID id = {}) {
        calls.push_back({position, std::move(values), id});
        if (statusToWrite != 0)
            *status = statusToWrite;
        return position == 8 ? answer08 : answer;
    }
    HRESULT Method07(GUID unitId, uint32_t a, uint32_t* s) override { return Record(7, {a}, s, unitId); }
    HRESULT Method08(void* unit, uint32_t a, uint32_t* s) override {
        return Record(8, {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(unit)), a}, s);
    }
    HRESULT Method09(uint32_t a, uint32_t b, uint32_t c, uint32_t* s) override {
        return Record(9, {a, b, c}, s);
    }
    HRESULT Method10(uint32_t a, uint32_t b, uint32_t* s) override { return Record(10, {a, b}, s); }
    HRESULT Method11(uint32_t a, uint32_t b, uint32_t* s) override { return Record(11, {a, b}, s); }
    HRESULT Method12(uint32_t a, uint32_t b, uint32_t* s) override { return Record(12, {a, b}, s); }
    HRESULT Method13(uint32_t a, GUID id, uint32_t b, uint32_t* s) override {
        return Record(13, {a, b}, s, id);
    }
    HRESULT Method14(uint32_t a, GUID id, uint32_t b, uint32_t* s) override {
        return Record(14, {a, b}, s, id);
    }
    HRESULT Method15(uint32_t a, uint32_t b, uint32_t* s) override { return Record(15, {a, b}, s); }
    HRESULT Method16(uint32_t a, uint32_t b, uint32_t* s) override { return Record(16, {a, b}, s); }
    HRESULT Method17(uint32_t a, uint32_t b, uint32_t* s) override { return Record(17, {a, b}, s); }
    HRESULT Method18(uint32_t a, uint32_t b, uint32_t c, uint32_t* s) override {
        return Record(18, {a, b, c}, s);
    }
    HRESULT Method19(uint32_t a, uint32_t b, uint32_t* s) override { return Record(19, {a, b}, s); }
    HRESULT Method20(uint32_t a, uint32_t b, uint32_t* s) override { return Record(20, {a, b}, s); }
    HRESULT Method21(uint32_t a, uint32_t b, uint32_t c, uint32_t* s) override {
        return Record(21, {a, b, c}, s);
    }
    HRESULT Method22(uint32_t a, uint32_t b, uint32_t* s) override { return Record(22, {a, b}, s); }
    HRESULT Method23(uint32_t a, uint32_t b, uint32_t* s) override { return Record(23, {a, b}, s); }
    HRESULT Method24(uint32_t a, uint32_t b, uint32_t* s) override { return Record(24, {a, b}, s); }
    HRESULT Method25(uint32_t a, GUID id, uint32_t b, uint32_t* s) override {
        return Record(25, {a, b}, s, id);
    }
    HRESULT Method26(uint32_t a, uint32_t b, uint32_t* s) override { return Record(26, {a, b}, s); }
    HRESULT Method27(uint32_t a, uint32_t b, uint32_t* s) override { return Record(27, {a, b}, s); }
    HRESULT Method28(uint32_t a, uint32_t b, uint32_t c, uint32_t* s) override {
        return Record(28, {a, b, c}, s);
    }
    HRESULT Method29(uint32_t a, uint32_t b, uint32_t c, uint32_t* s) override {
        return Record(29, {a, b, c}, s);
    }
    HRESULT Method30(uint32_t a, uint32_t b, uint32_t* s) override { return Record(30, {a, b}, s); }
    HRESULT Method31(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t* s) override {
        return Record(31, {a, b, c, d}, s);
    }
    HRESULT Method32(uint32_t a, uint32_t b, uint32_t c, uint32_t* s) override {
        return Record(32, {a, b, c}, s);
    }
    HRESULT Method33(uint32_t a, uint32_t* s) override { return Record(33, {a}, s); }

    HRESULT SetSystemContext(GUID context) override {
        systemContext = context;
        return answer;
    }
    HRESULT SetEnvironmentContext(GUID context) override {
        environmentContext = context;
        return answer;
    }
};

// The platform's class as it would install itself.
class FakeAccessFactory final : public IClassFactory {
public:
    explicit FakeAccessFactory(FakeAccess* access) : access_(access) {}
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** out) override {
        return access_->QueryInterface(iid, out);
    }
    HRESULT LockServer(int32_t) override { return S_OK; }

private:
    FakeAccess* access_;
};

class UnitIdentities final : public IPhUnitServices {
public:
    bool known = true;
    bool GetPhClassId(void*, CLSID*) override { return false; }
    std::string GetTypeName(void*) override { return {}; }
    std::string GetPhLibraryPath(void*) override { return {}; }
    std::string GetAddressText(void*) override { return {}; }
    bool GetUnitIdentity(void*, GUID* out) override {
        if (known)
            *out = kUnitIdentity;
        return known;
    }
};

class AspectAccessTest : public testing::Test {
protected:
    void InstallPlatform() {
        ASSERT_EQ(RegisterComponentClass(kPlatformClass, kQuorAccessProgId, CLSCTX_LOCAL_SERVER, &factory),
                  S_OK);
    }
    void TearDown() override {
        RevokeComponentClass(kPlatformClass);
        SetPhUnitServices(nullptr);
    }

    FakeAccess access;
    FakeAccessFactory factory{&access};
    UnitIdentities units;
    void* unit = reinterpret_cast<void*>(0x1000);
};

TEST_F(AspectAccessTest, WithoutThePlatformEverySlotAnswersStatusOne) {
    CQuorAccessTav_CallbackFacade facade;
    EXPECT_FALSE(facade.HasAccessObject());
    uint32_t status = 77;
    EXPECT_EQ(facade.Access05(1, 2, &status), S_OK);
    EXPECT_EQ(status, 1u);
    status = 77;
    EXPECT_EQ(facade.AccessUnit(nullptr, 1, &status), S_OK);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(facade.Access26(1, nullptr), E_FAIL);
    EXPECT_EQ(facade.PassContext(true, kSomeId), E_NOINTERFACE);
}

TEST_F(AspectAccessTest, SlotsReachTheirPositionsWithTheirArguments) {
    InstallPlatform();
    CQuorAccessTav_CallbackFacade facade;
    ASSERT_TRUE(facade.HasAccessObject());
    struct Case {
        int position;
        std::vector<uint32_t> values;
        bool withId;
        std::function<HRESULT(uint32_t*)> call;
    };
    IQuorAccessTavCallback& f = facade;
    const std::vector<Case> cases = {
        {9, {1, 2, 3}, false, [&](uint32_t* s) { return f.Access02(1, 2, 3, s); }},
        {10, {4, 5}, false, [&](uint32_t* s) { return f.Access03(4, 5, s); }},
        {11, {4, 5}, false, [&](uint32_t* s) { return f.Access04(4, 5, s); }},
        {12, {4, 5}, false, [&](uint32_t* s) { return f.Access05(4, 5, s); }},
        {13, {6, 7}, true, [&](uint32_t* s) { return f.Access06(6, kSomeId, 7, s); }},
        {14, {6, 7}, true, [&](uint32_t* s) { return f.Access07(6, kSomeId, 7, s); }},
        {15, {8, 9}, false, [&](uint32_t* s) { return f.Access08(8, 9, s); }},
        {16, {8, 9}, false, [&](uint32_t* s) { return f.Access09(8, 9, s); }},
        {17, {8, 9}, false, [&](uint32_t* s) { return f.Access10(8, 9, s); }},
        {19, {10, 11}, false, [&](uint32_t* s) { return f.Access11(10, 11, s); }},
        {18, {10, 11, 12}, false, [&](uint32_t* s) { return f.Access12(10, 11, 12, s); }},
        {20, {1, 2}, false, [&](uint32_t* s) { return f.Access13(1, 2, s); }},
        {21, {1, 2, 3}, false, [&](uint32_t* s) { return f.Access14(1, 2, 3, s); }},
        {22, {1, 2}, false, [&](uint32_t* s) { return f.Access15(1, 2, s); }},
        {23, {1, 2}, false, [&](uint32_t* s) { return f.Access16(1, 2, s); }},
        {24, {1, 2}, false, [&](uint32_t* s) { return f.Access17(1, 2, s); }},
        {25, {3, 4}, true, [&](uint32_t* s) { return f.Access18(3, kSomeId, 4, s); }},
        {26, {1, 2}, false, [&](uint32_t* s) { return f.Access19(1, 2, s); }},
        {27, {1, 2}, false, [&](uint32_t* s) { return f.Access20(1, 2, s); }},
        {28, {1, 2, 3}, false, [&](uint32_t* s) { return f.Access21(1, 2, 3, s); }},
        {29, {1, 2, 3}, false, [&](uint32_t* s) { return f.Access22(1, 2, 3, s); }},
        {30, {1, 2}, false, [&](uint32_t* s) { return f.Access23(1, 2, s); }},
        {31, {1, 2, 3, 4}, false, [&](uint32_t* s) { return f.Access24(1, 2, 3, 4, s); }},
        {32, {1, 2, 3}, false, [&](uint32_t* s) { return f.Access25(1, 2, 3, s); }},
        {33, {9}, false, [&](uint32_t* s) { return f.Access26(9, s); }},
    };
    for (const Case& c : cases) {
        access.calls.clear();
        uint32_t status = 55;
        EXPECT_EQ(c.call(&status), S_OK) << "position " << c.position;
        EXPECT_EQ(status, 0u) << "position " << c.position;
        ASSERT_EQ(access.calls.size(), 1u) << "position " << c.position;
        EXPECT_EQ(access.calls[0].position, c.position);
        EXPECT_EQ(access.calls[0].values, c.values) << "position " << c.position;
        if (c.withId) {
            EXPECT_EQ(access.calls[0].id, kSomeId) << "position " << c.position;
        }
        access.calls.clear();
        EXPECT_EQ(c.call(nullptr), E_FAIL);
        EXPECT_TRUE(access.calls.empty()) << "nothing is forwarded without a status";
    }
}

TEST_F(AspectAccessTest, PlatformFailuresBecomeStatusThreeUnlessThePlatformSetOne) {
    InstallPlatform();
    CQuorAccessTav_CallbackFacade facade;
    struct Case {
        HRESULT answer;
        uint32_t platformStatus;
        uint32_t expected;
    } cases[] = {{E_FAIL, 0, 3}, {E_FAIL, 7, 7}, {S_FALSE, 0, 0}, {S_OK, 9, 9}};
    for (const Case& c : cases) {
        access.answer = c.answer;
        access.statusToWrite = c.platformStatus;
        uint32_t status = 0;
        EXPECT_EQ(facade.Access05(1, 2, &status), S_OK) << "the platform's HRESULT never reaches the caller";
        EXPECT_EQ(status, c.expected);
    }
}

TEST_F(AspectAccessTest, UnitFormFallsBackToTheUnitsIdentity) {
    InstallPlatform();
    SetPhUnitServices(&units);
    CQuorAccessTav_CallbackFacade facade;
    uint32_t status = 0;

    EXPECT_EQ(facade.AccessUnit(nullptr, 1, &status), S_OK);
    EXPECT_EQ(status, 5u);
    EXPECT_TRUE(access.calls.empty());

    EXPECT_EQ(facade.AccessUnit(unit, 4, &status), S_OK);
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(access.calls.size(), 1u);
    EXPECT_EQ(access.calls[0].position, 8);
    EXPECT_EQ(access.calls[0].values, (std::vector<uint32_t>{0x1000, 4}));

    // Position 8 refuses the unit: position 7 gets the unit's identity; its failure is status 3.
    access.calls.clear();
    access.answer08 = E_INVALIDARG;
    access.answer = E_FAIL;
    EXPECT_EQ(facade.AccessUnit(unit, 4, &status), S_OK);
    EXPECT_EQ(status, 3u);
    ASSERT_EQ(access.calls.size(), 2u);
    EXPECT_EQ(access.calls[1].position, 7);
    EXPECT_EQ(access.calls[1].id, kUnitIdentity);
    EXPECT_EQ(access.calls[1].values, (std::vector<uint32_t>{4}));

    // A unit whose identity cannot be found.
    access.calls.clear();
    units.known = false;
    EXPECT_EQ(facade.AccessUnit(unit, 4, &status), S_OK);
    EXPECT_EQ(status, 5u);
    EXPECT_EQ(access.calls.size(), 1u);

    // Any other failure of position 8 leaves the status as the platform left it.
    access.answer08 = E_FAIL;
    EXPECT_EQ(facade.AccessUnit(unit, 4, &status), S_OK);
    EXPECT_EQ(status, 0u);
}

TEST_F(AspectAccessTest, FailedCreationLeavesTheFacadeWithoutAccessObject) {
    // The platform's class is installed but cannot make its object.
    class RefusingFactory final : public IClassFactory {
    public:
        HRESULT QueryInterface(const IID&, void** out) override {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        uint32_t AddRef() override { return 2; }
        uint32_t Release() override { return 1; }
        HRESULT CreateInstance(IUnknown*, const IID&, void** out) override {
            *out = nullptr;
            return E_OUTOFMEMORY;
        }
        HRESULT LockServer(int32_t) override { return S_OK; }
    } refusing;
    ASSERT_EQ(RegisterComponentClass(kPlatformClass, kQuorAccessProgId, CLSCTX_INPROC_SERVER, &refusing),
              S_OK);
    CQuorAccessTav_CallbackFacade facade;
    EXPECT_FALSE(facade.HasAccessObject());
    uint32_t status = 0;
    EXPECT_EQ(facade.Access02(1, 2, 3, &status), S_OK);
    EXPECT_EQ(status, 1u);
    RevokeComponentClass(kPlatformClass);
}

TEST_F(AspectAccessTest, LifecycleRegistrationContextsAndExit) {
    EXPECT_EQ(SetQuorSystemContext(kSomeId), E_FAIL) << "no facade yet";
    InstallPlatform();
    ASSERT_EQ(RegisterQuorAccessCallback(), S_OK);
    CQuorAccessTav_CallbackFacade* facade = QuorAccessCallback();
    ASSERT_NE(facade, nullptr);
    ICallback* registered = nullptr;
    ASSERT_EQ(CFrameworkCommon::Instance()->QueryCallbackInterface(IID_IQuorAccessTavCallback, &registered),
              S_OK);
    EXPECT_EQ(registered, facade);
    EXPECT_EQ(RegisterQuorAccessCallback(), S_OK);
    EXPECT_EQ(QuorAccessCallback(), facade) << "a second call changes nothing";

    EXPECT_EQ(SetQuorSystemContext(kSomeId), S_OK);
    EXPECT_EQ(access.systemContext, kSomeId);
    EXPECT_EQ(SetQuorEnvironmentContext(kUnitIdentity), S_OK);
    EXPECT_EQ(access.environmentContext, kUnitIdentity);
    access.answer = E_ACCESSDENIED;
    EXPECT_EQ(SetQuorSystemContext(kSomeId), E_ACCESSDENIED) << "the platform's own result";
    access.hasContextFace = false;
    EXPECT_EQ(SetQuorEnvironmentContext(kSomeId), E_NOINTERFACE);
    access.hasContextFace = true;
    access.answer = S_OK;

    ReleaseQuorAccessCallback(0);
    uint32_t status = 9;
    EXPECT_EQ(facade->Access03(1, 2, &status), S_OK);
    EXPECT_EQ(status, 0u) << "only the exit phase releases";
    const int refsBefore = access.refs;
    ReleaseQuorAccessCallback(3);
    EXPECT_EQ(access.refs, refsBefore - 1);
    EXPECT_EQ(facade->Access03(1, 2, &status), S_OK);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(facade->AccessUnit(unit, 1, &status), S_OK);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(SetQuorSystemContext(kSomeId), E_NOINTERFACE);
    EXPECT_EQ(QuorAccessCallback(), facade) << "the facade stays registered";
}

} // namespace
