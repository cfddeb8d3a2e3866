#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/obj_type_source_code_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

namespace TavSourceCodeStorage {

ObjTypeSourceCodeReader::~ObjTypeSourceCodeReader() = default;

void ObjTypeSourceCodeReader::ReadSourceCode() {
    Read(m_type->GetSaveDate());
}

void ObjTypeSourceCodeReader::SetSourceCodeStatus(int32_t status) {
    m_type->SetSourceCodeStatus(status);
}

void ObjTypeSourceCodeReader::ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) {
    CStorageInterface::Instance().ReadObjType(DescribeType(*m_type), &saveDate, text, unchanged);
}

void ObjTypeSourceCodeReader::GetUnitIdentification(CString& name, CString& location) {
    IdentifyType(*m_type, false, name, location);
}

InsertObjTypeSourceCodeReader::~InsertObjTypeSourceCodeReader() = default;

void InsertObjTypeSourceCodeReader::ReadFromStorage(uint64_t saveDate, std::u16string& text,
                                                    bool& unchanged) {
    const SourceCodeUnit* unit = m_type->GetSourceCodeUnit();
    const GUID owner = unit != nullptr ? unit->GetIdentityGUID() : GUID{};
    CStorageInterface& storage = CStorageInterface::Instance();
    storage.SetUnitGuid(owner);
    storage.ReadDocument(m_location, TypeFileName(*m_type), owner, m_type->GUIDRef(), text, saveDate,
                         unchanged);
}

} // namespace TavSourceCodeStorage
