#pragma once
// Writes the library document from the loaded library. The write visitor leaves the four type lists
// to the central storage's listing when it holds the library; the export writes them. A document of
// its own carries the protected password; the library element inside another document does not.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_data_provider.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_xml_translator.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"

#include <cstdint>
#include <memory>

class FileOrganizationUnit;
class LibraryUnit;

namespace TavSourceCodeStorage {

class LibraryWriter : public FOUWriter, public LibraryDataDirector {
public:
    // omitTypeLists: the four type lists are written empty.
    LibraryWriter(LibraryUnit* unit, bool omitTypeLists, bool ownDocument);
    ~LibraryWriter() override;

    const char* GetRootNodeName() override { return "Library"; }
    void WriteContent() override { Direct(); }

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessVersionInfo() override;
    void ProcessAccessInfo() override;
    void ProcessConnectedLibraries() override;
    // Inside LibrarySourceBlocks.
    void ProcessSourceBlocks() override;
    void ProcessDataTypes() override;
    void ProcessFunctionBlockTypes() override;
    void ProcessControlModuleTypes() override;
    void ProcessDiagramTypes() override;
    void ProcessProjectConstants() override;

    // The write visitor's maker of library writers (a document of its own).
    static std::unique_ptr<FOUWriter> Make(FileOrganizationUnit* unit, bool omitTypeLists);

private:
    void WriteList(SourceBlockList list);

    LibraryUnit* m_unit;
    LibraryDataProvider m_provider;
    LibraryXMLTranslator m_translator;
    uint8_t m_omitTypeLists;
};

} // namespace TavSourceCodeStorage
