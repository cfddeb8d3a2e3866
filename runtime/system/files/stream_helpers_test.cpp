#include "runtime/system/files/stream_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A temporary stream holding the text, positioned at its start.
FILE* StreamOf(const char* text) {
    FILE* f = std::tmpfile();
    if (f != nullptr) {
        std::fwrite(text, 1, std::strlen(text), f);
        std::rewind(f);
    }
    return f;
}

TEST(StreamHelpers, LookAheadConsumesNothing) {
    FILE* f = StreamOf("ab\nc");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(IsEndOfFile(f));
    EXPECT_EQ(PeekChar(f), 'a');
    EXPECT_FALSE(IsEndOfLine(f));
    EXPECT_EQ(std::fgetc(f), 'a');
    EXPECT_EQ(std::fgetc(f), 'b');
    EXPECT_TRUE(IsEndOfLine(f));
    EXPECT_EQ(PeekChar(f), ' '); // a newline shows as a blank
    EXPECT_EQ(std::fgetc(f), '\n');
    EXPECT_EQ(PeekChar(f), 'c');
    EXPECT_FALSE(IsEndOfFile(f));
    EXPECT_EQ(std::fgetc(f), 'c');
    // At the end before the indicator is set: the read-ahead finds it.
    EXPECT_FALSE(std::feof(f));
    EXPECT_TRUE(IsEndOfFile(f));
    EXPECT_TRUE(IsEndOfLine(f));
    EXPECT_EQ(PeekChar(f), -1);
    std::fclose(f);
}

TEST(StreamHelpers, EmptyStream) {
    FILE* f = StreamOf("");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(IsEndOfLine(f));
    EXPECT_TRUE(IsEndOfFile(f));
    EXPECT_EQ(PeekChar(f), -1);
    std::fclose(f);
}

// Standard input is never read ahead: the test answers false without touching it.
TEST(StreamHelpers, StandardInputIsNotReadAhead) {
    std::clearerr(stdin);
    EXPECT_FALSE(IsEndOfFile(stdin));
    EXPECT_FALSE(std::feof(stdin));
    EXPECT_FALSE(std::ferror(stdin));
}

} // namespace
