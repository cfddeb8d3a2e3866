#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_xml_translator.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_references.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kTranslateRootProperties[] =
    "TavSourceCodeStorage::ApplicationXMLTranslator::TranslateRootProperties";
constexpr char kTranslateAdminInfo[] = "TavSourceCodeStorage::ApplicationXMLTranslator::TranslateAdminInfo";
constexpr char kTranslateVersionInfo[] =
    "TavSourceCodeStorage::ApplicationXMLTranslator::TranslateVersionInfo";
constexpr char kTranslateAccessInfo[] = "TavSourceCodeStorage::ApplicationXMLTranslator::TranslateAccessInfo";
constexpr char kTranslateConnectedLibraries[] =
    "TavSourceCodeStorage::ApplicationXMLTranslator::TranslateConnectedLibraries";
constexpr char kTranslateSourceBlockReferences[] =
    "TavSourceCodeStorage::ApplicationXMLTranslator::TranslateSourceBlockReferences";

struct ListNames {
    const char* list;
    const char* reference;
    const char* extension;
};
constexpr ListNames kListNames[] = {
    {"DataTypes", "DataTypeRef", "dt"},
    {"FunctionBlockTypes", "FunctionBlockTypeRef", "fbt"},
    {"ControlModuleTypes", "ControlModuleTypeRef", "cmt"},
    {"DiagramTypes", "DiagramTypeRef", "rdt"},
    {"Diagrams", "DiagramRef", "sdt"},
    {"Programs", "ProgramRef", "spr"},
};

const ListNames& NamesOf(SourceBlockList list) {
    return kListNames[static_cast<int>(list)];
}

} // namespace

ApplicationXMLTranslator::~ApplicationXMLTranslator() = default;

const char* ApplicationTypeText(int32_t type) {
    switch (type) {
    case kApplicationTypeNormal:
        return "Normal";
    case kApplicationTypeVMT:
        return "VMT";
    case kApplicationTypeCTA:
        return "CTA";
    case kApplicationTypeCTA51:
        return "CTA51";
    default:
        return "";
    }
}

int32_t ApplicationTypeFromText(const CString& text) {
    if (text == "VMT")
        return kApplicationTypeVMT;
    if (text == "CTA")
        return kApplicationTypeCTA;
    if (text == "CTA51")
        return kApplicationTypeCTA51;
    return kApplicationTypeNormal;
}

const char* SILLevelText(int32_t level) {
    static constexpr const char* kTexts[] = {"NonSIL", "SIL2", "SIL3"};
    return level >= 0 && level <= 2 ? kTexts[level] : "";
}

const char* SourceBlockListElement(SourceBlockList list) {
    return NamesOf(list).list;
}

const char* SourceBlockRefElement(SourceBlockList list) {
    return NamesOf(list).reference;
}

const char* SourceBlockExtension(SourceBlockList list) {
    return NamesOf(list).extension;
}

// ---- Reading ----

bool ApplicationXMLTranslator::TranslateRootProperties(const XMLNode& root,
                                                       ApplicationRootProperties& properties) {
    return GuardDocumentAccess(kTranslateRootProperties, __LINE__, [&] {
        if (!root)
            return false;
        bool complete = ReadTextAttribute(root, "Name", properties.Name);
        complete = ReadTextAttribute(root, "SyntaxVersion", properties.SyntaxVersion) && complete;
        complete = ReadTextAttribute(root, "ProductVersion", properties.ProductVersion) && complete;
        complete = ReadTextAttribute(root, "BuildVersion", properties.BuildVersion) && complete;
        CString type;
        complete = ReadTextAttribute(root, "Type", type) && complete;
        properties.Type = ApplicationTypeFromText(type);
        complete = ReadTextAttribute(root, "TaskConnection", properties.TaskConnection) && complete;
        complete = ReadSaveDate(root, "SaveDate", properties.SaveDate) && complete;
        int32_t codePage = 0;
        complete = ReadLeadingDecimal(root, "CodePage", codePage) && complete;
        properties.CodePage = static_cast<uint32_t>(codePage);
        return complete;
    });
}

