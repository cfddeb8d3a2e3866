#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"

namespace TavSourceCodeStorage {

FOUWriter::FOUWriter(FileOrganizationUnit* unit, bool ownDocument)
    : m_writer(unit), m_ownDocument(ownDocument) {
    // Only a document of its own ends with a check sum.
    if (!ownDocument)
        m_writer.GetTextWriter().SetCheckSum(false);
}

FOUWriter::FOUWriter(FileOrganizationUnit* unit, bool ownDocument, XMLTextWriter& outside)
    : m_writer(unit, outside), m_ownDocument(ownDocument) {}

FOUWriter::~FOUWriter() = default;

void FOUWriter::WriteDocument() {
    XMLTextWriter& text = m_writer.GetTextWriter();
    if (m_ownDocument) {
        text.Reset();
        text.SetCheckSum(true);
        text.StartDocument();
        text.StartElementNS(GetRootNodeName(), kSourceCodeNamespace);
    } else {
        text.StartElement(GetRootNodeName());
    }
    WriteContent();
    text.EndElement();
}

void FOUWriter::Write() {
    m_writer.Write(m_expectedSaveDate);
}

void FOUWriter::Reset() {
    m_writer.Reset();
}

} // namespace TavSourceCodeStorage
