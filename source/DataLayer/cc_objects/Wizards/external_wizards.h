#pragma once
// Starting the communication-interface import wizard and the Ethernet I/O wizard. While the import
// wizard runs, the legacy windows stay disabled and the main loop runs in a nested background level,
// until the wizard reports through the automation server that it closed.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <string>

// What the wizards need of the windows above this layer.
struct WizardWindowHooks {
    void (*beginModalDialogState)() = nullptr;
    void (*endModalDialogState)() = nullptr;
    void (*enableModelessDialogBoxes)(bool enable) = nullptr;
    void (*refreshProjectView)(bool force) = nullptr;
};
void SetWizardWindowHooks(const WizardWindowHooks& hooks);

// Starts a program file detached, with one parameter text, in a working folder; false when it could not
// be started (code the system's error).
using WizardProgramStarter = bool (*)(const std::string& program, const std::string& parameters,
                                      const std::string& folder, int32_t& code);
// Null restores the default, a detached process.
void SetWizardProgramStarter(WizardProgramStarter starter);

// The program file of the installed import wizard (from the "bin" setting).
std::string IEC61850WizardProgram();
bool IsIEC61850WizardAvailable();
// The program file when it is installed, else the component. A failing component raises a
// CC_Objects::WizardError.
bool StartIEC61850Wizard(const CString& command, const CString& text2, const CString& text3,
                         const CString& text4);
// The wizard's GUIClosed.
void OnIEC61850WizardClosed();
// Whether the modal state of a started import wizard is on.
bool IsIEC61850WizardRunning();

bool StartEthernetIOWizard(uint16_t languageId, const CString& path, const CString& userName,
                           const CString& userId);
