#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/task_source_code_writer.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"

namespace TavSourceCodeStorage {

TaskSourceCodeWriter::~TaskSourceCodeWriter() = default;

void TaskSourceCodeWriter::WriteToStorage(CString& text, uint64_t) {
    CStorageInterface::Instance().WriteTask(DescribeTask(*m_object), text);
}

void TaskSourceCodeWriter::GetUnitIdentification(CString& name, CString& location) {
    IdentifyTask(*m_object, true, name, location);
}

int32_t TaskSourceCodeWriter::GetSourceCodeStatus() {
    return m_object->GetSourceCodeStatus();
}

void TaskSourceCodeWriter::SetSourceCodeStatus(int32_t status) {
    m_object->SetSourceCodeStatus(status);
}

} // namespace TavSourceCodeStorage
