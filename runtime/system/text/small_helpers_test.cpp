#include "runtime/system/text/small_helpers.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/ident.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/text/small_helpers_test_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using base_test::Text;

using system_test::TestConfigFile;

std::string Ident(const char* text) {
    char id[kIdentLength];
    TextToIdent(id, text);
    return std::string(id, kIdentLength);
}

class SmallHelpersTest : public testing::Test {
protected:
    // Once per suite: every heap initialisation registers the heap facade again in the process's
    // host-service registry, whose room the whole test executable shares.
    static void SetUpTestSuite() {
        InitHeap();
        InitStrings();
    }
    void TearDown() override {
        SetObjectOperationHandler(vIdent, nullptr);
        SetProductDisplayNameSource(nullptr);
    }

    // Every identifier ReadConfigIdentifier gives for the text, up to the first all-blank one.
    std::vector<std::string> ReadAll(const std::string& text) {
        config_.Open(text);
        std::vector<std::string> ids;
        for (int i = 0; i < 10; ++i) {
            char id[kIdentLength];
            std::memset(id, 'x', sizeof id);
            ReadConfigIdentifier(id);
            ids.emplace_back(id, kIdentLength);
            if (ids.back() == std::string(kIdentLength, ' '))
                break;
        }
        return ids;
    }

    TestConfigFile config_;
};

TEST_F(SmallHelpersTest, IdentificationRecordNamesTheMaker) {
    IdentificationRecord& record = GetIdentificationRecord();
    std::memset(&record, 0x55, sizeof record);
    InitIdentification();
    EXPECT_EQ(std::string(record.vendor, 8), "Orvane  ");
    for (const auto& text : record.texts)
        EXPECT_EQ(std::string(text, 8), "        ");
    EXPECT_EQ(record.value64, 0u);
    EXPECT_EQ(record.value32, 0u);
    EXPECT_EQ(record.value16, 0u);
    EXPECT_EQ(record.value32b, 0u);
    EXPECT_TRUE(ObjectOperationHasHandler(vIdent));
}

TEST_F(SmallHelpersTest, ConfigIdentifiersWordByWord) {
    const std::string blank(kIdentLength, ' ');
    const std::string long40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    struct Case {
        std::string text;
        std::vector<std::string> ids;
    } cases[] = {
        {"  Pump1  Pump2", {Ident("Pump1"), Ident("Pump2"), blank}},
        {"\n\n  Valve_3\r\n\tTank\n", {Ident("Valve_3"), Ident("Tank"), blank}},
        {"   \n  ", {blank}},
        {"", {blank}},
        // Cut at 32; the 33rd character is lost, the rest is the next word.
        {long40, {Ident(long40.substr(0, 32).c_str()), Ident("hijklmn"), blank}},
        {"'Tank A' next", {Ident("'Tank A'"), Ident("next"), blank}},
        {"'open", {Ident("'open"), blank}},
        {"'half\nrest", {Ident("'half"), Ident("rest"), blank}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.text), c.ids) << c.text;
}

TEST_F(SmallHelpersTest, ConfigIdentifierLeavesTheLineEndToTheReader) {
    config_.Open("First word\nSecond line\n");
    char id[kIdentLength];
    ReadConfigIdentifier(id);
    ReadConfigIdentifier(id);
    EXPECT_EQ(std::string(id, kIdentLength), Ident("word"));
    config_.NextConfigLine();
    pString line = config_.ReadConfigTextAlloc();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Text(line), "Second line");
    DeleteString(&line);
}

TEST_F(SmallHelpersTest, ConfigIdentifierWithoutReaderIsBlank) {
    SetConfigFileReader(nullptr);
    char id[kIdentLength];
    std::memset(id, 'x', sizeof id);
    ReadConfigIdentifier(id);
    EXPECT_EQ(std::string(id, kIdentLength), std::string(kIdentLength, ' '));
}

TEST_F(SmallHelpersTest, IdentifierElementOperations) {
    InitIdentification();
    void* id = NewIdent(Ident("Motor").c_str());

    uint32_t result = 0;
    ObjectOperation(&id, kIdentOpCopy, &result, nullptr);
    void* copy = reinterpret_cast<void*>(static_cast<uintptr_t>(result));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, id);
    EXPECT_EQ(ElemType(copy), static_cast<uint32_t>(vIdent));
    EXPECT_EQ(std::memcmp(copy, id, kIdentLength), 0);

    uint8_t flag[2] = {1, 7};
    uint32_t status = 0;
    ObjectOperation(&id, kIdentOpClearFlag, &status, flag);
    EXPECT_EQ(flag[0], 0);
    EXPECT_EQ(flag[1], 7) << "one byte only";
    EXPECT_EQ(status, 0u);

    ObjectOperation(&id, 5, &status, flag);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(ElemStatus(id), 0);

    ObjectOperation(&id, kIdentOpFree, &status, nullptr);
    EXPECT_EQ(id, nullptr);
    ObjectOperation(&copy, kIdentOpFree, &status, nullptr);
    EXPECT_EQ(copy, nullptr);
}

const char* gProduct = nullptr;

TEST_F(SmallHelpersTest, ProductNameBufferIsSharedAndRefilled) {
    pString buffer = InitProductNameString();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(StringMaxLength(buffer), kProductNameMaximum);

    SetProductDisplayNameSource([] { return gProduct; });
    gProduct = "Tavrin Engineering";
    EXPECT_EQ(GetProductNameString(), buffer);
    EXPECT_EQ(Text(buffer), "Tavrin Engineering");
    gProduct = "Tavrin";
    EXPECT_EQ(GetProductNameString(), buffer);
    EXPECT_EQ(Text(buffer), "Tavrin") << "the second call's text replaces the first";

    const std::string longName(200, 'n');
    gProduct = longName.c_str();
    EXPECT_EQ(Text(GetProductNameString()), longName.substr(0, kProductNameMaximum));

    gProduct = nullptr;
    EXPECT_EQ(Text(GetProductNameString()), "");
    SetProductDisplayNameSource(nullptr);
    EXPECT_EQ(Text(GetProductNameString()), "");
}

} // namespace
