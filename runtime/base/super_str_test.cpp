#include "runtime/base/super_str.h"

#include "runtime/base/base_test_util.h"
#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using base_test::Text;

// The pieces' texts in order; a single string gives one piece.
std::vector<std::string> Pieces(const void* sp) {
    std::vector<std::string> pieces;
    SuperStrIter iter;
    InitSuperStrIter(&iter);
    while (pString piece = NextSuperStrElem(sp, &iter))
        pieces.push_back(Text(piece));
    return pieces;
}

std::string Lines(int count, int length) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(static_cast<size_t>(length), static_cast<char>('a' + i % 26)) + "\r\n";
    return text;
}

class SuperStrTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitSuperStrings();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        for (SuperStr& sp : supers_)
            DisposeSuperString(&sp);
        SetConsistencyChecks(false);
    }
    SuperStr& Build(const std::string& text) {
        supers_.push_back(nullptr);
        CStringToSuperString(CString(text), &supers_.back());
        return supers_.back();
    }

private:
    std::vector<SuperStr> supers_;
};

TEST_F(SuperStrTest, LongTextsSplitAtLineEnds) {
    // Lines of 100 characters plus CR LF, the last one cut.
    const std::string lines = Lines(687, 100).substr(0, 70000);
    SuperStr sp = Build(lines);
    ASSERT_TRUE(IsListHead(sp));
    const std::vector<std::string> pieces = Pieces(sp);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_LE(pieces[0].size(), 65000u);
    EXPECT_EQ(pieces[0].substr(pieces[0].size() - 2), "\r\n");
    EXPECT_EQ(pieces[0] + pieces[1], lines);
    EXPECT_EQ(SuperStrLength(sp), 70000);
    for (ListIterator it(sp), end; it != end; ++it)
        EXPECT_EQ(StringMaxLength(static_cast<pString>(*it)), StringLength(static_cast<pString>(*it)));

    // Without any line end the first piece is cut and gets a CR LF of its own.
    SuperStr cut = Build(std::string(70000, 'x'));
    EXPECT_EQ(Pieces(cut),
              (std::vector<std::string>{std::string(64998, 'x') + "\r\n", std::string(5002, 'x')}));
    EXPECT_EQ(SuperStrLength(cut), 70002);
}

TEST_F(SuperStrTest, SingleStringUpToTheRoomForALineEnd) {
    SuperStr fits = Build(std::string(64998, 'y'));
    EXPECT_FALSE(IsListHead(fits));
    EXPECT_EQ(ElemType(fits), vString);
    EXPECT_EQ(StringMaxLength(static_cast<pString>(fits)), 64998);

    for (int n : {64999, 65000}) {
        SuperStr sp = Build(std::string(static_cast<size_t>(n), 'z'));
        ASSERT_TRUE(IsListHead(sp)) << n;
        EXPECT_EQ(Pieces(sp), (std::vector<std::string>{"", std::string(static_cast<size_t>(n), 'z')})) << n;
    }
    SuperStr empty = Build("");
    EXPECT_EQ(Pieces(empty), std::vector<std::string>{""});
}

TEST_F(SuperStrTest, ScratchServesOneBuildAtATime) {
    SuperStr first = nullptr;
    SuperStr second = nullptr;
    OpenSuperString(&first);
    OpenSuperString(&second);
    const SuperStr scratch = first;
    EXPECT_NE(first, second);
    AddToSuperString(&first, "one", 3);
    AddToSuperString(&second, "two", 3);
    CloseSuperString(&first);
    CloseSuperString(&second);
    EXPECT_NE(first, scratch); // closing leaves a copy of fitting size
    EXPECT_EQ(Pieces(first), std::vector<std::string>{"one"});
    EXPECT_EQ(Pieces(second), std::vector<std::string>{"two"});

    SuperStr third = nullptr;
    OpenSuperString(&third);
    EXPECT_EQ(third, scratch);
    CloseSuperString(&third);
    DisposeSuperString(&first);
    DisposeSuperString(&second);
    DisposeSuperString(&third);
    EXPECT_EQ(first, nullptr);
}

