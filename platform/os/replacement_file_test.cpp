#include "platform/os/replacement_file.h"

#include "platform/os/file_system.h"
#include "platform/os/killed_writer_test_util.h"
#include "platform/os/temp_dir_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform::os {
namespace {

namespace fs = std::filesystem;

// Replacements use named temporary files while it lives.
class NamedTemporaries {
public:
    explicit NamedTemporaries(bool named = true) { UseNamedTemporaryFiles(named); }
    ~NamedTemporaries() { UseNamedTemporaryFiles(false); }
};

class ReplacementFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
    std::string Read(const std::string& name) {
        std::string text;
        EXPECT_EQ(ReadWholeFile(Path(name), text, 1 << 20), kErrorSuccess) << name;
        return text;
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    unsigned Mode(const std::string& name) const {
        struct stat st {};
        EXPECT_EQ(::stat(Path(name).c_str(), &st), 0);
        return st.st_mode & 07777;
    }
    testing::TempDir dir_{"tavrin_replace"};
};

TEST_F(ReplacementFileTest, TheTargetChangesOnlyAtTheCommitAndKeepsItsPermissions) {
    ASSERT_EQ(WriteFileAtomically(Path("f"), "old"), kErrorSuccess);
    ASSERT_EQ(::chmod(Path("f").c_str(), 0640), 0);
    ReplacementFile file;
    ASSERT_EQ(file.Begin(Path("f")), kErrorSuccess);
    ASSERT_EQ(file.Write("new contents"), kErrorSuccess);
    EXPECT_EQ(Read("f"), "old");
    EXPECT_EQ(file.Commit(), kErrorSuccess);
    EXPECT_EQ(Read("f"), "new contents");
    EXPECT_EQ(Mode("f"), 0640u);
    EXPECT_EQ(Listing(), std::vector<std::string>{"f"});

    // A replacement given up leaves the target and no temporary.
    ReplacementFile dropped;
    ASSERT_EQ(dropped.Begin(Path("f")), kErrorSuccess);
    ASSERT_EQ(dropped.Write("lost"), kErrorSuccess);
    dropped.Discard();
    { // and so does one that goes out of scope
        ReplacementFile forgotten;
        ASSERT_EQ(forgotten.Begin(Path("f")), kErrorSuccess);
    }
    EXPECT_EQ(Read("f"), "new contents");
    EXPECT_EQ(Listing(), std::vector<std::string>{"f"});
}

TEST_F(ReplacementFileTest, ALinkStaysALinkAndItsFileIsReplaced) {
    ASSERT_EQ(CreateDirectories(Path("real")), kErrorSuccess);
    ASSERT_EQ(WriteFileAtomically(Path("real/data"), "old"), kErrorSuccess);
    ASSERT_EQ(::symlink("real/data", Path("link").c_str()), 0);
    ASSERT_EQ(::symlink("link", Path("link2").c_str()), 0);
    EXPECT_EQ(WriteFileAtomically(Path("link2"), "new"), kErrorSuccess);
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_TRUE(fs::is_symlink(Path("link2")));
    EXPECT_EQ(Read("real/data"), "new");
    // A link to a file not yet there creates the file it names.
    ASSERT_EQ(::symlink("real/later", Path("dangling").c_str()), 0);
    EXPECT_EQ(WriteFileAtomically(Path("dangling"), "made"), kErrorSuccess);
    EXPECT_TRUE(fs::is_symlink(Path("dangling")));
    EXPECT_EQ(Read("real/later"), "made");
    EXPECT_EQ(CopyFileReplace(Path("real/later"), Path("link")), kErrorSuccess);
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(Read("real/data"), "made");
    // Links in a circle name no file.
    ASSERT_EQ(::symlink("loop2", Path("loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", Path("loop2").c_str()), 0);
    EXPECT_NE(WriteFileAtomically(Path("loop1"), "x"), kErrorSuccess);
    EXPECT_TRUE(fs::is_symlink(Path("loop1")));
}

TEST_F(ReplacementFileTest, ReadOnlyTargetsAndFoldersAreRefusedAndKept) {
    ASSERT_EQ(WriteFileAtomically(Path("ro"), "keep"), kErrorSuccess);
    ASSERT_EQ(::chmod(Path("ro").c_str(), 0444), 0);
    ASSERT_EQ(::symlink("ro", Path("to_ro").c_str()), 0);
    ASSERT_EQ(CreateDirectories(Path("folder")), kErrorSuccess);
    ASSERT_EQ(WriteFileAtomically(Path("source"), "other"), kErrorSuccess);
    for (const char* target : {"ro", "to_ro", "folder"}) {
        ReplacementFile file;
        EXPECT_EQ(file.Begin(Path(target)), kErrorAccessDenied) << target;
        EXPECT_EQ(WriteFileAtomically(Path(target), "new"), kErrorAccessDenied) << target;
        EXPECT_EQ(CopyFileReplace(Path("source"), Path(target)), kErrorAccessDenied) << target;
    }
    EXPECT_EQ(Read("ro"), "keep");
    EXPECT_EQ(Mode("ro"), 0444u);
    EXPECT_TRUE(fs::is_symlink(Path("to_ro")));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"folder", "ro", "source", "to_ro"}));
}

