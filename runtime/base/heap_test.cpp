#include "runtime/base/heap.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "runtime/base/base_test_util.h"
#include "runtime/base/list.h"

namespace {

class HeapTest : public testing::Test {
protected:
    void SetUp() override { InitHeap(); }
};

std::array<uint8_t, 16> HeaderBytes(const void* elem) {
    std::array<uint8_t, 16> bytes;
    std::memcpy(bytes.data(), static_cast<const char*>(elem) - 16, 16);
    return bytes;
}

std::array<uint8_t, 4> Le32(const void* pointer) {
    auto v = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

TEST_F(HeapTest, NewElementHeaderBytes) {
    void* elem = NewElem(2, 10, 0, vString);
    std::array<uint8_t, 16> expected = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x13, 0xC0};
    EXPECT_EQ(HeaderBytes(elem), expected);
    FreeElem(&elem);
    EXPECT_EQ(elem, nullptr);
}

TEST_F(HeapTest, LinkedElementHeaderBytesPointAtNeighbours) {
    void* head = nullptr;
    __NewList(0, &head);
    void* a = NewElem(0, 3, 0, vIdent);
    Into(a, head);

    std::array<uint8_t, 16> headBytes = HeaderBytes(head);
    EXPECT_EQ(headBytes[0], 0); // a head has no payload
    auto aLink = Le32(a);
    EXPECT_TRUE(std::equal(aLink.begin(), aLink.end(), headBytes.begin() + 4)); // succ
    EXPECT_TRUE(std::equal(aLink.begin(), aLink.end(), headBytes.begin() + 8)); // pred
    EXPECT_EQ(headBytes[14], 0x03);
    EXPECT_EQ(headBytes[15], 0xE0);

    std::array<uint8_t, 16> aBytes = HeaderBytes(a);
    auto headLink = Le32(head);
    EXPECT_TRUE(std::equal(headLink.begin(), headLink.end(), aBytes.begin() + 4));
    EXPECT_TRUE(std::equal(headLink.begin(), headLink.end(), aBytes.begin() + 8));
    EXPECT_EQ(aBytes[14], 20);
    EXPECT_EQ(aBytes[15], 0xC0);

    int32_t value = 1, pred = 1, succ = 1;
    HeaderLinkOffsets(&value, &pred, &succ);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(pred, -8);
    EXPECT_EQ(succ, -12);
    DisposeList(&head);
}

TEST_F(HeapTest, PointerCellSizes) {
    void* empty = NewElem(0, 0, 0, vElement);
    EXPECT_EQ(heap_detail::Header(empty)->size, 4u);
    EXPECT_EQ(*static_cast<uint32_t*>(empty), 0u);
    void* wide = NewElem(0, 8, 0, vElement);
    EXPECT_EQ(heap_detail::Header(wide)->size, 8u);
    int target = 0;
    void* cell = nullptr;
    EXPECT_EQ(NewPtrElem(0, &cell, &target), cell);
    EXPECT_EQ(*static_cast<void**>(cell), &target);
    EXPECT_EQ(ElemType(cell), vElement);
    FreeElem(&empty);
    FreeElem(&wide);
    FreeElem(&cell);
}

TEST_F(HeapTest, ElemTypeMapsDynamicAndForeignRanges) {
    EXPECT_EQ(ElemType(nullptr), 11u);
    void* elem = NewElem(0, 4, 0, vString);
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0}, {19, 19}, {952, 952}, {1499, 1499}, {1500, 726}, {1999, 726}, {2000, 10}, {2047, 10},
    };
    for (auto [raw, reported] : cases) {
        SetElemType(elem, raw);
        EXPECT_EQ(ElemType(elem), reported) << raw;
        EXPECT_EQ(heap_detail::Header(elem)->typeWord & 0xF800, 0xC000) << raw;
    }
    FreeElem(&elem);
}

