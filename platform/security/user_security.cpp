#include "platform/security/user_security.h"



#include "platform/os/hook_ledger.h"

#include <atomic>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform::security {

namespace {

std::atomic<UserSecuritySource> gSecuritySource{nullptr};
std::atomic<LogOverSource> gLogOverSource{nullptr};

const passwd* Account() {
    thread_local passwd entry;
    thread_local std::vector<char> buffer(4096);
    passwd* result = nullptr;
    while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE &&
           buffer.size() < 1 << 20)
        buffer.resize(buffer.size() * 2);
    return result;
}

bool SameAccount(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
        char16_t y = b[i] >= u'a' && b[i] <= u'z' ? b[i] - 32 : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Objects of the local default live for the whole process; references are counted but never end it.
class LocalUserSecurity final : public IUserSecurity {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IUserSecurity) {
            *out = static_cast<IUserSecurity*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }

    HRESULT HasPermission(int32_t operation, GUID, int32_t* allowed) override {
        if (!allowed)
            return E_POINTER;
        *allowed = operation >= 1 && operation <= 7 ? 1 : 0;
        return S_OK;
    }
    HRESULT GetUserInfo(std::u16string* userName, std::u16string* displayName,
                        std::u16string* accountName) override {
        if (!userName || !displayName || !accountName)
            return E_POINTER;
        *userName = Utf8ToUtf16(LocalLogonName());
        *displayName = Utf8ToUtf16(LocalDisplayName());
        *accountName = Utf8ToUtf16(LocalAccountName());
        return S_OK;
    }
    HRESULT IsPermissionCheckingAvailable(int32_t* available) override {
        if (!available)
            return E_POINTER;
        *available = 1;
        return S_OK;
    }
    HRESULT IsAuthorized(const std::u16string& accountName, int32_t* authorized) override {
        if (!authorized)
            return E_POINTER;
        *authorized = SameAccount(accountName, Utf8ToUtf16(LocalAccountName())) ? 1 : 0;
        return S_OK;
    }
    // A single local user has nobody to hand over to.
    HRESULT LogOverDialog(const std::u16string&, const std::u16string&, const std::u16string&,
                          std::u16string*, int32_t*) override {
        return E_NOTIMPL;
    }
};

class LocalLogOver final : public ILogOver {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ILogOver) {
            *out = static_cast<ILogOver*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT IsLogOverEnabled(int32_t* enabled) override {
        if (!enabled)
            return E_POINTER;
        *enabled = 0;
        return S_OK;
    }
};

LocalUserSecurity gLocalSecurity;
LocalLogOver gLocalLogOver;

} // namespace

void SetUserSecuritySource(UserSecuritySource source) {
    NoteHookSlot("SetUserSecuritySource", source != nullptr);
    gSecuritySource.store(source);
}

void SetLogOverSource(LogOverSource source) {
    NoteHookSlot("SetLogOverSource", source != nullptr);
    gLogOverSource.store(source);
}

HRESULT GetUserSecurity(IUserSecurity** out) {
    if (!out)
        return E_POINTER;
    if (UserSecuritySource source = gSecuritySource.load())
        return source(out);
    *out = &gLocalSecurity;
    return S_OK;
}

HRESULT GetLogOver(ILogOver** out) {
    if (!out)
        return E_POINTER;
    if (LogOverSource source = gLogOverSource.load())
        return source(out);
    *out = &gLocalLogOver;
    return S_OK;
}

std::string LocalLogonName() {
    if (const passwd* account = Account())
        return account->pw_name ? account->pw_name : "";
    return "";
}

std::string LocalDisplayName() {
    const passwd* account = Account();
    if (!account || !account->pw_gecos)
        return "";
    // The full name is the first field of the comment.
    std::string gecos = account->pw_gecos;
    return gecos.substr(0, gecos.find(','));
}

std::string LocalAccountName() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    return std::string(host) + "\\" + LocalLogonName();
}

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    for (size_t i = 0; i < text.size();) {
        unsigned char c = byte(i);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        uint32_t code = 0xFFFD;
        if (length == 0) {
            ++i;
        } else {
            uint32_t value = length == 1 ? c : c & (0xFFu >> (length + 1));
            size_t k = 1;
            for (; k < length && i + k < text.size() && (byte(i + k) & 0xC0) == 0x80; ++k)
                value = value << 6 | (byte(i + k) & 0x3F);
            if (k == length)
                code = value;
            i += k;
        }
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = 0xFFFD;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

} // namespace platform::security
