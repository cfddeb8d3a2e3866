#include "runtime/system/text/simple_name.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/codepage.h"
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_edit.h"
#include "runtime/system/text/small_helpers_test_config.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using base_test::Text;

using system_test::TestConfigFile;

// Nineteen lines for the slots 1-9, 12-16, 20, 26-29, then one line too many.
const char* const kSection = "Retain ; R\n"
                             "  Constant\n"
                             "Hidden;H\n"
                             "Global ;\n"
                             "; only alternative\n"
                             "Six\n"
                             "Seven\n"
                             "Eight\n"
                             "Nine\n"
                             "Twelve ; XII\n"
                             "Thirteen\n"
                             "Fourteen\n"
                             "Fifteen\n"
                             "Sixteen ; a;b\n"
                             "Twenty\n"
                             "TwentySix\n"
                             "TwentySeven\n"
                             "TwentyEight\n"
                             "TwentyNine\n"
                             "Extra\n";

class SimpleNameTest : public testing::Test {
protected:
    // Once per suite: every heap initialisation registers the heap facade again in the process's
    // host-service registry, whose room the whole test executable shares.
    static void SetUpTestSuite() {
        InitHeap();
        InitCodePage(1252);
        InitStrings();
    }
    void SetUp() override { out_ = __NewString(0, 140); }
    void TearDown() override {
        DeleteString(&out_);
        SetConfigFileReader(nullptr);
        LoadSimpleNames(); // leaves the tables empty for the other tests
    }

    void Load(const char* section) {
        config_.AddSection("SIMPLENAMES", section);
        LoadSimpleNames();
    }

    TestConfigFile config_;
    pString out_ = nullptr;
};

TEST_F(SimpleNameTest, SectionLinesFillTheirSlots) {
    Load(kSection);
    const std::pair<int32_t, const char*> names[] = {
        {1, "Retain"},     {2, "Constant"},    {3, "Hidden"},  {4, "Global"},   {5, ""},
        {6, "Six"},        {9, "Nine"},        {12, "Twelve"}, {16, "Sixteen"}, {20, "Twenty"},
        {26, "TwentySix"}, {29, "TwentyNine"}, {0, ""},        {10, ""},        {11, ""},
        {17, ""},          {21, ""},           {25, ""},       {30, ""},        {32, ""},
    };
    for (const auto& [index, name] : names)
        EXPECT_EQ(Text(GetSimpleName(index)), name) << index;

    EXPECT_EQ(Text(GetAlternativeName(1)), "R");
    EXPECT_EQ(Text(GetAlternativeName(3)), "H");
    EXPECT_EQ(Text(GetAlternativeName(4)), "");
    EXPECT_EQ(Text(GetAlternativeName(5)), "only alternative");
    EXPECT_EQ(Text(GetAlternativeName(12)), "XII");
    EXPECT_EQ(Text(GetAlternativeName(16)), "a;b") << "split at the first ';'";
    EXPECT_EQ(GetAlternativeName(2), EmptyPString) << "no ';', no alternative name";

    // Outside the table: the shared empty string, never a read beyond it.
    EXPECT_EQ(GetSimpleName(33), EmptyPString);
    EXPECT_EQ(GetSimpleName(-1), EmptyPString);
    EXPECT_EQ(GetAlternativeName(33), EmptyPString);
}

TEST_F(SimpleNameTest, ShortSectionAndMissingSection) {
    Load("One\nTwo\n");
    EXPECT_EQ(Text(GetSimpleName(1)), "One");
    EXPECT_EQ(Text(GetSimpleName(2)), "Two");
    EXPECT_EQ(GetSimpleName(3), EmptyPString);

    // Reloading without the section empties both tables.
    TestConfigFile other;
    LoadSimpleNames();
    EXPECT_EQ(other.lookups, 1);
    EXPECT_EQ(GetSimpleName(1), EmptyPString);
    EXPECT_EQ(GetSimpleName(2), EmptyPString);
}

TEST_F(SimpleNameTest, CopyAndFind) {
    Load(kSection);
    AddTextToStr(out_, "old text");
    CopySimpleName(12, out_);
    EXPECT_EQ(Text(out_), "Twelve");
    CopySimpleName(10, out_);
    EXPECT_EQ(Text(out_), "");

    char id[kIdentLength];
    TextToIdent(id, "twelve");
    EXPECT_EQ(FindSimpleName(id), 12);
    TextToIdent(id, "TWENTYNINE");
    EXPECT_EQ(FindSimpleName(id), 29);
    TextToIdent(id, "R");
    EXPECT_EQ(FindSimpleName(id), 0) << "alternative names are not searched";

    pStringHolder name("hidden");
    EXPECT_EQ(FindSimpleNameString(name), 3);
    pStringHolder partial("Hid");
    EXPECT_EQ(FindSimpleNameString(partial), 0);
    EXPECT_EQ(FindSimpleNameString(nullptr), 0);
}

TEST_F(SimpleNameTest, AttributeNameOfASingleBit) {
    Load(kSection);
    struct Case {
        uint32_t mask;
        uint8_t extension;
        const char* name;
    } cases[] = {
        {0x1000, 0, "Twelve"}, {0x0002, 0, "Retain"}, {0x0100, 0, "Eight"}, {0x10000, 0, "Sixteen"},
        {0x1002, 0, ""},       {0x0000, 0, ""},       {0x0001, 0, ""},      {0x0200, 0, ""},
        {0x0800, 0, ""},       {0x20000, 0, ""},      {0x1000, 1, ""},      {0x0000, 1, ""},
        {0x80000000u, 0, ""},
    };
    for (const Case& c : cases) {
        AddTextToStr(out_, "x");
        GetAttributeName(c.mask, c.extension, out_);
        EXPECT_EQ(Text(out_), c.name) << std::hex << c.mask << " " << int{c.extension};
    }
}

} // namespace
