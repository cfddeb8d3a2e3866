#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

#include "platform/ui/resource_library.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/message_box.h"

#include <atomic>

namespace {

std::atomic<StorageOutputPaneSink> gOutputPane{nullptr};
std::atomic<StorageQuietQuery> gQuietQuery{nullptr};

CString FormatLocation(const char* sourceFile, const char* method, int line) {
    CString location;
    location.Format("File: %s\nMethod: %s\nLine: %d", sourceFile ? sourceFile : "", method ? method : "",
                    line);
    return location;
}

CString ResourceText(uint32_t id) {
    return CString(platform::ui::LoadResourceString(id));
}

} // namespace

SourceError::SourceError(HRESULT code, uint32_t messageId, const char* sourceFile, const char* method,
                         int line, const CString& sourceBlock, const CString& nativeMessage, bool report)
    : std::runtime_error(nativeMessage.str()), m_code(code), m_messageId(messageId),
      m_location(FormatLocation(sourceFile, method, line)), m_sourceBlock(sourceBlock),
      m_nativeMessage(nativeMessage) {
    if (report)
        Report();
}

SourceError::SourceError(HRESULT code, uint32_t messageId, const char* sourceFile, const char* method,
                         int line, const CString& sourceBlock, uint32_t nativeMessageId, bool report)
    : SourceError(code, messageId, sourceFile, method, line, sourceBlock, ResourceText(nativeMessageId),
                  report) {}

SourceError::SourceError(uint32_t messageId, const CString& sourceBlock, const CString& nativeMessage,
                         const SourceError& inner, bool report)
    : std::runtime_error(inner), m_code(inner.m_code), m_messageId(messageId), m_location(inner.m_location),
      m_sourceBlock(sourceBlock), m_nativeMessage(nativeMessage) {
    if (report)
        Report();
}

SourceError::SourceError(const SourceError& other, bool report) : SourceError(other) {
    if (report)
        Report();
}

SourceError::~SourceError() = default;

const char* SourceError::what() const noexcept {
    return m_nativeMessage.GetString();
}

CString SourceError::GetUserMessage() const {
    CString text = m_messageId != 0 ? ResourceText(m_messageId) : CString();
    return text.IsEmpty() ? CString("Sourceblock error") : text;
}

const CString& SourceError::GetMessage() const {
    if (m_fullMessage.IsEmpty())
        m_fullMessage = GetUserMessage() + ": " + m_nativeMessage;
    return m_fullMessage;
}

void SourceError::Report() const {
    CString user = GetUserMessage();
    mPrint(2,
           "\nSource code error when accessing '%s'\nError code: %X\nNative message: %s\nUser message: "
           "%s\nLocation:\n%s",
           m_sourceBlock.GetString(), static_cast<uint32_t>(m_code), m_nativeMessage.GetString(),
           user.GetString(), m_location.GetString());
    CString line;
    line.Format("%s: %s, %s", user.GetString(), m_sourceBlock.GetString(),
                ResourceText(kIdsSourceErrorHint).GetString());
    AddStorageOutputPaneMessage(line, CString());
}

void SourceError::ShowMessage() const {
    if (m_code == kPlatformDocumentCorrupted || m_code == kSourceErrorCheckSumCodePage ||
        m_code == kSourceErrorDeclined)
        return;
    if (StorageQuietQuery quiet = gQuietQuery.load(); quiet != nullptr && quiet())
        return;
    CString caption = GetUserMessage();
    CString intro = ResourceText(m_messageId == kIdsSourceRead || m_messageId == kIdsSourceRefresh
                                     ? kIdsSourceReadIntro
                                     : kIdsSourceErrorIntro);
    CString body;
    if (m_sourceBlock.IsEmpty() && m_nativeMessage.IsEmpty())
        body.Format("%s", intro.GetString());
    else if (m_sourceBlock.IsEmpty())
        body.Format("%s\nErrorMessage: %s", intro.GetString(), m_nativeMessage.GetString());
    else if (m_nativeMessage.IsEmpty())
        body.Format("%s\nSourceBlock: %s\n", intro.GetString(), m_sourceBlock.GetString());
    else
        body.Format("%s\nSourceBlock: %s\nErrorMessage: %s", intro.GetString(), m_sourceBlock.GetString(),
                    m_nativeMessage.GetString());
    ShowSystemMessageBox(body, caption, MessageBoxIcon::Error);
}

SourceStorageError::SourceStorageError(HRESULT code, uint32_t messageId, const char* sourceFile,
                                       const char* method, int line, const CString& sourceBlock,
                                       const CString& nativeMessage)
    : SourceError(code, messageId, sourceFile, method, line, sourceBlock, nativeMessage, false) {}

SourceStorageError::SourceStorageError(HRESULT code, uint32_t messageId, const char* sourceFile,
                                       const char* method, int line, const CString& sourceBlock,
                                       uint32_t nativeMessageId)
    : SourceError(code, messageId, sourceFile, method, line, sourceBlock, nativeMessageId, false) {}

SourceStorageError::SourceStorageError(uint32_t messageId, const CString& sourceBlock,
                                       const CString& nativeMessage, const SourceError& inner)
    : SourceError(messageId, sourceBlock, nativeMessage, inner, false) {}

SourceStorageError::~SourceStorageError() = default;

CheckSumCodePageError::CheckSumCodePageError(uint32_t messageId, const char* sourceFile, const char* method,
                                             int line, const CString& sourceBlock,
                                             const CString& nativeMessage)
    : SourceError(kSourceErrorCheckSumCodePage, messageId, sourceFile, method, line, sourceBlock,
                  nativeMessage, true) {}

CheckSumCodePageError::~CheckSumCodePageError() = default;

ProjectCorruptedError::ProjectCorruptedError(uint32_t messageId, const char* sourceFile, const char* method,
                                             int line, const CString& sourceBlock,
                                             const CString& nativeMessage)
    : SourceError(kSourceErrorProjectCorrupted, messageId, sourceFile, method, line, sourceBlock,
                  nativeMessage, true) {}

ProjectCorruptedError::~ProjectCorruptedError() = default;

SourceCodeVersionError::SourceCodeVersionError(uint32_t messageId, const char* sourceFile, const char* method,
                                               int line, const CString& sourceBlock,
                                               const CString& nativeMessage, const CString& upgradeHint,
                                               const CString& buildVersion)
    : SourceError(kSourceErrorVersion, messageId, sourceFile, method, line, sourceBlock, nativeMessage,
                  false),
      m_upgradeHint(upgradeHint), m_buildVersion(buildVersion) {}

SourceCodeVersionError::~SourceCodeVersionError() = default;

void SetStorageOutputPane(StorageOutputPaneSink sink) {
    NoteHookSlot("SetStorageOutputPane", sink != nullptr);
    gOutputPane = sink;
}

void AddStorageOutputPaneMessage(const CString& text, const CString& detail) {
    if (StorageOutputPaneSink sink = gOutputPane.load())
        sink(text, detail);
}

void SetStorageQuietQuery(StorageQuietQuery query) {
    NoteHookSlot("SetStorageQuietQuery", query != nullptr);
    gQuietQuery = query;
}
