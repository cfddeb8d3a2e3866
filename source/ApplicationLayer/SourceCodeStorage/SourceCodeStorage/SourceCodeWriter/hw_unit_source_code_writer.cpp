#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/hw_unit_source_code_writer.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace TavSourceCodeStorage {

HWUnitSourceCodeWriter::~HWUnitSourceCodeWriter() = default;

void HWUnitSourceCodeWriter::WriteToStorage(CString& text, uint64_t expectedSaveDate) {
    CStorageInterface::Instance().WriteHWUnit(DescribeHWUnit(*m_object), text, expectedSaveDate);
}

void HWUnitSourceCodeWriter::GetUnitIdentification(CString& name, CString& location) {
    IdentifyHWUnit(*m_object, true, name, location);
}

int32_t HWUnitSourceCodeWriter::GetSourceCodeStatus() {
    return m_object->GetSourceCodeStatus();
}

void HWUnitSourceCodeWriter::SetSourceCodeStatus(int32_t status) {
    m_object->SetSourceCodeStatus(status);
}

} // namespace TavSourceCodeStorage
