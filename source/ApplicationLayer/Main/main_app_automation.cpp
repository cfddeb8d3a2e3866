// The application object's part in the automation server: the module's start, the registration
// runs, and the class objects' life from start-up to exit.

#include "source/ApplicationLayer/Main/main_app.h"

#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/Main/exe_module.h"
#include "source/ApplicationLayer/Main/object_map.h"

void CMainApp::InitAutomationModule() {
    gExeModule.Init(AutomationClassObjects, &kTavrinTypeLibrary);
}

void CMainApp::RunServerRegistration(bool doRegister) {
    HRESULT hr = doRegister ? gExeModule.RegisterServer(true) : gExeModule.UnregisterServer(true);
    m_classObjectsRegistered = 0;
    if (FAILED(hr)) {
        // An installer that runs the switch learns of the failure from the exit code.
        mPrint(1, "%s failed: 0x%08X", doRegister ? "RegServer" : "UnregServer", static_cast<unsigned>(hr));
        m_exitCode = 1;
    }
}

bool CMainApp::RegisterAutomationClassObjects() {
    // No client is served before the start-up is complete: the class objects wait suspended.
    if (FAILED(gExeModule.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED))) {
        m_classObjectsRegistered = 0;
        m_exitCode = 1;
        return false;
    }
    return true;
}

void CMainApp::ResumeAutomationClassObjects() {
    gExeModule.ResumeClassObjects();
}

void CMainApp::RevokeAutomationClassObjects() {
    if (!m_classObjectsRegistered)
        return;
    m_classObjectsRegistered = 0;
    gExeModule.RevokeClassObjects();
    gExeModule.Term();
}
