#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/DocumentCheck/stored_document_check.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/codepage.h"
#include "runtime/base/codepage_convert.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kIdsCheckSumTitle = 23002;
constexpr uint32_t kIdsCodePageMismatch = 23030;
constexpr uint32_t kIdsCheckSumCloseQuestion = 23031;
constexpr uint32_t kIdsCheckSumProceedQuestion = 23032;

std::atomic<ProjectCloseHook> gCloseProject{nullptr};

// The name of a code page as the system shows it.
CString CodePageName(uint32_t codePage) {
    CString name;
    name.Format("%u  (%s)", codePage, CharacterSetName(codePage));
    return name;
}

// The decimal number between the first two double quotes after "CodePage="; 0 when there is none.
uint32_t DocumentCodePage(const std::string& text, size_t at) {
    size_t open = text.find('"', at);
    size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos)
        return 0;
    std::string digits = text.substr(open + 1, close - open - 1);
    return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
}

// "file.cpp (Operation)": the file without its folders, the operation without its class.
CString CallerLocation(const char* file, const char* operation) {
    std::string f = file ? file : "";
    size_t slash = f.find_last_of("/\\");
    if (slash != std::string::npos)
        f.erase(0, slash + 1);
    std::string op = operation ? operation : "";
    if (op.empty())
        return CString(f);
    size_t colon = op.rfind(':');
    if (colon != std::string::npos)
        op.erase(0, colon + 1);
    return CString(f + " (" + op + ")");
}

} // namespace

void SetCheckSumProjectClose(ProjectCloseHook hook) {
    NoteHookSlot("SetCheckSumProjectClose", hook != nullptr);
    gCloseProject = hook;
}

namespace SCUtility {

bool CheckCRC(std::u16string_view document, const char* callerFile, const char* callerOperation,
              const CString& unitName) {
    using namespace platform::ui;
    if (VerifyCheckSum(document, nullptr))
        return true;

    const std::string text = Utf16ToAnsi(document);
    const CString title = LoadResourceString(kIdsCheckSumTitle);
    HRESULT code = kSourceErrorCheckSumCodePage;
    bool closeProject = true;
    size_t codePageAt = text.find("CodePage=");
    if (codePageAt == std::string::npos) {
        // Nothing tells how the text was written: the user decides whether it may be used.
        if (StorageMessageBox(FillResourceText(kIdsCheckSumCloseQuestion, {unitName}), title,
                              kMbYesNo | kMbIconError) != kIdYes &&
            StorageMessageBox(LoadResourceString(kIdsCheckSumProceedQuestion), title,
                              kMbYesNo | kMbDefButton2 | kMbIconError) == kIdYes) {
            mPrint(0, "User chose to proceed despite checksum error in %s.", unitName.GetString());
            code = kSourceErrorCheckSumAccepted;
            closeProject = false;
        }
    } else {
        uint32_t written = DocumentCodePage(text, codePageAt);
        uint32_t system = ActiveCodePage();
        if (written == system) {
            code = kSourceErrorCheckSumAccepted;
            closeProject = false;
        } else {
            CString writtenName = CodePageName(written), systemName = CodePageName(system);
            mPrint(0, "XML code page: %s\nSystem code page: %s\nThe project was closed.",
                   writtenName.GetString(), systemName.GetString());
            StorageMessageBox(FillResourceText(kIdsCodePageMismatch, {unitName, writtenName, systemName}),
                              title, kMbOk | kMbIconError);
        }
    }
    if (closeProject) {
        if (ProjectCloseHook close = gCloseProject.load())
            close();
    }
    throw SourceError(code, kIdsCheckSumTitle, __FILE__, "SCUtility::CheckCRC", __LINE__,
                      CallerLocation(callerFile, callerOperation), unitName, true);
}

} // namespace SCUtility
