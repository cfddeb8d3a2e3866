#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_close_and_download.h"

#include "runtime/system/clock/utc.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operations_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The mode commands and the output window as the download sees them.
class DownloadModeServices : public OIProjectServices {
public:
    std::vector<std::string> steps;
    bool online = false;
    MessageBucket bucket;

    void FilterTemplates(std::vector<CString>&) override {}
    HRESULT ProjectExists(const CString&, const GUID&, bool& exists, CString&) override {
        exists = false;
        return S_OK;
    }
    HRESULT CreateProject(const CString&, const CString&, const GUID&, const CString&, CString&) override {
        return E_NOTIMPL;
    }
    HRESULT ReadProject(const CString&, const GUID&, CString&) override { return E_NOTIMPL; }
    void ReloadSystemParts() override { steps.push_back("reload"); }
    HRESULT StoreNewFolder(FileOrganizationUnit*, bool, SimpleFolder*, CString&) override {
        return E_NOTIMPL;
    }
    HRESULT StoreFolderName(SimpleFolder*, FileOrganizationUnit*, bool, CString&) override {
        return E_NOTIMPL;
    }
    void GoOnline() override {}
    void GoTestMode() override {}
    void StopTestMode() override {}
    void GoOffline() override {}
    bool IsOnline() override { return online; }
    bool IsSimulate() override { return false; }
    void UpdateMainWindowTitle() override { steps.push_back("title"); }
    MessageBucket* GetMessagesBucket() override { return &bucket; }
};

DownloadModeServices* gModeServices = nullptr;
std::vector<bool> gAuditedPermissions;

void RunDownload() {
    gModeServices->steps.push_back("download");
    gModeServices->online = true;
}

void RecordPermission(bool enabled) {
    gAuditedPermissions.push_back(enabled);
}

class OICloseAndDownloadTest : public oiunitchange::UnitChangeTest {
protected:
    void SetUp() override {
        UnitChangeTest::SetUp();
        gModeServices = &services;
        gAuditedPermissions.clear();
        SetOIProjectServices(&services);
        SetOIDownloadPermissionAudit(RecordPermission);
    }
    void TearDown() override {
        SetOIDownloadAndGoOnlineCommand(nullptr);
        SetOIDownloadPermissionAudit(nullptr);
        SetOIProjectServices(nullptr);
        gModeServices = nullptr;
        UnitChangeTest::TearDown();
    }
    // Permission granted the given number of milliseconds before now (negative: after it).
    void GrantBefore(int64_t milliseconds) {
        TimeValue now{};
        UTChandl::Instance()->GetUTCTime(now);
        int64_t stamp = static_cast<int64_t>(now.day) * 86400000 + now.ms - milliseconds;
        scope.SetDownloadAllowedTime(static_cast<uint32_t>(stamp / 86400000),
                                     static_cast<uint32_t>(stamp % 86400000));
    }

    DownloadModeServices services;
};

TEST_F(OICloseAndDownloadTest, ThePermissionLastsJustUnderFourHours) {
    const TimeValue now{20000, 3600000};
    struct Case {
        const char* what;
        uint32_t day, millisecond;
        bool permitted;
    } cases[] = {
        {"none", 0, 0, false},
        {"3h59m ago", 19999, 75660000, true},
        {"one millisecond ago", 20000, 3599999, true},
        {"across midnight, 2h ago", 19999, 82800000, true},
        {"exactly 4h ago", 19999, 75600000, false},
        {"the same moment", 20000, 3600000, false},
        {"in the future", 20000, 3600001, false},
        {"a day ago", 19999, 3600000, false},
    };
    for (const Case& c : cases) {
        gAuditedPermissions.clear();
        scope.SetDownloadAllowedTime(c.day, c.millisecond);
        EXPECT_EQ(IsDownloadPermitted(scope, now), c.permitted) << c.what;
        uint32_t day = 0, millisecond = 0;
        scope.GetDownloadAllowedTime(day, millisecond);
        const bool kept = day == c.day && millisecond == c.millisecond;
        EXPECT_EQ(kept, c.permitted || (c.day == 0 && c.millisecond == 0)) << c.what;
        // Only a permission that was there and expired is recorded as switched off.
        EXPECT_EQ(gAuditedPermissions, kept ? std::vector<bool>{} : std::vector<bool>{false}) << c.what;
    }
}

TEST_F(OICloseAndDownloadTest, DownloadRunsOnlyWithPermissionAndCommand) {
    std::u16string messages;
    bool isOnline = false;
    SetOIDownloadAndGoOnlineCommand(RunDownload);
    EXPECT_EQ(DownloadAndGoOnline(&scope, &isOnline, &messages), E_NOTIMPL);

    GrantBefore(60000);
    SetOIDownloadAndGoOnlineCommand(nullptr);
    EXPECT_EQ(DownloadAndGoOnline(&scope, &isOnline, &messages), E_NOTIMPL);
    SetOIDownloadAndGoOnlineCommand(RunDownload);
    model.userAllowed = false;
    EXPECT_EQ(DownloadAndGoOnline(&scope, &isOnline, &messages), E_ACCESSDENIED);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoPermission));
    model.userAllowed = true;
    EXPECT_EQ(DownloadAndGoOnline(&scope, &isOnline, nullptr), E_INVALIDARG);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoMessagesArgument));
    EXPECT_TRUE(services.steps.empty());

    EXPECT_EQ(DownloadAndGoOnline(&scope, &isOnline, &messages), S_OK);
    EXPECT_TRUE(isOnline);
    EXPECT_EQ(services.steps, (std::vector<std::string>{"download", "title"}));
    EXPECT_NE(messages.find(u"Messages"), std::u16string::npos);

    // An expired permission is gone for good.
    GrantBefore(4 * 3600000 + 1000);
    EXPECT_EQ(DownloadAndGoOnline(&scope, &isOnline, &messages), E_NOTIMPL);
    uint32_t day = 1, millisecond = 1;
    scope.GetDownloadAllowedTime(day, millisecond);
    EXPECT_EQ(day + millisecond, 0u);
}

TEST_F(OICloseAndDownloadTest, ClosingResetsTheProjectAndAlwaysSucceeds) {
    EXPECT_EQ(CloseProject(&scope), S_OK);
    EXPECT_EQ(CloseProject(nullptr), S_OK);
    EXPECT_EQ(services.steps, (std::vector<std::string>{"reload", "reload"}));
}

} // namespace
