#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/DocumentCheck/stored_document_check.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kReadMethod[] = "TavSourceCodeStorage::SourceCodeReader::Read";
constexpr char kParseMethod[] = "TavSourceCodeStorage::SourceCodeReader::Parse";

} // namespace

SourceCodeReader::SourceCodeReader() = default;

SourceCodeReader::~SourceCodeReader() = default;

CString SourceCodeReader::GetUnitDescription() {
    CString name, location;
    GetUnitIdentification(name, location);
    return name + " (" + location + ")";
}

void SourceCodeReader::Read(uint64_t saveDate) {
    const CString description = GetUnitDescription();
    m_unchanged = false;
    try {
        ReadFromStorage(saveDate, m_text, m_unchanged);
        if (!m_text.empty())
            SCUtility::CheckCRC(m_text, __FILE__, kReadMethod, description);
    } catch (const SourceStorageError& error) {
        SetSourceCodeStatus(kSourceCodeStatusBad);
        if (error.GetCode() == kPlatformDocumentCorrupted)
            throw ProjectCorruptedError(kIdsSourceRead, __FILE__, kReadMethod, __LINE__, description,
                                        error.GetNativeMessage());
        throw SourceError(error.GetCode(), kIdsSourceRead, __FILE__, kReadMethod, __LINE__, description,
                          error.GetNativeMessage(), true);
    } catch (const SourceError& error) {
        SetSourceCodeStatus(kSourceCodeStatusBad);
        if (error.GetCode() == kSourceErrorCheckSumCodePage)
            throw CheckSumCodePageError(error.GetMessageId(), __FILE__, kReadMethod, __LINE__,
                                        error.GetSourceBlock(), error.GetNativeMessage());
        throw;
    }
}

void SourceCodeReader::Parse() {
    if (m_text.empty()) {
        m_root = XMLNode();
        return;
    }
    if (!m_parser)
        m_parser = std::make_unique<CSourceCodeParser>();
    m_root = m_parser->LoadXML(m_text);
    if (m_root) {
        // The schema checks only documents in its own namespace: one outside it is no stored document.
        if (m_root.NamespaceUri() == kSourceCodeNamespace)
            return;
        m_root = XMLNode();
        SetSourceCodeStatus(kSourceCodeStatusBad);
        throw SourceError(
            kXmlUtilityError, kIdsTranslation, __FILE__, kParseMethod, __LINE__, GetUnitDescription(),
            CString("The document's root element is not in the namespace ") + kSourceCodeNamespace, true);
    }
    const HRESULT code = m_parser->GetErrorCode();
    if (FAILED(code)) {
        SetSourceCodeStatus(kSourceCodeStatusBad);
        throw SourceError(code, kIdsTranslation, __FILE__, kParseMethod, __LINE__, GetUnitDescription(),
                          m_parser->GetErrorText(), true);
    }
}

void SourceCodeReader::ReadAndParse() {
    Read(0);
    Parse();
    std::u16string().swap(m_text);
}

void SourceCodeReader::ReadChangedAndParse() {
    ReadSourceCode();
    Parse();
    std::u16string().swap(m_text);
}

void SourceCodeReader::ReadText() {
    Read(0);
}

void SourceCodeReader::ReleaseDocument() {
    m_root = XMLNode();
    m_parser.reset();
}

} // namespace TavSourceCodeStorage
