#include "runtime/base/crc_callback_facade.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "runtime/base/crc_ccitt.h"
#include "runtime/base/heap.h"

namespace {

class CRCCallbackFacadeTest : public testing::Test {
protected:
    void SetUp() override {
        InitHeap();
        m_facade = NewCRCCallbackFacade();
    }
    void TearDown() override { delete m_facade; }

    CRC* Create() {
        CRC* crc = nullptr;
        int32_t status = -1;
        EXPECT_EQ(m_facade->CreateCRC(kCRCKindCCITT, &crc, &status), S_OK);
        EXPECT_EQ(status, CRC_FACADE_OK);
        return crc;
    }
    uint32_t Value(CRC* crc) {
        uint32_t value = 0;
        int32_t status = -1;
        m_facade->GetCRC(crc, &value, &status);
        EXPECT_EQ(status, CRC_FACADE_OK);
        return value;
    }
    void Release(CRC* crc) {
        int32_t status = -1;
        m_facade->ReleaseCRC(&crc, &status);
    }

    ICRCCallback* m_facade = nullptr;
};

TEST_F(CRCCallbackFacadeTest, FacadeIsAHeapElement) {
    EXPECT_EQ(ElemType(m_facade), vCRC_CallbackFacade);
    EXPECT_EQ(ElementSizeTable[vCRC_CallbackFacade], 8u);
}

TEST_F(CRCCallbackFacadeTest, CreateFeedAndReadAnAccumulator) {
    CRC* crc = Create();
    EXPECT_EQ(Value(crc), 0xFFFFu);
    int32_t status = -1;
    EXPECT_EQ(m_facade->AddUChar(crc, reinterpret_cast<const unsigned char*>("abc"), 3, &status), S_OK);
    EXPECT_EQ(status, CRC_FACADE_OK);
    EXPECT_EQ(Value(crc), 0xD278u);

    EXPECT_EQ(m_facade->ResetCRC(crc, &status), S_OK);
    EXPECT_EQ(Value(crc), 0xFFFFu);

    // Every add slot reaches the matching big-endian add of the class.
    CRC_CCITT reference;
    m_facade->AddBool(crc, 1, &status);
    reference.AddBool(1);
    m_facade->AddFloat(crc, 1.0f, &status);
    reference.AddFloat(1.0f);
    m_facade->AddInt16(crc, -2, &status);
    reference.AddInt16(-2);
    m_facade->AddInt32(crc, -3, &status);
    reference.AddInt32(-3);
    m_facade->AddUInt16(crc, 0x1234, &status);
    reference.AddUInt16(0x1234);
    m_facade->AddUInt32(crc, 0x89ABCDEF, &status);
    reference.AddUInt32(0x89ABCDEF);
    EXPECT_EQ(status, CRC_FACADE_OK);
    EXPECT_EQ(Value(crc), reference.GetCRC());
    Release(crc);
}

TEST_F(CRCCallbackFacadeTest, CreationStatuses) {
    CRC* crc = reinterpret_cast<CRC*>(this);
    int32_t status = -1;
    EXPECT_EQ(m_facade->CreateCRC(1, &crc, &status), S_OK);
    EXPECT_EQ(status, CRC_FACADE_UNKNOWN_KIND);
    EXPECT_EQ(m_facade->CreateCRC(kCRCKindCCITT, nullptr, &status), S_OK);
    EXPECT_EQ(status, CRC_FACADE_NIL_ARGUMENT);
    EXPECT_EQ(m_facade->CreateCRC(kCRCKindCCITT, &crc, nullptr), E_FAIL);
}

TEST_F(CRCCallbackFacadeTest, ReleaseClearsTheHandle) {
    CRC* crc = Create();
    int32_t status = -1;
    EXPECT_EQ(m_facade->ReleaseCRC(&crc, &status), S_OK);
    EXPECT_EQ(status, CRC_FACADE_OK);
    EXPECT_EQ(crc, nullptr);
    EXPECT_EQ(m_facade->ReleaseCRC(&crc, &status), S_OK);
    EXPECT_EQ(status, CRC_FACADE_NIL_ARGUMENT);
    EXPECT_EQ(m_facade->ReleaseCRC(nullptr, &status), S_OK);
    EXPECT_EQ(status, CRC_FACADE_NIL_ARGUMENT);
}

// Every slot answers a nil status pointer with E_FAIL, a nil accumulator with 4 and a pointer that is
// no longer a live accumulator with 1, before touching anything.
TEST_F(CRCCallbackFacadeTest, GuardsOfEverySlot) {
    alignas(CRC_CCITT) unsigned char storage[sizeof(CRC_CCITT)];
    CRC* stale = new (storage) CRC_CCITT;
    stale->~CRC();

    using Slot = HRESULT (*)(ICRCCallback*, CRC*, int32_t*);
    const Slot slots[] = {
        [](ICRCCallback* f, CRC* c, int32_t* s) { return f->AddBool(c, 1, s); },
        [](ICRCCallback* f, CRC* c, int32_t* s) { return f->AddFloat(c, 1.0f, s); },
        [](ICRCCallback* f, CRC* c, int32_t* s) { return f->AddInt16(c, 1, s); },
        [](ICRCCallback* f, CRC* c, int32_t* s) { return f->AddInt32(c, 1, s); },
        [](ICRCCallback* f, CRC* c, int32_t* s) {
            return f->AddUChar(c, reinterpret_cast<const unsigned char*>("x"), 1, s);
        },
        [](ICRCCallback* f, CRC* c, int32_t* s) { return f->AddUInt16(c, 1, s); },
        [](ICRCCallback* f, CRC* c, int32_t* s) { return f->AddUInt32(c, 1, s); },
        [](ICRCCallback* f, CRC* c, int32_t* s) {
            uint32_t v = 0;
            return f->GetCRC(c, &v, s);
        },
        [](ICRCCallback* f, CRC* c, int32_t* s) { return f->ResetCRC(c, s); },
        [](ICRCCallback* f, CRC* c, int32_t* s) { return f->ReleaseCRC(&c, s); },
    };
    CRC* live = Create();
    for (size_t i = 0; i < std::size(slots); ++i) {
        int32_t status = -1;
        EXPECT_EQ(slots[i](m_facade, live, nullptr), E_FAIL) << i;
        EXPECT_EQ(slots[i](m_facade, nullptr, &status), S_OK) << i;
        EXPECT_EQ(status, CRC_FACADE_NIL_ARGUMENT) << i;
        EXPECT_EQ(slots[i](m_facade, stale, &status), S_OK) << i;
        EXPECT_EQ(status, CRC_FACADE_NOT_A_CRC) << i;
    }
    EXPECT_EQ(Value(live), 0xFFFFu); // untouched by the refused calls

    int32_t status = -1;
    EXPECT_EQ(m_facade->GetCRC(live, nullptr, &status), S_OK);
    EXPECT_EQ(status, CRC_FACADE_NIL_ARGUMENT);
    EXPECT_EQ(m_facade->AddUChar(live, nullptr, 5, &status), S_OK);
    EXPECT_EQ(status, CRC_FACADE_NIL_ARGUMENT);
    Release(live);
}

std::vector<ICallback*> gRegistered;

TEST_F(CRCCallbackFacadeTest, RegistrationAtStartAndInTheResetPhases) {
    gRegistered.clear();
    SetCRCFacadeRegistrar([](ICallback* facade) { gRegistered.push_back(facade); });
    RegisterCRCFacade();
    CRCFacadePhase(3); // the exit phase registers nothing
    CRCFacadePhase(0);
    CRCFacadePhase(1);
    SetCRCFacadeRegistrar(nullptr);
    ASSERT_EQ(gRegistered.size(), 3u);
    for (ICallback* service : gRegistered) {
        EXPECT_NE(dynamic_cast<ICRCCallback*>(service), nullptr);
        EXPECT_EQ(ElemType(service), vCRC_CallbackFacade);
        delete service;
    }
    RegisterCRCFacade(); // without a registrar nothing is created
    EXPECT_EQ(gRegistered.size(), 3u);
    gRegistered.clear();
}

} // namespace
