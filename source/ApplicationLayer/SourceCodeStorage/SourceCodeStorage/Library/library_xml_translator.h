#pragma once
// The library document's elements and the records they carry, in both directions: the reading form
// takes an element (which may be null) into its record and says whether every attribute it looks for
// was there and readable; the writing form writes the element from its record.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_records.h"

#include <cstdint>

class CVersion;
class XMLTextWriter;

namespace TavSourceCodeStorage {

class LibraryXMLTranslator {
public:
    // writePassword: the protected password goes into the document.
    explicit LibraryXMLTranslator(bool writePassword) : m_writePassword(writePassword) {}
    virtual ~LibraryXMLTranslator();

    // ---- Reading. A failure of the document model raises SourceError (23080) ----

    bool TranslateRootProperties(const XMLNode& root, LibraryRootProperties& properties);
    bool TranslateAdminInfo(const XMLNode& element, LibraryAdminInfo& info);
    bool TranslateVersionInfo(const XMLNode& element, CVersion& version);
    bool TranslateAccessInfo(const XMLNode& element, AccessRecord& access);
    bool TranslateConnectedLibraries(const XMLNode& element, UnitReferenceList& libraries);
    bool TranslateSourceBlockReferences(const XMLNode& element, TypeReferenceList& references);
    // PRCRef: the identity of its first child; false without a child or without Guid.
    bool TranslateProjectConstantsReference(const XMLNode& element, GUID& guid);

    // ---- Writing: attributes in the document's order ----

    // The root's attributes, right after its start tag.
    void TranslateRootProperties(XMLTextWriter& writer, const LibraryRootProperties& properties);
    void TranslateAdminInfo(XMLTextWriter& writer, const LibraryAdminInfo& info);
    void TranslateVersionInfo(XMLTextWriter& writer, const CVersion& version);
    void TranslateAccessInfo(XMLTextWriter& writer, const AccessRecord& access);
    void TranslateConnectedLibraries(XMLTextWriter& writer, const UnitReferenceList& libraries);
    // One of the four type lists inside LibrarySourceBlocks.
    void TranslateSourceBlockReferences(XMLTextWriter& writer, SourceBlockList list,
                                        const TypeReferenceList& references);
    // <PRCRef><ProjectConstantsRef Name="ProjectConstants.prc" Guid/></PRCRef>
    void TranslateProjectConstantsReference(XMLTextWriter& writer, const GUID& guid);

    bool WritesPassword() const { return m_writePassword != 0; }

private:
    uint8_t m_writePassword;
};

// "Normal" or "VMT"; empty for any other type.
const char* LibraryTypeText(int32_t type);
// Exactly "VMT" gives the second kind; anything else is Normal.
int32_t LibraryTypeFromText(const CString& text);

} // namespace TavSourceCodeStorage
