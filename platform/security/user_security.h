#pragma once
// The hosting platform's user-security interfaces as the system reaches them: who is logged on, what
// he may do with each stored object, and the log-over of another user. The platform's storage
// registers where they come from; without a platform the local default answers: one user on his own
// machine, who may do everything with his objects, and no log-over.

#include "platform/access/component.h"

#include <cstdint>
#include <string>

inline constexpr IID IID_IUserSecurity{
    0x0044CFA2, 0xFA4E, 0x44FA, {0x8D, 0xF0, 0x38, 0x45, 0xBC, 0xF1, 0x1A, 0xA0}};
inline constexpr IID IID_ILogOver{
    0x72DF3FB6, 0x3FA6, 0x43A6, {0xA1, 0x98, 0x68, 0x96, 0x8F, 0xF1, 0xF0, 0xB6}};

class IUserSecurity : public IUnknown {
public:
    // Operation 1..7 on the object; *allowed is nonzero when the current user may do it.
    virtual HRESULT HasPermission(int32_t operation, GUID object, int32_t* allowed) = 0;
    // Any of the three may be empty; the account name is "domain\user".
    virtual HRESULT GetUserInfo(std::u16string* userName, std::u16string* displayName,
                                std::u16string* accountName) = 0;
    virtual HRESULT IsPermissionCheckingAvailable(int32_t* available) = 0;
    virtual HRESULT IsAuthorized(const std::u16string& accountName, int32_t* authorized) = 0;
    // Asks for another user's log-over; *newUser names him, *success tells whether it succeeded.
    virtual HRESULT LogOverDialog(const std::u16string& title, const std::u16string& prompt,
                                  const std::u16string& text, std::u16string* newUser, int32_t* success) = 0;

protected:
    ~IUserSecurity() = default;
};

class ILogOver : public IUnknown {
public:
    virtual HRESULT IsLogOverEnabled(int32_t* enabled) = 0;

protected:
    ~ILogOver() = default;
};

namespace platform::security {

// Each call hands out a new reference, valid on the calling thread only.
using UserSecuritySource = HRESULT (*)(IUserSecurity** out);
using LogOverSource = HRESULT (*)(ILogOver** out);
// Nil restores the local default.
void SetUserSecuritySource(UserSecuritySource source);
void SetLogOverSource(LogOverSource source);
HRESULT GetUserSecurity(IUserSecurity** out);
HRESULT GetLogOver(ILogOver** out);

// The local user as the system's account database knows him (UTF-8): the login name, the full name
// of the account (empty when it has none), and "host\login".
std::string LocalLogonName();
std::string LocalDisplayName();
std::string LocalAccountName();

// The UTF-16 form of a UTF-8 text (invalid sequences become U+FFFD).
std::u16string Utf8ToUtf16(const std::string& text);

} // namespace platform::security
