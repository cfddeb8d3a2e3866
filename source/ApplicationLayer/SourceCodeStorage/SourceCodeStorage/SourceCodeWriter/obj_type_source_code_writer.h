#pragma once
// The writer of a type's or POU's own document; the storage takes it without an expected save date.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/source_code_writer.h"

class ObjType;

namespace TavSourceCodeStorage {

class ObjTypeSourceCodeWriter : public SourceCodeWriter {
public:
    explicit ObjTypeSourceCodeWriter(ObjType* object) : m_object(object) {}
    ~ObjTypeSourceCodeWriter() override;

    void WriteToStorage(CString& text, uint64_t expectedSaveDate) override;
    void GetUnitIdentification(CString& name, CString& location) override;
    int32_t GetSourceCodeStatus() override;
    void SetSourceCodeStatus(int32_t status) override;

private:
    ObjType* m_object;
};

} // namespace TavSourceCodeStorage
