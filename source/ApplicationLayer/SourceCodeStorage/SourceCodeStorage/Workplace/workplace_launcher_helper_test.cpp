#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Workplace/workplace_launcher_helper.h"

#include "platform/os/fuzz_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LauncherEnvironmentStandIn final : public IWorkplaceLauncherEnvironment {
public:
    int32_t ProjectStorageMode() override { return storageMode; }
    GUID SystemContext() override { return engine_testing::GuidOf("0a1b2c3d-0000-0000-0000-00000000abcd"); }
    bool WorkplaceObjectExists() override {
        ++checks;
        return workplaceInstalled;
    }
    double Seconds() override { return now; }
    std::vector<std::string> RunningProgramNames() override { return running; }
    bool FindProgram(const std::string& className, std::string& program) override {
        if (!registered)
            return false;
        program = "/opt/workplace/" + className;
        return true;
    }
    platform::os::WinError RunProgram(const std::vector<std::string>& argv, int& exitCode,
                                      std::string& output) override {
        calls.push_back(argv);
        exitCode = exitCodeToGive;
        output = outputToGive;
        return platform::os::kErrorSuccess;
    }

    int32_t storageMode = 0;
    bool workplaceInstalled = false;
    int checks = 0;
    double now = 1000;
    std::vector<std::string> running = {"bash", "NYWORKPLACELAUNCHER"};
    bool registered = true;
    std::vector<std::vector<std::string>> calls;
    int exitCodeToGive = 0;
    std::string outputToGive;
};

TEST(WorkplaceLauncher, WithoutTheLauncherRunningOnlyTheStorageIsAsked) {
    engine_testing::InitEngineRuntime();
    LauncherEnvironmentStandIn environment;
    environment.running = {"bash"};
    environment.workplaceInstalled = true;
    CWorkplaceLauncherHelper helper(environment);
    EXPECT_TRUE(helper.IsAvailable());
    EXPECT_TRUE(environment.calls.empty());
    // The storage is asked again only after four seconds.
    environment.workplaceInstalled = false;
    environment.now += 4;
    EXPECT_TRUE(helper.IsAvailableWithAspectViews());
    environment.now += 0.5;
    EXPECT_FALSE(helper.IsAvailable());
    EXPECT_EQ(environment.checks, 2);
}

TEST(WorkplaceLauncher, ConnectionAttemptsAreMadeAtMostOnceInThreeSeconds) {
    engine_testing::InitEngineRuntime();
    LauncherEnvironmentStandIn environment;
    environment.storageMode = 1;
    CWorkplaceLauncherHelper helper(environment);
    EXPECT_TRUE(helper.IsAvailableWithAspectViews());
    ASSERT_EQ(environment.calls.size(), 1u);
    EXPECT_EQ(environment.calls[0],
              (std::vector<std::string>{"/opt/workplace/NyWorkplaceLauncher.Connection", "connect",
                                        "0A1B2C3D-0000-0000-0000-00000000ABCD", "3", "-1", "1"}));
    environment.now += 1;
    helper.IsAvailableWithAspectViews();
    EXPECT_EQ(environment.calls.size(), 1u);
    environment.now += 3;
    environment.exitCodeToGive = 1;
    EXPECT_FALSE(helper.IsAvailableWithAspectViews());
    EXPECT_EQ(environment.calls.size(), 2u);
}

