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
