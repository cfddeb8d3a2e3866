#include "runtime/system/logs/settings.h"

#include "platform/os/file_system.h"
#include "platform/registry/registry.h"
#include "runtime/system/host/child_process_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using system_test::InChild;
using system_test::TempFolder;
namespace reg = platform::registry;

TEST(SettingsStoreTest, GetEnvRefFindsSettingsIgnoringCaseAndSharesItsBuffer) {
    ::setenv("TavTestAlpha", "first value", 1);
    ::setenv("TavTestBeta", "second", 1);
    ::setenv("TavTestEmpty", "", 1);
    const char* a = GetEnvRef("tavtestalpha");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a, "first value");
    const char* b = GetEnvRef("TAVTESTBETA");
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a, "second");
    EXPECT_EQ(GetEnvRef("TavTestMissing"), nullptr);
    EXPECT_EQ(GetEnvRef("TavTestEmpty"), nullptr);
    EXPECT_EQ(GetEnvRef(""), nullptr);
    EXPECT_EQ(GetEnvRef("a=b"), nullptr);

    char buffer[6];
    EXPECT_TRUE(GetEnvVar("TavTestAlpha", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "first");
    EXPECT_FALSE(GetEnvVar("TavTestMissing", buffer, sizeof buffer));
}

TEST(SettingsStoreTest, SetEnvVarKeepsTheSpellingOfAnExistingSetting) {
    ::setenv("TavTestSpelling", "old", 1);
    EXPECT_TRUE(SetEnvVar("TAVTESTSPELLING", "new"));
    EXPECT_STREQ(::getenv("TavTestSpelling"), "new");
    EXPECT_EQ(::getenv("TAVTESTSPELLING"), nullptr);
    EXPECT_FALSE(SetEnvVar("", "x"));
    EXPECT_FALSE(SetEnvVar("a=b", "x"));
}

TEST(SettingsStoreTest, SetEnvDefaultKeepsForcesAndRefusesLongTexts) {
    ::unsetenv("TavTestDefault");
    EXPECT_EQ(SetEnvDefault("TavTestDefault", "/root", "/sub", false), 0);
    EXPECT_STREQ(GetEnvRef("TavTestDefault"), "/root/sub");
    EXPECT_EQ(SetEnvDefault("TavTestDefault", "/other", "", false), 1);
    EXPECT_STREQ(GetEnvRef("TavTestDefault"), "/root/sub");
    EXPECT_EQ(SetEnvDefault("TavTestDefault", "/other", "", true), 0);
    EXPECT_STREQ(GetEnvRef("TavTestDefault"), "/other");
    const std::string half(256, 'x');
    EXPECT_EQ(SetEnvDefault("TavTestDefault", half.c_str(), half.c_str(), true), -1);
    EXPECT_EQ(SetEnvDefault("TavTestDefault", half.c_str(), half.substr(1).c_str(), true), 0);
    EXPECT_EQ(std::strlen(GetEnvRef("TavTestDefault")), 511u);
}

TEST(SettingsStoreTest, AddToPathAppendsTheFolderUnlessThePathGrowsTooLong) {
    EXPECT_EQ(InChild([] {
                  ::setenv("PATH", "/usr/bin:/bin", 1);
                  AddToPath("/opt/tavrin/bin");
                  EXPECT_STREQ(::getenv("PATH"), "/usr/bin:/bin:/opt/tavrin/bin");
                  ::unsetenv("PATH");
                  AddToPath("/opt/tavrin/bin");
                  EXPECT_STREQ(::getenv("PATH"), "/opt/tavrin/bin");
                  const std::string longPath(500, 'p');
                  ::setenv("PATH", longPath.c_str(), 1);
                  AddToPath("/opt/tavrin/bin");
                  EXPECT_EQ(::getenv("PATH"), longPath);
              }),
              0);
}

