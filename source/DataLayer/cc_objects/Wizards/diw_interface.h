#pragma once
// The device-import parsers registered with the installation, the file-dialog filters they bring, and
// the start of the device-import wizard with one of them.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <string>

class FileOrganizationUnit;

class DIWInterface {
public:
    // The installation's key in the machine store, below which "\Parsers" lies.
    static void SetInstallationKey(const std::string& key);
    static std::string GetInstallationKey();

    static bool GetParserPath(const CString& parserName, CString& path);
    // Indexes from 2 name the parsers in enumeration order (0 and 1 are the dialog's own entries).
    static bool GetParserByIndex(uint32_t index, CString& parserName, CString& path);
    // "name (filter)|filter|", or empty.
    static CString GetParserFileFilter(const CString& parserName);
    static CString GetAllParserFileFilters();
    static bool IsImportFile(const CString& fileName);

    // False when the parser has no path or the wizard cannot be created; a failing wizard raises a
    // CC_Objects::WizardError.
    static bool StartImport(const CString& parserName, const CString& deviceFilePath,
                            const CString& configFilePath, const CString& deviceFileName,
                            FileOrganizationUnit* library);
    static bool StartImportByIndex(uint32_t parserIndex, const CString& deviceFilePath,
                                   const CString& configFilePath, const CString& deviceFileName,
                                   FileOrganizationUnit* library);

    // The device file of the import in progress, read back and cleared when the wizard completes.
    static CString GetImportDeviceFile();
    static void ClearImportDeviceFile();
};

// Whether the name matches the pattern: "*" any run of characters, "?" any one; letter case ignored.
bool MatchesFileFilter(const std::string& pattern, const std::string& name);
