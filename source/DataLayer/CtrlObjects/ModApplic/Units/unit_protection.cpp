#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_protection.h"

#include "platform/crypto/crypto.h"
#include "runtime/base/password_encoder.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/logs/settings.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/protection_actions.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kPlainFormMaxLength = 50;
constexpr size_t kKeyFormMaxLength = 99;
constexpr int32_t kRecheckCalls = 10;
constexpr int64_t kRecheckMilliseconds = 3000;

int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t (*gProtectionClock)() = &SteadyMilliseconds;
int32_t gRecheckCounter = -1;
int64_t gRecheckStart = 0;

// Equal length and equal bytes, looking at every byte whatever the first difference.
bool SecretsEqual(const char* a, size_t lengthA, const char* b, size_t lengthB) {
    unsigned char difference = lengthA == lengthB ? 0 : 1;
    const size_t length = lengthA > lengthB ? lengthA : lengthB;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char x = i < lengthA ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < lengthB ? static_cast<unsigned char>(b[i]) : 0;
        difference |= x ^ y;
    }
    return difference == 0;
}

bool MatchesStored(const std::string& candidate, const CString& stored) {
    return SecretsEqual(candidate.data(), candidate.size(), stored.GetString(), stored.GetLength());
}

// The encoder's form of the text; empty result and false when the encoder fails.
bool EncodedForm(const CString& text, int32_t mode, std::string& encoded) {
    char buffer[kPasswordBufferSize] = {};
    std::strncpy(buffer, text.GetString(), kPasswordMaxLength);
    PasswordEncoder encoder;
    const bool ok = encoder.EncodePassword(buffer, mode);
    if (ok)
        encoded = buffer;
    platform::crypto::Cleanse(buffer, sizeof buffer);
    return ok;
}

// The text enciphered under the installation's key text, each byte as "%X".
bool KeyEncryptedForm(const CString& text, std::string& encoded) {
    const char* keyText = GetEnvRef(kProtectionKeyTextSetting);
    if (keyText == nullptr || *keyText == '\0')
        return false;
    auto context = platform::crypto::Context::Acquire();
    if (!context)
        return false;
    uint8_t key[platform::crypto::kMd5Size];
    std::string bytes(text.GetString(), text.GetLength());
    bool ok = context->Md5(keyText, std::strlen(keyText), key) &&
              context->Rc4(key, sizeof key, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    platform::crypto::Cleanse(key, sizeof key);
    if (ok) {
        char hex[4];
        for (unsigned char byte : bytes) {
            std::snprintf(hex, sizeof hex, "%X", byte);
            encoded += hex;
        }
    }
    platform::crypto::Cleanse(bytes.data(), bytes.size());
    return ok && encoded.size() <= kKeyFormMaxLength;
}

// Printable in the system code page (Windows-1252): its five unassigned codes are not.
bool IsPasswordCharacter(unsigned char c) {
    if (c < 0x20 || c == 0x7F)
        return false;
    return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

int32_t CountCharacterClasses(const CString& text) {
    bool lower = false, upper = false, digit = false, other = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z')
            lower = true;
        else if (c >= 'A' && c <= 'Z')
            upper = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            other = true;
    }
    return int32_t{lower} + int32_t{upper} + int32_t{digit} + int32_t{other};
}

} // namespace

bool FileOrganizationUnit::CheckPassword(const CString& text) const {
    std::string candidate;
    bool match = EncodedForm(text, 1, candidate) && MatchesStored(candidate, password_);
    if (!match && static_cast<size_t>(text.GetLength()) <= kPlainFormMaxLength) {
        candidate.clear();
        match = EncodedForm(text, 0, candidate) && MatchesStored(candidate, password_);
        candidate.clear();
        if (!match)
            match = KeyEncryptedForm(text, candidate) && MatchesStored(candidate, password_);
    }
    platform::crypto::Cleanse(candidate.data(), candidate.size());
    return match;
}

namespace {

// A secret's working copy, wiped when it goes.
class WipedText {
public:
    explicit WipedText(const CountedString* s) {
        if (s != nullptr)
            pStringToCString(s, text_);
    }
    ~WipedText() {
        if (const int length = text_.GetLength(); length > 0)
            platform::crypto::Cleanse(text_.GetBuffer(length), static_cast<size_t>(length));
    }
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    const CString& Text() const { return text_; }

private:
    CString text_;
};

} // namespace

bool FileOrganizationUnit::SetPasswordFromString(const CountedString* text, bool alreadyProtected) {
    const WipedText copy(text);
    return SetPassword(copy.Text(), alreadyProtected);
}

bool FileOrganizationUnit::CheckPasswordFromString(const CountedString* text) const {
    const WipedText copy(text);
    return CheckPassword(copy.Text());
}

void FileOrganizationUnit::SetProtectionOverridden(int32_t state) {
    if (state == overridden_)
        return;
    overridden_ = state;
    if (IsLibraryUnit())
        static_cast<LibraryUnit*>(this)->ResetCompiledCache();
}

FileOrganizationUnit* FindProtectingUnit(const ObjType* type) {
    while (type != nullptr) {
        if (SourceCodeUnit* unit = type->GetOwningUnit())
            return unit;
        if (type->IsReusable())
            return nullptr;
        type = type->GetOwnerType();
    }
    return nullptr;
}

