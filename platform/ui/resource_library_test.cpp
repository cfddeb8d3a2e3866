#include "platform/ui/resource_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace ui = platform::ui;

TEST(ResourceLibraryTest, TheEnglishLibraryGivesItsTextsByIdentifier) {
    std::string error;
    auto library = ui::ResourceLibrary::Load(TAVRIN_RESOURCES_ENU, &error);
    ASSERT_NE(library, nullptr) << error;
    ASSERT_NE(library->String(10127), nullptr);
    EXPECT_STREQ(library->String(10127), "Tavrin");
    // The limit text carries its placeholder; escapes of the table became real line breaks.
    ASSERT_NE(library->String(10240), nullptr);
    EXPECT_NE(std::strstr(library->String(10240), "%d"), nullptr);
    EXPECT_NE(std::strchr(library->String(10128), '\n'), nullptr);
    EXPECT_EQ(library->String(1), nullptr);
    EXPECT_EQ(library->String(0xFFFFFFFFu), nullptr);
}

TEST(ResourceLibraryTest, TheResourceHandleServesStringLoads) {
    auto library = ui::ResourceLibrary::Load(TAVRIN_RESOURCES_ENU);
    ASSERT_NE(library, nullptr);
    EXPECT_STREQ(ui::LoadResourceString(10127), "");
    ui::SetResourceHandle(library.get());
    EXPECT_STREQ(ui::LoadResourceString(10127), "Tavrin");
    EXPECT_STREQ(ui::LoadResourceString(3), "");
    // Freeing the library takes it away as the handle too.
    library.reset();
    EXPECT_EQ(ui::ResourceHandle(), nullptr);
    EXPECT_STREQ(ui::LoadResourceString(10127), "");
}

TEST(ResourceLibraryTest, MissingOrForeignLibrariesAreRefused) {
    std::string error;
    EXPECT_EQ(ui::ResourceLibrary::Load("resources_xyz.so", &error), nullptr);
    EXPECT_NE(error.find("resources_xyz.so"), std::string::npos) << error;
    // A loadable library without the table is not a resource library.
    error.clear();
    EXPECT_EQ(ui::ResourceLibrary::Load("libm.so.6", &error), nullptr);
    EXPECT_NE(error.find("not a language resource library"), std::string::npos) << error;
}

} // namespace
