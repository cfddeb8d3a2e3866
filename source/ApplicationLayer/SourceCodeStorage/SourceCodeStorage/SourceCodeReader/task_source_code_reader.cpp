#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/task_source_code_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"

namespace TavSourceCodeStorage {

TaskSourceCodeReader::~TaskSourceCodeReader() = default;

void TaskSourceCodeReader::ReadSourceCode() {
    Read(ControllerTaskServices().GetTaskSaveDate(m_task));
}

void TaskSourceCodeReader::SetSourceCodeStatus(int32_t status) {
    ControllerTaskServices().SetTaskSourceCodeStatus(m_task, status);
}

void TaskSourceCodeReader::ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) {
    CStorageInterface::Instance().ReadTask(DescribeTask(m_task), &saveDate, text, unchanged);
}

void TaskSourceCodeReader::GetUnitIdentification(CString& name, CString& location) {
    IdentifyTask(m_task, false, name, location);
}

} // namespace TavSourceCodeStorage
