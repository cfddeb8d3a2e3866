#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_xml_translator.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_references.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <cerrno>
#include <cstdlib>

namespace TavSourceCodeStorage {

namespace {

constexpr char kHWTranslateRootProperties[] =
    "TavSourceCodeStorage::HWLibraryXMLTranslator::TranslateRootProperties";
constexpr char kHWTranslateAdminInfo[] = "TavSourceCodeStorage::HWLibraryXMLTranslator::TranslateAdminInfo";
constexpr char kHWTranslateVersionInfo[] =
    "TavSourceCodeStorage::HWLibraryXMLTranslator::TranslateVersionInfo";
constexpr char kHWTranslateAccessInfo[] = "TavSourceCodeStorage::HWLibraryXMLTranslator::TranslateAccessInfo";
constexpr char kHWTranslateHardwareTypes[] =
    "TavSourceCodeStorage::HWLibraryXMLTranslator::TranslateHardwareTypes";
constexpr char kHWTranslateHardwareFile[] =
    "TavSourceCodeStorage::HWLibraryXMLTranslator::TranslateHardwareFile";
constexpr char kHWTranslateDIWImportFiles[] =
    "TavSourceCodeStorage::HWLibraryXMLTranslator::TranslateDIWImportFiles";
constexpr char kHWTranslateHelpFiles[] =
    "TavSourceCodeStorage::HWLibraryXMLTranslator::TranslateHardwareHelpFiles";
constexpr char kHWTranslateIconFiles[] =
    "TavSourceCodeStorage::HWLibraryXMLTranslator::TranslateHardwareIconFiles";

// The whole text a decimal number of 32 bits; an empty text is 0.
bool WholeDecimal(const CString& text, uint32_t& value) {
    value = 0;
    if (text.IsEmpty())
        return true;
    const char* begin = text.GetString();
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(begin, &end, 10);
    if (end == begin || *end != '\0' || errno == ERANGE || number < -2147483648LL || number > 4294967295LL)
        return false;
    value = static_cast<uint32_t>(number);
    return true;
}

bool ReadFlag(const XMLNode& element, const char* name, bool& flag) {
    flag = false;
    CString text;
    return XMLUtility::TryGetAttribute(element, name, text) && XMLUtility::StringToBool(text, flag);
}

void WriteFileAttributes(XMLTextWriter& writer, const HardwareFile& file) {
    writer.AddAttribute("Name", file.Name.str());
    writer.AddAttribute("Version", file.Version.str());
    AddSaveDateAttribute(writer, "TimeStamp", file.TimeStamp);
    writer.AddAttribute("Extension", file.Extension.str());
}

void WriteHardwareFileElement(XMLTextWriter& writer, const char* element, const HardwareFile& file) {
    writer.StartElement(element);
    WriteFileAttributes(writer, file);
    writer.EndElement();
}

} // namespace

HWLibraryXMLTranslator::~HWLibraryXMLTranslator() = default;

// ---- Reading ----

bool HWLibraryXMLTranslator::TranslateRootProperties(const XMLNode& root, FOURootProperties& properties) {
    return GuardDocumentAccess(kHWTranslateRootProperties, __LINE__, [&] {
        if (!root)
            return false;
        bool complete = ReadTextAttribute(root, "Name", properties.Name);
        complete = ReadTextAttribute(root, "ProductVersion", properties.ProductVersion) && complete;
        complete = ReadTextAttribute(root, "BuildVersion", properties.BuildVersion) && complete;
        complete = ReadSaveDate(root, "SaveDate", properties.SaveDate) && complete;
        properties.CodePage = 0;
        CString codePage;
        complete = ReadTextAttribute(root, "CodePage", codePage) && complete;
        complete = WholeDecimal(codePage, properties.CodePage) && complete;
        return complete;
    });
}

bool HWLibraryXMLTranslator::TranslateAdminInfo(const XMLNode& element, HWLibraryAdminInfo& info) {
    return GuardDocumentAccess(kHWTranslateAdminInfo, __LINE__, [&] {
        if (!element)
            return false;
        bool complete = ReadAdminPassword(element, kHWTranslateAdminInfo, info.EncPassword, info.Password);
        complete = ReadFlag(element, "InternalLibrary", info.InternalLibrary) && complete;
        complete = ReadFlag(element, "ConnectUnique", info.ConnectUnique) && complete;
        return complete;
    });
}

bool HWLibraryXMLTranslator::TranslateVersionInfo(const XMLNode& element, CVersion& version) {
    return GuardDocumentAccess(kHWTranslateVersionInfo, __LINE__, [&] {
        if (!element)
            return false;
        return ReadVersionAttributes(element, version);
    });
}

bool HWLibraryXMLTranslator::TranslateAccessInfo(const XMLNode& element, AccessRecord& access) {
    return GuardDocumentAccess(kHWTranslateAccessInfo, __LINE__, [&] {
        if (!element)
            return false;
        return ReadAccessRecord(element, access);
    });
}

bool HWLibraryXMLTranslator::TranslateHardwareTypes(const XMLNode& element,
                                                    HardwareTypeReferenceList& types) {
    return GuardDocumentAccess(kHWTranslateHardwareTypes, __LINE__, [&] {
        if (!element)
            return false;
        types.clear();
        bool complete = true;
        for (const XMLNode& child : ElementChildren(element)) {
            HardwareTypeReference& type = types.emplace_back();
            complete = ReadTextAttribute(child, "Name", type.Name) && complete;
            const int dot = type.Name.ReverseFind('.');
            if (dot >= 0)
                type.Name = type.Name.Left(dot);
            complete = ReadGuidAttribute(child, "Guid", type.Guid) && complete;
        }
        return complete;
    });
}

bool HWLibraryXMLTranslator::TranslateHardwareFile(const XMLNode& element, HardwareFile& file) {
    return GuardDocumentAccess(kHWTranslateHardwareFile, __LINE__, [&] {
        if (!element)
            return false;
        bool complete = ReadTextAttribute(element, "Name", file.Name);
        complete = ReadTextAttribute(element, "Extension", file.Extension) && complete;
        complete = ReadTextAttribute(element, "Version", file.Version) && complete;
        complete = ReadSaveDate(element, "TimeStamp", file.TimeStamp) && complete;
        return complete;
    });
}

bool HWLibraryXMLTranslator::TranslateDIWImportFiles(const XMLNode& element,
                                                     DIWImportFileReferenceList& files) {
    return GuardDocumentAccess(kHWTranslateDIWImportFiles, __LINE__, [&] {
        if (!element)
            return false;
        files.clear();
        bool complete = true;
        for (const XMLNode& child : ElementChildren(element)) {
            DIWImportFileReference& file = files.emplace_back();
            complete = TranslateHardwareFile(child, file) && complete;
            complete = ReadTextAttribute(child, "ParserName", file.ParserName) && complete;
            const std::vector<XMLNode> configs = ElementChildren(child);
            if (!configs.empty())
                complete = TranslateHardwareFile(configs.front(), file.DIWConfigFile) && complete;
        }
        return complete;
    });
}

bool HWLibraryXMLTranslator::TranslateHardwareHelpFiles(const XMLNode& element, HardwareFile& file) {
    return GuardDocumentAccess(kHWTranslateHelpFiles, __LINE__, [&] {
        if (!element)
            return false;
        const std::vector<XMLNode> children = ElementChildren(element);
        return children.empty() || TranslateHardwareFile(children.front(), file);
    });
}

bool HWLibraryXMLTranslator::TranslateHardwareIconFiles(const XMLNode& element, HardwareFileList& files) {
    return GuardDocumentAccess(kHWTranslateIconFiles, __LINE__, [&] {
        if (!element)
            return false;
        files.clear();
        bool complete = true;
        for (const XMLNode& child : ElementChildren(element))
            complete = TranslateHardwareFile(child, files.emplace_back()) && complete;
        return complete;
    });
}

// ---- Writing ----

void HWLibraryXMLTranslator::TranslateRootProperties(XMLTextWriter& writer,
                                                     const FOURootProperties& properties) {
    writer.AddAttribute("Name", properties.Name.str());
    writer.AddAttribute("ProductVersion", properties.ProductVersion.str());
    writer.AddAttribute("BuildVersion", properties.BuildVersion.str());
    AddSaveDateAttribute(writer, "SaveDate", properties.SaveDate);
    AddUnsignedAttribute(writer, "CodePage", properties.CodePage);
}

void HWLibraryXMLTranslator::TranslateAdminInfo(XMLTextWriter& writer, const HWLibraryAdminInfo& info) {
    writer.StartElement("HardwareLibraryAdminInfo");
    writer.AddAttribute("EncPassword", info.EncPassword.str());
    if (info.InternalLibrary)
        writer.AddAttribute("InternalLibrary", "1");
    if (info.ConnectUnique)
        writer.AddAttribute("ConnectUnique", "1");
    writer.EndElement();
}

void HWLibraryXMLTranslator::TranslateVersionInfo(XMLTextWriter& writer, const CVersion& version) {
    WriteVersionInfo(writer, version);
}

void HWLibraryXMLTranslator::TranslateAccessInfo(XMLTextWriter& writer, const AccessRecord& access) {
    WriteAccessInfo(writer, access.Guid, nullptr, access.State);
}

void HWLibraryXMLTranslator::TranslateHardwareTypes(XMLTextWriter& writer,
                                                    const HardwareTypeReferenceList& types) {
    writer.StartElement("HardwareTypes");
    for (const HardwareTypeReference& type : types) {
        writer.StartElement("HardwareTypeRef");
        writer.AddAttribute("Name", (type.Name + ".hwt").str());
        writer.AddAttributeGuid("Guid", type.Guid);
        writer.EndElement();
    }
    writer.EndElement();
}

void HWLibraryXMLTranslator::TranslateDIWImportFiles(XMLTextWriter& writer,
                                                     const DIWImportFileReferenceList& files) {
    writer.StartElement("DIWImportFiles");
    for (const DIWImportFileReference& file : files) {
        writer.StartElement("DIWImportFile");
        WriteFileAttributes(writer, file);
        writer.AddAttribute("ParserName", file.ParserName.str());
        if (!file.DIWConfigFile.Name.IsEmpty())
            WriteHardwareFileElement(writer, "DIWConfigFile", file.DIWConfigFile);
        writer.EndElement();
    }
    writer.EndElement();
}

void HWLibraryXMLTranslator::TranslateHardwareHelpFiles(XMLTextWriter& writer, const HardwareFile& file) {
    writer.StartElement("HardwareHelpFiles");
    if (!file.Name.IsEmpty())
        WriteHardwareFileElement(writer, "HWHelpFile", file);
    writer.EndElement();
}

void HWLibraryXMLTranslator::TranslateHardwareIconFiles(XMLTextWriter& writer,
                                                        const HardwareFileList& files) {
    writer.StartElement("HardwareIconFiles");
    for (const HardwareFile& file : files)
        WriteHardwareFileElement(writer, "HWIconFile", file);
    writer.EndElement();
}

} // namespace TavSourceCodeStorage
