#include "platform/security/user_security.h"

#include <gtest/gtest.h>

namespace ps = platform::security;

namespace {

constexpr GUID kObject{0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

// Fills in a host's own interface for the test and puts the default back afterwards.
class UserSecurityTest : public ::testing::Test {
protected:
    void TearDown() override {
        ps::SetUserSecuritySource(nullptr);
        ps::SetLogOverSource(nullptr);
    }
};

TEST_F(UserSecurityTest, LocalUserMayDoEveryOperation) {
    IUserSecurity* security = nullptr;
    ASSERT_EQ(ps::GetUserSecurity(&security), S_OK);
    ASSERT_NE(security, nullptr);
    int32_t available = 0;
    EXPECT_EQ(security->IsPermissionCheckingAvailable(&available), S_OK);
    EXPECT_EQ(available, 1);
    for (int32_t operation = 0; operation <= 8; ++operation) {
        int32_t allowed = -1;
        EXPECT_EQ(security->HasPermission(operation, kObject, &allowed), S_OK);
        EXPECT_EQ(allowed, operation >= 1 && operation <= 7 ? 1 : 0) << operation;
    }
    EXPECT_EQ(security->HasPermission(1, kObject, nullptr), E_POINTER);
    void* same = nullptr;
    EXPECT_EQ(security->QueryInterface(IID_IUserSecurity, &same), S_OK);
    EXPECT_EQ(same, security);
    EXPECT_EQ(security->QueryInterface(IID_ILogOver, &same), E_NOINTERFACE);
    security->Release();
}

TEST_F(UserSecurityTest, LocalUserIsTheLoggedOnAccount) {
    IUserSecurity* security = nullptr;
    ASSERT_EQ(ps::GetUserSecurity(&security), S_OK);
    std::u16string user, display, account;
    ASSERT_EQ(security->GetUserInfo(&user, &display, &account), S_OK);
    EXPECT_FALSE(ps::LocalLogonName().empty());
    EXPECT_EQ(user, ps::Utf8ToUtf16(ps::LocalLogonName()));
    EXPECT_EQ(display, ps::Utf8ToUtf16(ps::LocalDisplayName()));
    EXPECT_EQ(account, ps::Utf8ToUtf16(ps::LocalAccountName()));
    EXPECT_NE(ps::LocalAccountName().find("\\" + ps::LocalLogonName()), std::string::npos);

    int32_t authorized = -1;
    EXPECT_EQ(security->IsAuthorized(account, &authorized), S_OK);
    EXPECT_EQ(authorized, 1);
    EXPECT_EQ(security->IsAuthorized(u"ELSEWHERE\\somebody", &authorized), S_OK);
    EXPECT_EQ(authorized, 0);

    std::u16string newUser;
    int32_t success = 1;
    EXPECT_EQ(security->LogOverDialog(u"t", u"p", u"x", &newUser, &success), E_NOTIMPL);
    security->Release();

    ILogOver* logOver = nullptr;
    ASSERT_EQ(ps::GetLogOver(&logOver), S_OK);
    int32_t enabled = -1;
    EXPECT_EQ(logOver->IsLogOverEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 0);
    logOver->Release();
}

TEST_F(UserSecurityTest, RegisteredSourceReplacesTheDefault) {
    ps::SetUserSecuritySource([](IUserSecurity** out) {
        *out = nullptr;
        return E_FAIL;
    });
    ps::SetLogOverSource([](ILogOver** out) {
        *out = nullptr;
        return E_FAIL;
    });
    IUserSecurity* security = nullptr;
    EXPECT_EQ(ps::GetUserSecurity(&security), E_FAIL);
    ILogOver* logOver = nullptr;
    EXPECT_EQ(ps::GetLogOver(&logOver), E_FAIL);
    EXPECT_EQ(ps::GetUserSecurity(nullptr), E_POINTER);
    ps::SetUserSecuritySource(nullptr);
    EXPECT_EQ(ps::GetUserSecurity(&security), S_OK);
}

TEST(Utf8ToUtf16Test, Conversions) {
    EXPECT_EQ(ps::Utf8ToUtf16("plain"), u"plain");
    EXPECT_EQ(ps::Utf8ToUtf16("J\xC3\xBCrgen"), u"J\u00FCrgen");
    EXPECT_EQ(ps::Utf8ToUtf16("\xE2\x82\xAC"), u"\u20AC");
    EXPECT_EQ(ps::Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(ps::Utf8ToUtf16("a\xFF"
                              "b"),
              u"a\uFFFDb");
    EXPECT_EQ(ps::Utf8ToUtf16("a\xC3"), u"a\uFFFD");
}

} // namespace
