#include "runtime/base/version_text.h"

#include <cstring>
#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(VersionTextTest, ReleaseTexts) {
    EXPECT_STREQ(GetBuildVersionref(), "6.1.1000.69");
    EXPECT_STREQ(GetBuildExtraref(), "0");
    EXPECT_STREQ(GetProductVersionref(), "6.1.1");
    EXPECT_STREQ(GetProductRevisionref(), "0");
    EXPECT_EQ(GetBuildVersionref(), GetBuildVersionref());
}

TEST(VersionTextTest, CompilerDatesInIsoForm) {
    struct Case {
        const char* compiler;
        const char* iso;
    };
    const Case cases[] = {
        {"Mar  5 2021", "2021-03-05"}, {"Nov 30 2020", "2020-11-30"}, {"Jan  1 1999", "1999-01-01"},
        {"Dec 31 2035", "2035-12-31"}, {"Sep 10 2024", "2024-09-10"},
    };
    for (const Case& c : cases) {
        std::string field(kBuildDateFieldLength, ' ');
        version_detail::ConvertCompileDate(c.compiler, field.data());
        EXPECT_EQ(field, std::string(c.iso) + std::string(kBuildDateFieldLength - 10, ' ')) << c.compiler;
    }
}

TEST(VersionTextTest, BuildDateIsFilledOnceAndPadded) {
    const char* first = GetBuildDate();
    EXPECT_EQ(first, GetBuildDate());
    ASSERT_EQ(std::strlen(first), static_cast<size_t>(kBuildDateFieldLength));
    // The library may have been compiled on another day than this test, so only the form is checked.
    EXPECT_TRUE(std::regex_match(first, std::regex(R"(20\d\d-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01]) {36})")))
        << first;
}

} // namespace
