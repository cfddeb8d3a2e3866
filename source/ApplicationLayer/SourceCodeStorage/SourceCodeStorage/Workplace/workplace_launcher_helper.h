#pragma once
// Objects of a project opened in the platform's operator and engineering workplace: their aspect
// views listed and shown, or the workplace sent to the object. The workplace's launcher and path
// resolver are programs of the platform (platform/workplace); this is the one object through which
// the project explorer, the hardware tree and the online editors use them.

#include "platform/os/win_error.h"
#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>
#include <vector>

// One aspect view of an object: its name and the two texts that identify the view and its aspect.
struct AspectView {
    CString name;
    CString viewId;
    CString aspectId;
};

// What the helper needs of the system and the platform; the program's own is the default.
class IWorkplaceLauncherEnvironment {
public:
    // The loaded project's storage mode.
    virtual int32_t ProjectStorageMode() = 0;
    virtual GUID SystemContext() = 0;
    // Whether the platform storage holds the object that tells that the workplace is installed.
    virtual bool WorkplaceObjectExists() = 0;
    // A monotonic clock.
    virtual double Seconds() = 0;
    virtual std::vector<std::string> RunningProgramNames() = 0;
    virtual bool FindProgram(const std::string& className, std::string& program) = 0;
    virtual platform::os::WinError RunProgram(const std::vector<std::string>& argv, int& exitCode,
                                              std::string& output) = 0;

protected:
    ~IWorkplaceLauncherEnvironment() = default;
};

class CWorkplaceLauncherHelper {
public:
    static CWorkplaceLauncherHelper& Instance();
    // A helper of its own over another environment (tests).
    explicit CWorkplaceLauncherHelper(IWorkplaceLauncherEnvironment& environment);

    bool IsAvailable();
    bool IsAvailableWithAspectViews();
    // The object's views of the six aspect categories: the visible ones and "Main View".
    HRESULT GetAspectViews(const CString& objectId, std::vector<AspectView>& views);
    HRESULT ShowAspectView(const CString& objectId, const CString& viewArgument);
    HRESULT GoToObject(const CString& objectId, const CString& windowArgument);
    // The object's GUID, upper-case without braces.
    HRESULT GetGuidFromPath(const CString& path, CString& guidText);

    int32_t GetMode() const { return m_mode; }
    const CString& GetSystemContext() const { return m_systemContext; }

private:
    bool IsAvailable(bool withAspectViews);
    bool ConnectionAttempt(bool withAspectViews);
    bool FallbackCheck();
    void RefreshMembers();
    // Runs the server of the class with the operation's arguments; its output in output.
    HRESULT CallServer(const char* className, std::vector<std::string> arguments, std::string& output);

    IWorkplaceLauncherEnvironment& m_environment;
    int32_t m_mode = 1;
    CString m_systemContext;
    bool m_available = false;
    bool m_availableWithViews = false;
    double m_attemptTime = 0;
    double m_attemptTimeWithViews = 0;
    bool m_workplaceKnown = false;
    double m_checkTime = 0;
    bool m_checked = false;
};
