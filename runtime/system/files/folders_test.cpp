#include "runtime/system/files/folders.h"

#include "platform/os/file_system.h"
#include "platform/registry/registry.h"
#include "runtime/base/session_log.h"
#include "runtime/system/host/child_process_test_util.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/logs/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using system_test::InChild;
using system_test::ReadFile;
using system_test::TempFolder;
using system_test::WriteFile;
namespace os = platform::os;
namespace reg = platform::registry;

constexpr const char* kProduct = "Software\\Orvane\\Tavrin\\6.1.1";

// Boxes show up on standard error, where the death tests see them.
void BoxToStderr(const char* text, const char* caption, MessageBoxIcon, bool) {
    std::fprintf(stderr, "[%s] %s\n", caption, text);
}

// Every setting start-up decides, so that the test machine's environment cannot leak in.
const char* const kFolderSettings[] = {
    "BL_DEF_DIR",      "WorkingFolder",       "ProjectFolder", "LogFilesDir",  "sessionlog",
    "systemsetup.sys", "InstallRoot",         "Bin",           "Data",         "Libraries",
    "Examples",        "Templates",           "Manuals",       "Help",         "UserHelp",
    "DefaultFWRoot",   "DefaultIDXRoot",      "ProjectDoc",    "OpenIFSchema", "ReportTemplates",
    "Kwdata",          "HWDefinitions",       "SystemFiles",   "HWLibraries",  "DefaultFWFile",
    "BLIsAutobooted",  "kw_windowoutput",     "SystemDrive",   "systemlog",    "startlog",
    "CCI_SessionLog",  "ControlSystemLog.log"};

class FoldersTest : public ::testing::Test {
protected:
    // Runs in the child before the code under test.
    void Prepare(bool identity = true) {
        for (const char* name : kFolderSettings)
            ::unsetenv(name);
        ::setenv("XDG_RUNTIME_DIR", (temp_ / "run").c_str(), 1);
        reg::SetStoreFile(reg::Root::Machine, temp_ / "machine.reg");
        reg::SetStoreFile(reg::Root::User, temp_ / "user.reg");
        SetSystemMessageBox(BoxToStderr);
        if (identity) {
            ProductIdentity product;
            product.displayName = "Tavrin";
            product.registryKeyName = "Tavrin";
            product.versionText = "6.1.1";
            SetProductIdentity(product);
        }
    }
    void Put(reg::Root root, const std::string& key, const std::string& name, const std::string& value) {
        reg::Key k;
        ASSERT_EQ(reg::Key::Create(root, key, k), os::kErrorSuccess);
        ASSERT_EQ(k.SetString(name, value), os::kErrorSuccess);
    }
    std::string Setting(const char* name) {
        const char* value = GetEnvRef(name);
        return value ? value : "<unset>";
    }
    static std::string ProgramFolder() {
        std::string exe = os::ExecutablePath();
        return exe.substr(0, exe.find_last_of('/'));
    }
    TempFolder temp_;
};

