#pragma once
// The application document's elements and the records they carry, in both directions: the reading
// form takes an element (which may be null) into its record and says whether every attribute it
// looks for was there and readable; the writing form writes the element from its record.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_records.h"

#include <cstdint>

class CVersion;
class XMLTextWriter;

namespace TavSourceCodeStorage {

class ApplicationXMLTranslator {
public:
    // writePassword: the protected password goes into the document (the regular write and the
    // export; not the difference report).
    explicit ApplicationXMLTranslator(bool writePassword) : m_writePassword(writePassword) {}
    virtual ~ApplicationXMLTranslator();

    // ---- Reading. A failure of the document model raises SourceError (23080) ----

    bool TranslateRootProperties(const XMLNode& root, ApplicationRootProperties& properties);
    bool TranslateAdminInfo(const XMLNode& element, ApplicationAdminInfo& info);
    bool TranslateVersionInfo(const XMLNode& element, CVersion& version);
    bool TranslateAccessInfo(const XMLNode& element, AccessRecord& access);
    bool TranslateConnectedLibraries(const XMLNode& element, UnitReferenceList& libraries);
    // A null element leaves the list as it is.
    bool TranslateSourceBlockReferences(const XMLNode& element, TypeReferenceList& references);

    // ---- Writing: attributes in the document's order ----

    // The root's attributes, right after its start tag.
    void TranslateRootProperties(XMLTextWriter& writer, const ApplicationRootProperties& properties);
    void TranslateAdminInfo(XMLTextWriter& writer, const ApplicationAdminInfo& info);
    void TranslateVersionInfo(XMLTextWriter& writer, const CVersion& version);
    void TranslateAccessInfo(XMLTextWriter& writer, const AccessRecord& access);
    void TranslateConnectedLibraries(XMLTextWriter& writer, const UnitReferenceList& libraries);
    // One list element of ApplicationSourceBlocks with its references.
    void TranslateSourceBlockReferences(XMLTextWriter& writer, SourceBlockList list,
                                        const TypeReferenceList& references);

    bool WritesPassword() const { return m_writePassword != 0; }

private:
    uint8_t m_writePassword;
};

// "Normal", "VMT", "CTA", "CTA51"; empty for any other type.
const char* ApplicationTypeText(int32_t type);
// Exactly one of the texts above gives its type; anything else is Normal.
int32_t ApplicationTypeFromText(const CString& text);
// "NonSIL", "SIL2", "SIL3"; empty for any other level.
const char* SILLevelText(int32_t level);
// The list element, its children's element and the extension their names carry.
const char* SourceBlockListElement(SourceBlockList list);
const char* SourceBlockRefElement(SourceBlockList list);
const char* SourceBlockExtension(SourceBlockList list);

} // namespace TavSourceCodeStorage
