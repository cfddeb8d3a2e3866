#include "runtime/system/host/permission_manager.h"

#include "platform/security/user_security.h"
#include "runtime/base/pstring.h"
#include "runtime/system/logs/message_box.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ps = platform::security;

namespace {

constexpr GUID kPump{0x11111111, 0x2222, 0x3333, {4, 5, 6, 7, 8, 9, 10, 11}};
constexpr GUID kValve{0x11111111, 0x2222, 0x3333, {4, 5, 6, 7, 8, 9, 10, 12}};

// The host's user-security interface as a test sets it up: it refuses what it is told to refuse and
// counts what it is asked.
class TestSecurity final : public IUserSecurity {
public:
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = this;
        return S_OK;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }

    HRESULT HasPermission(int32_t operation, GUID object, int32_t* allowed) override {
        asked.emplace_back(object, operation);
        if (failQuery)
            return E_FAIL;
        *allowed = refused.count({object.Data4[7], operation}) ? 0 : 1;
        return S_OK;
    }
    HRESULT GetUserInfo(std::u16string* user, std::u16string* display, std::u16string* account) override {
        *user = userName;
        *display = displayName;
        *account = accountName;
        return S_OK;
    }
    HRESULT IsPermissionCheckingAvailable(int32_t* value) override {
        *value = available;
        return S_OK;
    }
    HRESULT IsAuthorized(const std::u16string& account, int32_t* authorized) override {
        authorisedAsked = account;
        *authorized = authorise;
        return S_OK;
    }
    HRESULT LogOverDialog(const std::u16string& title, const std::u16string&, const std::u16string&,
                          std::u16string* newUser, int32_t* success) override {
        dialogTitle = title;
        *newUser = logOverUser;
        *success = logOverSuccess;
        return logOverResult;
    }

    std::vector<std::pair<GUID, int32_t>> asked;
    std::map<std::pair<uint8_t, int32_t>, bool> refused; // by the object's last byte and the code
    bool failQuery = false;
    int32_t available = 1;
    std::u16string userName = u"jdoe", displayName = u"Jane Doe", accountName = u"PLANT\\jdoe";
    int32_t authorise = 1;
    std::u16string authorisedAsked;
    std::u16string logOverUser = u"supervisor";
    int32_t logOverSuccess = 1;
    HRESULT logOverResult = S_OK;
    std::u16string dialogTitle;
};

class TestLogOver final : public ILogOver {
public:
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = this;
        return S_OK;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT IsLogOverEnabled(int32_t* value) override {
        *value = enabled;
        return result;
    }
    int32_t enabled = 1;
    HRESULT result = S_OK;
};

TestSecurity* gSecurity = nullptr;
TestLogOver* gLogOver = nullptr;
int gSecurityObtained = 0;
bool gPlatformReachable = true;
uint32_t gTick = 1000;
int32_t gOnline = 0;
std::vector<std::string> gPermissionBoxes;
std::vector<std::string> gEvents;

// Log-over enters a background level of the scheduler when it runs on the scheduler's main thread.
// Other tests of this executable leave the scheduler running with whatever its timer holds, so these
// tests log over from a thread of their own, where the level is not entered.
bool LogOverFromWorker(CPermissionManager* manager) {
    bool result = false;
    std::thread([&] { result = manager->LogOverUser(); }).join();
    return result;
}

class PermissionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSecurity = &security_;
        gLogOver = &logOver_;
        gSecurityObtained = 0;
        gPlatformReachable = true;
        gTick = 1000;
        gOnline = 0;
        gPermissionBoxes.clear();
        gEvents.clear();
        ps::SetUserSecuritySource([](IUserSecurity** out) {
            ++gSecurityObtained;
            *out = gPlatformReachable ? gSecurity : nullptr;
            return gPlatformReachable ? S_OK : E_FAIL;
        });
        ps::SetLogOverSource([](ILogOver** out) {
            *out = gPlatformReachable ? gLogOver : nullptr;
            return gPlatformReachable ? S_OK : E_FAIL;
        });
        PermissionManagerHooks hooks;
        hooks.tickCount = [] { return gTick; };
        hooks.onlineState = [] { return gOnline; };
        hooks.beginModal = [] { gEvents.push_back("modal"); };
        hooks.endModal = [] { gEvents.push_back("modeless"); };
        hooks.auditLogOver = [](bool ok, const char* user) {
            gEvents.push_back(std::string("audit ") + (ok ? "1 " : "0 ") + user);
        };
        SetPermissionManagerHooks(hooks);
        SetSystemMessageBox([](const char* text, const char* caption, MessageBoxIcon, bool) {
            gPermissionBoxes.push_back(std::string(caption) + ": " + text);
        });
    }
    void TearDown() override {
        ShutdownPermissionManager(3);
        ps::SetUserSecuritySource(nullptr);
        ps::SetLogOverSource(nullptr);
        SetPermissionManagerHooks(PermissionManagerHooks());
        SetSystemMessageBox(nullptr);
    }

    TestSecurity security_;
    TestLogOver logOver_;
};

TEST_F(PermissionManagerTest, AnswersAreCachedPerObjectAndOperationForOneMinute) {
    CPermissionManager* manager = CPermissionManager::Instance();
    EXPECT_TRUE(manager->HasPermission(kPump, 0));
    EXPECT_TRUE(manager->HasPermission(kPump, 1));
    ASSERT_EQ(security_.asked.size(), 2u);
    EXPECT_EQ(security_.asked[0].second, 1); // operations 0..6 are the platform's 1..7
    EXPECT_EQ(security_.asked[1].second, 2);

    gTick += 60000;
    EXPECT_TRUE(manager->HasPermission(kPump, 0));
    EXPECT_EQ(security_.asked.size(), 2u);

    gTick += 1;
    EXPECT_TRUE(manager->HasPermission(kPump, 0));
    EXPECT_EQ(security_.asked.size(), 3u);
    EXPECT_EQ(manager->CachedAnswers(), 1u); // both stale answers went, the new one came

    // A tick count that went back makes the answer stale as well.
    gTick -= 10;
    EXPECT_TRUE(manager->HasPermission(kPump, 0));
    EXPECT_EQ(security_.asked.size(), 4u);

    EXPECT_TRUE(manager->HasPermission(kValve, 6));
    EXPECT_EQ(security_.asked.back().second, 7);
    manager->HasPermission(kValve, 9); // no such operation: the platform is asked for code 0
    EXPECT_EQ(security_.asked.back().second, 0);
}

TEST_F(PermissionManagerTest, RefusalsAreHonouredAndCached) {
    security_.refused[{kValve.Data4[7], 3}] = true;
    CPermissionManager* manager = CPermissionManager::Instance();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(manager->HasPermission(kValve, 2));
        EXPECT_TRUE(manager->HasPermission(kValve, 1));
        EXPECT_TRUE(manager->HasPermission(kPump, 2));
    }
    EXPECT_EQ(security_.asked.size(), 3u);

    // A failed query counts as refused, cached like any answer.
    security_.failQuery = true;
    EXPECT_FALSE(manager->HasPermission(kPump, 5));
    EXPECT_FALSE(manager->HasPermission(kPump, 5));
    EXPECT_EQ(security_.asked.size(), 4u);
}

TEST_F(PermissionManagerTest, NullObjectsOnlineStateAndUnavailableChecking) {
    CPermissionManager* manager = CPermissionManager::Instance();
    EXPECT_FALSE(manager->HasPermission(GUID_NULL, 0));
    EXPECT_TRUE(security_.asked.empty());

    security_.refused[{kValve.Data4[7], 1}] = true;
    gOnline = 2;
    EXPECT_TRUE(manager->HasPermission(kValve, 0));
    EXPECT_TRUE(security_.asked.empty());
    gOnline = 1;
    EXPECT_FALSE(manager->HasPermission(kValve, 0));
    EXPECT_EQ(security_.asked.size(), 1u);

    security_.available = 0;
    EXPECT_FALSE(manager->IsPermissionCheckingAvailable());
    EXPECT_FALSE(manager->HasPermission(kPump, 0));
    EXPECT_EQ(manager->CachedAnswers(), 1u);
    security_.available = 1;
    EXPECT_TRUE(manager->IsPermissionCheckingAvailable());
    EXPECT_TRUE(manager->HasPermission(kPump, 0));
}