bool IsProtectedAndNotOverridden(const ObjType* type) {
    if (type == nullptr)
        return false;
    if (gRecheckCounter == -1)
        gRecheckStart = gProtectionClock();
    FileOrganizationUnit* unit = FindProtectingUnit(type);
    if (unit == nullptr)
        return type->IsProtected();
    const int32_t overridden = unit->GetOverriddenState();
    if (overridden == 1) {
        ++gRecheckCounter;
        if (gRecheckCounter > kRecheckCalls && gProtectionClock() - gRecheckStart > kRecheckMilliseconds) {
            gRecheckCounter = 0;
            gRecheckStart = gProtectionClock();
            if (!unit->CheckPassword(unit->GetEnteredPassword())) {
                mPrint(2, "Entered password is not valid. Protection is not overridden anymore");
                unit->SetProtectionOverridden(0);
            }
        }
    }
    return type->IsProtected() && overridden == 0;
}

bool IsVisibleOrOverridden(const ObjType* type) {
    FileOrganizationUnit* unit = type != nullptr ? FindProtectingUnit(type) : nullptr;
    if (unit == nullptr)
        return false;
    return unit->GetOverriddenState() == 1 || type->GetShown();
}

void SetProtectionRecheckClock(int64_t (*clock)()) {
    gProtectionClock = clock != nullptr ? clock : &SteadyMilliseconds;
    gRecheckCounter = -1;
}

PasswordOutcome AcceptPasswordEntry(FileOrganizationUnit& unit, const CString& entry) {
    if (!unit.UserAllowed(0))
        return PasswordOutcome::NoPermission;
    if (entry.IsEmpty())
        return PasswordOutcome::Ignored;
    unit.SetEnteredPassword(entry);
    const bool right = unit.CheckPassword(entry);
    if (!right && unit.HasPassword())
        unit.CountFailedPassword();
    if (unit.IsPasswordLocked())
        return PasswordOutcome::Locked;
    if (right) {
        unit.SetVerified(true);
        return PasswordOutcome::Accepted;
    }
    unit.SetVerified(false);
    if (!unit.HasPassword()) {
        unit.SetWrongEntries(0);
        return PasswordOutcome::MustEnter;
    }
    return PasswordOutcome::NotCorrect;
}

PasswordOutcome CheckNewPassword(const CString& newPassword, const CString& repeated) {
    if (newPassword.GetLength() < kPasswordMinLength)
        return PasswordOutcome::TooShort;
    for (int i = 0; i < newPassword.GetLength(); ++i)
        if (!IsPasswordCharacter(static_cast<unsigned char>(newPassword[i])))
            return PasswordOutcome::InvalidCharacter;
    if (CountCharacterClasses(newPassword) < 3)
        return PasswordOutcome::TooFewClasses;
    if (!SecretsEqual(newPassword.GetString(), newPassword.GetLength(), repeated.GetString(),
                      repeated.GetLength()))
        return PasswordOutcome::NotVerified;
    return PasswordOutcome::Accepted;
}

PasswordOutcome ChangePassword(FileOrganizationUnit& unit, const CString& oldPassword,
                               const CString& newPassword, const CString& repeated) {
    if (!unit.UserAllowed(0))
        return PasswordOutcome::NoPermission;
    if (unit.HasPassword() && !unit.CheckPassword(oldPassword)) {
        unit.CountFailedPassword();
        if (!unit.IsPasswordLocked())
            return PasswordOutcome::NotCorrect;
        unit.SetProtectionOverridden(0);
        unit.SetVerified(false);
        return PasswordOutcome::Locked;
    }
    const PasswordOutcome rules = CheckNewPassword(newPassword, repeated);
    if (rules != PasswordOutcome::Accepted)
        return rules;
    unit.SetWrongEntries(0);
    const CString stored = unit.GetPassword();
    if (!unit.SetPassword(newPassword, false))
        return PasswordOutcome::NotCorrect;
    // The storage writers see the unit verified while it is written.
    unit.SetVerified(true);
    const HRESULT written = WriteProtectedUnit(unit);
    unit.SetVerified(false);
    if (written < 0) {
        unit.SetPassword(stored, true);
        return PasswordOutcome::NotStored;
    }
    return PasswordOutcome::Accepted;
}

const char* PasswordOutcomeTextKey(PasswordOutcome outcome) {
    switch (outcome) {
    case PasswordOutcome::MustEnter:
        return "PASWDERRMUSTENTERPASSWORD";
    case PasswordOutcome::NotCorrect:
        return "PASWDERRNOTCORRECT";
    case PasswordOutcome::Locked:
        return "PASWDERRNOTCORRECTLOCKED";
    case PasswordOutcome::TooShort:
        return "PASWDERRSHORT";
    case PasswordOutcome::InvalidCharacter:
        return "INVALIDCHARACTERINSTRING";
    case PasswordOutcome::NotVerified:
        return "PASWDERRVERIFY";
    default:
        return "";
    }
}

ProtectionControls GetProtectionControls(FileOrganizationUnit& unit, bool onlineOrTestMode) {
    ProtectionControls controls;
    const bool unlocked = !unit.IsPasswordLocked();
    controls.overrideBox = unlocked;
    const bool isSystemLibrary = unit.IsLibraryUnit() && static_cast<LibraryUnit&>(unit).IsSystemLibrary();
    controls.setPassword = unlocked && !unit.IsClosedOrReleased() && unit.CanModify(kModifyIgnorePassword) &&
                           !onlineOrTestMode && !isSystemLibrary;
    controls.removePassword = controls.setPassword && unit.HasPassword();
    return controls;
}