TEST(SettingsStoreTest, PathOrParentExistsWalksUpToAnExistingAncestor) {
    TempFolder temp;
    struct Case {
        std::string path;
        bool exists;
    } cases[] = {
        {temp.Path(), true},
        {temp / "missing/deeper/still", true},
        {temp.Path() + "\\missing\\deeper", true},
        {"", false},
        {"relative-name-that-does-not-exist", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathOrParentExists(c.path.c_str()), c.exists) << c.path;
    EXPECT_FALSE(PathOrParentExists(nullptr));
}

TEST(SettingsStoreTest, LogOpenHandlesWritesTheCounts) {
    testing::internal::CaptureStdout();
    LogOpenHandles();
    std::string line = testing::internal::GetCapturedStdout();
    EXPECT_NE(line.find("Open handles: "), std::string::npos) << line;
    EXPECT_NE(line.find(", GDI objects:    0, User objects:    0\n"), std::string::npos) << line;
}

TEST(InstallationKeyTest, KeyNamesDropBinAndTurnColonsAndBackslashes) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"E:\\Program Files\\X\\bin", "E./Program Files/X"},
        {"D:\\Apps\\Tool\\Bin", "D./Apps/Tool"},
        {"D:\\Apps\\Tool", "D./Apps/Tool"},
        {"/opt/tavrin/BIN", "/opt/tavrin"},
        {"/opt/tavrin/binaries", "/opt/tavrin/binaries"},
    };
    char name[kPathBufferSize];
    for (const Case& c : cases) {
        ASSERT_TRUE(InstallationKeyName(c.path, name, sizeof name)) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
}

// A machine key with an installed product and the user's store, both in a temporary folder.
class RegistrySettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reg::SetStoreFile(reg::Root::Machine, temp_ / "machine.reg");
        reg::SetStoreFile(reg::Root::User, temp_ / "user.reg");
        ProductIdentity identity;
        identity.displayName = "Tavrin";
        identity.registryKeyName = "Tavrin";
        identity.versionText = "6.1.1";
        SetProductIdentity(identity);
    }
    void TearDown() override {
        reg::SetStoreFile(reg::Root::Machine, "");
        reg::SetStoreFile(reg::Root::User, "");
        SetProductIdentity(ProductIdentity());
    }
    void Put(reg::Root root, const std::string& key, const std::string& name, const std::string& value) {
        reg::Key k;
        ASSERT_EQ(reg::Key::Create(root, key, k), platform::os::kErrorSuccess);
        ASSERT_EQ(k.SetString(name, value), platform::os::kErrorSuccess);
    }
    void Install(const std::string& path) {
        Put(reg::Root::Machine, kProduct + std::string("\\Setup"), "LatestInstallPath", path);
    }
    static constexpr const char* kProduct = "Software\\Orvane\\Tavrin\\6.1.1";
    TempFolder temp_;
};

TEST_F(RegistrySettingsTest, ProductKeyFollowsTheIdentity) {
    char key[kPathBufferSize];
    ASSERT_TRUE(RegGetProductKey(key, sizeof key));
    EXPECT_STREQ(key, kProduct);
    ProductIdentity identity;
    identity.registryKeyName = "Tavrin";
    SetProductIdentity(identity);
    ASSERT_TRUE(RegGetProductKey(key, sizeof key));
    EXPECT_STREQ(key, "Software\\Orvane\\Tavrin\\");
    SetProductIdentity(ProductIdentity());
    ASSERT_TRUE(RegGetProductKey(key, sizeof key));
    EXPECT_STREQ(key, "Software\\Orvane\\");
    EXPECT_FALSE(RegGetProductKey(key, 5));
}

TEST_F(RegistrySettingsTest, InstallationKeyComesFromTheLatestInstallPath) {
    char key[kPathBufferSize];
    EXPECT_FALSE(RegGetInstallationKey(key, sizeof key));
    Install("/opt/tavrin/bin");
    ASSERT_TRUE(RegGetInstallationKey(key, sizeof key));
    EXPECT_STREQ(key, "Software\\Orvane\\Tavrin\\6.1.1\\Installations\\/opt/tavrin");
    Install("/opt/" + std::string(260, 'x'));
    EXPECT_FALSE(RegGetInstallationKey(key, sizeof key));
}

TEST_F(RegistrySettingsTest, FilePathsOfTheInstallationWinOverTheProducts) {
    const std::string installation = std::string(kProduct) + "\\Installations\\/opt/tavrin\\FilePaths";
    const std::string product = std::string(kProduct) + "\\FilePaths";
    Put(reg::Root::Machine, product, "Libraries", "/product/libs");
    Put(reg::Root::Machine, product, "Examples", "/product/examples");
    Put(reg::Root::Machine, product, "Empty", "");
    Put(reg::Root::Machine, product, "TooLong", std::string(260, 'y'));
    char value[kPathBufferSize];
    ASSERT_TRUE(RegGetProductFilePath("Libraries", value, sizeof value));
    EXPECT_STREQ(value, "/product/libs");

    Install("/opt/tavrin/bin");
    Put(reg::Root::Machine, installation, "libraries", "/installed/libs");
    ASSERT_TRUE(RegGetProductFilePath("Libraries", value, sizeof value));
    EXPECT_STREQ(value, "/installed/libs");
    ASSERT_TRUE(RegGetProductFilePath("Examples", value, sizeof value));
    EXPECT_STREQ(value, "/product/examples");
    EXPECT_FALSE(RegGetProductFilePath("Empty", value, sizeof value));
    EXPECT_FALSE(RegGetProductFilePath("TooLong", value, sizeof value));
    EXPECT_FALSE(RegGetProductFilePath("Missing", value, sizeof value));
    EXPECT_STREQ(value, "");
}