// Where temporaries have names throughout (file systems without unnamed files), those of processes
// that are gone, and this process's that belong to no write, go with the next successful write.
TEST_F(ReplacementFileTest, StaleNamedTemporariesGoWithTheNextSuccessfulReplacement) {
    NamedTemporaries named;
    ASSERT_EQ(WriteFileAtomically(Path("f"), "v1"), kErrorSuccess);
    // A process that has ended, and one that still runs.
    pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string ofGone = "f.~" + std::to_string(gone) + "_3";
    const std::string ofRunning = "f.~" + std::to_string(running) + "_4";
    const std::string ofThisProcess = "f.~" + std::to_string(::getpid()) + "_999999";
    for (const std::string& name :
         {ofGone, ofRunning, ofThisProcess, std::string("f.~x_1"), std::string("g.~1_1")})
        ASSERT_EQ(WriteFileAtomically(Path(name), "left"), kErrorSuccess);

    // A write of this process still going on keeps its temporary.
    ReplacementFile open;
    ASSERT_EQ(open.Begin(Path("f")), kErrorSuccess);
    const std::string openName = fs::path(open.TemporaryPath()).filename().string();
    ASSERT_FALSE(openName.empty());

    // A failed write removes nothing.
    ASSERT_EQ(::chmod(Path("f").c_str(), 0444), 0);
    EXPECT_EQ(WriteFileAtomically(Path("f"), "v2"), kErrorAccessDenied);
    EXPECT_EQ(Listing().size(), 7u);
    ASSERT_EQ(::chmod(Path("f").c_str(), 0644), 0);

    ASSERT_EQ(WriteFileAtomically(Path("f"), "v2"), kErrorSuccess);
    std::vector<std::string> expected{"f", "f.~x_1", "g.~1_1", ofRunning, openName};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(), expected);
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

// An unnamed temporary has a name only between its link and its rename; one that a writer killed in
// that moment left is waited for briefly and then removed by the next write.
TEST_F(ReplacementFileTest, ALinkedTemporaryLeftBehindIsRemovedByTheNextWrite) {
    ASSERT_EQ(WriteFileAtomically(Path("f"), "v1"), kErrorSuccess);
    ASSERT_EQ(WriteFileAtomically(Path("f.~link"), "left"), kErrorSuccess);
    ReplacementFile file;
    ASSERT_EQ(file.Begin(Path("f")), kErrorSuccess);
    EXPECT_TRUE(file.TemporaryPath().empty());
    ASSERT_EQ(file.Write("v2"), kErrorSuccess);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"f", "f.~link"}));
    EXPECT_EQ(file.Commit(), kErrorSuccess);
    EXPECT_EQ(Read("f"), "v2");
    EXPECT_EQ(Listing(), std::vector<std::string>{"f"});
}

TEST_F(ReplacementFileTest, AKilledWriterLeavesTheOldOrTheNewFile) {
    const std::string contents[] = {std::string(300000, 'a'), std::string(200000, 'b') + "end"};
    for (bool named : {false, true}) {
        NamedTemporaries mode(named);
        ASSERT_EQ(WriteFileAtomically(Path("f"), contents[0]), kErrorSuccess);
        testing::KillWriterAtRandomMoments(
            20, std::chrono::milliseconds(30),
            [&](uint32_t i) { WriteFileAtomically(Path("f"), contents[i % 2]); },
            [&](int round) {
                std::string text;
                ASSERT_EQ(ReadWholeFile(Path("f"), text, 1 << 20), kErrorSuccess) << "round " << round;
                ASSERT_TRUE(text == contents[0] || text == contents[1])
                    << "named " << named << ", round " << round << ": " << text.size();
            });
        // What the killed writers left goes with the next write that succeeds.
        EXPECT_EQ(WriteFileAtomically(Path("f"), "done"), kErrorSuccess);
        EXPECT_EQ(Listing(), std::vector<std::string>{"f"}) << "named " << named;
    }
}

} // namespace
} // namespace platform::os