// A scratch-backed list disposed before its build was closed must not free the scratch.
TEST_F(SuperStrTest, DisposingAnOpenBuildKeepsTheScratch) {
    SuperStr open = nullptr;
    OpenSuperString(&open);
    const SuperStr scratch = open;
    const std::string text(70000, 'q');
    AddToSuperString(&open, text.c_str(), 70000);
    DisposeSuperString(&open);
    InitSuperStrings(); // frees the flag; the scratch itself lives on
    SuperStr next = nullptr;
    OpenSuperString(&next);
    EXPECT_EQ(next, scratch);
    AddToSuperString(&next, "still usable", 12);
    CloseSuperString(&next);
    EXPECT_EQ(Pieces(next), std::vector<std::string>{"still usable"});
    DisposeSuperString(&next);
}

TEST_F(SuperStrTest, ReadingLinesAndCharacters) {
    SuperStr sp = Build("ab\r\ncd");
    SuperStrIter iter;
    InitSuperStrIter(&iter);
    std::vector<std::string> lines;
    for (;;) {
        const char* chars = nullptr;
        int32_t n = 0;
        NextSuperStrPart(sp, &iter, &chars, &n);
        if (n == 0)
            break;
        lines.emplace_back(chars, static_cast<size_t>(n));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd"}));
    EXPECT_TRUE(SuperStrIterAtEnd(sp, iter.piece, iter.pos));

    // Every character and every line of a multi-piece text comes back in order.
    const std::string text = Lines(1500, 60);
    SuperStr big = Build(text);
    ASSERT_GT(Pieces(big).size(), 1u);
    std::string chars;
    InitSuperStrIter(&iter);
    for (char ch = 0;;) {
        SuperStrGetChar(big, &ch, &iter);
        if (ch == '\0')
            break;
        chars += ch;
    }
    EXPECT_EQ(chars, text);

    pString line = __NewString(0, 100);
    InitSuperStrIter(&iter);
    int count = 0;
    while (!SuperStrIterAtEnd(big, iter.piece, iter.pos)) {
        ASSERT_EQ(SuperStrPartToString(big, line, &iter), 0);
        if (StringLength(line) == 0)
            continue; // the empty tail after the last line of a piece
        EXPECT_EQ(Text(line), std::string(60, static_cast<char>('a' + count % 26))) << count;
        ++count;
    }
    EXPECT_EQ(count, 1500);

    pString small = __NewString(0, 10);
    InitSuperStrIter(&iter);
    EXPECT_EQ(SuperStrPartToString(big, small, &iter), 10);
    EXPECT_EQ(StringLength(small), 0);
    DeleteString(&line);
    DeleteString(&small);
}

TEST_F(SuperStrTest, CopiesConcatenationsAndLines) {
    const std::string text = std::string(64990, 'm') + "\r\n" + std::string(100, 'n');
    SuperStr sp = Build(text);
    CString joined;
    SuperStrToCString(sp, joined);
    EXPECT_EQ(joined.str(), text);

    SuperStr copy = nullptr;
    DuplicateSuperString(sp, &copy);
    EXPECT_EQ(Pieces(copy), Pieces(sp));
    EXPECT_GT(SuperStrMemSize(copy), 65090u);
    EXPECT_EQ(SuperStrMemSize(copy), SuperStrMemSize(sp));
    DisposeSuperString(&copy);
    EXPECT_EQ(copy, nullptr);
    SuperStrToCString(sp, joined);
    EXPECT_EQ(joined.str(), text);

    SuperStr lines = nullptr;
    OpenSuperString(&lines);
    for (const char* t : {"first", "second"}) {
        pString s = __CreateString(0, t);
        AddLineToSuperString(&lines, s);
        DeleteString(&s);
    }
    CloseSuperString(&lines);
    SuperStrToCString(lines, joined);
    EXPECT_EQ(joined, "first\r\nsecond");
    DisposeSuperString(&lines);

    SuperStrToCString(nullptr, joined);
    EXPECT_EQ(joined, "");
    EXPECT_EQ(SuperStrLength(nullptr), 0);
    EXPECT_EQ(SuperStrMemSize(nullptr), 0u);
    DuplicateSuperString(nullptr, &copy);
    EXPECT_EQ(copy, nullptr);

    pString s = __CreateString(0, "x\r\ny\r\n");
    EXPECT_EQ(FindCRLF(s, 1), 2);
    EXPECT_EQ(FindCRLF(s, 3), 5);
    EXPECT_EQ(FindCRLF(s, 6), 0);
    DeleteString(&s);
}

TEST_F(SuperStrTest, ConsistencyChecksCatchAWrongReference) {
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            SetConsistencyChecks(true);
            void* notText = NewElem(0, 4, 0, vInteger);
            SuperStrLength(notText);
        },
        testing::ExitedWithCode(2), "Assertion: Super WRef");
}

} // namespace
