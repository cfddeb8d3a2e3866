#pragma once
// Whether the current user may do an operation on a stored object, and the user's names, as the
// hosting platform's user-security interface answers them. Answers are cached per object and
// operation for a minute so that editors can ask for everything they draw; every refresh of the
// user's context starts the cache afresh. A refused answer is cached like any other.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <list>

class IUserSecurity;
class ILogOver;
struct CountedString;

// One cached answer.
struct CRecentGuidElem {
    GUID guid;
    bool allowed;
    uint32_t tick; // milliseconds since system start when the answer came
    int32_t operation;
};

class CPermissionManager {
public:
    // Created on first use, with the user's context refreshed.
    static CPermissionManager* Instance();
    virtual ~CPermissionManager();
    CPermissionManager(const CPermissionManager&) = delete;
    CPermissionManager& operator=(const CPermissionManager&) = delete;

    // Only on the user-interface thread: the names anew, the cache emptied, the log-over flag read.
    void RefreshUserContext();
    // Operation 0..6 on the object.
    bool HasPermission(const GUID& object, int32_t operation);
    // The platform checks permissions at all (a project under access control).
    bool IsPermissionCheckingAvailable();

    // Message boxes of a refused operation: by reason, naming the user, naming an object.
    static void PermissionAlert(int32_t reason);
    void AlertUserNotAllowed();
    static void AlertObjectNotAllowed(const char* text);

    CString GetUserName();
    CString GetUserDisplayName();
    // Whether the user's account may use the maintenance and set-up functions.
    bool IsUserAuthorized();
    // Lets another user log over through the platform's dialog; true when that succeeded.
    bool LogOverUser();
    bool LogOverEnabled() const { return m_logOverEnabled; }

    // The number of answers in the cache.
    size_t CachedAnswers() const { return m_recent.size(); }

private:
    CPermissionManager();
    bool AcquireSecurity();
    bool AcquireLogOver();
    // The cached answer, removing stale entries; false when none is current.
    bool Lookup(const GUID& object, int32_t operation, uint32_t now, bool* allowed);

    CString m_userName;
    CString m_displayName;
    CString m_accountName; // "domain\user"
    bool m_logOverEnabled = false;
    uint32_t m_cacheTimeout = 60000;
    IUserSecurity* m_security = nullptr;
    uint32_t m_securityThread = 0;
    ILogOver* m_logOver = nullptr;
    uint32_t m_logOverThread = 0;
    std::list<CRecentGuidElem> m_recent; // newest first
};

// Copies the user's name into name (cut at its maximum), creating the manager when needed.
void GetCurrentUserName(CountedString* name);
// Phase 3 deletes the manager.
void ShutdownPermissionManager(int32_t phase);

// What the modules above this layer tell the manager; each may stay empty.
struct PermissionManagerHooks {
    bool (*isUserInterfaceThread)() = nullptr; // default: the process's main thread
    int32_t (*onlineState)() = nullptr;        // the state recorded when going online; default 0
    uint32_t (*tickCount)() = nullptr;         // milliseconds since system start
    void (*beginModal)() = nullptr;            // legacy windows modal, modeless boxes disabled
    void (*endModal)() = nullptr;
    void (*auditLogOver)(bool succeeded, const char* user) = nullptr;
};
void SetPermissionManagerHooks(const PermissionManagerHooks& hooks);
