#include "runtime/base/pstring_wide.h"

#include "runtime/base/heap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

namespace {

class StringWTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        testing::internal::GetCapturedStdout();
        InitStringW();
    }
    void TearDown() override { SetConsistencyChecks(false); }

    // A registered-size element holding "hi" with the given maximum.
    static pStringW Make(uint32_t maximum) {
        pStringW s;
        NewElemOfType(0, &s, vStringW);
        s->position = 1;
        s->length = 2;
        s->maximum = maximum;
        char16_t* chars = reinterpret_cast<char16_t*>(reinterpret_cast<char*>(s) + kStringWHeaderSize);
        chars[0] = u'h';
        chars[1] = u'i';
        chars[2] = 0;
        return s;
    }
};

using StringWDeathTest = StringWTest;

void Fatal(void (*body)()) {
    std::fflush(stdout);
    dup2(2, 1);
    body();
}

TEST_F(StringWTest, RegisteredSizeHoldsTheHeaderAnd140Characters) {
    EXPECT_EQ(ElementSizeTable[vStringW], 292u);
    EXPECT_EQ(StringWHeaderSize(), 12u);
    pStringW s = Make(139);
    EXPECT_TRUE(IsStringW(s));
    CheckStringW(s);
    SetConsistencyChecks(true);
    EXPECT_EQ(StringWLength(s), 2u);
    EXPECT_EQ(StringWChars(s)[1], u'i');
    FreeElem(&s);
    EXPECT_FALSE(IsStringW(nullptr));
}

TEST_F(StringWDeathTest, BrokenHeadersAreFatal) {
    static pStringW s;
    s = Make(139);
    s->maximum = 140; // the NUL slot would lie behind the element
    EXPECT_EXIT(Fatal([] { CheckStringW(s); }), testing::ExitedWithCode(2), "Assertion: <Unknown>");
    s->maximum = 139;
    s->position = 141;
    EXPECT_EXIT(Fatal([] { CheckStringW(s); }), testing::ExitedWithCode(2), "Assertion: <Unknown>");
    s->position = 1;
    s->length = 3;
    StringWChars(s)[3] = u'x'; // no NUL at the new length
    EXPECT_EXIT(Fatal([] { CheckStringW(s); }), testing::ExitedWithCode(2), "Assertion: <Unknown>");
    s->length = 2;
    SetElemType(s, vString);
    EXPECT_EXIT(Fatal([] { CheckStringW(s); }), testing::ExitedWithCode(2), "Assertion: <Unknown>");
    SetConsistencyChecks(true);
    EXPECT_EXIT(Fatal([] { StringWLength(s); }), testing::ExitedWithCode(2), "Assertion: <Unknown>");
    FreeElem(&s);
}

} // namespace