TEST_F(FoldersTest, StartUpFillsEverySettingAndMakesTheFolders) {
    const std::string work = temp_ / "work";
    const std::string installation = std::string(kProduct) + "\\Installations\\/opt/tavrin\\FilePaths";
    int code = InChild([&] {
        Prepare();
        ::setenv("BL_DEF_DIR", work.c_str(), 1);
        ::setenv("Examples", "/preset/examples", 1);
        ::setenv("PATH", "/usr/bin", 1);
        Put(reg::Root::Machine, std::string(kProduct) + "\\Setup", "LatestInstallPath", "/opt/tavrin/bin");
        Put(reg::Root::Machine, installation, "Libraries", "/registry/libraries");
        Put(reg::Root::Machine, installation, "Kwdata", "/registry/kwdata");
        Put(reg::Root::Machine, installation, "Examples", "/registry/examples");
        reg::Key userCopy;
        ASSERT_EQ(reg::Key::Create(reg::Root::User, installation, userCopy), os::kErrorSuccess);

        int console = ::dup(STDOUT_FILENO);
        InitFolders();
        mPrint(0, "after start-up");
        std::fflush(stdout);
        ::dup2(console, STDOUT_FILENO); // expectations below show on the test's own output

        const std::string root = ProgramFolder(), logs = work + "/LogFiles";
        EXPECT_EQ(os::CurrentDirectory(), work);
        std::string log = ReadFile(logs + "/Session.LOG");
        EXPECT_NE(log.find("I 1980-01-01 00:00:00.000  " + work + "/Projects directory created.\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("after start-up\n"), std::string::npos) << log;
        for (const std::string& folder : {work, logs, work + "/Projects", work + "/HWLibraries"})
            EXPECT_TRUE(os::IsDirectory(folder)) << folder;

        struct Expected {
            const char* name;
            std::string value;
        } expected[] = {
            {"BL_DEF_DIR", work},
            {"WorkingFolder", work},
            {"ProjectFolder", work},
            {"LogFilesDir", logs},
            {"sessionlog", logs + "/Session.LOG"},
            {"systemsetup.sys", work + "/Systemsetup.sys"},
            {"InstallRoot", root},
            {"Bin", root + "/bin"},
            {"Data", root + "/data"},
            {"PATH", "/usr/bin:" + root + "/bin"},
            {"Libraries", "/registry/libraries"},
            {"Examples", "/preset/examples"},
            {"Templates", root + "/Templates/"},
            {"UserHelp", root + "/Help/UserHelp/"},
            {"DefaultFWRoot", root + "/Firmware/Bin/"},
            {"ProjectDoc", root},
            {"OpenIFSchema", root},
            {"ReportTemplates", root + "/ReportTemplates/"},
            {"Kwdata", root + "/Data/"},
            {"HWDefinitions", root + "/data/HWDefinitions.sys"},
            {"SystemFiles", root + "/data/SystemFiles"},
            {"HWLibraries", work + "/HWLibraries/"},
            {"DefaultFWFile", "Firmware.txt"},
            {"systemlog", logs + "/System.log"},
            {"ControlSystemLog.log", logs + "/ControlSystemLog.log"},
            {"CCI_SessionLog", logs + "/CCI_Session.log"},
            {"ProfibusDPLog", logs + "/Profibus_DP_Calculation.txt"},
            {"BLIsAutobooted", "<unset>"},
        };
        for (const Expected& e : expected)
            EXPECT_EQ(Setting(e.name), e.value) << e.name;

        // The registry kind of settings went to the user's copy.
        std::string text;
        EXPECT_EQ(userCopy.GetString("WorkingFolder", text), os::kErrorSuccess);
        EXPECT_EQ(text, work);
        EXPECT_EQ(userCopy.GetString("Libraries", text), os::kErrorSuccess);
        EXPECT_EQ(text, "/registry/libraries");
        EXPECT_EQ(userCopy.GetString("Examples", text), os::kErrorSuccess);
        EXPECT_EQ(text, "/preset/examples");
        EXPECT_EQ(userCopy.GetString("Kwdata", text), os::kErrorFileNotFound);
    });
    EXPECT_EQ(code, 0) << ReadFile(work + "/LogFiles/Session.LOG");
}

TEST_F(FoldersTest, ARegisteredWorkingFolderGetsTheTerminalSessionsOwnFolder) {
    struct Case {
        uint32_t session;
        const char* user;
        std::string folder;
    } cases[] = {
        {3, "alice", temp_ / "shared/Terminal Sessions/alice"},
        {1, "console", temp_ / "shared"},
        {2, "", temp_ / "shared"},
    };
    for (const Case& c : cases) {
        static const Case* current;
        current = &c;
        int code = InChild([&] {
            Prepare();
            Put(reg::Root::Machine, std::string(kProduct) + "\\FilePaths", "WorkingFolder", temp_ / "shared");
            SetTerminalSessionQuery([](uint32_t* session, char* user, uint32_t size) {
                *session = current->session;
                std::snprintf(user, size, "%s", current->user);
                return true;
            });
            std::string folder;
            ASSERT_TRUE(SetWorkingFolder(folder));
            EXPECT_EQ(folder, c.folder);
            EXPECT_EQ(os::CurrentDirectory(), c.folder);
            EXPECT_EQ(Setting("BL_DEF_DIR"), c.folder);
        });
        EXPECT_EQ(code, 0) << c.session;
    }
}

TEST_F(FoldersTest, TheDefaultWorkingFolderLiesInTheUsersDataFolder) {
    int code = InChild([&] {
        Prepare();
        ::setenv("HOME", (temp_ / "home").c_str(), 1);
        std::string folder;
        ASSERT_TRUE(SetWorkingFolder(folder));
        EXPECT_EQ(folder, temp_ / "home/Orvane Velora Data/Caldro Data/Tavrin");
        ::unsetenv("BL_DEF_DIR");
        ::setenv("SystemDrive", (temp_ / "drive").c_str(), 1);
        ASSERT_TRUE(SetWorkingFolder(folder));
        EXPECT_EQ(folder, temp_ / "drive/Orvane Velora Data/Caldro Data/Tavrin");
    });
    EXPECT_EQ(code, 0);
}

TEST_F(FoldersTest, AWorkingFolderThatCannotBeMadeEndsTheStart) {
    WriteFile(temp_ / "file", "x");
    EXPECT_EXIT(
        {
            Prepare();
            ::setenv("BL_DEF_DIR", (temp_ / "file/work").c_str(), 1);
            SetupFolders();
        },
        ::testing::ExitedWithCode(0),
        "\\[Could not start the application!\\] It was not possible to define the working folder!");
    EXPECT_EXIT(
        {
            Prepare(false);
            ::setenv("HOME", temp_.Path().c_str(), 1);
            SetupFolders();
        },
        ::testing::ExitedWithCode(0), "It was not possible to define the working folder!");
}

TEST_F(FoldersTest, ALogFolderThatCannotBeMadeEndsTheStartSilently) {
    WriteFile(temp_ / "file", "x");
    EXPECT_EXIT(
        {
            Prepare();
            ::setenv("BL_DEF_DIR", (temp_ / "work").c_str(), 1);
            ::setenv("LogFilesDir", (temp_ / "file/logs").c_str(), 1);
            SetupFolders();
        },
        ::testing::ExitedWithCode(255), "^$");
}

TEST_F(FoldersTest, AReadOnlyLogFolderEndsTheStartWithTheLogMessage) {
    const std::string logs = temp_ / "logs";
    ASSERT_EQ(os::CreateDirectories(logs), os::kErrorSuccess);
    WriteFile(logs + "/Session.LOG", "the last run's log");
    ASSERT_EQ(::chmod((logs + "/Session.LOG").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(logs.c_str(), 0555), 0);
    EXPECT_EXIT(
        {
            if (!system_test::DropPrivileges())
                std::_Exit(99);
            Prepare();
            ::setenv("BL_DEF_DIR", (temp_ / "work").c_str(), 1);
            ::setenv("LogFilesDir", logs.c_str(), 1);
            SetupFolders();
        },
        ::testing::ExitedWithCode(255),
        "\\[Fatal log error\\] The log file or directory is not writeable. Tavrin will not be able to start. "
        "\n\n" +
            logs + logs + "/Session.LOG");
    EXPECT_EQ(ReadFile(logs + "/Session.LOG"), "the last run's log");
    EXPECT_FALSE(os::PathExists(logs + "/Session.LOG_bak1"));
}

TEST_F(FoldersTest, AProjectFolderThatCannotBeMadeIsReportedInTheLogAndEndsTheStart) {
    WriteFile(temp_ / "file", "x");
    EXPECT_EXIT(
        {
            Prepare();
            ::setenv("BL_DEF_DIR", (temp_ / "work").c_str(), 1);
            ::setenv("ProjectFolder", (temp_ / "file/projects").c_str(), 1);
            SetupFolders();
        },
        ::testing::ExitedWithCode(0),
        "\\[Could not start the application!\\] It was not possible to define the project folder!");
    EXPECT_EQ(
        ReadFile(temp_ / "work/LogFiles/Session.LOG"),
        "I 1980-01-01 00:00:00.000 FATAL ERROR! It was not possible to define the project folder! Please "
        "define a valid project folder in the 'Setup Wizard'\n");
}

TEST_F(FoldersTest, InstallRootComesFromTheProgramsFolder) {
    struct Case {
        const char* program;
        const char* root; // nullptr: not found
    } cases[] = {
        {"/opt/tavrin/bin/tavrin", "/opt/tavrin"},
        {"/opt/tavrin/BIN/tavrin", "/opt/tavrin"},
        {"\"/opt/tavrin/bin/tavrin", "/opt/tavrin"},
        {"/opt/tavrin/tavrin", "/opt/tavrin"},
        {"/opt/x/../tavrin/bin/tavrin", "/opt/tavrin"},
        {"/tavrin", "/"},
        {"tavrin", nullptr},
    };
    for (const Case& c : cases) {
        std::string root;
        EXPECT_EQ(GetInstallRootOf(c.program, root), c.root != nullptr) << c.program;
        if (c.root) {
            EXPECT_EQ(root, c.root) << c.program;
        }
    }
    std::string root;
    ASSERT_TRUE(GetInstallRoot(root));
    EXPECT_EQ(root, ProgramFolder());
}

TEST_F(FoldersTest, ADevelopmentBuildTakesTheFirstInstallationUnderProgramFiles) {
    int code = InChild([&] {
        Prepare();
        std::string root;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(GetInstallRootOf("/src/build/exe/tavrin", root));
        std::string box = testing::internal::GetCapturedStderr();
        EXPECT_EQ(root, "/src/build/exe");
        EXPECT_EQ(box,
                  "[Possible Mismatch Between Source Code and Installation] Did not find registry key: " +
                      std::string(kProduct) + "\\Installations\n");
        for (const char* name : {"E./Tools/X", "C./Program Files/Tavrin 6", "D./Program Files/Old"}) {
            reg::Key key;
            ASSERT_EQ(
                reg::Key::Create(reg::Root::Machine, std::string(kProduct) + "\\Installations\\" + name, key),
                os::kErrorSuccess);
        }
        ASSERT_TRUE(GetInstallRootOf("/src/build/EXE/tavrin", root));
        EXPECT_EQ(root, "C:/Program Files/Tavrin 6");
    });
    EXPECT_EQ(code, 0);
}

} // namespace
