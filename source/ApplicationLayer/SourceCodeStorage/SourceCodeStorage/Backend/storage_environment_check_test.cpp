#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_environment_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Host final : public IStorageEnvironmentHost {
public:
    int32_t mode = 1;
    HRESULT environment = kEnvironmentChanged;
    bool online = false;
    bool reloads = true;
    std::vector<std::string> steps;

    int32_t ProjectStorageMode() override { return mode; }
    HRESULT GetStorageEnvironment() override {
        steps.push_back("ask");
        return environment;
    }
    bool IsOnline() override { return online; }
    void GoOffline() override { steps.push_back("offline"); }
    void TakeNewEnvironment() override { steps.push_back("take"); }
    void ReportEnvironmentChange() override { steps.push_back("report"); }
    bool ReloadProject() override {
        steps.push_back("reload");
        return reloads;
    }
    void RefreshStorage() override { steps.push_back("refresh"); }
    void RefreshProjectFrame() override { steps.push_back("frame"); }
};

TEST(StorageEnvironment, AChangedEnvironmentTakesTheProjectAlong) {
    struct Case {
        int32_t mode;
        HRESULT environment;
        bool online;
        bool reloads;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {0, kEnvironmentChanged, false, true, {}},
        {1, S_OK, false, true, {"ask"}},
        {2,
         kEnvironmentChanged,
         true,
         true,
         {"ask", "offline", "take", "report", "reload", "refresh", "frame"}},
        {1, kEnvironmentChanged, false, false, {"ask", "take", "report", "reload", "frame"}},
    };
    for (const Case& c : cases) {
        Host host;
        host.mode = c.mode;
        host.environment = c.environment;
        host.online = c.online;
        host.reloads = c.reloads;
        SetStorageEnvironmentHost(&host);
        CheckStorageEnvironment();
        EXPECT_EQ(host.steps, c.steps) << c.mode;
    }
    SetStorageEnvironmentHost(nullptr);
    CheckStorageEnvironment();
}

} // namespace
