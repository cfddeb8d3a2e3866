#pragma once
// The reader of a type's or POU's own document; the insert form reads it from another storage
// location (a project or folder the type comes from).

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"

class ObjType;

namespace TavSourceCodeStorage {

class ObjTypeSourceCodeReader : public SourceCodeReader {
public:
    explicit ObjTypeSourceCodeReader(ObjType* type) : m_type(type) {}
    ~ObjTypeSourceCodeReader() override;

    void ReadSourceCode() override;
    void SetSourceCodeStatus(int32_t status) override;
    void ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) override;
    void GetUnitIdentification(CString& name, CString& location) override;

    ObjType* GetType() const { return m_type; }

protected:
    ObjType* m_type;
};

class InsertObjTypeSourceCodeReader : public ObjTypeSourceCodeReader {
public:
    InsertObjTypeSourceCodeReader(ObjType* type, const CString& location)
        : ObjTypeSourceCodeReader(type), m_location(location) {}
    ~InsertObjTypeSourceCodeReader() override;

    // The type's document in the location's folder, under the owning unit and the type's identity.
    void ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) override;

private:
    CString m_location;
};

} // namespace TavSourceCodeStorage
