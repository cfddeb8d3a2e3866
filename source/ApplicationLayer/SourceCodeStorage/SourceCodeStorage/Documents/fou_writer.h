#pragma once
// The base of every container writer. A visitor builds one on the unit, either for a document of its
// own (declaration, root with the namespace, check sum) or for the container's element inside an
// enclosing document, lets it write the document, stores it and empties the text writer.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/fou_source_code_writer.h"

#include <cstdint>

class FileOrganizationUnit;
class XMLTextWriter;

namespace TavSourceCodeStorage {

class FOUWriter {
public:
    // With the writer's own text writer.
    FOUWriter(FileOrganizationUnit* unit, bool ownDocument);
    // Into the text writer of an enclosing document.
    FOUWriter(FileOrganizationUnit* unit, bool ownDocument, XMLTextWriter& outside);
    virtual ~FOUWriter();
    FOUWriter(const FOUWriter&) = delete;
    FOUWriter& operator=(const FOUWriter&) = delete;

    virtual const char* GetRootNodeName() = 0;
    // The container's walk over the model, writing each element through its translator.
    virtual void WriteContent() = 0;

    // The root element around WriteContent; a document of its own also gets the declaration, the
    // namespace and, when the root closes, the check sum.
    void WriteDocument();
    // Stores the text with the expected save date.
    void Write();
    void Reset();

    XMLTextWriter& GetTextWriter() { return m_writer.GetTextWriter(); }
    FOUSourceCodeWriter& GetSourceCodeWriter() { return m_writer; }

protected:
    FOUSourceCodeWriter m_writer;
    uint8_t m_ownDocument;
    // The application and controller writers start from the unit's save date.
    uint64_t m_expectedSaveDate = 0;
};

} // namespace TavSourceCodeStorage
