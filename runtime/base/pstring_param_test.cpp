#include "runtime/base/pstring_param.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/string_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using base_test::Text;

class PStringParamTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(PStringParamTest, TextAndCountedFormStayTogether) {
    PStringParam p(42);
    EXPECT_EQ(p.GetExtra(), 42u);
    EXPECT_TRUE(p.GetText().IsEmpty());
    pString value = p.GetValueString();
    EXPECT_EQ(StringMaxLength(value), 100);
    EXPECT_EQ(StringLength(value), 0);

    p.SetText("short");
    EXPECT_EQ(p.GetValueString(), value); // reused: it holds the text
    EXPECT_EQ(Text(value), "short");
    p.SetText(CString(std::string(150, 'w')));
    EXPECT_EQ(StringLength(p.GetValueString()), 150);
    EXPECT_EQ(StringMaxLength(p.GetValueString()), 150);
    EXPECT_EQ(p.GetText().GetLength(), 150);

    pString s = __CreateString(0, "from an older module");
    p.SetString(s);
    EXPECT_EQ(p.GetText(), "from an older module");
    EXPECT_EQ(Text(p.GetValueString()), "from an older module");
    EXPECT_NE(p.GetValueString(), s);
    DeleteString(&s);
}

TEST_F(PStringParamTest, OutArgumentFilledByAnOlderModule) {
    PStringParam p;
    pString* out = p.PrepareOut();
    ASSERT_NE(*out, nullptr);
    EXPECT_EQ(StringMaxLength(*out), 200);
    AddTextToStr(*out, "result text");
    p.Commit();
    EXPECT_EQ(p.GetText(), "result text");
    EXPECT_EQ(Text(p.GetValueString()), "result text");

    out = p.PrepareOut();
    *out = nullptr; // the module had nothing to give
    p.Commit();
    EXPECT_EQ(p.GetText(), "");
    EXPECT_EQ(StringLength(p.GetValueString()), 0);
}

TEST_F(PStringParamTest, ValueGrowsToTakeALongerString) {
    PStringParam p;
    p.SetText("ab");
    pString s = __CreateString(0, "a much longer text");
    p.SetString(s);
    EXPECT_EQ(Text(p.GetValueString()), "a much longer text");
    DeleteString(&s);
}

} // namespace
