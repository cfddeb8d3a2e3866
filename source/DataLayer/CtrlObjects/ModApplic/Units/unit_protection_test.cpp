#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_protection.h"

#include "platform/crypto/crypto.h"
#include "runtime/base/password_encoder.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using project_test::ProjectFixture;

class Protection : public ProjectFixture {
protected:
    ~Protection() override {
        SetProtectionRecheckClock(nullptr);
        unsetenv(kProtectionKeyTextSetting);
    }
    static int64_t FakeNow() { return now; }
    static inline int64_t now = 0;
};

std::string Encoded(const char* text, int32_t mode) {
    char buffer[kPasswordBufferSize] = {};
    std::strncpy(buffer, text, kPasswordMaxLength);
    PasswordEncoder encoder;
    EXPECT_TRUE(encoder.EncodePassword(buffer, mode));
    return buffer;
}

TEST_F(Protection, EachStoredFormOfThePasswordIsAccepted) {
    LibraryUnit* library = AddLibrary("Lib");
    EXPECT_TRUE(library->CheckPassword("")); // no password: only the empty text matches
    EXPECT_FALSE(library->CheckPassword("x"));

    ASSERT_TRUE(library->SetPassword("Secret.42", false));
    EXPECT_TRUE(library->CheckPassword("Secret.42"));
    EXPECT_FALSE(library->CheckPassword("secret.42"));
    EXPECT_FALSE(library->CheckPassword("Secret.4"));

    library->SetPassword(Encoded("Older.form1", 0).c_str(), true);
    EXPECT_TRUE(library->CheckPassword("Older.form1"));
    // Past 50 characters only the current form is compared.
    const std::string longText(51, 'a');
    library->SetPassword(Encoded(longText.c_str(), 0).c_str(), true);
    EXPECT_FALSE(library->CheckPassword(longText.c_str()));
    library->SetPassword(Encoded(longText.c_str(), 1).c_str(), true);
    EXPECT_TRUE(library->CheckPassword(longText.c_str()));

    // The key-encrypted form: bytes as "%X" (no leading zero), under the installation's key text.
    library->SetPassword("Nothing", true);
    EXPECT_FALSE(library->CheckPassword("abc"));
    setenv(kProtectionKeyTextSetting, "0123456789ABCDEF0123456789ABCDEF", 1);
    std::string stored;
    auto context = platform::crypto::Context::Acquire();
    ASSERT_TRUE(context);
    uint8_t key[platform::crypto::kMd5Size];
    const char* keyText = "0123456789ABCDEF0123456789ABCDEF";
    ASSERT_TRUE(context->Md5(keyText, std::strlen(keyText), key));
    uint8_t bytes[] = {'K', 'e', 'y', '.', '9'};
    ASSERT_TRUE(context->Rc4(key, sizeof key, bytes, sizeof bytes));
    for (uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%X", byte);
        stored += hex;
    }
    library->SetPassword(stored.c_str(), true);
    EXPECT_TRUE(library->CheckPassword("Key.9"));
    EXPECT_FALSE(library->CheckPassword("Key.8"));
}

// The counted-string forms set and check the same stored password; nil is the empty text.
TEST_F(Protection, CountedStringFormsMatchThePlainOnes) {
    LibraryUnit* library = AddLibrary("Lib");
    pString text = __CreateString(0, "Secret.42");
    pString wrong = __CreateString(0, "Secret.43");
    ASSERT_TRUE(library->SetPasswordFromString(text, false));
    EXPECT_TRUE(library->CheckPassword("Secret.42"));
    EXPECT_TRUE(library->CheckPasswordFromString(text));
    EXPECT_FALSE(library->CheckPasswordFromString(wrong));
    EXPECT_FALSE(library->CheckPasswordFromString(nullptr));
    ASSERT_TRUE(library->SetPasswordFromString(nullptr, false));
    EXPECT_FALSE(library->HasPassword()) << "the empty text removes the password";
    EXPECT_TRUE(library->CheckPasswordFromString(nullptr));
    DisposeElem(&text);
    DisposeElem(&wrong);
}

TEST_F(Protection, TheTypeChecksFollowTheUnitOrTheProtectedFlagAlone) {
    LibraryUnit* library = AddLibrary("Lib");
    auto* type = new FBType(pou_test::Id("Motor"));
    library->GetTypeDefs()->Insert(type);
    type->SetProtected(true);
    type->SetShown(false);
    EXPECT_TRUE(IsProtectedAndNotOverridden(type));
    EXPECT_FALSE(IsVisibleOrOverridden(type));
    library->SetProtectionOverridden(1);
    EXPECT_FALSE(IsProtectedAndNotOverridden(type));
    EXPECT_TRUE(IsVisibleOrOverridden(type));

    auto* loose = new FBType(pou_test::Id("Loose"));
    loose->SetProtected(true);
    EXPECT_TRUE(IsProtectedAndNotOverridden(loose));
    EXPECT_FALSE(IsVisibleOrOverridden(loose));
    loose->SetProtected(false);
    EXPECT_FALSE(IsProtectedAndNotOverridden(loose));
    delete loose;
}