TEST_F(HeapTest, SetElemTypeKeepsFlags) {
    void* head = nullptr;
    __NewList(0, &head);
    SetElemType(head, 0xFFFF); // only the low 11 bits are taken
    EXPECT_EQ(heap_detail::Header(head)->typeWord, 0xE7FF);
    SetElemType(head, vListHead);
    EXPECT_EQ(heap_detail::Header(head)->typeWord, 0xE003);
    DisposeList(&head);
}

TEST_F(HeapTest, ElemTypeNames) {
    void* elem = NewElem(0, 4, 0, vString);
    struct Case {
        uint32_t type;
        const char* name;
    };
    const Case cases[] = {
        {vString, "String"},
        {vFree, "ID0"},
        {582, "ID582"}, // reserved
        {1500, "DynamicElements"},
        {2047, "External"},
        {vLastElement, "LastElement"},
        {vPO, "PO"},
    };
    for (const Case& c : cases) {
        char buffer[24];
        std::memset(buffer, 'X', sizeof buffer);
        SetElemType(elem, c.type);
        ElemTypeName(elem, buffer);
        EXPECT_STREQ(buffer, c.name) << c.type;
    }
    // A name of 20 characters or more is cut to exactly 20, without a terminator.
    char buffer[24];
    std::memset(buffer, 'X', sizeof buffer);
    SetElemType(elem, vUpdateSubSystemsObject);
    ElemTypeName(elem, buffer);
    EXPECT_EQ(std::string(buffer, 21), "UpdateSubSystemsObjeX");

    std::memset(buffer, 'X', sizeof buffer);
    ElemTypeName(nullptr, buffer);
    EXPECT_EQ(buffer[0], 'X');
    FreeElem(&elem);
}

// The whole name table against the checked-in list of names: every number names what the list says,
// and the numbers the list leaves out are reserved.
TEST_F(HeapTest, NameTableMatchesTheListOfNames) {
    std::ifstream in(std::string(TAVRIN_TESTDATA_DIR) + "/element_type_names.txt");
    ASSERT_TRUE(in) << "element_type_names.txt";
    std::array<std::string, kElemTypeNameCount> expected{};
    std::string line;
    int listed = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        uint32_t type = 0;
        std::string name;
        ASSERT_TRUE(fields >> type >> name) << line;
        ASSERT_LT(type, kElemTypeNameCount) << line;
        expected[type] = name;
        ++listed;
    }
    EXPECT_EQ(listed, 951);
    for (uint32_t type = 0; type < kElemTypeNameCount; ++type) {
        const char* name = ElemTypeTableName(type);
        EXPECT_EQ(name != nullptr ? std::string(name) : std::string(), expected[type]) << "type " << type;
    }
}

TEST_F(HeapTest, NameTableSpotChecks) {
    EXPECT_EQ(vLastElement, 952u);
    EXPECT_STREQ(ElemTypeTableName(vFree), "vFree");
    EXPECT_STREQ(ElemTypeTableName(403), "vObjType");
    EXPECT_STREQ(ElemTypeTableName(653), "vtConnections");
    EXPECT_STREQ(ElemTypeTableName(826), "vpIoConnection");
    EXPECT_STREQ(ElemTypeTableName(951), "vErrorHandlerStringItem");
    EXPECT_EQ(ElemTypeTableName(582), nullptr);
    EXPECT_EQ(ElemTypeTableName(602), nullptr);
    EXPECT_EQ(ElemTypeTableName(953), nullptr);
    int named = 0;
    for (uint32_t type = 0; type < kElemTypeNameCount; ++type)
        named += ElemTypeTableName(type) != nullptr;
    EXPECT_EQ(named, 951);
}

TEST_F(HeapTest, PrintElemTypeNameLogsOneInformationLine) {
    void* elem = NewElem(0, 4, 0, vByteSequence);
    testing::internal::CaptureStdout();
    PrintElemTypeName(elem);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "I 1980-01-01 00:00:00.000 ByteSequence\n");
    FreeElem(&elem);
}

