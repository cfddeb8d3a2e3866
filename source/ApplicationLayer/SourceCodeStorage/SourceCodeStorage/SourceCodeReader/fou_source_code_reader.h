#pragma once
// The reader of a container's document: it reads with the unit's save date, keeps the unit's
// source-code status, and checks the build version the document was stored with.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"

class FileOrganizationUnit;

namespace TavSourceCodeStorage {

class FOUSourceCodeReader : public SourceCodeReader {
public:
    explicit FOUSourceCodeReader(FileOrganizationUnit* unit);
    ~FOUSourceCodeReader() override;

    void ReadSourceCode() override;
    void SetSourceCodeStatus(int32_t status) override;
    void ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) override;
    void GetUnitIdentification(CString& name, CString& location) override;

    // Raises SourceCodeVersionError (not reported) when the document's build version is older than
    // the current one; an equal, newer or unreadable one passes.
    void CheckBuildVersion();
    // The attribute of the node at xpath below the root ("." is the root); empty when the node or the
    // attribute is missing. Without a parsed document, or when the selection fails, SourceError.
    void GetAttribute(const char* xpath, const char* attributeName, CString& value);
    CString GetBuildVersion();

    FileOrganizationUnit* GetUnit() const { return m_unit; }

private:
    FileOrganizationUnit* m_unit;
};

} // namespace TavSourceCodeStorage
