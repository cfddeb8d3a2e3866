#include "platform/workplace/workplace_programs.h"

#include "platform/os/child_process.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace wp = platform::workplace;

fs::path ScratchFolder(const char* name) {
    fs::path folder =
        fs::temp_directory_path() / ("tavrin_workplace_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string WriteScript(const fs::path& folder, const std::string& body) {
    const fs::path path = folder / "launcher";
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), 0755);
    return path.string();
}

TEST(WorkplacePrograms, ArgumentsReachTheProgramAsTheyStand) {
    const fs::path folder = ScratchFolder("arguments");
    const std::string program = WriteScript(folder, "printf '%s\\n' \"$@\"\nexit 3\n");
    const std::vector<std::string> arguments = {"App1.[direct]Prog1", "a b", "$(touch pwned)", "'; rm -rf x",
                                                ""};
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int exitCode = 0;
    std::string output;
    ASSERT_EQ(wp::RunProgram(argv, exitCode, output), platform::os::kErrorSuccess);
    EXPECT_EQ(exitCode, 3);
    EXPECT_EQ(output, "App1.[direct]Prog1\na b\n$(touch pwned)\n'; rm -rf x\n\n");
    EXPECT_FALSE(fs::exists("pwned"));
    fs::remove_all(folder);
}

TEST(WorkplacePrograms, AProgramThatCannotStartIsReported) {
    int exitCode = 0;
    std::string output;
    EXPECT_NE(wp::RunProgram({"/nonexistent/launcher"}, exitCode, output), platform::os::kErrorSuccess);
    EXPECT_NE(wp::RunProgram({}, exitCode, output), platform::os::kErrorSuccess);
}

TEST(WorkplacePrograms, ServersAreFoundByClassName) {
    const fs::path folder = ScratchFolder("classes");
    platform::registry::SetStoreFile(platform::registry::Root::Classes, (folder / "classes.reg").string());
    std::string program;
    EXPECT_FALSE(wp::FindRegisteredProgram("NyWorkplaceLauncher.Connection", program));
    platform::registry::Key key;
    ASSERT_EQ(platform::registry::Key::Create(platform::registry::Root::Classes,
                                              "NyWorkplaceLauncher.Connection", key),
              platform::os::kErrorSuccess);
    ASSERT_EQ(key.SetString("Program", "/opt/workplace/launcher"), platform::os::kErrorSuccess);
    EXPECT_TRUE(wp::FindRegisteredProgram("NyWorkplaceLauncher.Connection", program));
    EXPECT_EQ(program, "/opt/workplace/launcher");
    platform::registry::SetStoreFile(platform::registry::Root::Classes, "");
    fs::remove_all(folder);
}

TEST(WorkplacePrograms, RunningProgramsAreListedByTheirFileName) {
    uint32_t child = 0;
    ASSERT_EQ(platform::os::StartChildProcess({"sleep", "30"}, child), platform::os::kErrorSuccess);
    std::vector<std::string> names;
    for (int attempt = 0; attempt < 50; ++attempt) {
        names = wp::RunningProgramNames();
        if (std::find(names.begin(), names.end(), "sleep") != names.end())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "sleep"), names.end());
    ::kill(static_cast<pid_t>(child), SIGKILL);
    int exitCode = 0;
    for (int attempt = 0; attempt < 100 && !platform::os::ChildProcessEnded(child, &exitCode); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace
