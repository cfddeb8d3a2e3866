#include "runtime/base/cstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(CStringTest, ConstructionAndNil) {
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_EQ(CString("ab", -1), "");
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_EQ(CString(std::string("a\0b", 3)).GetLength(), 3);
    CString s = "text";
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s, "");
}

TEST(CStringTest, FindGivesMinusOneWhenAbsent) {
    const CString s = "abcabc";
    EXPECT_EQ(s.Find('b'), 1);
    EXPECT_EQ(s.Find('b', 2), 4);
    EXPECT_EQ(s.Find('b', 5), -1);
    EXPECT_EQ(s.Find('b', 6), -1);
    EXPECT_EQ(s.Find('b', -1), -1);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find("ca"), 2);
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find("", 6), 6);
    EXPECT_EQ(s.Find("x", 7), -1);
    EXPECT_EQ(s.ReverseFind('a'), 3);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    EXPECT_EQ(s.FindOneOf("xc"), 2);
    EXPECT_EQ(s.FindOneOf(""), -1);
}

TEST(CStringTest, MidLeftRightClampTheirArguments) {
    const CString s = "abcdef";
    EXPECT_EQ(s.Mid(2), "cdef");
    EXPECT_EQ(s.Mid(2, 2), "cd");
    EXPECT_EQ(s.Mid(-3, 2), "ab");
    EXPECT_EQ(s.Mid(4, 10), "ef");
    EXPECT_EQ(s.Mid(9), "");
    EXPECT_EQ(s.Mid(1, -1), "");
    EXPECT_EQ(s.Left(2), "ab");
    EXPECT_EQ(s.Left(10), "abcdef");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Right(10), "abcdef");
    EXPECT_EQ(s.Right(-1), "");
    EXPECT_EQ(s.SpanIncluding("abx"), "ab");
    EXPECT_EQ(s.SpanExcluding("dc"), "ab");
}

TEST(CStringTest, Tokenize) {
    const CString s = ",,a,bc;;d,";
    int pos = 0;
    std::vector<std::string> tokens;
    for (CString t = s.Tokenize(",;", pos); pos >= 0; t = s.Tokenize(",;", pos))
        tokens.push_back(t.GetString());
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "bc", "d"}));
    pos = 2;
    EXPECT_EQ(s.Tokenize("", pos), "a,bc;;d,");
}

TEST(CStringTest, TrimAndCase) {
    CString s = " \t x y \r\n";
    EXPECT_EQ(s.Trim(), "x y");
    s = "--ab--";
    EXPECT_EQ(CString(s).TrimLeft('-'), "ab--");
    EXPECT_EQ(CString(s).TrimRight('-'), "--ab");
    EXPECT_EQ(CString("xyabyx").Trim("xy"), "ab");
    // Case follows the code page: e acute and its capital in Windows-1252.
    EXPECT_EQ(CString("ab\xE9").MakeUpper(), "AB\xC9");
    EXPECT_EQ(CString("AB\xC9").MakeLower(), "ab\xE9");
    EXPECT_EQ(CString("abc").MakeReverse(), "cba");
}

TEST(CStringTest, Compare) {
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_EQ(CString("abc").Compare("abc"), 0);
    EXPECT_EQ(CString("ABC\xC9").CompareNoCase("abc\xE9"), 0);
    EXPECT_LT(CString("a_").CompareNoCase("AB"), 0); // compared in lower case, like the C runtime
    EXPECT_GT(CString("b").CompareNoCase("A"), 0);
    EXPECT_TRUE(CString("x") == "x");
    EXPECT_TRUE("x" == CString("x"));
    EXPECT_TRUE(CString("x") != CString("y"));
    EXPECT_TRUE(CString("a") < CString("b"));
    std::map<CString, int> sorted{{"b", 2}, {"a", 1}};
    EXPECT_EQ(sorted.begin()->first, "a");
}

TEST(CStringTest, EditingReturnsCountsAndLengths) {
    CString s = "a.b.c";
    EXPECT_EQ(s.Replace('.', '/'), 2);
    EXPECT_EQ(s, "a/b/c");
    EXPECT_EQ(s.Replace("/", "::"), 2);
    EXPECT_EQ(s, "a::b::c");
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Replace("::", nullptr), 2);
    EXPECT_EQ(s, "abc");
    s = "aaa";
    EXPECT_EQ(s.Replace("aa", "a"), 1); // no overlapping matches
    EXPECT_EQ(s, "aa");
    s = "banana";
    EXPECT_EQ(s.Remove('a'), 3);
    EXPECT_EQ(s, "bnn");
    EXPECT_EQ(s.Insert(1, 'x'), 4);
    EXPECT_EQ(s.Insert(99, "yz"), 6);
    EXPECT_EQ(s, "bxnnyz");
    EXPECT_EQ(s.Delete(1, 2), 4);
    EXPECT_EQ(s, "bnyz");
    EXPECT_EQ(s.Delete(3, 10), 3);
    EXPECT_EQ(s.Delete(5), 3);
    EXPECT_EQ(s, "bny");
}

TEST(CStringTest, FormatAndConcatenation) {
    CString s;
    s.Format("%s-%03d", "id", 7);
    EXPECT_EQ(s, "id-007");
    s.AppendFormat("/%x", 255);
    EXPECT_EQ(s, "id-007/ff");
    s.Format("%s%s", s.GetString(), s.GetString()); // own text as argument
    EXPECT_EQ(s, "id-007/ffid-007/ff");
    const std::string big(1000, 'q');
    s.Format("<%s>", big.c_str());
    EXPECT_EQ(s.GetLength(), 1002);
    EXPECT_EQ(s.Right(2), "q>");
    EXPECT_EQ(CString("a") + "b" + 'c' + CString("d"), "abcd");
    EXPECT_EQ("x" + CString("y"), "xy");
    s = "q";
    s += s;
    s += 'r';
    EXPECT_EQ(s, "qqr");
}

TEST(CStringTest, BufferAccess) {
    CString s = "ab";
    char* buffer = s.GetBuffer(10);
    std::strcpy(buffer, "filled");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "filled");
    EXPECT_EQ(s.GetLength(), 6);
    buffer = s.GetBufferSetLength(3);
    buffer[0] = 'F';
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "Fi");
}

} // namespace