TEST_F(Protection, AnOverrideEndsWhenTheEnteredPasswordNoLongerMatches) {
    SetProtectionRecheckClock(&FakeNow);
    now = 1000;
    LibraryUnit* library = AddLibrary("Lib");
    auto* type = new FBType(pou_test::Id("Motor"));
    library->GetTypeDefs()->Insert(type);
    type->SetProtected(true);
    library->SetPassword("First.pass1", false);
    library->SetEnteredPassword("First.pass1");
    library->SetProtectionOverridden(1);
    (void)IsProtectedAndNotOverridden(type); // the counting starts here
    library->SetPassword("Other.pass2", false);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(IsProtectedAndNotOverridden(type)) << i; // too early for a re-check
    EXPECT_EQ(library->GetOverriddenState(), 1);
    now += 3001;
    EXPECT_FALSE(IsProtectedAndNotOverridden(type)); // answers with the state read before
    EXPECT_EQ(library->GetOverriddenState(), 0);
    EXPECT_TRUE(IsProtectedAndNotOverridden(type));
}

TEST_F(Protection, ThePromptCountsWrongEntriesAndLocksAtThree) {
    LibraryUnit* open = AddLibrary("Open");
    EXPECT_EQ(AcceptPasswordEntry(*open, ""), PasswordOutcome::Ignored);
    open->SetWrongEntries(2);
    EXPECT_EQ(AcceptPasswordEntry(*open, "guess"), PasswordOutcome::MustEnter);
    EXPECT_EQ(open->GetWrongEntries(), 0);

    LibraryUnit* library = AddLibrary("Lib");
    library->SetPassword("Right.pass1", false);
    EXPECT_EQ(AcceptPasswordEntry(*library, "wrong1"), PasswordOutcome::NotCorrect);
    EXPECT_EQ(AcceptPasswordEntry(*library, "Right.pass1"), PasswordOutcome::Accepted);
    EXPECT_TRUE(library->IsPasswordVerified());
    EXPECT_EQ(AcceptPasswordEntry(*library, "wrong2"), PasswordOutcome::NotCorrect);
    EXPECT_FALSE(library->IsPasswordVerified());
    EXPECT_EQ(AcceptPasswordEntry(*library, "wrong3"), PasswordOutcome::Locked);
    EXPECT_EQ(AcceptPasswordEntry(*library, "Right.pass1"), PasswordOutcome::Locked);
    EXPECT_EQ(GetProtectionControls(*library, false).overrideBox, false);

    project_test::RefuseOperation(*open, 0);
    EXPECT_EQ(AcceptPasswordEntry(*open, "x"), PasswordOutcome::NoPermission);
}

TEST_F(Protection, NewPasswordsNeedLengthThreeClassesAndAnExactRepetition) {
    const struct {
        const char* first;
        const char* second;
        PasswordOutcome outcome;
    } cases[] = {
        {"Ab.4567", "Ab.4567", PasswordOutcome::TooShort},
        {"abcdefgh", "abcdefgh", PasswordOutcome::TooFewClasses},
        {"abcd1234", "abcd1234", PasswordOutcome::TooFewClasses},
        {"abcd.1234", "abcd.1234", PasswordOutcome::Accepted},
        {"abcd\t1234", "abcd\t1234", PasswordOutcome::InvalidCharacter},
        {"Abcd.1234", "abcd.1234", PasswordOutcome::NotVerified},
        {"\xe9t\xe9.1234", "\xe9t\xe9.1234", PasswordOutcome::Accepted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNewPassword(c.first, c.second), c.outcome) << c.first;
}

TEST_F(Protection, ChangingThePasswordChecksTheOldOneFirst) {
    LibraryUnit* library = AddLibrary("Lib");
    EXPECT_EQ(ChangePassword(*library, "", "New.pass12", "New.pass12"), PasswordOutcome::Accepted);
    EXPECT_TRUE(library->CheckPassword("New.pass12"));
    library->SetProtectionOverridden(1);
    library->SetVerified(true);
    EXPECT_EQ(ChangePassword(*library, "bad", "Next.pass1", "Next.pass1"), PasswordOutcome::NotCorrect);
    EXPECT_EQ(ChangePassword(*library, "bad", "Next.pass1", "Next.pass1"), PasswordOutcome::NotCorrect);
    EXPECT_EQ(ChangePassword(*library, "bad", "Next.pass1", "Next.pass1"), PasswordOutcome::Locked);
    EXPECT_EQ(library->GetOverriddenState(), 0);
    EXPECT_FALSE(library->IsPasswordVerified());
    EXPECT_TRUE(library->CheckPassword("New.pass12"));
    EXPECT_STREQ(PasswordOutcomeTextKey(PasswordOutcome::Locked), "PASWDERRNOTCORRECTLOCKED");
}

TEST_F(Protection, TheSetPasswordButtonNeedsAnOpenModifiableUnitOffline) {
    LibraryUnit* library = AddLibrary("Lib");
    library->SetReservationState(ReservedByMe);
    ProtectionControls controls = GetProtectionControls(*library, false);
    EXPECT_TRUE(controls.setPassword);
    EXPECT_FALSE(controls.removePassword);
    library->SetPassword("Some.pass1", false);
    EXPECT_TRUE(GetProtectionControls(*library, false).removePassword);
    EXPECT_FALSE(GetProtectionControls(*library, true).setPassword);
    library->SetState(kUnitReleased);
    EXPECT_FALSE(GetProtectionControls(*library, false).setPassword);
    library->SetState(kUnitOpen);
    library->SetSystemLibrary(true);
    EXPECT_FALSE(GetProtectionControls(*library, false).setPassword);
    library->SetSystemLibrary(false);
    library->SetReservationState(ReservedByOther);
    EXPECT_FALSE(GetProtectionControls(*library, false).setPassword);
}

} // namespace