TEST_F(RegistrySettingsTest, AGarbageMachineKeyGivesNoValues) {
    system_test::WriteFile(temp_ / "machine.reg", "\x7f"
                                                  "ELF garbage\n[x\n");
    char value[kPathBufferSize] = "stale";
    EXPECT_FALSE(RegGetProductFilePath("Libraries", value, sizeof value));
    EXPECT_FALSE(RegReadString(reg::Root::Machine, kProduct, "x", value, sizeof value));
    EXPECT_STREQ(value, "");
    EXPECT_FALSE(RegGetInstallationKey(value, sizeof value));
    EXPECT_EQ(system_test::ReadFile(temp_ / "machine.reg"), "\x7f"
                                                            "ELF garbage\n[x\n");
}

TEST_F(RegistrySettingsTest, SetEnvFromRegOrDefaultTakesEnvironmentThenRegistryThenDefault) {
    Install("/opt/tavrin/bin");
    const std::string filePaths = std::string(kProduct) + "\\Installations\\/opt/tavrin\\FilePaths";
    Put(reg::Root::Machine, filePaths, "TavTestFromReg", "/from/registry");
    reg::Key userKey;
    ASSERT_EQ(reg::Key::Create(reg::Root::User, filePaths, userKey), platform::os::kErrorSuccess);

    ::setenv("TavTestFromEnv", "/from/env", 1);
    ::unsetenv("TavTestFromReg");
    ::unsetenv("TavTestFromDefault");
    ::unsetenv("TavTestTooLong");
    EXPECT_TRUE(SetEnvFromRegOrDefault("TavTestFromEnv", "/root", "/x", false));
    EXPECT_TRUE(SetEnvFromRegOrDefault("TavTestFromReg", "/root", "/x", false));
    EXPECT_TRUE(SetEnvFromRegOrDefault("TavTestFromDefault", "/root", "/x", false));
    const std::string half(130, 'z');
    EXPECT_FALSE(SetEnvFromRegOrDefault("TavTestTooLong", half.c_str(), half.c_str(), false));
    EXPECT_STREQ(GetEnvRef("TavTestFromEnv"), "/from/env");
    EXPECT_STREQ(GetEnvRef("TavTestFromReg"), "/from/registry");
    EXPECT_STREQ(GetEnvRef("TavTestFromDefault"), "/root/x");
    EXPECT_EQ(GetEnvRef("TavTestTooLong"), nullptr);
    // Forced: the registry value wins over the environment.
    EXPECT_TRUE(SetEnvFromRegOrDefault("TavTestFromEnv", "/root", "/x", true));
    EXPECT_STREQ(GetEnvRef("TavTestFromEnv"), "/root/x");
    ::setenv("TavTestFromReg", "/env/again", 1);
    EXPECT_TRUE(SetEnvFromRegOrDefault("TavTestFromReg", "/root", "/x", true));
    EXPECT_STREQ(GetEnvRef("TavTestFromReg"), "/from/registry");

    // Every value set went to the user's copy.
    std::string text;
    EXPECT_EQ(userKey.GetString("TavTestFromEnv", text), platform::os::kErrorSuccess);
    EXPECT_EQ(text, "/root/x");
    EXPECT_EQ(userKey.GetString("TavTestFromDefault", text), platform::os::kErrorSuccess);
    EXPECT_EQ(text, "/root/x");
    EXPECT_EQ(userKey.GetString("TavTestTooLong", text), platform::os::kErrorFileNotFound);
}

TEST_F(RegistrySettingsTest, TheUsersCopyIsNeverCreated) {
    Install("/opt/tavrin/bin");
    ::unsetenv("TavTestNoCopy");
    EXPECT_TRUE(SetEnvFromRegOrDefault("TavTestNoCopy", "/root", "", false));
    EXPECT_STREQ(GetEnvRef("TavTestNoCopy"), "/root");
    EXPECT_FALSE(platform::os::PathExists(temp_ / "user.reg"));
    EXPECT_FALSE(RegSetUserString("Software\\X", "v", "t"));
    EXPECT_FALSE(platform::os::PathExists(temp_ / "user.reg"));
}

} // namespace