TEST(WorkplaceLauncher, ModesFollowTheProjectsStorageMode) {
    engine_testing::InitEngineRuntime();
    LauncherEnvironmentStandIn environment;
    CWorkplaceLauncherHelper helper(environment);
    const int32_t expected[][2] = {{0, 1}, {1, 3}, {2, 4}, {3, 2}, {4, 0}, {-1, 0}};
    for (const auto& row : expected) {
        environment.storageMode = row[0];
        helper.GoToObject("obj", "win");
        EXPECT_EQ(helper.GetMode(), row[1]) << row[0];
    }
    EXPECT_EQ(
        environment.calls.back(),
        (std::vector<std::string>{"/opt/workplace/NyWorkplaceLauncher.Connection", "go-to-object",
                                  "0A1B2C3D-0000-0000-0000-00000000ABCD", "0", "-1", "1", "obj", "win"}));
    EXPECT_EQ(helper.ShowAspectView("obj", "view 1"), S_OK);
    EXPECT_EQ(environment.calls.back()[5], "0");
    EXPECT_EQ(environment.calls.back()[7], "_panel");
    environment.registered = false;
    EXPECT_EQ(helper.ShowAspectView("obj", "view 1"), static_cast<HRESULT>(0x80040154u));
}

TEST(WorkplaceLauncher, InvisibleViewsAreListedOnlyAsMainView) {
    engine_testing::InitEngineRuntime();
    LauncherEnvironmentStandIn environment;
    CWorkplaceLauncherHelper helper(environment);
    environment.outputToGive = "v1\t1\ta1\tFaceplate\tc\n"
                               "v2\t0\ta2\tMain View\tc\n"
                               "v3\t0\ta3\tHidden\tc\r\n"
                               "v4\t65536\ta4\tWrapped\tc\n";
    std::vector<AspectView> views;
    ASSERT_EQ(helper.GetAspectViews("Plant.Tank", views), S_OK);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].name, CString("Faceplate"));
    EXPECT_EQ(views[0].viewId, CString("v1"));
    EXPECT_EQ(views[0].aspectId, CString("a1"));
    EXPECT_EQ(views[1].name, CString("Main View"));
    EXPECT_EQ(environment.calls[0].size(), 11u);
    EXPECT_EQ(environment.calls[0][10], "{C8E0B03B-4993-4FD5-8D10-004DD25DC301}");

    environment.outputToGive = "v1\t1\ta1\n";
    EXPECT_EQ(helper.GetAspectViews("Plant.Tank", views), E_INVALIDARG);
}

TEST(WorkplaceLauncher, PathsAreSentWithTheDirectMarkerAfterTheirFirstDot) {
    engine_testing::InitEngineRuntime();
    LauncherEnvironmentStandIn environment;
    CWorkplaceLauncherHelper helper(environment);
    environment.outputToGive = "{a931382f-1fe1-407a-81da-0e412d169dea}\n";
    const struct {
        const char* path;
        const char* sent;
    } cases[] = {{"App1.Prog1.FB1", "App1.[direct]Prog1.FB1"}, {"App1", "App1"}, {".Hidden", ".Hidden"}};
    for (const auto& c : cases) {
        CString guid;
        EXPECT_EQ(helper.GetGuidFromPath(c.path, guid), S_OK);
        EXPECT_EQ(guid, CString("A931382F-1FE1-407A-81DA-0E412D169DEA"));
        EXPECT_EQ(environment.calls.back()[2], c.sent);
    }
    environment.outputToGive = "not a guid";
    CString guid;
    EXPECT_EQ(helper.GetGuidFromPath("A.B", guid), E_FAIL);
}

// Whatever the launcher writes, the list is an error or views.
TEST(WorkplaceLauncher, FuzzedViewLists) {
    engine_testing::InitEngineRuntime();
    LauncherEnvironmentStandIn environment;
    CWorkplaceLauncherHelper helper(environment);
    platform::os::testing::MutationFuzzer fuzzer({"v1\t1\ta1\tFaceplate\tc\nv2\t0\ta2\tMain View\tc\n"},
                                                 {"\t", "\n", "Main View", "65535"});
    fuzzer.MaxSize(2048).Budget(std::chrono::milliseconds(1000));
    fuzzer.Run([&](std::string_view input) {
        environment.outputToGive = std::string(input);
        std::vector<AspectView> views;
        const HRESULT result = helper.GetAspectViews("x", views);
        EXPECT_TRUE(result == S_OK || result == E_INVALIDARG);
    });
}

} // namespace