TEST_F(HeapTest, DynamicTypesAreDenseAndRunOut) {
    for (uint32_t expected = 1500; expected <= 1999; ++expected) {
        ASSERT_EQ(RegisterDynamicElemType("Plugin"), expected);
        if (expected == 1509) {
            EXPECT_EQ(Cardinality(DynamicElemTypeRegistry()), 2u);
        }
    }
    EXPECT_EQ(RegisterDynamicElemType("OneTooMany"), 0u);
    EXPECT_EQ(RegisterDynamicElemType("Again"), 0u);

    // A module reset starts a new registry.
    HeapModuleReset(3);
    EXPECT_EQ(RegisterDynamicElemType("Fresh"), 1500u);
    EXPECT_EQ(Cardinality(DynamicElemTypeRegistry()), 1u);
}

TEST_F(HeapTest, DynamicTypeBlocksUseTheRegisteredSize) {
    RegisterDynamicElemType("Name");
    void* block = First(DynamicElemTypeRegistry());
    EXPECT_EQ(ElemType(block), vDynamicTags);
    EXPECT_EQ(ElemMemSize(block), 244u + 16u);
    EXPECT_EQ(*static_cast<uint32_t*>(block), 1u);
}

int gRegistrations = 0;
void CountRegistration() {
    ++gRegistrations;
}

TEST_F(HeapTest, FacadeRegistrarRunsAtInitAndEarlyResetPhases) {
    gRegistrations = 0;
    SetHeapFacadeRegistrar(&CountRegistration);
    InitHeap();
    EXPECT_EQ(gRegistrations, 1);
    HeapModuleReset(0);
    HeapModuleReset(1);
    EXPECT_EQ(gRegistrations, 3);
    HeapModuleReset(2);
    HeapModuleReset(3);
    EXPECT_EQ(gRegistrations, 3);
    SetHeapFacadeRegistrar(nullptr);
}

TEST_F(HeapTest, InitHeapResetsSwitchesAndRegistersSizes) {
    SetConsistencyChecks(true);
    HeapTraceSelector = 812255;
    testing::internal::CaptureStdout();
    InitHeap();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "I 1980-01-01 00:00:00.000 Using C heap\n");
    EXPECT_FALSE(HeapConsistencyChecks);
    EXPECT_EQ(HeapTraceSelector, 0u);
    const std::pair<uint32_t, uint32_t> sizes[] = {{6, 4},    {616, 16}, {643, 16}, {644, 16},
                                                   {627, 44}, {645, 44}, {646, 44}, {628, 244}};
    for (auto [type, size] : sizes)
        EXPECT_EQ(ElementSizeTable[type], size) << type;
}

TEST_F(HeapTest, NewElemOfTypeTakesTheTableSize) {
    ElementSizeTable[vHWAddress] = 36;
    void* elem = nullptr;
    EXPECT_EQ(NewElemOfType(0, &elem, vHWAddress), elem);
    EXPECT_EQ(ElemMemSize(elem), 52u);
    EXPECT_EQ(ElemType(elem), vHWAddress);
    void* alt = nullptr;
    NewElemOfTypeAlt(1, &alt, vHWAddress);
    EXPECT_EQ(ElemMemSize(alt), 52u);
    void* beyond = nullptr; // no table entry for a dynamic type
    NewElemOfTypeQuiet(2, &beyond, 1500);
    EXPECT_EQ(ElemMemSize(beyond), 16u);
    FreeElem(&elem);
    FreeElem(&alt);
    FreeElem(&beyond);
}

TEST_F(HeapTest, SizesAndAddresses) {
    const std::pair<uint32_t, uint32_t> aligned[] = {{0, 0}, {1, 4}, {5, 8}, {8, 8}, {4093, 4096}};
    for (auto [bytes, expected] : aligned)
        EXPECT_EQ(AlignSize(bytes), expected) << bytes;

    EXPECT_EQ(ElemMemSize(nullptr), 0u);
    auto* elem = static_cast<char*>(NewElem(0, 10, 0, vBuffer));
    EXPECT_EQ(ElemMemSize(elem), 26u);
    EXPECT_TRUE(IsInsideElem(elem, elem));
    EXPECT_TRUE(IsInsideElem(elem, elem + 9));
    EXPECT_FALSE(IsInsideElem(elem, elem + 10));
    EXPECT_FALSE(IsInsideElem(elem, elem - 1));
    EXPECT_FALSE(IsInsideElem(nullptr, elem));

    // The compact layout counts its short size.
    heap_detail::Header(elem)->shortSize = 6;
    EXPECT_EQ(ElemMemSize(elem), 18u);
    EXPECT_FALSE(IsInsideElem(elem, elem + 6));
    heap_detail::Header(elem)->typeWord &= ~kLinkableBit;
    EXPECT_EQ(ElemMemSize(elem), 10u);
    EXPECT_FALSE(IsLinkable(elem));
    heap_detail::Header(elem)->shortSize = 0;
    FreeElem(&elem);
}

using base_test::LogToStderr;

TEST_F(HeapTest, LiveBitStatus) {
    void* elem = NewElem(0, 4, 0, vInteger);
    EXPECT_EQ(ElemStatus(elem), 0);
    CheckElem(elem); // a live element passes
    EXPECT_EQ(ElemStatus(nullptr), 900);
    heap_detail::Header(elem)->typeWord &= ~kLiveBit;
    EXPECT_EQ(ElemStatus(elem), 900);
    heap_detail::Header(elem)->typeWord |= kLiveBit;
    FreeElem(&elem);
}

// Nil and a block without the live bit (what the check sees of a block that is no element any more)
// are fatal.
TEST_F(HeapTest, CheckElemOnNilOrADeadBlockIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LogToStderr();
            CheckElem(nullptr);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
    void* elem = NewElem(0, 4, 0, vInteger);
    heap_detail::Header(elem)->typeWord &= ~kLiveBit;
    EXPECT_EXIT(
        {
            LogToStderr();
            CheckElem(elem);
        },
        testing::ExitedWithCode(2), "Assertion: <Unknown>");
    heap_detail::Header(elem)->typeWord |= kLiveBit;
    FreeElem(&elem);
}

TEST_F(HeapTest, FreeingALinkedElementRelinksItsNeighbours) {
    void* head = nullptr;
    __NewList(0, &head);
    void* a = NewElem(0, 4, 0, vInteger);
    void* b = NewElem(0, 4, 0, vInteger);
    void* c = NewElem(0, 4, 0, vInteger);
    Into(a, head);
    Into(b, head);
    Into(c, head);
    FreeElem(&b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(SuccElem(a), c);
    EXPECT_EQ(PredElem(c), a);
    EXPECT_EQ(Cardinality(head), 2u);

    void* unlinked = nullptr;
    DisposeElem(&unlinked); // nil: nothing
    void* value = NewElem(0, 8, 0, vString);
    DisposeValueElem(&value);
    EXPECT_EQ(value, nullptr);
    DisposeList(&head);
}

struct Counted : HeapObj {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
    int payload[3] = {};
};

struct OwnTyped : HeapObj {
    static void* operator new(std::size_t size) {
        return NewElem(0, static_cast<uint32_t>(size), 0, vHWAddress);
    }
    static void operator delete(void* object) {
        if (object != nullptr)
            FreeElem(&object);
    }
};

TEST_F(HeapTest, HeapObjectsAreElements) {
    int deaths = 0;
    HeapObj* object = new Counted(&deaths);
    EXPECT_EQ(ElemType(object), vHeapObj);
    EXPECT_EQ(ElemMemSize(object), sizeof(Counted) + 16);
    EXPECT_TRUE(IsLinkable(object));
    delete object;
    EXPECT_EQ(deaths, 1);

    HeapObj* typed = new OwnTyped;
    EXPECT_EQ(ElemType(typed), vHWAddress);
    delete typed;
}

} // namespace
