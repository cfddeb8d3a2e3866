#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/task_source_code_writer.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"

namespace TavSourceCodeStorage {

TaskSourceCodeWriter::~TaskSourceCodeWriter() = default;

void TaskSourceCodeWriter::WriteToStorage(CString& text, uint64_t) {
    CStorageInterface::Instance().WriteTask(DescribeTask(m_task), text);
}

void TaskSourceCodeWriter::GetUnitIdentification(CString& name, CString& location) {
    IdentifyTask(m_task, true, name, location);
}

int32_t TaskSourceCodeWriter::GetSourceCodeStatus() {
    return ControllerTaskServices().GetTaskSourceCodeStatus(m_task);
}

void TaskSourceCodeWriter::SetSourceCodeStatus(int32_t status) {
    ControllerTaskServices().SetTaskSourceCodeStatus(m_task, status);
}

} // namespace TavSourceCodeStorage
