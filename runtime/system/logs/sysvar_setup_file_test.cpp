#include "runtime/system/logs/sysvar_setup_file.h"

#include "platform/os/file_system.h"
#include "platform/os/killed_writer_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "runtime/system/files/file_objects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace os = platform::os;

std::string Read(const std::string& path) {
    std::string text;
    EXPECT_EQ(os::ReadWholeFile(path, text, 1 << 24), os::kErrorSuccess) << path;
    return text;
}

// The setup file is replaced as one step: a writer killed at any moment leaves the old settings or
// the new ones, never a part of them or none.
TEST(SetupFileTest, AKilledWriterLeavesTheOldOrTheNewSettings) {
    os::testing::TempDir dir("tavrin_setup");
    const std::string path = dir.path() + "/Systemsetup.sys";
    os::testing::ScopedEnv setting("systemsetup.sys", path);
    InitFiles();
    std::string contents[2];
    for (int i = 0; i < 4000; ++i) {
        contents[0] += "Variable" + std::to_string(i) + "\nI " + std::to_string(i) + "\n";
        contents[1] += "Variable" + std::to_string(i) + "\nS changed\n";
    }
    ASSERT_TRUE(WriteSetupFile(contents[0]));
    ASSERT_EQ(Read(path), contents[0]);
    os::testing::KillWriterAtRandomMoments(
        20, std::chrono::milliseconds(40), [&](uint32_t i) { WriteSetupFile(contents[i % 2]); },
        [&](int round) {
            std::string text = Read(path);
            EXPECT_TRUE(text == contents[0] || text == contents[1])
                << "round " << round << ": " << text.size();
        });
    ASSERT_TRUE(WriteSetupFile("Last\nI 1\n"));
    EXPECT_EQ(Read(path), "Last\nI 1\n");
    // The killed writers' temporaries went with the write that succeeded.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

} // namespace
