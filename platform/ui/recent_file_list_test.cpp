#include "platform/ui/recent_file_list.h"

#include "platform/registry/registry.h"
#include "platform/ui/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

namespace reg = platform::registry;
namespace ui = platform::ui;

// The base with the simplest specialisation: a plain move to the front.
class PlainList : public CRecentFileList {
public:
    using CRecentFileList::CRecentFileList;
    void Add(const char* pathName) override {
        for (int i = m_nSize - 1; i > 0; --i)
            (*this)[i] = (*this)[i - 1];
        (*this)[0] = pathName;
    }
    void UpdateMenu(CCmdUI*) override {}
};

class RecentFileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_mru_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        reg::SetStoreFile(reg::Root::User, dir_ + "/user.reg");
        ui::SetRegistryKey("Orvane\\Tavrin", "Tavrin");
    }
    void TearDown() override {
        reg::SetStoreFile(reg::Root::User, "");
        std::string command = "rm -rf '" + dir_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }
    std::string dir_;
};

TEST_F(RecentFileListTest, TheListGoesToTheUserKeyAndComesBack) {
    PlainList list(0, "Recent File List", "File%d", 4);
    list.Add("/p/a.prj");
    list.Add("/p/b.prj");
    list.WriteList();

    reg::Key key;
    ASSERT_EQ(reg::Key::Open(reg::Root::User, "Software\\Orvane\\Tavrin\\Tavrin\\Recent File List",
                             reg::Access::Read, key),
              platform::os::kErrorSuccess);
    std::string value;
    EXPECT_EQ(key.GetString("File1", value), platform::os::kErrorSuccess);
    EXPECT_EQ(value, "/p/b.prj");
    EXPECT_EQ(key.GetString("File3", value), platform::os::kErrorFileNotFound);

    PlainList again(0, "Recent File List", "File%d", 4);
    again.ReadList();
    EXPECT_EQ(again[0], "/p/b.prj");
    EXPECT_EQ(again[1], "/p/a.prj");
    EXPECT_EQ(again[2], "");

    // An entry that became empty loses its value.
    again.Remove(0);
    again.WriteList();
    EXPECT_EQ(key.GetString("File2", value), platform::os::kErrorFileNotFound);
    EXPECT_EQ(key.GetString("File1", value), platform::os::kErrorSuccess);
    EXPECT_EQ(value, "/p/a.prj");
}

TEST_F(RecentFileListTest, RemoveMovesTheLaterEntriesUpAndIgnoresBadIndices) {
    PlainList list(0, "S", "F%d", 3);
    list.Add("c");
    list.Add("b");
    list.Add("a");
    list.Remove(7);
    list.Remove(-1);
    list.Remove(1);
    EXPECT_EQ(list[0], "a");
    EXPECT_EQ(list[1], "c");
    EXPECT_EQ(list[2], "");
    EXPECT_EQ(list.EntryName(2), "F3");
}

} // namespace