TEST_F(PermissionManagerTest, UnreachablePlatformRefusesEverything) {
    gPlatformReachable = false;
    CPermissionManager* manager = CPermissionManager::Instance();
    EXPECT_EQ(manager->GetUserName(), "");
    EXPECT_EQ(manager->GetUserDisplayName(), "");
    EXPECT_FALSE(manager->HasPermission(kPump, 0));
    EXPECT_FALSE(manager->IsPermissionCheckingAvailable());
    EXPECT_FALSE(manager->IsUserAuthorized());
    EXPECT_FALSE(LogOverFromWorker(manager));
    EXPECT_EQ(manager->CachedAnswers(), 0u);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(PermissionManagerTest, UserNamesComeFromThePlatformOrTheSystem) {
    security_.userName = u"J\u00FCrgen";
    security_.displayName = u"";
    CPermissionManager* manager = CPermissionManager::Instance();
    EXPECT_EQ(manager->GetUserName(), "J\xFCrgen");
    EXPECT_EQ(manager->GetUserDisplayName(), "J\xFCrgen");
    manager->AlertUserNotAllowed();
    ASSERT_EQ(gPermissionBoxes.size(), 1u);
    EXPECT_EQ(gPermissionBoxes[0], "Permissions: The user J\xFCrgen (J\xFCrgen) is not allowed to do this.");

    security_.userName = u"";
    security_.displayName = u"";
    EXPECT_EQ(manager->GetUserName().str(), ps::LocalLogonName());

    pStringHolder name(100), shortName(2);
    GetCurrentUserName(name);
    EXPECT_EQ(std::string(StringTextPtr(name), StringLength(name)), ps::LocalLogonName());
    security_.userName = u"operator";
    GetCurrentUserName(shortName);
    EXPECT_EQ(std::string(StringTextPtr(shortName), StringLength(shortName)), "op");
}

TEST_F(PermissionManagerTest, RefreshStartsTheCacheAfreshOnTheUserInterfaceThreadOnly) {
    CPermissionManager* manager = CPermissionManager::Instance();
    EXPECT_TRUE(manager->HasPermission(kPump, 0));
    EXPECT_EQ(manager->GetUserName(), "jdoe");
    EXPECT_EQ(manager->CachedAnswers(), 0u);
    EXPECT_TRUE(manager->HasPermission(kPump, 0));
    EXPECT_EQ(security_.asked.size(), 2u);

    // Another thread: no refresh, and the interface is obtained for that thread.
    security_.userName = u"other";
    int obtained = gSecurityObtained;
    CString seen;
    bool allowed = false;
    std::thread([&] {
        seen = manager->GetUserName();
        allowed = manager->HasPermission(kValve, 0);
    }).join();
    EXPECT_EQ(seen, "jdoe");
    EXPECT_TRUE(allowed);
    EXPECT_EQ(manager->CachedAnswers(), 2u);
    EXPECT_EQ(gSecurityObtained, obtained + 1);
    EXPECT_TRUE(manager->HasPermission(kValve, 0)); // back here: obtained again, answer from the cache
    EXPECT_EQ(gSecurityObtained, obtained + 2);
    EXPECT_EQ(security_.asked.size(), 3u);
}

TEST_F(PermissionManagerTest, FirstUseOffTheUserInterfaceThreadKeepsTheDefaultName) {
    CString name;
    std::thread([&] { name = CPermissionManager::Instance()->GetUserName(); }).join();
    EXPECT_EQ(name, "Unknown user");
    EXPECT_EQ(CPermissionManager::Instance()->GetUserName(), "jdoe");
}

TEST_F(PermissionManagerTest, AlertsByReason) {
    const struct {
        int32_t reason;
        const char* text;
    } cases[] = {
        {0, "You are not allowed to change this object."},
        {1, "You are not allowed to change this application."},
        {2, "You are not allowed to create or delete this object."},
        {3, "You are not allowed to download to the controller."},
        {4, "You are not allowed to do this."},
        {5, "This operation is not allowed while the controller is online."},
        {-1, "You are not allowed to do this."},
    };
    for (const auto& c : cases) {
        gPermissionBoxes.clear();
        CPermissionManager::PermissionAlert(c.reason);
        ASSERT_EQ(gPermissionBoxes.size(), 1u);
        EXPECT_EQ(gPermissionBoxes[0], std::string("Permissions: ") + c.text) << c.reason;
    }
    gPermissionBoxes.clear();
    CPermissionManager::AlertObjectNotAllowed("Pump 1");
    ASSERT_EQ(gPermissionBoxes.size(), 1u);
    EXPECT_EQ(gPermissionBoxes[0], "Permissions: You are not allowed to access Pump 1.");
}

TEST_F(PermissionManagerTest, AuthorisationAsksWithTheAccountName) {
    CPermissionManager* manager = CPermissionManager::Instance();
    EXPECT_TRUE(manager->IsUserAuthorized());
    EXPECT_EQ(security_.authorisedAsked, u"PLANT\\jdoe");
    security_.authorise = 0;
    EXPECT_FALSE(manager->IsUserAuthorized());
}

TEST_F(PermissionManagerTest, LogOverRunsThePlatformDialogModally) {
    CPermissionManager* manager = CPermissionManager::Instance();
    EXPECT_TRUE(LogOverFromWorker(manager));
    EXPECT_EQ(security_.dialogTitle, u"User authentication");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"modal", "audit 1 supervisor", "modeless"}));

    gEvents.clear();
    security_.logOverResult = E_FAIL;
    EXPECT_FALSE(LogOverFromWorker(manager));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"modal", "audit 0 supervisor", "modeless"}));
    security_.logOverResult = S_OK;
    security_.logOverSuccess = 0;
    EXPECT_FALSE(LogOverFromWorker(manager));
}

