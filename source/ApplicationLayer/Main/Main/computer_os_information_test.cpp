#include "source/ApplicationLayer/Main/Main/computer_os_information.h"

#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using computer_info_detail::ManagementDateTime;
using computer_info_detail::PropertyLine;

TEST(ComputerInformationTest, PropertyLinesPadTheNameToThirtyCharacters) {
    EXPECT_EQ(PropertyLine("Caption", std::string("Debian GNU/Linux 12")),
              "Caption                       : Debian GNU/Linux 12");
    EXPECT_EQ(PropertyLine("NumberOfLogicalProcessors", 4u), "NumberOfLogicalProcessors     : 4");
    EXPECT_EQ(PropertyLine("Capacity", 4294967295u), "Capacity                      : 4294967295");
}

TEST(ComputerInformationTest, BootTimeIsWrittenAsAManagementDateTime) {
    const char* saved = std::getenv("TZ");
    std::string previous = saved ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(ManagementDateTime(1700000000), "20231114221320.000000+000");
    ::setenv("TZ", "CET-1", 1);
    ::tzset();
    EXPECT_EQ(ManagementDateTime(1700000000), "20231114231320.000000+060");
    if (saved)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(ComputerInformationTest, TheBlockHasEverySectionInOrderWithoutLogPrefixes) {
    platform::ui::InitApplication("application_main_test");
    ::testing::internal::CaptureStdout();
    LogComputerAndOSInformation();
    std::string block = ::testing::internal::GetCapturedStdout();
    const char* headings[] = {"Operating System Information\n============================\n",
                              "Computer System Information\n===========================\n",
                              "Processor Information\n=====================\n",
                              "Memory Information\n==================\n",
                              "Monitor Information\n==================\n"};
    size_t at = 0;
    for (const char* heading : headings) {
        size_t found = block.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading << "in\n" << block;
        at = found;
    }
    EXPECT_EQ(block.find("I 1"), std::string::npos) << block;
    EXPECT_NE(block.find("Version                       : "), std::string::npos) << block;
    EXPECT_NE(block.find("ScreenWidth                   : "), std::string::npos) << block;
    EXPECT_FALSE(IsUACEnabled());
    // Nothing of what has no meaning on this system: the indexer and user account control.
    for (const char* windowsOnly : {"Windows", "Indexing", "indexing", "User account control", "UAC"})
        EXPECT_EQ(block.find(windowsOnly), std::string::npos) << windowsOnly << " in\n" << block;
}

} // namespace
