#pragma once
// The hardware library document's elements and the records they carry, in both directions: the
// reading form takes an element (which may be null: false at once) into its record and says whether
// every attribute it looks for was there and converted; the writing form writes the element from its
// record. The writer puts HardwareLibrarySourceBlocks around the four lists.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_records.h"

class CVersion;
class XMLTextWriter;

namespace TavSourceCodeStorage {

class FOURootProperties;

class HWLibraryXMLTranslator {
public:
    virtual ~HWLibraryXMLTranslator();

    // ---- Reading. A failure of the document model raises SourceError (23080) ----

    // Name, ProductVersion, BuildVersion, SaveDate and CodePage; a hardware library has no
    // SyntaxVersion.
    bool TranslateRootProperties(const XMLNode& root, FOURootProperties& properties);
    bool TranslateAdminInfo(const XMLNode& element, HWLibraryAdminInfo& info);
    bool TranslateVersionInfo(const XMLNode& element, CVersion& version);
    bool TranslateAccessInfo(const XMLNode& element, AccessRecord& access);
    bool TranslateHardwareTypes(const XMLNode& element, HardwareTypeReferenceList& types);
    bool TranslateHardwareFile(const XMLNode& element, HardwareFile& file);
    bool TranslateDIWImportFiles(const XMLNode& element, DIWImportFileReferenceList& files);
    // Only the first child; without one the record stays as it is.
    bool TranslateHardwareHelpFiles(const XMLNode& element, HardwareFile& file);
    bool TranslateHardwareIconFiles(const XMLNode& element, HardwareFileList& files);

    // ---- Writing: attributes in the document's order ----

    void TranslateRootProperties(XMLTextWriter& writer, const FOURootProperties& properties);
    void TranslateAdminInfo(XMLTextWriter& writer, const HWLibraryAdminInfo& info);
    void TranslateVersionInfo(XMLTextWriter& writer, const CVersion& version);
    void TranslateAccessInfo(XMLTextWriter& writer, const AccessRecord& access);
    // Each type's name gains ".hwt".
    void TranslateHardwareTypes(XMLTextWriter& writer, const HardwareTypeReferenceList& types);
    // A configuration file without a name is left out.
    void TranslateDIWImportFiles(XMLTextWriter& writer, const DIWImportFileReferenceList& files);
    // The list with the help file, empty when the file has no name.
    void TranslateHardwareHelpFiles(XMLTextWriter& writer, const HardwareFile& file);
    void TranslateHardwareIconFiles(XMLTextWriter& writer, const HardwareFileList& files);
};

} // namespace TavSourceCodeStorage