TEST_F(PermissionManagerTest, LogOverFlagAndItsFailure) {
    CPermissionManager* manager = CPermissionManager::Instance();
    EXPECT_TRUE(manager->LogOverEnabled());
    logOver_.result = E_FAIL;
    logOver_.enabled = 0;
    testing::internal::CaptureStdout();
    manager->RefreshUserContext();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(manager->LogOverEnabled()); // the previous flag stays
    EXPECT_NE(
        log.find("Could not check if LogOver is enabled in Vorl using NyStorageQuor. HRESULT = -2147467259"),
        std::string::npos)
        << log;
}

TEST_F(PermissionManagerTest, ShutDownDeletesTheManagerInPhaseThree) {
    CPermissionManager* first = CPermissionManager::Instance();
    first->HasPermission(kPump, 0);
    ShutdownPermissionManager(0);
    EXPECT_EQ(CPermissionManager::Instance()->CachedAnswers(), 1u);
    ShutdownPermissionManager(3);
    EXPECT_EQ(CPermissionManager::Instance()->CachedAnswers(), 0u);
}

// Without a platform the local default lets the local user do everything.
TEST(PermissionManagerDefaultTest, LocalUserMayDoEverything) {
    CPermissionManager* manager = CPermissionManager::Instance();
    EXPECT_TRUE(manager->HasPermission(kPump, 0));
    EXPECT_TRUE(manager->HasPermission(kPump, 6));
    EXPECT_EQ(manager->GetUserName().str(), ps::LocalLogonName());
    EXPECT_TRUE(manager->IsUserAuthorized());
    EXPECT_FALSE(LogOverFromWorker(manager));
    EXPECT_FALSE(manager->LogOverEnabled());
    ShutdownPermissionManager(3);
}

} // namespace
