#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/file_versions.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using file_versions_detail::FileVersionText;
using file_versions_detail::SummaryFromResource;

std::vector<std::string> Summary(const std::string& xml) {
    std::vector<std::string> lines;
    SummaryFromResource(xml.data(), xml.size(), lines);
    return lines;
}

TEST(FileVersionsTest, AResourceThatCannotBeUsedGivesOneLine) {
    std::vector<std::string> lines = {"left over"};
    SummaryFromResource(nullptr, 0, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Unable to load FileVersions file from resources\n");

    lines = Summary("<FileVersions><Directory Name=\"Install:\"></FileVersions>");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Unable to parse FileVersions file. Message: ", 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), std::string("Unable to parse FileVersions file. Message: \n").size())
        << lines[0];
}

TEST(FileVersionsTest, EachListedFileGivesItsVersionOrIsNotFound) {
    std::vector<std::string> lines =
        Summary("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                "<!-- Save this file in ANSI format. -->\n"
                "<FileVersions>\n"
                "  <Directory Name=\"System32:\">\n"
                "    <File Name=\"libz.so.1\"/>\n"
                "    <File Name=\"libnothere.so.4\" Exclude=\"true\"/>\n"
                "  </Directory>\n"
                "  <Directory Name=\"Yarvel:\"><File Name=\"x.dll\"/></Directory>\n"
                "  <Directory Name=\"AspectSystem:\"><File Name=\"y.dll\"/></Directory>\n"
                "</FileVersions>\n");
    // Folders this system does not have drop their entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 33), "libz.so.1                        ");
    EXPECT_EQ(lines[0].substr(33, 2), "1.");
    EXPECT_EQ(lines[0].back(), '\n');
    EXPECT_EQ(lines[1], "libnothere.so.4 was not found.\n");
}

class FileVersionTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_versions_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::string command = "rm -rf '" + folder_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }
    std::string Touch(const std::string& name) {
        std::string path = folder_ + "/" + name;
        if (FILE* file = std::fopen(path.c_str(), "w"))
            std::fclose(file);
        return path;
    }
    std::string folder_;
};

TEST_F(FileVersionTextTest, TheRealNameCarriesTheVersion) {
    std::string real = Touch("libfoo.so.3.4.5");
    std::string link = folder_ + "/libfoo.so.3";
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    std::string version;
    ASSERT_TRUE(FileVersionText(link, version));
    EXPECT_EQ(version, "3.4.5.0");
    ASSERT_TRUE(FileVersionText(Touch("libbar.so.1.2.3.4.5"), version));
    EXPECT_EQ(version, "1.2.3.4");

    EXPECT_FALSE(FileVersionText(Touch("libplain.so"), version));
    EXPECT_FALSE(FileVersionText(Touch("libodd.so.x1"), version));
    EXPECT_FALSE(FileVersionText(Touch("tavrin"), version));
    EXPECT_FALSE(FileVersionText(folder_ + "/missing.so.1", version));
}

// A shared library registered with its path is found by its file name in any case; the host's native
// folder marks its versions "(64)".
TEST_F(FileVersionTextTest, SharedLibrariesAndTheNativeFolder) {
    namespace reg = platform::registry;
    reg::SetStoreFile(reg::Root::Machine, folder_ + "/machine.reg");
    const std::string library = Touch("libShared.so.2.5.1");
    reg::Key shared;
    ASSERT_EQ(reg::Key::Create(reg::Root::Machine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                               shared),
              platform::os::kErrorSuccess);
    ASSERT_EQ(shared.SetDWord(folder_ + "/other.so.1", 1), platform::os::kErrorSuccess);
    ASSERT_EQ(shared.SetDWord(library, 1), platform::os::kErrorSuccess);
    std::vector<std::string> lines = Summary("<FileVersions><Directory Name=\"SharedDLLs:\">"
                                             "<File Name=\"LIBSHARED.SO.2.5.1\"/><File Name=\"absent.so.1\"/>"
                                             "</Directory><Directory Name=\"SystemNative:\">"
                                             "<File Name=\"libz.so.1\"/></Directory></FileVersions>");
    reg::SetStoreFile(reg::Root::Machine, "");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "LIBSHARED.SO.2.5.1               2.5.1.0\n");
    EXPECT_EQ(lines[1], "absent.so.1 was not found.\n");
    // The host's zlib, where the host has one.
    if (lines[2] != "libz.so.1 was not found.\n") {
        EXPECT_EQ(lines[2].substr(lines[2].size() - 5), "(64)\n") << lines[2];
    }
}

} // namespace
