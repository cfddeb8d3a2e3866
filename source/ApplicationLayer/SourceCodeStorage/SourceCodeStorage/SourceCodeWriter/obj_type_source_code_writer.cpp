#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/obj_type_source_code_writer.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace TavSourceCodeStorage {

ObjTypeSourceCodeWriter::~ObjTypeSourceCodeWriter() = default;

void ObjTypeSourceCodeWriter::WriteToStorage(CString& text, uint64_t) {
    CStorageInterface::Instance().WriteObjType(DescribeType(*m_object), text);
}

void ObjTypeSourceCodeWriter::GetUnitIdentification(CString& name, CString& location) {
    IdentifyType(*m_object, true, name, location);
}

int32_t ObjTypeSourceCodeWriter::GetSourceCodeStatus() {
    return m_object->GetSourceCodeStatus();
}

void ObjTypeSourceCodeWriter::SetSourceCodeStatus(int32_t status) {
    m_object->SetSourceCodeStatus(status);
}

} // namespace TavSourceCodeStorage
