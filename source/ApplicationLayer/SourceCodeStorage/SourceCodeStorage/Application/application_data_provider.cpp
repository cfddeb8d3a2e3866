#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_data_provider.h"

#include "runtime/base/codepage.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_model_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_references.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/current_version_texts.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/cc_objects/Base/guid_ex.h"

#include <algorithm>
#include <list>

namespace TavSourceCodeStorage {

namespace {

constexpr char kApplicationModelRootModType[] =
    "TavSourceCodeStorage::ApplicationDataProvider::GetRootModType";
constexpr char kApplicationXmlProvider[] = "TavSourceCodeStorage::ApplicationXMLDataProvider::";
constexpr uint32_t kIdsApplicationDocumentAccess = 23080;

struct ApplicationListGetter {
    const char* method;
    const char* xpath;
};
constexpr ApplicationListGetter kApplicationListGetters[] = {
    {"GetDataTypes", "./tav:ApplicationSourceBlocks/tav:DataTypes"},
    {"GetFunctionBlockTypes", "./tav:ApplicationSourceBlocks/tav:FunctionBlockTypes"},
    {"GetControlModuleTypes", "./tav:ApplicationSourceBlocks/tav:ControlModuleTypes"},
    {"GetDiagramTypes", "./tav:ApplicationSourceBlocks/tav:DiagramTypes"},
    {"GetDiagrams", "./tav:ApplicationSourceBlocks/tav:Diagrams"},
    {"GetPrograms", "./tav:ApplicationSourceBlocks/tav:Programs"},
};

CString ApplicationXmlMethod(const char* getter) {
    return CString(kApplicationXmlProvider) + getter;
}

void WarnIncompleteApplication(const char* getter) {
    LogIncompleteAttributes(ApplicationXmlMethod(getter).GetString());
}

} // namespace

void SortTypeReferences(TypeReferenceList& references) {
    std::stable_sort(references.begin(), references.end(),
                     [](const TypeReference& a, const TypeReference& b) {
                         bool aGreater = false;
                         if (!IdentCompareOrder(a.Name, b.Name, &aGreater))
                             return !aGreater;
                         return GuidEx(a.Guid) < GuidEx(b.Guid);
                     });
}

// ---- The model's side ----

ApplicationDataProvider::ApplicationDataProvider(ApplicationUnit& unit)
    : m_unit(unit), m_parser(std::make_unique<CSourceCodeParser>()) {}

ApplicationDataProvider::~ApplicationDataProvider() = default;

void ApplicationDataProvider::GetRootProperties(ApplicationRootProperties& properties) {
    properties.Name = m_unit.GetName();
    properties.SyntaxVersion = CurrentSyntaxVersionText();
    properties.ProductVersion = CurrentProductVersionText();
    properties.Type = m_unit.GetAppType();
    if (properties.Type == kApplicationTypeCTA && m_unit.GetStoredAppType() == kApplicationTypeCTA51)
        properties.Type = kApplicationTypeCTA51;
    properties.TaskConnection = GetTaskConnection(m_unit);
    properties.BuildVersion = m_unit.GetBuildVersionText();
    properties.SaveDate = m_unit.GetSaveDate();
    properties.CodePage = SystemAnsiCodePage();
}

void ApplicationDataProvider::GetAdminInfo(ApplicationAdminInfo& info) {
    const RootModType* root = m_unit.GetRootModType();
    info.SimulationMark = root != nullptr && root->GetSimulationFlag();
    info.SILLevel = m_unit.GetSILLevel();
    info.EncPassword = m_unit.GetPassword();
    info.MaxNumberOfForces = root != nullptr ? root->GetRootWordValue() : 0;
}

void ApplicationDataProvider::GetVersionInfo(CVersion& version) {
    version = m_unit.GetVersion();
}

void ApplicationDataProvider::GetAccessInfo(AccessRecord& access) {
    access.Guid = m_unit.GetIdentityGUID();
    access.State = m_unit.GetState();
}

void ApplicationDataProvider::GetConnectedLibraries(UnitReferenceList& libraries) {
    CollectConnectedLibraries(m_unit, libraries);
}

void ApplicationDataProvider::GetRootModType(XMLNode& node) {
    XMLTextWriter writer;
    CString errorText;
    const HRESULT hr = GetObjectXmlServices().WriteRootModType(m_unit, writer, errorText);
    if (FAILED(hr)) {
        SourceStorageError error(hr, kIdsSourceWrite, __FILE__, kApplicationModelRootModType, __LINE__,
                                 m_unit.GetName(), errorText + " (OpenIF::GetRootModType)");
        error.Report();
        throw error;
    }
    node = m_parser->LoadXML(writer.GetTextView());
}

void ApplicationDataProvider::GetDataTypes(const GUID&, TypeReferenceList& references) {
    CollectTypeReferences(m_unit, SourceBlockList::DataTypes, references);
}

void ApplicationDataProvider::GetFunctionBlockTypes(const GUID&, TypeReferenceList& references) {
    CollectTypeReferences(m_unit, SourceBlockList::FunctionBlockTypes, references);
}

void ApplicationDataProvider::GetControlModuleTypes(const GUID&, TypeReferenceList& references) {
    CollectTypeReferences(m_unit, SourceBlockList::ControlModuleTypes, references);
}

void ApplicationDataProvider::GetDiagramTypes(const GUID&, TypeReferenceList& references) {
    CollectTypeReferences(m_unit, SourceBlockList::DiagramTypes, references);
}

void ApplicationDataProvider::GetDiagrams(const GUID&, TypeReferenceList& references) {
    CollectTypeReferences(m_unit, SourceBlockList::Diagrams, references);
}

void ApplicationDataProvider::GetPrograms(const GUID&, TypeReferenceList& references) {
    CollectTypeReferences(m_unit, SourceBlockList::Programs, references);
}

// ---- The document's side ----

ApplicationXMLDataProvider::ApplicationXMLDataProvider(const XMLNode& root, bool documentLists)
    : m_root(root), m_documentLists(documentLists) {}

ApplicationXMLDataProvider::~ApplicationXMLDataProvider() = default;

XMLNode ApplicationXMLDataProvider::Select(const char* xpath, const char* method) const {
    const CString qualified = ApplicationXmlMethod(method);
    if (!m_root)
        RaiseDocumentAccessError(qualified.GetString(), __LINE__, E_POINTER,
                                 "No application document is loaded");
    return GuardDocumentAccess(qualified.GetString(), __LINE__,
                               [&] { return m_root.SelectSingleNode(xpath); });
}

void ApplicationXMLDataProvider::GetRootProperties(ApplicationRootProperties& properties) {
    if (!m_translator.TranslateRootProperties(m_root, properties))
        WarnIncompleteApplication("GetRootProperties");
}

void ApplicationXMLDataProvider::GetAdminInfo(ApplicationAdminInfo& info) {
    if (!m_translator.TranslateAdminInfo(Select("./tav:ApplicationAdminInfo", "GetAdminInfo"), info))
        WarnIncompleteApplication("GetAdminInfo");
}

void ApplicationXMLDataProvider::GetVersionInfo(CVersion& version) {
    if (!m_translator.TranslateVersionInfo(Select("./tav:VersionInfo", "GetVersionInfo"), version))
        WarnIncompleteApplication("GetVersionInfo");
}

void ApplicationXMLDataProvider::GetAccessInfo(AccessRecord& access) {
    if (!m_translator.TranslateAccessInfo(Select("./tav:AccessInfo", "GetAccessInfo"), access))
        WarnIncompleteApplication("GetAccessInfo");
}

void ApplicationXMLDataProvider::GetConnectedLibraries(UnitReferenceList& libraries) {
    if (!m_translator.TranslateConnectedLibraries(Select("./tav:ConnectedLibraries", "GetConnectedLibraries"),
                                                  libraries))
        WarnIncompleteApplication("GetConnectedLibraries");
}

void ApplicationXMLDataProvider::GetRootModType(XMLNode& node) {
    node = Select("./tav:RootModType", "GetRootModType");
    if (!node)
        WarnIncompleteApplication("GetRootModType");
}

void ApplicationXMLDataProvider::GetList(SourceBlockList list, const GUID& application,
                                         TypeReferenceList& references) {
    const ApplicationListGetter& getter = kApplicationListGetters[static_cast<int>(list)];
    if (m_documentLists) {
        if (!m_translator.TranslateSourceBlockReferences(Select(getter.xpath, getter.method), references))
            WarnIncompleteApplication(getter.method);
        return;
    }
    ListStoredTypeReferences(list, application, references);
    if (list != SourceBlockList::Diagrams && list != SourceBlockList::Programs)
        SortTypeReferences(references);
}

void ApplicationXMLDataProvider::GetDataTypes(const GUID& application, TypeReferenceList& references) {
    GetList(SourceBlockList::DataTypes, application, references);
}

void ApplicationXMLDataProvider::GetFunctionBlockTypes(const GUID& application,
                                                       TypeReferenceList& references) {
    GetList(SourceBlockList::FunctionBlockTypes, application, references);
}

void ApplicationXMLDataProvider::GetControlModuleTypes(const GUID& application,
                                                       TypeReferenceList& references) {
    GetList(SourceBlockList::ControlModuleTypes, application, references);
}

void ApplicationXMLDataProvider::GetDiagramTypes(const GUID& application, TypeReferenceList& references) {
    GetList(SourceBlockList::DiagramTypes, application, references);
}

void ApplicationXMLDataProvider::GetDiagrams(const GUID& application, TypeReferenceList& references) {
    GetList(SourceBlockList::Diagrams, application, references);
}

void ApplicationXMLDataProvider::GetPrograms(const GUID& application, TypeReferenceList& references) {
    GetList(SourceBlockList::Programs, application, references);
}

} // namespace TavSourceCodeStorage
