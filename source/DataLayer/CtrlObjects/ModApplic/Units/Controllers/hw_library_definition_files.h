#pragma once
// What reading a hardware library's definition files and its system version need of the layers
// above the project model: the audit trail, the language texts and the message box of the user
// interface, and the build version of the firmware-function table. Until each registers, nothing is
// audited, a failure is written to the session log, and no table has a version.

#include "runtime/base/cstring.h"

#include <cstdint>

class FileOrganizationUnit;
class IHWDParser;

inline constexpr uint32_t kHWDReadFailureCaptionId = 20572;
inline constexpr uint32_t kHWDReadFailureTextId = 10224;

// The audit states of a hardware-definition file operation.
inline constexpr int32_t kHWDFileAuditStart = 0;
inline constexpr int32_t kHWDFileAuditComplete = 1;
inline constexpr int32_t kHWDFileAuditAborted = 2;

class IHWLibraryFileServices {
public:
    virtual ~IHWLibraryFileServices() = default;
    virtual void AuditHWDFileOperation(FileOrganizationUnit&, const CString& /*fileName*/,
                                       int32_t /*state*/) {}
    // A text of the language resource library; empty when unknown.
    virtual CString GetResourceText(uint32_t /*id*/) { return CString(); }
    // A message box with an exclamation icon and an OK button.
    virtual void ShowExclamationBox(const CString& caption, const CString& text);
    // The header text of a library's firmware-function table.
    virtual CString GetFirmwareTableVersionText(const void* /*table*/) { return CString(); }
};
// Null restores the defaults.
void SetHWLibraryFileServices(IHWLibraryFileServices* services);
// The parser that reads the files; null restores the process-wide one.
void SetHWDFileParser(IHWDParser* parser);
