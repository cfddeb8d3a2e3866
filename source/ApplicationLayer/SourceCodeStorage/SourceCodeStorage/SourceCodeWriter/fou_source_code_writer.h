#pragma once
// The writer of a container's document: it keeps the unit's source-code status and stores through the
// storage's write of a container.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/source_code_writer.h"

class FileOrganizationUnit;

namespace TavSourceCodeStorage {

class FOUSourceCodeWriter : public SourceCodeWriter {
public:
    explicit FOUSourceCodeWriter(FileOrganizationUnit* unit);
    FOUSourceCodeWriter(FileOrganizationUnit* unit, XMLTextWriter& outside);
    ~FOUSourceCodeWriter() override;

    void WriteToStorage(CString& text, uint64_t expectedSaveDate) override;
    void GetUnitIdentification(CString& name, CString& location) override;
    int32_t GetSourceCodeStatus() override;
    void SetSourceCodeStatus(int32_t status) override;

    FileOrganizationUnit* GetUnit() const { return m_unit; }

private:
    FileOrganizationUnit* m_unit;
};

} // namespace TavSourceCodeStorage
