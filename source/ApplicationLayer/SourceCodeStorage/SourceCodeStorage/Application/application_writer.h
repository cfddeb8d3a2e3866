#pragma once
// Writes the application document from the loaded application. The regular write and the export
// write a document of their own, with the protected password; the difference report writes the
// application element into its own document, without the password and with the six unit lists
// empty. The root module type's body comes from the object XML translation.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_data_provider.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_xml_translator.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"

#include <cstdint>

class ApplicationUnit;
class XMLTextWriter;

namespace TavSourceCodeStorage {

class ApplicationWriter : public FOUWriter, public ApplicationDataDirector {
public:
    // omitLists: the six unit lists are written empty (the central storage lists the units).
    ApplicationWriter(ApplicationUnit* unit, bool omitLists, bool ownDocument);
    ApplicationWriter(ApplicationUnit* unit, bool omitLists, bool ownDocument, XMLTextWriter& outside);
    ~ApplicationWriter() override;

    const char* GetRootNodeName() override { return "Application"; }
    void WriteContent() override { Direct(); }

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessVersionInfo() override;
    void ProcessAccessInfo() override;
    void ProcessConnectedLibraries() override;
    // Inside ApplicationSourceBlocks.
    void ProcessSourceBlocks() override;
    void ProcessDataTypes() override;
    void ProcessFunctionBlockTypes() override;
    void ProcessControlModuleTypes() override;
    void ProcessDiagramTypes() override;
    void ProcessDiagrams() override;
    void ProcessPrograms() override;
    // SourceStorageError (23000) when the object XML translation refuses.
    void ProcessRootModType() override;

private:
    void WriteList(SourceBlockList list);

    ApplicationUnit* m_unit;
    ApplicationDataProvider m_provider;
    ApplicationXMLTranslator m_translator;
    uint8_t m_omitLists;
};

} // namespace TavSourceCodeStorage