bool ApplicationXMLTranslator::TranslateAdminInfo(const XMLNode& element, ApplicationAdminInfo& info) {
    return GuardDocumentAccess(kTranslateAdminInfo, __LINE__, [&] {
        if (!element)
            return false;
        CString text;
        bool complete = XMLUtility::TryGetAttribute(element, "SimulationMark", text) &&
                        XMLUtility::StringToBool(text, info.SimulationMark);
        text.Empty();
        complete = XMLUtility::TryGetAttribute(element, "SILLevel", text) && complete;
        for (int32_t level = 0; level <= 2; ++level)
            if (text == SILLevelText(level))
                info.SILLevel = level;
        // The schema gives EncPassword its default, so that a document of an older system, which
        // has only the plain Password, is told apart by the attribute not being specified.
        CString encPassword;
        if (!XMLUtility::TryGetAttribute(element, "EncPassword", encPassword))
            RaiseDocumentAccessError(kTranslateAdminInfo, __LINE__, E_POINTER,
                                     "The element ApplicationAdminInfo has no attribute EncPassword");
        if (element.IsAttributeSpecified("EncPassword"))
            info.EncPassword = encPassword;
        else
            complete = ReadTextAttribute(element, "Password", info.Password) && complete;
        int32_t forces = 0;
        complete = ReadLeadingDecimal(element, "MaxNumberOfForces", forces) && complete;
        info.MaxNumberOfForces = static_cast<uint16_t>(static_cast<uint32_t>(forces) & 0xFFFFu);
        return complete;
    });
}

bool ApplicationXMLTranslator::TranslateVersionInfo(const XMLNode& element, CVersion& version) {
    return GuardDocumentAccess(kTranslateVersionInfo, __LINE__, [&] {
        if (!element)
            return false;
        return ReadVersionAttributes(element, version);
    });
}

bool ApplicationXMLTranslator::TranslateAccessInfo(const XMLNode& element, AccessRecord& access) {
    return GuardDocumentAccess(kTranslateAccessInfo, __LINE__, [&] {
        if (!element)
            return false;
        return ReadAccessRecord(element, access);
    });
}

bool ApplicationXMLTranslator::TranslateConnectedLibraries(const XMLNode& element,
                                                           UnitReferenceList& libraries) {
    return GuardDocumentAccess(kTranslateConnectedLibraries, __LINE__, [&] {
        libraries.clear();
        return ReadConnectedLibraryList(element, libraries);
    });
}

bool ApplicationXMLTranslator::TranslateSourceBlockReferences(const XMLNode& element,
                                                              TypeReferenceList& references) {
    return GuardDocumentAccess(kTranslateSourceBlockReferences, __LINE__,
                               [&] { return ReadTypeReferenceList(element, references); });
}

// ---- Writing ----

void ApplicationXMLTranslator::TranslateRootProperties(XMLTextWriter& writer,
                                                       const ApplicationRootProperties& properties) {
    writer.AddAttribute("Name", properties.Name.str());
    writer.AddAttribute("TaskConnection", properties.TaskConnection.str());
    writer.AddAttribute("SyntaxVersion", properties.SyntaxVersion.str());
    writer.AddAttribute("ProductVersion", properties.ProductVersion.str());
    writer.AddAttribute("Type", ApplicationTypeText(properties.Type));
    writer.AddAttribute("BuildVersion", properties.BuildVersion.str());
    AddSaveDateAttribute(writer, "SaveDate", properties.SaveDate);
    AddUnsignedAttribute(writer, "CodePage", properties.CodePage);
}

void ApplicationXMLTranslator::TranslateAdminInfo(XMLTextWriter& writer, const ApplicationAdminInfo& info) {
    writer.StartElement("ApplicationAdminInfo");
    writer.AddAttribute("SimulationMark", info.SimulationMark ? "1" : "0");
    writer.AddAttribute("SILLevel", SILLevelText(info.SILLevel));
    if (m_writePassword)
        writer.AddAttribute("EncPassword", info.EncPassword.str());
    AddUnsignedAttribute(writer, "MaxNumberOfForces", info.MaxNumberOfForces);
    writer.EndElement();
}

void ApplicationXMLTranslator::TranslateVersionInfo(XMLTextWriter& writer, const CVersion& version) {
    WriteVersionInfo(writer, version);
}

void ApplicationXMLTranslator::TranslateAccessInfo(XMLTextWriter& writer, const AccessRecord& access) {
    WriteAccessInfo(writer, access.Guid, nullptr, access.State);
}

void ApplicationXMLTranslator::TranslateConnectedLibraries(XMLTextWriter& writer,
                                                           const UnitReferenceList& libraries) {
    WriteConnectedLibraryList(writer, libraries);
}

void ApplicationXMLTranslator::TranslateSourceBlockReferences(XMLTextWriter& writer, SourceBlockList list,
                                                              const TypeReferenceList& references) {
    WriteTypeReferenceList(writer, list, references);
}

} // namespace TavSourceCodeStorage
