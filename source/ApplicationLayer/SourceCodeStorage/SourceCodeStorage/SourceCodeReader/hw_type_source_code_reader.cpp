#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/hw_type_source_code_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"

namespace TavSourceCodeStorage {

HWTypeSourceCodeReader::~HWTypeSourceCodeReader() = default;

void HWTypeSourceCodeReader::ReadSourceCode() {
    Read(m_object->GetSaveDate());
}

void HWTypeSourceCodeReader::SetSourceCodeStatus(int32_t status) {
    m_object->SetSourceCodeStatus(status);
}

void HWTypeSourceCodeReader::ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) {
    CStorageInterface::Instance().ReadHWType(DescribeHWType(*m_object), &saveDate, text, unchanged);
}

void HWTypeSourceCodeReader::GetUnitIdentification(CString& name, CString& location) {
    IdentifyHWType(*m_object, false, name, location);
}

} // namespace TavSourceCodeStorage
