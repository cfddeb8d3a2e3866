#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/fou_source_code_writer.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

namespace TavSourceCodeStorage {

FOUSourceCodeWriter::FOUSourceCodeWriter(FileOrganizationUnit* unit) : m_unit(unit) {}

FOUSourceCodeWriter::FOUSourceCodeWriter(FileOrganizationUnit* unit, XMLTextWriter& outside)
    : SourceCodeWriter(outside), m_unit(unit) {}

FOUSourceCodeWriter::~FOUSourceCodeWriter() = default;

void FOUSourceCodeWriter::WriteToStorage(CString& text, uint64_t expectedSaveDate) {
    CStorageInterface::Instance().WriteFOU(DescribeContainer(m_unit), text, expectedSaveDate);
}

void FOUSourceCodeWriter::GetUnitIdentification(CString& name, CString& location) {
    IdentifyContainer(m_unit, true, name, location);
}

int32_t FOUSourceCodeWriter::GetSourceCodeStatus() {
    return m_unit->GetSourceCodeStatus();
}

void FOUSourceCodeWriter::SetSourceCodeStatus(int32_t status) {
    m_unit->SetSourceCodeStatus(status);
}

} // namespace TavSourceCodeStorage
