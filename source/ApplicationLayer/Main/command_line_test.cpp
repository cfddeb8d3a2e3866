#include "source/ApplicationLayer/Main/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, ArgumentsAfterTheProgramNameAreJoined) {
    char program[] = "/opt/tavrin/bin/tavrin";
    char option[] = "-Embedding";
    char spaced[] = "My Project.prj";
    char* argv[] = {program, option, spaced, nullptr};
    EXPECT_EQ(JoinCommandLine(3, argv), "-Embedding \"My Project.prj\"");
    EXPECT_EQ(JoinCommandLine(1, argv), "");
}

TEST(CommandLineTest, AnyDashOrSlashSuppressesTheStartupDialog) {
    EXPECT_TRUE(WantsStartupDialog(""));
    EXPECT_TRUE(WantsStartupDialog("project.prj"));
    EXPECT_FALSE(WantsStartupDialog("-Embedding"));
    EXPECT_FALSE(WantsStartupDialog("/RegServer"));
    // A file name that holds such a character counts too.
    EXPECT_FALSE(WantsStartupDialog("plant-2.prj"));
    EXPECT_FALSE(WantsStartupDialog("projects/plant.prj"));
}

TEST(CommandLineTest, RegistrationSwitchesAreTheWholeRestOfTheLine) {
    struct Case {
        const char* line;
        ServerSwitch expected;
    };
    const Case cases[] = {
        {"-RegServer", ServerSwitch::Register},
        {"/regserver", ServerSwitch::Register},
        {"-REGSERVER", ServerSwitch::Register},
        {"/UnregServer", ServerSwitch::Unregister},
        {"-unREGserver", ServerSwitch::Unregister},
        {"-Embedding /RegServer", ServerSwitch::Register},
        {"project.prj -UnregServer", ServerSwitch::Unregister},
        // Something after the switch makes the token another one.
        {"-RegServer -Embedding", ServerSwitch::None},
        {"-RegServer ", ServerSwitch::None},
        {"RegServer", ServerSwitch::None},
        {"-Reg Server", ServerSwitch::None},
        {"", ServerSwitch::None},
        {"-", ServerSwitch::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindServerSwitch(c.line), c.expected) << "\"" << c.line << "\"";
}

TEST(CommandLineTest, EmbeddingMarksAnAutomationStart) {
    EXPECT_TRUE(StartedForAutomation("-Embedding"));
    EXPECT_TRUE(StartedForAutomation("x -Embedding y"));
    EXPECT_FALSE(StartedForAutomation("/Embedding"));
    EXPECT_FALSE(StartedForAutomation(""));
}

} // namespace
