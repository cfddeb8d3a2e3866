#pragma once
// The one exception family of the source-code storage. An error carries what is needed to report it
// three ways: a session-log entry and an output-pane line when it is made with its report flag, a
// message box where it reaches the public storage interface, and a text for automation clients.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <stdexcept>

// The storage's own codes.
constexpr HRESULT kSourceErrorDeclined = static_cast<HRESULT>(0x8004C3D0u); // the user said no
constexpr HRESULT kSourceErrorProjectCorrupted =
    static_cast<HRESULT>(0x8004C3D1u);                                           // project document damaged
constexpr HRESULT kSourceErrorEmptyDocument = static_cast<HRESULT>(0x8004C3D2u); // no or too short a text
constexpr HRESULT kSourceErrorNotXml = static_cast<HRESULT>(0x8004C3D3u);        // no XML, also deciphered
constexpr HRESULT kSourceErrorCheckSumCodePage = static_cast<HRESULT>(0x8004C3D4u); // project closed
constexpr HRESULT kSourceErrorCheckSumAccepted = static_cast<HRESULT>(0x8004C3D5u); // user went on
constexpr HRESULT kSourceErrorVersion = static_cast<HRESULT>(0x8004C3D6u);          // upgrade needed
constexpr HRESULT kSourceErrorExists = static_cast<HRESULT>(0x8004C3D7u);           // name taken
constexpr HRESULT kSourceErrorMissing = static_cast<HRESULT>(0x8004C3D8u);          // required object absent
constexpr HRESULT kSourceErrorNameConflict = static_cast<HRESULT>(0x8004C3D9u);     // identity taken
constexpr HRESULT kSourceErrorDecryption = static_cast<HRESULT>(0x8004C3DAu);       // cannot decipher
constexpr HRESULT kSourceErrorReserved = static_cast<HRESULT>(0x8004C3DBu);         // reserved elsewhere
// The central storage's own answer for a document it holds as damaged.
constexpr HRESULT kPlatformDocumentCorrupted = static_cast<HRESULT>(0x8C3D45C0u);

// The user-interface texts the storage errors name.
constexpr uint32_t kIdsStorageAccess = 10134;
constexpr uint32_t kIdsStorageHandleFailed = 10135;
constexpr uint32_t kIdsSourceWrite = 23000;
constexpr uint32_t kIdsSourceRead = 23001;
constexpr uint32_t kIdsSourceDelete = 23007;
constexpr uint32_t kIdsSourceRefresh = 23016;
constexpr uint32_t kIdsSourceErrorHint = 23017;
constexpr uint32_t kIdsSourceReadIntro = 23039;
constexpr uint32_t kIdsSourceErrorIntro = 23040;
constexpr uint32_t kIdsDocumentNotXml = 23051;
constexpr uint32_t kIdsDocumentEmpty = 23052;
constexpr uint32_t kIdsTranslation = 23080;
// The source block a storage error names when the unit's name is not known.
constexpr char kUnknownUnit[] = "Unit name unknown";

class SourceError : public std::runtime_error {
public:
    // Made where the failure happens: the location is formatted from the file, the qualified method
    // name and the line. With report set the error is reported at once (Report).
    SourceError(HRESULT code, uint32_t messageId, const char* sourceFile, const char* method, int line,
                const CString& sourceBlock, const CString& nativeMessage, bool report);
    // The same with the native message loaded from the language resources by its identifier.
    SourceError(HRESULT code, uint32_t messageId, const char* sourceFile, const char* method, int line,
                const CString& sourceBlock, uint32_t nativeMessageId, bool report);
    // An inner failure raised again under a unit's name: code and location stay the inner ones.
    SourceError(uint32_t messageId, const CString& sourceBlock, const CString& nativeMessage,
                const SourceError& inner, bool report);
    // Throwing copies an error; a copy never reports again unless asked to.
    SourceError(const SourceError& other) = default;
    SourceError(const SourceError& other, bool report);
    ~SourceError() override;

