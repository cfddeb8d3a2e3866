#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/task_source_code_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"

namespace TavSourceCodeStorage {

TaskSourceCodeReader::~TaskSourceCodeReader() = default;

void TaskSourceCodeReader::ReadSourceCode() {
    Read(m_object->GetSaveDate());
}

void TaskSourceCodeReader::SetSourceCodeStatus(int32_t status) {
    m_object->SetSourceCodeStatus(status);
}

void TaskSourceCodeReader::ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) {
    CStorageInterface::Instance().ReadTask(DescribeTask(*m_object), &saveDate, text, unchanged);
}

void TaskSourceCodeReader::GetUnitIdentification(CString& name, CString& location) {
    IdentifyTask(*m_object, false, name, location);
}

} // namespace TavSourceCodeStorage
