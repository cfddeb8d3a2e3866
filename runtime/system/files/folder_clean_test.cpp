#include "runtime/system/files/folder_clean.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FolderCleanTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("folder_clean_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "f" / "sub");
        for (const fs::path& file :
             {root_ / "f" / "a.txt", root_ / "f" / "b.dat", root_ / "f" / "sub" / "c.txt"})
            std::ofstream(file) << "x";
        setenv("ProjectFolder", root_.c_str(), 1);
    }
    void TearDown() override {
        fs::remove_all(root_);
        unsetenv("ProjectFolder");
    }
    fs::path root_;
};

} // namespace

TEST_F(FolderCleanTest, DeletesOnlyFilesAndRecursesWhenAsked) {
    EXPECT_EQ(DeleteFilesInFolder("f", false, false), S_OK);
    EXPECT_FALSE(fs::exists(root_ / "f" / "a.txt"));
    EXPECT_FALSE(fs::exists(root_ / "f" / "b.dat"));
    EXPECT_TRUE(fs::exists(root_ / "f" / "sub" / "c.txt"));

    EXPECT_EQ(DeleteFilesInFolder((root_ / "f").c_str(), true, false), S_OK);
    EXPECT_FALSE(fs::exists(root_ / "f" / "sub" / "c.txt"));
    EXPECT_TRUE(fs::is_directory(root_ / "f" / "sub"));
    EXPECT_TRUE(fs::is_directory(root_ / "f"));
}

// Links inside the cleaned tree are never followed: the files they lead to stay.
TEST_F(FolderCleanTest, LinksAreNotFollowed) {
    fs::create_directories(root_ / "outside" / "deep");
    std::ofstream(root_ / "outside" / "keep.txt") << "x";
    std::ofstream(root_ / "outside" / "deep" / "keep.txt") << "x";
    fs::create_directory_symlink(root_ / "outside", root_ / "f" / "sub" / "folder_link");
    fs::create_symlink(root_ / "outside" / "keep.txt", root_ / "f" / "file_link");

    EXPECT_EQ(DeleteFilesInFolder("f", true, false), S_OK);
    EXPECT_TRUE(fs::exists(root_ / "outside" / "keep.txt"));
    EXPECT_TRUE(fs::exists(root_ / "outside" / "deep" / "keep.txt"));
    EXPECT_TRUE(fs::is_symlink(root_ / "f" / "sub" / "folder_link"));
    // A link to a file is a file of the folder: the link goes, its target stays.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(root_ / "f" / "file_link")));
    EXPECT_FALSE(fs::exists(root_ / "f" / "sub" / "c.txt"));
}

TEST_F(FolderCleanTest, AMissingFolderIsPathNotFound) {
    EXPECT_EQ(DeleteFilesInFolder("nothing", true, true), static_cast<HRESULT>(0x80070003u));
}

TEST(FolderCleanPaths, PathsStayAsTheyAre) {
    CString path = "/home/u/project";
    EXPECT_TRUE(ToUncPath(path));
    EXPECT_EQ(path, CString("/home/u/project"));
}

TEST(FolderCleanErrors, TextAndResultOfTheLastError) {
    CString text;
    HRESULT result = S_OK;
    errno = ENOENT;
    GetLastErrorText(text, result);
    EXPECT_EQ(result, static_cast<HRESULT>(0x80070002u));
    EXPECT_FALSE(text.IsEmpty());
    errno = 0;
    GetLastErrorText(text, result);
    EXPECT_EQ(result, S_OK);
    errno = EACCES;
    GetLastErrorMessage(text);
    EXPECT_FALSE(text.IsEmpty());
}
