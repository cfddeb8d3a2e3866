#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/hw_unit_source_code_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace TavSourceCodeStorage {

HWUnitSourceCodeReader::~HWUnitSourceCodeReader() = default;

void HWUnitSourceCodeReader::ReadSourceCode() {
    Read(SaveDateOf(m_object->GetSaveDate().day, m_object->GetSaveDate().ms));
}

void HWUnitSourceCodeReader::SetSourceCodeStatus(int32_t status) {
    m_object->SetSourceCodeStatus(status);
}

void HWUnitSourceCodeReader::ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) {
    CStorageInterface::Instance().ReadHWUnit(DescribeHWUnit(*m_object), &saveDate, text, unchanged);
}

void HWUnitSourceCodeReader::GetUnitIdentification(CString& name, CString& location) {
    IdentifyHWUnit(*m_object, false, name, location);
}

} // namespace TavSourceCodeStorage
