#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsWrongRoot = 23035;

} // namespace

FOUReader::FOUReader(FileOrganizationUnit* unit) : m_reader(unit) {}

FOUReader::~FOUReader() = default;

uint32_t FOUReader::GetCurrentSyntaxVersion() const {
    return kCurrentSyntaxVersion;
}

void FOUReader::ReadContent() {
    if (!m_reader.HasDocument())
        OpenDocument();
    const XMLNode root = m_reader.GetRootElement();
    if (!root)
        return;
    ReleaseDataProvider();
    CreateXMLDataProvider(root, CStorageInterface::Instance().UseStorageForRead());
    Direct();
    m_reader.SetSourceCodeStatus(kSourceCodeStatusGood);
}

void FOUReader::ReadDocument() {
    m_reader.ReadAndParse();
}

void FOUReader::OpenDocument() {
    ReadDocument();
    VerifyRootNodeName();
    if (m_checkBuildVersion && m_reader.HasDocument())
        m_reader.CheckBuildVersion();
}

void FOUReader::VerifyRootNodeName() {
    const XMLNode root = m_reader.GetRootElement();
    if (!root)
        return;
    const CString expected = GetRootNodeName();
    const CString found(root.Name());
    if (found == expected)
        return;
    m_reader.SetSourceCodeStatus(kSourceCodeStatusBad);
    const CString unit = GetUnitName();
    throw SourceError(E_FAIL, kIdsSourceRead, __FILE__, "TavSourceCodeStorage::FOUReader::VerifyRootNodeName",
                      __LINE__, unit, FillResourceText(kIdsWrongRoot, {unit, expected, found}), true);
}

void FOUReader::DeriveSyntaxVersion() {
    if (m_syntaxVersion != kSyntaxVersionUnknown)
        return;
    CString label;
    SyntaxVersionOfBuild(m_reader.GetBuildVersion(), label, m_syntaxVersion);
}

void FOUReader::CloseDocument() {
    ReleaseDataProvider();
    m_reader.ReleaseDocument();
}

} // namespace TavSourceCodeStorage
