#include "source/DataLayer/cc_objects/Wizards/diw_interface.h"

#include "platform/registry/registry.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/codepage_language.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"
#include "source/DataLayer/cc_objects/Wizards/wizard_instances.h"

#include <cctype>
#include <mutex>

namespace reg = platform::registry;

namespace {

// Sizes of the values' buffers, terminating zero included.
constexpr size_t kFileFilterSize = 20;
constexpr size_t kParserPathSize = 500;
constexpr size_t kParserNameLength = 100;

struct ImportState {
    std::mutex lock;
    std::string installationKey = "SOFTWARE\\Orvane\\Tavrin";
    CString deviceFile;
};

ImportState& ImportStateOf() {
    static ImportState state;
    return state;
}

std::string ParsersKey() {
    return DIWInterface::GetInstallationKey() + "\\Parsers";
}

bool OpenParsers(reg::Key& key) {
    return reg::Key::Open(reg::Root::Machine, ParsersKey(), reg::Access::Read, key) == 0;
}

// A text value that fits its buffer; anything else counts as missing.
bool ReadText(const reg::Key& key, const char* name, size_t bufferSize, std::string& text) {
    reg::ValueType type{};
    std::string data;
    if (key.GetValue(name, type, data) != 0 || type != reg::ValueType::String || data.size() + 1 > bufferSize)
        return false;
    text = std::move(data);
    return true;
}

// The parser's key; a name that would reach another key is none.
bool OpenParser(const std::string& name, reg::Key& key) {
    if (name.empty() || name.find('\\') != std::string::npos)
        return false;
    return reg::Key::Open(reg::Root::Machine, ParsersKey() + "\\" + name, reg::Access::Read, key) == 0;
}

bool ReadParserValue(const std::string& parser, const char* name, size_t bufferSize, std::string& text) {
    reg::Key key;
    return OpenParser(parser, key) && ReadText(key, name, bufferSize, text);
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartDeviceImportWizard(const CString& parserName, const CString& parserPath, const CString& deviceFilePath,
                             const CString& configFilePath, FileOrganizationUnit* library) {
    CC_Objects::IDeviceImportWizard* wizard = nullptr;
    if (CC_Objects::wizards::DeviceImportWizard(wizard) < 0 || wizard == nullptr) {
        mPrint(3, "\nFailed to create DIW Object. Reinstall Tavrin to fix the problem!");
        return false;
    }
    CString folder, name, extension;
    FileUtility::splitPath(deviceFilePath, folder, name, extension);
    const CString definitionFile = folder.str() + name.str() + ".hwd";
    const CString logFile = FileUtility::mergePaths(FileUtility::getDefaultDirectory(), "LogFiles\\DIW.log");
    const std::string namedVersion = library != nullptr ? library->GetNamedVersion().str() : std::string();
    const HRESULT result =
        wizard->Import(GetSystemLanguageId(), AnsiToUtf16(parserName.str()), AnsiToUtf16(parserPath.str()),
                       AnsiToUtf16(logFile.str()), AnsiToUtf16(deviceFilePath.str()),
                       AnsiToUtf16(configFilePath.str()), AnsiToUtf16(definitionFile.str()),
                       AnsiToUtf16(namedVersion));
    if (result < 0)
        throw CC_Objects::WizardError(result, wizard->ErrorDescription());
    return true;
}

} // namespace

void DIWInterface::SetInstallationKey(const std::string& key) {
    std::lock_guard<std::mutex> guard(ImportStateOf().lock);
    ImportStateOf().installationKey = key;
}

std::string DIWInterface::GetInstallationKey() {
    std::lock_guard<std::mutex> guard(ImportStateOf().lock);
    return ImportStateOf().installationKey;
}

bool DIWInterface::GetParserPath(const CString& parserName, CString& path) {
    std::string text;
    if (!ReadParserValue(parserName.str(), "Path", kParserPathSize, text))
        return false;
    path = text;
    return true;
}

bool DIWInterface::GetParserByIndex(uint32_t index, CString& parserName, CString& path) {
    if (index < 2)
        return false;
    reg::Key parsers;
    std::string name;
    if (!OpenParsers(parsers) || parsers.EnumSubKey(index - 2, name) != 0 || name.size() > kParserNameLength)
        return false;
    parserName = name;
    return GetParserPath(parserName, path);
}

CString DIWInterface::GetParserFileFilter(const CString& parserName) {
    if (parserName.IsEmpty())
        return CString();
    std::string filter;
    if (!ReadParserValue(parserName.str(), "FileFilter", kFileFilterSize, filter))
        return CString();
    return parserName.str() + " (" + filter + ")|" + filter + "|";
}

CString DIWInterface::GetAllParserFileFilters() {
    reg::Key parsers;
    if (!OpenParsers(parsers))
        return CString();
    std::string filters;
    std::string name;
    for (uint32_t index = 0; parsers.EnumSubKey(index, name) == 0; ++index)
        filters += GetParserFileFilter(name).str();
    return filters;
}

bool DIWInterface::IsImportFile(const CString& fileName) {
    reg::Key parsers;
    if (!OpenParsers(parsers))
        return false;
    std::string name;
    for (uint32_t index = 0; parsers.EnumSubKey(index, name) == 0; ++index) {
        std::string filter;
        if (ReadParserValue(name, "FileFilter", kFileFilterSize, filter) &&
            MatchesFileFilter(filter, fileName.str()))
            return true;
    }
    return false;
}

bool DIWInterface::StartImport(const CString& parserName, const CString& deviceFilePath,
                               const CString& configFilePath, const CString& deviceFileName,
                               FileOrganizationUnit* library) {
    {
        std::lock_guard<std::mutex> guard(ImportStateOf().lock);
        ImportStateOf().deviceFile = deviceFileName;
    }
    CString parserPath;
    if (!GetParserPath(parserName, parserPath))
        return false;
    return StartDeviceImportWizard(parserName, parserPath, deviceFilePath, configFilePath, library);
}

bool DIWInterface::StartImportByIndex(uint32_t parserIndex, const CString& deviceFilePath,
                                      const CString& configFilePath, const CString& deviceFileName,
                                      FileOrganizationUnit* library) {
    {
        std::lock_guard<std::mutex> guard(ImportStateOf().lock);
        ImportStateOf().deviceFile = deviceFileName;
    }
    CString parserName, parserPath;
    if (!GetParserByIndex(parserIndex, parserName, parserPath))
        return false;
    return StartDeviceImportWizard(parserName, parserPath, deviceFilePath, configFilePath, library);
}

CString DIWInterface::GetImportDeviceFile() {
    std::lock_guard<std::mutex> guard(ImportStateOf().lock);
    return ImportStateOf().deviceFile;
}

void DIWInterface::ClearImportDeviceFile() {
    std::lock_guard<std::mutex> guard(ImportStateOf().lock);
    ImportStateOf().deviceFile = CString();
}

bool MatchesFileFilter(const std::string& filter, const std::string& fileName) {
    const std::string pattern = Lower(filter);
    const std::string name = Lower(fileName);
    size_t p = 0, n = 0;
    size_t star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}