    // The native message.
    const char* what() const noexcept override;

    HRESULT GetCode() const { return m_code; }
    uint32_t GetMessageId() const { return m_messageId; }
    const CString& GetLocation() const { return m_location; }
    const CString& GetSourceBlock() const { return m_sourceBlock; }
    const CString& GetNativeMessage() const { return m_nativeMessage; }
    // The user message (the text of the message identifier; "Sourceblock error" when it has none).
    CString GetUserMessage() const;
    // The user message, ": " and the native message, for automation clients.
    const CString& GetMessage() const;

    // One session-log entry and one output-pane line; a user message without text reads "Sourceblock
    // error". Cannot fail: without an output pane only the log entry is written.
    void Report() const;
    // The message box of the public storage interface; nothing for the codes whose message the user
    // has seen already, or while the storage works quietly for an automation client.
    void ShowMessage() const;

private:
    HRESULT m_code;
    uint32_t m_messageId;
    CString m_location;
    CString m_sourceBlock;
    CString m_nativeMessage;
    mutable CString m_fullMessage;
};

// Failures of the platform storage, raised by the storage back end; never reported when made.
class SourceStorageError : public SourceError {
public:
    SourceStorageError(HRESULT code, uint32_t messageId, const char* sourceFile, const char* method, int line,
                       const CString& sourceBlock, const CString& nativeMessage);
    SourceStorageError(HRESULT code, uint32_t messageId, const char* sourceFile, const char* method, int line,
                       const CString& sourceBlock, uint32_t nativeMessageId);
    SourceStorageError(uint32_t messageId, const CString& sourceBlock, const CString& nativeMessage,
                       const SourceError& inner);
    SourceStorageError(const SourceStorageError& other) = default;
    ~SourceStorageError() override;
};

// A stored document failed its check sum or code-page check and the project was closed. Always
// reported when made.
class CheckSumCodePageError : public SourceError {
public:
    CheckSumCodePageError(uint32_t messageId, const char* sourceFile, const char* method, int line,
                          const CString& sourceBlock, const CString& nativeMessage);
    CheckSumCodePageError(const CheckSumCodePageError& other) = default;
    ~CheckSumCodePageError() override;
};

// The central storage holds the document as damaged. Always reported when made.
class ProjectCorruptedError : public SourceError {
public:
    ProjectCorruptedError(uint32_t messageId, const char* sourceFile, const char* method, int line,
                          const CString& sourceBlock, const CString& nativeMessage);
    ProjectCorruptedError(const ProjectCorruptedError& other) = default;
    ~ProjectCorruptedError() override;
};

// The unit was stored by an older build and needs an upgrade, or its version cannot be read. Never
// reported when made: the project read offers the upgrade instead.
class SourceCodeVersionError : public SourceError {
public:
    // The hint tells which upgrade the unit needs: a text and, in parentheses, the detail (the build
    // version the document was stored with). The build version itself, where the raiser read it, is
    // what the upgrade read starts from.
    SourceCodeVersionError(uint32_t messageId, const char* sourceFile, const char* method, int line,
                           const CString& sourceBlock, const CString& nativeMessage,
                           const CString& upgradeHint, const CString& buildVersion = CString());
    SourceCodeVersionError(const SourceCodeVersionError& other) = default;
    ~SourceCodeVersionError() override;

    const CString& GetUpgradeHint() const { return m_upgradeHint; }
    const CString& GetBuildVersion() const { return m_buildVersion; }

private:
    CString m_upgradeHint;
    CString m_buildVersion;
};

// Where the errors' reports go beyond the session log: the project explorer's output pane, and the
// storage services' quiet mode while an automation client works. Unset: no pane line, never quiet.
using StorageOutputPaneSink = void (*)(const CString& text, const CString& detail);
void SetStorageOutputPane(StorageOutputPaneSink sink);
void AddStorageOutputPaneMessage(const CString& text, const CString& detail);
using StorageQuietQuery = bool (*)();
void SetStorageQuietQuery(StorageQuietQuery query);
