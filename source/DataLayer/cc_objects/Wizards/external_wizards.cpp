#include "source/DataLayer/cc_objects/Wizards/external_wizards.h"

#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "runtime/base/codepage_convert.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/folder_clean.h"
#include "runtime/system/logs/settings.h"
#include "runtime/system/scheduler/scheduler.h"
#include "source/DataLayer/cc_objects/Wizards/wizard_instances.h"

namespace {

constexpr char kWizardFolder[] = "\\IEC61850 Import Wizard";
constexpr char kWizardProgram[] = "\\Orvane.VexonM.IEC61850ET.GUI.exe";

bool StartDetached(const std::string& program, const std::string& parameters, const std::string& folder,
                   int32_t& code) {
    const platform::os::WinError error =
        platform::os::StartDetachedProcess({platform::os::NativePath(program), parameters},
                                           platform::os::NativePath(folder));
    code = static_cast<int32_t>(error);
    return error == 0;
}

// Touched on the user-interface thread only.
struct WizardState {
    WizardWindowHooks hooks;
    WizardProgramStarter starter = StartDetached;
    BGSContext level;
    bool modal = false;
};

WizardState& WindowStateOf() {
    static WizardState state;
    return state;
}

std::string WizardFolder() {
    const char* bin = GetEnvRef("bin");
    return std::string(bin != nullptr ? bin : "") + kWizardFolder;
}

void EnterModalState() {
    WizardState& state = WindowStateOf();
    BGSBeginLevel(&state.level);
    if (state.hooks.beginModalDialogState != nullptr)
        state.hooks.beginModalDialogState();
    if (state.hooks.enableModelessDialogBoxes != nullptr)
        state.hooks.enableModelessDialogBoxes(false);
    state.modal = true;
}

} // namespace

void SetWizardWindowHooks(const WizardWindowHooks& hooks) {
    NoteHookSlot("SetWizardWindowHooks", true);
    WindowStateOf().hooks = hooks;
}

void SetWizardProgramStarter(WizardProgramStarter starter) {
    NoteHookSlot("SetWizardProgramStarter", starter != nullptr);
    WindowStateOf().starter = starter != nullptr ? starter : StartDetached;
}

std::string IEC61850WizardProgram() {
    return WizardFolder() + kWizardProgram;
}

bool IsIEC61850WizardAvailable() {
    if (platform::os::PathExists(platform::os::NativePath(IEC61850WizardProgram())))
        return true;
    CC_Objects::IIEC61850Wizard* wizard = nullptr;
    return CC_Objects::wizards::IEC61850Wizard(wizard) == 0;
}

bool StartIEC61850Wizard(const CString& command, const CString& text2, const CString&, const CString&) {
    WizardState& state = WindowStateOf();
    // A second start while one runs would stack a second modal level that one close cannot undo.
    if (state.modal)
        return false;
    const std::string program = IEC61850WizardProgram();
    if (platform::os::PathExists(platform::os::NativePath(program))) {
        int32_t code = 0;
        if (!state.starter(program, command.str(), WizardFolder(), code)) {
            mPrint(2, "Launching IEC61850 wizard exe failed. Error code: %d", code);
            return false;
        }
    } else {
        CC_Objects::IIEC61850Wizard* wizard = nullptr;
        if (CC_Objects::wizards::IEC61850Wizard(wizard) != 0 || wizard == nullptr)
            return false;
        const HRESULT result = wizard->Start(AnsiToUtf16(text2.str()), AnsiToUtf16(command.str()));
        if (result < 0)
            throw CC_Objects::WizardError(result, wizard->ErrorDescription());
    }
    EnterModalState();
    return true;
}

void OnIEC61850WizardClosed() {
    WizardState& state = WindowStateOf();
    CC_Objects::wizards::ReleaseIEC61850Wizard();
    if (state.modal) {
        state.modal = false;
        if (state.hooks.enableModelessDialogBoxes != nullptr)
            state.hooks.enableModelessDialogBoxes(true);
        if (state.hooks.endModalDialogState != nullptr)
            state.hooks.endModalDialogState();
        BGSEndLevel(&state.level);
    }
    mPrint(0, "IEC61850 Import Wizard is closed.\n");
    if (state.hooks.refreshProjectView != nullptr)
        state.hooks.refreshProjectView(true);
}

bool IsIEC61850WizardRunning() {
    return WindowStateOf().modal;
}

bool StartEthernetIOWizard(uint16_t languageId, const CString& path, const CString& userName,
                           const CString& userId) {
    CC_Objects::IEthernetIOWizard* wizard = nullptr;
    bool attempted = false;
    const HRESULT created = CC_Objects::wizards::EthernetIOWizard(wizard, attempted);
    if (created == 0 && attempted)
        mPrint(0, "Successfully created interface to Ethernet IO Wizard. HRESULT: %d \n", created);
    if (created != 0 || wizard == nullptr) {
        CString message;
        HRESULT ignored = 0;
        GetLastErrorText(message, ignored);
        mPrint(0, "Failed to create interface to Ethernet IO Wizard. HRESULT: %d, Message: %s", created,
               message.GetString());
        return false;
    }
    const HRESULT result = wizard->Start(languageId, AnsiToUtf16(path.str()), AnsiToUtf16(userName.str()),
                                         AnsiToUtf16(userId.str()));
    if (result < 0)
        throw CC_Objects::WizardError(result, wizard->ErrorDescription());
    mPrint(0, "Successfully started Ethernet IO Wizard. Path: %s, User name: %s, User ID: %s HRESULT: %d \n",
           path.GetString(), userName.GetString(), userId.GetString(), result);
    return true;
}
