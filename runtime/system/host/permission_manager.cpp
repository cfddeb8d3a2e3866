#include "runtime/system/host/permission_manager.h"

#include "platform/security/user_security.h"
#include "runtime/base/codepage_convert.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/scheduler/scheduler.h"

#include <cstring>
#include <ctime>
#include <unistd.h>

namespace ps = platform::security;

namespace {

constexpr int kSystemNameMax = 256;

CPermissionManager* gPermissionManager = nullptr;
PermissionManagerHooks gPermissionHooks;

// The user-interface texts of the manager; the language resources are a layer above.
const char* PermissionText(int id) {
    switch (id) {
    case 589:
        return "This operation is not allowed while the controller is online.";
    case 10040:
        return "You are not allowed to download to the controller.";
    case 10046:
        return "You are not allowed to create or delete this object.";
    case 10047:
        return "You are not allowed to change this object.";
    case 10048:
        return "Permissions";
    case 10053:
        return "You are not allowed to do this.";
    case 10054:
        return "Log over to another user.";
    case 10056:
        return "The new user takes over this session.";
    case 12061:
        return "The user %1 is not allowed to do this.";
    case 20536:
        return "User authentication";
    case 20644:
        return "Unknown user";
    case 22078:
        return "You are not allowed to change this application.";
    case 22113:
        return "You are not allowed to access %1.";
    default:
        return "";
    }
}

uint32_t ThreadIdent() {
    return static_cast<uint32_t>(gettid());
}

bool OnUserInterfaceThread() {
    if (gPermissionHooks.isUserInterfaceThread)
        return gPermissionHooks.isUserInterfaceThread();
    return gettid() == getpid();
}

uint32_t TickCount() {
    if (gPermissionHooks.tickCount)
        return gPermissionHooks.tickCount();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

CString Narrow(const std::u16string& text) {
    return CString(Utf16ToAnsi(text));
}

CString WithPlaceholder(int id, const CString& value) {
    CString text(PermissionText(id));
    text.Replace("%1", value.GetString());
    return text;
}

} // namespace

CPermissionManager::CPermissionManager() {
    m_userName = PermissionText(20644);
    m_displayName = m_userName;
}

CPermissionManager* CPermissionManager::Instance() {
    if (!gPermissionManager) {
        gPermissionManager = new CPermissionManager;
        gPermissionManager->RefreshUserContext();
    }
    return gPermissionManager;
}

CPermissionManager::~CPermissionManager() {
    if (gPermissionManager == this)
        gPermissionManager = nullptr;
    m_recent.clear();
    if (m_security)
        m_security->Release();
    if (m_logOver)
        m_logOver->Release();
}

bool CPermissionManager::AcquireSecurity() {
    if (m_security && m_securityThread == ThreadIdent())
        return true;
    if (m_security)
        m_security->Release();
    m_security = nullptr;
    if (ps::GetUserSecurity(&m_security) != S_OK || !m_security) {
        m_security = nullptr;
        return false;
    }
    m_securityThread = ThreadIdent();
    return true;
}

bool CPermissionManager::AcquireLogOver() {
    if (m_logOver && m_logOverThread == ThreadIdent())
        return true;
    if (m_logOver)
        m_logOver->Release();
    m_logOver = nullptr;
    if (ps::GetLogOver(&m_logOver) != S_OK || !m_logOver) {
        m_logOver = nullptr;
        return false;
    }
    m_logOverThread = ThreadIdent();
    return true;
}

void CPermissionManager::RefreshUserContext() {
    if (!OnUserInterfaceThread())
        return;
    m_userName.Empty();
    m_displayName.Empty();
    m_accountName.Empty();
    if (!AcquireSecurity())
        return;
    std::u16string user, display, account;
    if (m_security->GetUserInfo(&user, &display, &account) == S_OK) {
        m_userName = Narrow(user);
        m_displayName = Narrow(display);
        m_accountName = Narrow(account);
    }
    if (!m_userName.IsEmpty() && m_displayName.IsEmpty())
        m_displayName = m_userName;
    // The system's own names of the logged-on user where the platform gives none.
    if (m_userName.IsEmpty())
        m_userName = CString(Utf8ToAnsi(ps::LocalLogonName())).Left(kSystemNameMax);
    if (m_displayName.IsEmpty())
        m_displayName = CString(Utf8ToAnsi(ps::LocalDisplayName())).Left(kSystemNameMax);
    if (m_accountName.IsEmpty())
        m_accountName = CString(Utf8ToAnsi(ps::LocalAccountName())).Left(kSystemNameMax);
    m_recent.clear();

    if (!AcquireLogOver())
        return;
    int32_t enabled = 0;
    HRESULT hr = m_logOver->IsLogOverEnabled(&enabled);
    if (hr == S_OK)
        m_logOverEnabled = enabled != 0;
    else
        mPrint(0, "Could not check if LogOver is enabled in Vorl using NyStorageQuor. HRESULT = %d ",
               static_cast<int>(hr));
}

bool CPermissionManager::Lookup(const GUID& object, int32_t operation, uint32_t now, bool* allowed) {
    bool found = false;
    for (auto it = m_recent.begin(); it != m_recent.end();) {
        bool current = now - it->tick <= m_cacheTimeout && it->tick <= now;
        if (!current) {
            it = m_recent.erase(it);
            continue;
        }
        if (!found && it->operation == operation && std::memcmp(&it->guid, &object, sizeof object) == 0) {
            *allowed = it->allowed;
            found = true;
        }
        ++it;
    }
    return found;
}

bool CPermissionManager::HasPermission(const GUID& object, int32_t operation) {
    if (!AcquireSecurity())
        return false;
    if (gPermissionHooks.onlineState && gPermissionHooks.onlineState() == 2)
        return true;
    if (GuidIsNull(object))
        return false;
    uint32_t now = TickCount();
    bool allowed = false;
    if (Lookup(object, operation, now, &allowed))
        return allowed;
    int32_t available = 0;
    if (m_security->IsPermissionCheckingAvailable(&available) != S_OK || available == 0)
        return false;
    int32_t code = operation >= 0 && operation <= 6 ? operation + 1 : 0;
    int32_t flag = 0;
    allowed = m_security->HasPermission(code, object, &flag) == S_OK && flag != 0;
    m_recent.push_front(CRecentGuidElem{object, allowed, now, operation});
    return allowed;
}

bool CPermissionManager::IsPermissionCheckingAvailable() {
    int32_t available = 0;
    return AcquireSecurity() && m_security->IsPermissionCheckingAvailable(&available) == S_OK &&
           available != 0;
}

void CPermissionManager::PermissionAlert(int32_t reason) {
    int id = reason == 0   ? 10047
             : reason == 1 ? 22078
             : reason == 2 ? 10046
             : reason == 3 ? 10040
             : reason == 5 ? 589
                           : 10053;
    ShowSystemMessageBox(PermissionText(id), PermissionText(10048), MessageBoxIcon::Information);
}

void CPermissionManager::AlertUserNotAllowed() {
    RefreshUserContext();
    CString user = m_userName;
    user += " (";
    user += m_displayName;
    user += ")";
    ShowSystemMessageBox(WithPlaceholder(12061, user), PermissionText(10048), MessageBoxIcon::Information);
}

void CPermissionManager::AlertObjectNotAllowed(const char* text) {
    ShowSystemMessageBox(WithPlaceholder(22113, CString(text)), PermissionText(10048),
                         MessageBoxIcon::Information);
}

CString CPermissionManager::GetUserName() {
    RefreshUserContext();
    return m_userName;
}

CString CPermissionManager::GetUserDisplayName() {
    RefreshUserContext();
    return m_displayName;
}

bool CPermissionManager::IsUserAuthorized() {
    if (!AcquireSecurity())
        return false;
    RefreshUserContext();
    if (!m_security)
        return false;
    int32_t authorized = 0;
    return m_security->IsAuthorized(AnsiToUtf16(m_accountName.str()), &authorized) == S_OK && authorized != 0;
}

bool CPermissionManager::LogOverUser() {
    if (!AcquireSecurity())
        return false;
    BGSContext level;
    BGSBeginLevel(&level);
    if (gPermissionHooks.beginModal)
        gPermissionHooks.beginModal();
    std::u16string newUser;
    int32_t success = 0;
    HRESULT hr =
        m_security->LogOverDialog(AnsiToUtf16(PermissionText(20536)), AnsiToUtf16(PermissionText(10054)),
                                  AnsiToUtf16(PermissionText(10056)), &newUser, &success);
    bool result = hr == S_OK && success != 0;
    CString user = Narrow(newUser);
    if (gPermissionHooks.auditLogOver)
        gPermissionHooks.auditLogOver(result, user.GetString());
    if (gPermissionHooks.endModal)
        gPermissionHooks.endModal();
    BGSEndLevel(&level);
    return result;
}

void GetCurrentUserName(CountedString* name) {
    CPermissionManager* manager = CPermissionManager::Instance();
    CString user = manager->GetUserName();
    if (name)
        BufferToString(user.GetString(), user.GetLength(), name);
}

void ShutdownPermissionManager(int32_t phase) {
    if (phase == 3)
        delete gPermissionManager;
}

void SetPermissionManagerHooks(const PermissionManagerHooks& hooks) {
    NoteHookSlot("SetPermissionManagerHooks", true);
    gPermissionHooks = hooks;
}
