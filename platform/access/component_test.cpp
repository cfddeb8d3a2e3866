#include "platform/access/component.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

namespace {

constexpr CLSID kClass{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x01}};
constexpr IID kThing{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x02}};

// One object type with one interface besides IUnknown; counts live objects.
class Thing final : public IUnknown {
public:
    static int live;
    Thing() { ++live; }
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid != IID_IUnknown && iid != kThing) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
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

private:
    ~Thing() { --live; }
    uint32_t refs_ = 0;
};
int Thing::live = 0;

class ThingFactory final : public IClassFactory {
public:
    int refs = 0;
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        IUnknown* thing = new Thing;
        thing->AddRef();
        HRESULT hr = thing->QueryInterface(iid, out);
        thing->Release();
        return hr;
    }
    HRESULT LockServer(int32_t) override { return S_OK; }
};

class ComponentTableTest : public testing::Test {
protected:
    void TearDown() override {
        RevokeComponentClass(kClass);
        EXPECT_EQ(factory.refs, 0) << "the table keeps a reference only while the class is registered";
        EXPECT_EQ(Thing::live, 0);
    }
    ThingFactory factory;
};

TEST_F(ComponentTableTest, RegisteredClassIsFoundByNameAndCreatedInItsContexts) {
    ASSERT_EQ(
        RegisterComponentClass(kClass, "Test.Thing", CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, &factory),
        S_OK);
    CLSID found;
    ASSERT_EQ(ClassIdFromProgId("Test.Thing", &found), S_OK);
    EXPECT_EQ(found, kClass);

    void* out = nullptr;
    ASSERT_EQ(CreateComponentInstance(kClass, 0x17, kThing, &out), S_OK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Thing::live, 1);
    static_cast<IUnknown*>(out)->Release();

    // A creation limited to a context the class does not serve finds nothing.
    out = &found;
    EXPECT_EQ(CreateComponentInstance(kClass, CLSCTX_INPROC_HANDLER, kThing, &out), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ComponentTableTest, UnknownNamesClassesAndInterfacesAreRefused) {
    CLSID found{};
    EXPECT_EQ(ClassIdFromProgId("Nobody.Here", &found), CO_E_CLASSSTRING);
    void* out = nullptr;
    EXPECT_EQ(CreateComponentInstance(kClass, 0x17, kThing, &out), REGDB_E_CLASSNOTREG);

    ASSERT_EQ(RegisterComponentClass(kClass, nullptr, CLSCTX_INPROC_SERVER, &factory), S_OK);
    EXPECT_EQ(CreateComponentInstance(kClass, CLSCTX_INPROC_SERVER, kClass, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(ClassIdFromProgId("", &found), CO_E_CLASSSTRING) << "a class without a name is not found by ''";
    RevokeComponentClass(kClass);
    EXPECT_EQ(CreateComponentInstance(kClass, CLSCTX_INPROC_SERVER, kThing, &out), REGDB_E_CLASSNOTREG);
}

// Class objects registered by a starting server: suspended until it resumes them.
class ClassObjectTest : public ComponentTableTest {
protected:
    void SetUp() override { savedWait_ = SetSuspendedClassWait(30000); }
    void TearDown() override {
        SetSuspendedClassWait(savedWait_);
        ComponentTableTest::TearDown();
    }
    // A client's creation request on a thread of its own.
    std::future<HRESULT> CreateLater() {
        return std::async(std::launch::async, [] {
            void* out = nullptr;
            HRESULT hr = CreateComponentInstance(kClass, CLSCTX_LOCAL_SERVER, kThing, &out);
            if (out)
                static_cast<IUnknown*>(out)->Release();
            return hr;
        });
    }
    uint32_t savedWait_ = 0;
};

TEST_F(ClassObjectTest, ACreationWaitsWhileTheClassIsSuspendedAndIsServedOnceResumed) {
    uint32_t cookie = 0;
    ASSERT_EQ(RegisterClassObject(kClass, &factory, CLSCTX_LOCAL_SERVER,
                                  REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED, &cookie),
              S_OK);
    EXPECT_NE(cookie, 0u);
    std::future<HRESULT> request = CreateLater();
    EXPECT_EQ(request.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "served before the server resumed its class objects";
    EXPECT_EQ(Thing::live, 0);
    ASSERT_EQ(ResumeClassObjects(), S_OK);
    ASSERT_EQ(request.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(request.get(), S_OK);
    EXPECT_EQ(RevokeClassObject(cookie), S_OK);
    EXPECT_EQ(RevokeClassObject(cookie), CO_E_OBJNOTREG);
}

TEST_F(ClassObjectTest, TheWaitIsBoundedAndEndsWhenTheClassIsRevoked) {
    uint32_t cookie = 0;
    ASSERT_EQ(RegisterClassObject(kClass, &factory, CLSCTX_LOCAL_SERVER,
                                  REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED, &cookie),
              S_OK);
    SetSuspendedClassWait(50);
    void* out = &cookie;
    EXPECT_EQ(CreateComponentInstance(kClass, CLSCTX_LOCAL_SERVER, kThing, &out), CO_E_SERVER_EXEC_FAILURE);
    EXPECT_EQ(out, nullptr);

    SetSuspendedClassWait(30000);
    std::future<HRESULT> request = CreateLater();
    EXPECT_EQ(request.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_EQ(RevokeClassObject(cookie), S_OK);
    ASSERT_EQ(request.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(request.get(), REGDB_E_CLASSNOTREG);
}

TEST_F(ClassObjectTest, RegistrationsAreRefusedWhereTheyCannotServe) {
    uint32_t cookie = 7;
    EXPECT_EQ(RegisterClassObject(kClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_SUSPENDED, &cookie),
              E_INVALIDARG)
        << "single-use class objects are not offered";
    EXPECT_EQ(cookie, 0u);
    Thing* notAFactory = nullptr;
    void* thing = nullptr;
    ASSERT_EQ(factory.CreateInstance(nullptr, kThing, &thing), S_OK);
    notAFactory = static_cast<Thing*>(static_cast<IUnknown*>(thing));
    EXPECT_EQ(RegisterClassObject(kClass, notAFactory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              E_NOINTERFACE);
    notAFactory->Release();

    ASSERT_EQ(RegisterClassObject(kClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    uint32_t second = 0;
    EXPECT_EQ(RegisterClassObject(kClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &second),
              CO_E_OBJISREG);
    EXPECT_EQ(factory.refs, 1) << "only the registration holds the factory";
    EXPECT_EQ(RevokeClassObject(cookie + 1000), CO_E_OBJNOTREG);
    EXPECT_EQ(RevokeClassObject(0), CO_E_OBJNOTREG);
    EXPECT_EQ(RevokeClassObject(cookie), S_OK);
}

TEST(ComponentLibrary, MissingFileAndWrongFormatAreToldApart) {
    ComponentLibraryError error;
    const std::string missing = std::string(TAVRIN_TESTDATA_DIR) + "/no_such_library.so";
    EXPECT_EQ(LoadComponentLibrary(missing.c_str(), &error), nullptr);
    EXPECT_EQ(error.code, kLoadErrorModuleNotFound);
    EXPECT_NE(error.message.find("no_such_library.so"), std::string::npos) << error.message;

    const std::string wrongFormat = std::string(TAVRIN_TESTDATA_DIR) + "/not_a_library.so";
    EXPECT_EQ(LoadComponentLibrary(wrongFormat.c_str(), &error), nullptr);
    EXPECT_EQ(error.code, kLoadErrorBadFormat);
    EXPECT_NE(error.message.find("not_a_library.so"), std::string::npos) << error.message;

    EXPECT_EQ(LoadComponentLibrary("", &error), nullptr);
    EXPECT_EQ(error.code, kLoadErrorModuleNotFound);
    EXPECT_EQ(FindClassObjectEntry(nullptr), nullptr);
}

} // namespace
