#pragma once
// The configuration wizards are components outside the system: the system creates them through
// class factories that the automation layer registers, starts them with their arguments and hears
// back through the automation server when they are done.

#include "runtime/base/hresult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace CC_Objects {

// Turns a device description of another format into a hardware definition file.
class IDeviceImportWizard {
public:
    virtual ~IDeviceImportWizard() = default;
    virtual HRESULT Import(int64_t languageId, const std::u16string& parserName,
                           const std::u16string& parserPath, const std::u16string& logFile,
                           const std::u16string& deviceFile, const std::u16string& configFile,
                           const std::u16string& definitionFile, const std::u16string& library) = 0;
    // The component's description of its last failure.
    virtual std::string ErrorDescription() { return {}; }
};

// The communication-interface import wizard, when its program file is not installed.
class IIEC61850Wizard {
public:
    virtual ~IIEC61850Wizard() = default;
    virtual HRESULT Start(const std::u16string& text, const std::u16string& command) = 0;
    virtual std::string ErrorDescription() { return {}; }
};

class IEthernetIOWizard {
public:
    virtual ~IEthernetIOWizard() = default;
    virtual HRESULT Start(int32_t languageId, const std::u16string& path, const std::u16string& userName,
                          const std::u16string& userId) = 0;
    virtual std::string ErrorDescription() { return {}; }
};

// Each creates its component (running, asked for its interface) or gives the failing status.
struct WizardClassFactories {
    std::function<HRESULT(std::unique_ptr<IDeviceImportWizard>&)> deviceImport;
    std::function<HRESULT(std::unique_ptr<IIEC61850Wizard>&)> iec61850;
    std::function<HRESULT(std::unique_ptr<IEthernetIOWizard>&)> ethernetIO;
};
// Drops the components created so far: the next start creates them afresh.
void SetWizardClassFactories(WizardClassFactories factories);

// A wizard method that failed, raised to the caller of the start.
class WizardError : public std::runtime_error {
public:
    WizardError(HRESULT result, const std::string& description)
        : std::runtime_error(description), result_(result) {}
    HRESULT Result() const { return result_; }

private:
    HRESULT result_;
};

} // namespace CC_Objects
