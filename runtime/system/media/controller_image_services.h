#pragma once
// What the flash-image builder and the firmware media writer need of the layers above: the project
// model (controllers), the hardware configuration and hardware definitions, the distribution, the
// compiler messages, the output window and the drive selection dialog. The upper layers install
// their implementation at start-up; until then a default answers as if there were no controller
// data and the user cancelled every dialog. Only pointers of the model's classes pass here.

#include "runtime/base/cstring.h"

#include <array>
#include <cstdint>

class ControlSystem;
class HWConfiguration;
class CCO_HWUnit;
class HWTypeInfo;
class CHWAddress;
struct CountedString;

// The eight values after the hardware address in a hardware message's constructor.
using HWMessageValues = std::array<int32_t, 8>;

class ControllerImageServices {
public:
    virtual ~ControllerImageServices() = default;

    // Drive selection dialog: true when the user confirmed a non-empty choice, whose first character
    // is the drive letter.
    virtual bool SelectImageDrive(CString& choice);
    // The option of that dialog, set when it was confirmed with it.
    virtual bool GetDriveSelectionOption();
    // A text of the user-interface string table.
    virtual CString LoadUiString(uint32_t id);

    // Project model.
    virtual CString GetName(ControlSystem* controller);
    // The first field of the system-version record of the controller's basic hardware library; 0
    // when it has no such library or the library no record.
    virtual int32_t GetBasicHWLibraryVersionField(ControlSystem* controller);
    virtual bool IsHighIntegrityController(ControlSystem* controller);
    virtual HWConfiguration* GetHWConfiguration(ControlSystem* controller);

    // Hardware configuration and definitions.
    virtual CCO_HWUnit* GetHWRootUnit(HWConfiguration* configuration);
    virtual int32_t GetChildCount(CCO_HWUnit* unit);
    virtual CCO_HWUnit* GetChild(CCO_HWUnit* unit, int32_t index);
    virtual bool IsCPU(CCO_HWUnit* unit);
    virtual HWTypeInfo* GetHWTypeInfo(CCO_HWUnit* unit);
    virtual uint16_t GetModuleTypeCode(HWTypeInfo* type);
    virtual CString GetHWTypeName(HWTypeInfo* type);

    // Distribution: writes the controller's configuration and application files into the image.
    virtual void WriteControllerImageFiles(ControlSystem* controller);

    // Adds a hardware message to the controller's message bucket (a compiler message of 92 bytes);
    // false when it could not be allocated.
    virtual bool AddMessageHW(ControlSystem* controller, int32_t code, CountedString* unitName,
                              const CHWAddress& address, const HWMessageValues& values);
    // Shows the controller's messages in the output window.
    virtual void ShowMessagesInOutputWindow(ControlSystem* controller);
};

// Not owned; null brings back the default.
void SetControllerImageServices(ControllerImageServices* services);
ControllerImageServices& GetControllerImageServices();
