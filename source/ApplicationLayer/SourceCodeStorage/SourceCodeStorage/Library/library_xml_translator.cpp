#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_xml_translator.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_references.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kLibraryTranslateRootProperties[] =
    "TavSourceCodeStorage::LibraryXMLTranslator::TranslateRootProperties";
constexpr char kLibraryTranslateAdminInfo[] =
    "TavSourceCodeStorage::LibraryXMLTranslator::TranslateAdminInfo";
constexpr char kLibraryTranslateVersionInfo[] =
    "TavSourceCodeStorage::LibraryXMLTranslator::TranslateVersionInfo";
constexpr char kLibraryTranslateAccessInfo[] =
    "TavSourceCodeStorage::LibraryXMLTranslator::TranslateAccessInfo";
constexpr char kLibraryTranslateConnectedLibraries[] =
    "TavSourceCodeStorage::LibraryXMLTranslator::TranslateConnectedLibraries";
constexpr char kLibraryTranslateSourceBlockReferences[] =
    "TavSourceCodeStorage::LibraryXMLTranslator::TranslateSourceBlockReferences";
constexpr char kLibraryTranslateProjectConstants[] =
    "TavSourceCodeStorage::LibraryXMLTranslator::TranslateProjectConstantsReference";

} // namespace

LibraryXMLTranslator::~LibraryXMLTranslator() = default;

const char* LibraryTypeText(int32_t type) {
    switch (type) {
    case kLibraryTypeNormal:
        return "Normal";
    case kLibraryTypeVMT:
        return "VMT";
    default:
        return "";
    }
}

int32_t LibraryTypeFromText(const CString& text) {
    return text == "VMT" ? kLibraryTypeVMT : kLibraryTypeNormal;
}

// ---- Reading ----

bool LibraryXMLTranslator::TranslateRootProperties(const XMLNode& root, LibraryRootProperties& properties) {
    return GuardDocumentAccess(kLibraryTranslateRootProperties, __LINE__, [&] {
        if (!root)
            return false;
        bool complete = ReadTextAttribute(root, "Name", properties.Name);
        complete = ReadTextAttribute(root, "SyntaxVersion", properties.SyntaxVersion) && complete;
        complete = ReadTextAttribute(root, "ProductVersion", properties.ProductVersion) && complete;
        CString type;
        complete = ReadTextAttribute(root, "Type", type) && complete;
        properties.Type = LibraryTypeFromText(type);
        complete = ReadTextAttribute(root, "BuildVersion", properties.BuildVersion) && complete;
        complete = ReadSaveDate(root, "SaveDate", properties.SaveDate) && complete;
        int32_t codePage = 0;
        complete = ReadLeadingDecimal(root, "CodePage", codePage) && complete;
        properties.CodePage = static_cast<uint32_t>(codePage);
        return complete;
    });
}

bool LibraryXMLTranslator::TranslateAdminInfo(const XMLNode& element, LibraryAdminInfo& info) {
    return GuardDocumentAccess(kLibraryTranslateAdminInfo, __LINE__, [&] {
        if (!element)
            return false;
        bool complete =
            ReadAdminPassword(element, kLibraryTranslateAdminInfo, info.EncPassword, info.Password);
        info.InternalLibrary = false;
        CString flag;
        complete = XMLUtility::TryGetAttribute(element, "InternalLibrary", flag) &&
                   XMLUtility::StringToBool(flag, info.InternalLibrary) && complete;
        return complete;
    });
}

bool LibraryXMLTranslator::TranslateVersionInfo(const XMLNode& element, CVersion& version) {
    return GuardDocumentAccess(kLibraryTranslateVersionInfo, __LINE__, [&] {
        if (!element)
            return false;
        return ReadVersionAttributes(element, version);
    });
}

bool LibraryXMLTranslator::TranslateAccessInfo(const XMLNode& element, AccessRecord& access) {
    return GuardDocumentAccess(kLibraryTranslateAccessInfo, __LINE__, [&] {
        if (!element)
            return false;
        return ReadAccessRecord(element, access);
    });
}

bool LibraryXMLTranslator::TranslateConnectedLibraries(const XMLNode& element, UnitReferenceList& libraries) {
    return GuardDocumentAccess(kLibraryTranslateConnectedLibraries, __LINE__,
                               [&] { return ReadConnectedLibraryList(element, libraries); });
}

bool LibraryXMLTranslator::TranslateSourceBlockReferences(const XMLNode& element,
                                                          TypeReferenceList& references) {
    return GuardDocumentAccess(kLibraryTranslateSourceBlockReferences, __LINE__,
                               [&] { return ReadTypeReferenceList(element, references); });
}

bool LibraryXMLTranslator::TranslateProjectConstantsReference(const XMLNode& element, GUID& guid) {
    return GuardDocumentAccess(kLibraryTranslateProjectConstants, __LINE__, [&] {
        if (!element)
            return false;
        const std::vector<XMLNode> children = ElementChildren(element);
        if (children.empty())
            return false;
        return ReadGuidAttribute(children.front(), "Guid", guid);
    });
}

// ---- Writing ----

void LibraryXMLTranslator::TranslateRootProperties(XMLTextWriter& writer,
                                                   const LibraryRootProperties& properties) {
    writer.AddAttribute("Name", properties.Name.str());
    writer.AddAttribute("SyntaxVersion", properties.SyntaxVersion.str());
    writer.AddAttribute("ProductVersion", properties.ProductVersion.str());
    writer.AddAttribute("Type", LibraryTypeText(properties.Type));
    writer.AddAttribute("BuildVersion", properties.BuildVersion.str());
    AddSaveDateAttribute(writer, "SaveDate", properties.SaveDate);
    AddUnsignedAttribute(writer, "CodePage", properties.CodePage);
}

void LibraryXMLTranslator::TranslateAdminInfo(XMLTextWriter& writer, const LibraryAdminInfo& info) {
    writer.StartElement("LibraryAdminInfo");
    if (m_writePassword)
        writer.AddAttribute("EncPassword", info.EncPassword.str());
    if (info.InternalLibrary)
        writer.AddAttribute("InternalLibrary", "1");
    writer.EndElement();
}

void LibraryXMLTranslator::TranslateVersionInfo(XMLTextWriter& writer, const CVersion& version) {
    WriteVersionInfo(writer, version);
}

void LibraryXMLTranslator::TranslateAccessInfo(XMLTextWriter& writer, const AccessRecord& access) {
    WriteAccessInfo(writer, access.Guid, nullptr, access.State);
}

void LibraryXMLTranslator::TranslateConnectedLibraries(XMLTextWriter& writer,
                                                       const UnitReferenceList& libraries) {
    WriteConnectedLibraryList(writer, libraries);
}

void LibraryXMLTranslator::TranslateSourceBlockReferences(XMLTextWriter& writer, SourceBlockList list,
                                                          const TypeReferenceList& references) {
    WriteTypeReferenceList(writer, list, references);
}

void LibraryXMLTranslator::TranslateProjectConstantsReference(XMLTextWriter& writer, const GUID& guid) {
    writer.StartElement("PRCRef");
    writer.StartElement("ProjectConstantsRef");
    writer.AddAttribute("Name", kProjectConstantsRefName);
    writer.AddAttributeGuid("Guid", guid);
    writer.EndElement();
    writer.EndElement();
}

} // namespace TavSourceCodeStorage
