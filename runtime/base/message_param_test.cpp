#include "runtime/base/message_param.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/base/number_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using base_test::Text;

class MessageParamTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitRealFormats();
        InitStringPar();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        for (pString& s : strings_)
            DeleteString(&s);
    }
    pString Make(const std::string& text, int32_t maximum = 200) {
        pString s = __NewString(0, maximum);
        std::memcpy(StringTextPtr(s), text.c_str(), text.size() + 1);
        UpdateStringLength(s);
        strings_.push_back(s);
        return s;
    }

private:
    std::vector<pString> strings_;
};

TEST_F(MessageParamTest, LowestPlaceholderIsFilledFirst) {
    pString s = Make("a %2 b %1");
    ReplaceStringPar(s, Make("X"));
    EXPECT_EQ(Text(s), "a %2 b X");
    ReplaceStringPar(s, Make("Y"));
    EXPECT_EQ(Text(s), "a Y b X");

    const struct {
        const char* text;
        int32_t pos;
    } cases[] = {{"%1 %1", 1}, {"x %9 %0", 6}, {"100%", 0}, {"%a %3", 4}, {"%%1", 2}, {"", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(FindLowestParPos(Make(c.text)), c.pos) << c.text;
        EXPECT_EQ(HasParPlaceholder(Make(c.text)), c.pos != 0) << c.text;
    }
    EXPECT_EQ(FindLowestParPos(nullptr), 0);
}

TEST_F(MessageParamTest, EachReplacementLeavesATemplateWithoutPlaceholderAlone) {
    pString s = Make("no placeholder <s> here");
    ReplaceStringPar(s, Make("X"));
    ReplaceIdentPar(s, "NAME                            ");
    ReplaceIntPar(s, 3);
    ReplaceRealPar(s, 1.5);
    ReplaceRealParDecimals(s, 1.5, 2);
    EXPECT_EQ(Text(s), "no placeholder <s> here");
}

TEST_F(MessageParamTest, IdentifiersRealsAndCutsAtTheMaximum) {
    ident id;
    TextToIdent(id, "Tank_1");
    pString s = Make("unit %1 at %2 bar, %3");
    ReplaceIdentPar(s, id);
    ReplaceRealPar(s, 2.5);
    ReplaceRealParDecimals(s, 1.0 / 3.0, 2);
    EXPECT_EQ(Text(s), "unit Tank_1 at 2.5 bar, 0.33");

    // A parameter that does not fit pushes the template's tail out.
    pString small = Make("ab%1cd", 6);
    ReplaceStringPar(small, Make("XYZ"));
    EXPECT_EQ(Text(small), "abXYZc");
}

TEST_F(MessageParamTest, RealSettingsAreResetAfterEachReplacement) {
    pString s = Make("%1 %2");
    ParameterRealFormat.current.keepZeros = 0;
    ReplaceRealParDecimals(s, 2.0, 3);
    EXPECT_EQ(Text(s), "2.0 %2");
    ReplaceRealParDecimals(s, 2.0, 3);
    EXPECT_EQ(Text(s), "2.0 2.000");

    // Without a placeholder the settings are still reset.
    ParameterRealFormat.current.keepZeros = 0;
    GeneralRealFormat.current.digits = 12;
    ReplaceRealParDecimals(s, 1.0, 1);
    ReplaceRealPar(s, 1.0);
    EXPECT_EQ(ParameterRealFormat.current.keepZeros, 1);
    EXPECT_EQ(GeneralRealFormat.current.digits, 6);
}

TEST_F(MessageParamTest, PluralForms) {
    const struct {
        const char* text;
        int32_t value;
        const char* result;
    } cases[] = {
        {"%1 file<s> copied", 1, "1 file copied"},
        {"%1 file<s> copied", 3, "3 files copied"},
        {"%1 file<s> copied", 0, "0 files copied"},
        {"%1 <child/children>", 2, "2 children"},
        {"%1 <child/children>", 1, "1 child"},
        {"%1 <box/boxes> in %2 <crate/crates>", 1, "1 box in %2 <crate/crates>"},
        {"<One/Some> item<s>: %1", 4, "Some items: 4"},
        {"%1 < 5", 2, "2 < 5"},
        {"%1 a/b>", 2, "2 a/b>"},
    };
    for (const auto& c : cases) {
        pString s = Make(c.text);
        ReplaceIntPar(s, c.value);
        EXPECT_EQ(Text(s), c.result) << c.text;
    }
    // Both placeholders filled: the groups of the second one follow its own count.
    pString s = Make("%1 <box/boxes> in %2 <crate/crates>");
    ReplaceIntPar(s, 1);
    ReplaceIntPar(s, 5);
    EXPECT_EQ(Text(s), "1 box in 5 crates");

    bool found = true;
    pString none = Make("%1 <a/b>");
    ChoosePluralForm(none, 2, 1, &found);
    EXPECT_FALSE(found); // the scan stops at the placeholder
    EXPECT_EQ(Text(none), "%1 <a/b>");
}

TEST_F(MessageParamTest, FrameworkStringForms) {
    CString result;
    PutStringPar("Cannot open %1.", "plant.prj", result);
    EXPECT_EQ(result, "Cannot open plant.prj.");
    PutIntPar("%1 error<s>", 2, result);
    EXPECT_EQ(result, "2 errors");

    // Longer than both shared strings: they grow and nothing is cut.
    const std::string longTemplate = std::string(500, 'x') + "%1";
    const std::string longPar(300, 'p');
    PutStringPar(longTemplate.c_str(), longPar.c_str(), result);
    EXPECT_EQ(result.str(), std::string(500, 'x') + longPar);
    PutIntPar(longTemplate.c_str(), -2147483647 - 1, result);
    EXPECT_EQ(result.str(), std::string(500, 'x') + "-2147483648");
    // The template may be the result.
    result = "%1!";
    PutStringPar(result, "hi", result);
    EXPECT_EQ(result, "hi!");
}

} // namespace
