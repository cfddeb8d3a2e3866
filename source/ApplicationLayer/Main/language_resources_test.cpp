#include "source/ApplicationLayer/Main/language_resources.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_language.h"

#include <gtest/gtest.h>

namespace {

// The test program finds the language libraries as the program does, beside the program's file.
TEST(LanguageResourcesTest, TheUserInterfaceLanguageComesFirst) {
    SetSystemLanguage("enu");
    std::string first;
    auto library = LoadLanguageLibrary(first);
    EXPECT_EQ(first, "resources_enu.so");
    ASSERT_NE(library, nullptr);
    EXPECT_STREQ(library->String(10127), "Tavrin");
}

TEST(LanguageResourcesTest, WithoutItsLibraryTheProgramTurnsEnglish) {
    SetSystemLanguage("DEU");
    ASSERT_EQ(GetSystemLanguageId(), 0x0407);
    std::string first;
    auto library = LoadLanguageLibrary(first);
    EXPECT_EQ(first, "resources_deu.so");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetSystemLanguageId(), 0x0409);
}

} // namespace
