#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/hw_type_source_code_writer.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"

namespace TavSourceCodeStorage {

HWTypeSourceCodeWriter::~HWTypeSourceCodeWriter() = default;

void HWTypeSourceCodeWriter::WriteToStorage(CString& text, uint64_t) {
    CStorageInterface::Instance().WriteHWType(DescribeHWType(*m_object), text);
}

void HWTypeSourceCodeWriter::GetUnitIdentification(CString& name, CString& location) {
    IdentifyHWType(*m_object, true, name, location);
}

int32_t HWTypeSourceCodeWriter::GetSourceCodeStatus() {
    return m_object->GetSourceCodeStatus();
}

void HWTypeSourceCodeWriter::SetSourceCodeStatus(int32_t status) {
    m_object->SetSourceCodeStatus(status);
}

} // namespace TavSourceCodeStorage
