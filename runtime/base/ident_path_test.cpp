#include "runtime/base/ident_path.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

using base_test::Text;

class IdentPathTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        testing::internal::GetCapturedStdout();
        __NewList(0, &list_);
    }
    void TearDown() override { DisposeList(&list_); }

    void* Path(std::initializer_list<const char*> names) {
        ClearList(list_);
        for (const char* name : names) {
            ident id;
            TextToIdent(id, name);
            Into(NewIdent(id), list_);
        }
        return list_;
    }

private:
    void* list_ = nullptr;
};

using IdentPathDeathTest = IdentPathTest;

TEST_F(IdentPathTest, PathAfterAFirstIdentifier) {
    pString s = __NewString(0, 40);
    ident first;
    TextToIdent(first, "Root");
    IdentPathToString(s, first, Path({"a", "'b c'"}));
    EXPECT_EQ(Text(s), "Root.a.'b c'");
    IdentPathToString(s, first, Path({}));
    EXPECT_EQ(Text(s), "Root");
    DeleteString(&s);
}

TEST_F(IdentPathTest, NewPathStringIsSizedForThePath) {
    pString s = NewIdentPathString(Path({"alpha", "b", "c"}));
    EXPECT_EQ(Text(s), "alpha.b.c");
    EXPECT_EQ(StringMaxLength(s), 10);
    DeleteString(&s);
    s = NewIdentPathString(Path({}));
    EXPECT_EQ(StringLength(s), 0);
    DeleteString(&s);
}

TEST_F(IdentPathTest, AbbreviatedFromTheFront) {
    struct Case {
        int32_t maximum;
        const char* result;
    };
    const Case cases[] = {
        {20, "alpha.b.c"}, {10, "alpha.b.c"}, {9, "...b.c"}, {8, "...b.c"},
        {5, "...c"},       {3, "..."},        {2, ".."},
    };
    for (const Case& c : cases) {
        pString s = __NewString(0, c.maximum);
        IdentPathToStringAbbrev(Path({"alpha", "b", "c"}), s);
        EXPECT_EQ(Text(s), c.result) << c.maximum;
        CheckString(s);
        DeleteString(&s);
    }
}

TEST_F(IdentPathTest, AbbreviationDropsQuotedNamesWhole) {
    pString s = __NewString(0, 9);
    IdentPathToStringAbbrev(Path({"first", "'x.y'", "z"}), s);
    EXPECT_EQ(Text(s), "...z");
    DeleteString(&s);
    s = __NewString(0, 10);
    IdentPathToStringAbbrev(Path({"first", "'x.y'", "z"}), s);
    EXPECT_EQ(Text(s), "...'x.y'.z");
    DeleteString(&s);
}

TEST_F(IdentPathDeathTest, ADotThatDoesNotFitIsFatal) {
    pString s = __NewString(0, 4);
    ident first;
    TextToIdent(first, "Root");
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            IdentPathToString(s, first, Path({"a"}));
        },
        testing::ExitedWithCode(2), "Assertion: AddChToStr");
}

} // namespace
