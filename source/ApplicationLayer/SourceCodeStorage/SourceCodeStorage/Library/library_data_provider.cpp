#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_data_provider.h"

#include "runtime/base/codepage.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_data_provider.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_references.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/current_version_texts.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kLibraryXmlProvider[] = "TavSourceCodeStorage::LibraryXMLDataProvider::";

struct LibraryListGetter {
    const char* method;
    const char* xpath;
    int32_t idClass;
};
// In the order of SourceBlockList's first four.
constexpr LibraryListGetter kLibraryListGetters[] = {
    {"GetDataTypes", "./tav:LibrarySourceBlocks/tav:DataTypes", kIdClassData},
    {"GetFunctionBlockTypes", "./tav:LibrarySourceBlocks/tav:FunctionBlockTypes", kIdClassFB},
    {"GetControlModuleTypes", "./tav:LibrarySourceBlocks/tav:ControlModuleTypes", kIdClassCM},
    {"GetDiagramTypes", "./tav:LibrarySourceBlocks/tav:DiagramTypes", kIdClassDiagram},
};

CString LibraryXmlMethod(const char* getter) {
    return CString(kLibraryXmlProvider) + getter;
}

void WarnIncompleteLibrary(const char* getter) {
    LogIncompleteAttributes(LibraryXmlMethod(getter).GetString());
}

void CollectLibraryTypes(const LibraryUnit& unit, SourceBlockList list, TypeReferenceList& out) {
    out.clear();
    if (unit.GetTypeDefs() == nullptr)
        return;
    for (ObjType* type = unit.FirstObjTypeOfKind(kLibraryListGetters[static_cast<int>(list)].idClass);
         type != nullptr; type = static_cast<ObjType*>(SuccElem(type))) {
        if (type->IsBuiltInType())
            continue;
        TypeReference& reference = out.emplace_back();
        type->GetIdent(reference.Name);
        reference.Guid = type->GUIDRef();
    }
}

} // namespace

// ---- The model's side ----

LibraryDataProvider::~LibraryDataProvider() = default;

void LibraryDataProvider::GetRootProperties(LibraryRootProperties& properties) {
    properties.Name = m_unit.GetName();
    properties.SyntaxVersion = CurrentSyntaxVersionText();
    properties.ProductVersion = CurrentProductVersionText();
    properties.Type = m_unit.GetLibraryFlags();
    properties.BuildVersion = m_unit.GetBuildVersionText();
    properties.SaveDate = m_unit.GetSaveDate();
    properties.CodePage = SystemAnsiCodePage();
}

void LibraryDataProvider::GetAdminInfo(LibraryAdminInfo& info) {
    info.EncPassword = m_unit.GetPassword();
    info.InternalLibrary = m_unit.IsInternalLibrary();
}

void LibraryDataProvider::GetVersionInfo(CVersion& version) {
    version = m_unit.GetVersion();
}

void LibraryDataProvider::GetAccessInfo(AccessRecord& access) {
    access.Guid = m_unit.GetIdentityGUID();
    access.State = m_unit.GetState();
}

void LibraryDataProvider::GetConnectedLibraries(UnitReferenceList& libraries) {
    CollectConnectedLibraries(m_unit, libraries);
}

void LibraryDataProvider::GetDataTypes(const GUID&, TypeReferenceList& references) {
    CollectLibraryTypes(m_unit, SourceBlockList::DataTypes, references);
}

void LibraryDataProvider::GetFunctionBlockTypes(const GUID&, TypeReferenceList& references) {
    CollectLibraryTypes(m_unit, SourceBlockList::FunctionBlockTypes, references);
}

void LibraryDataProvider::GetControlModuleTypes(const GUID&, TypeReferenceList& references) {
    CollectLibraryTypes(m_unit, SourceBlockList::ControlModuleTypes, references);
}

void LibraryDataProvider::GetDiagramTypes(const GUID&, TypeReferenceList& references) {
    CollectLibraryTypes(m_unit, SourceBlockList::DiagramTypes, references);
}

void LibraryDataProvider::GetProjectConstants(GUID& guid) {
    guid = m_unit.GetSecondaryGUID();
}

// ---- The document's side ----

LibraryXMLDataProvider::LibraryXMLDataProvider(const XMLNode& root, bool documentLists)
    : m_root(root), m_documentLists(documentLists) {}

LibraryXMLDataProvider::~LibraryXMLDataProvider() = default;

XMLNode LibraryXMLDataProvider::Select(const char* xpath, const char* method) const {
    const CString qualified = LibraryXmlMethod(method);
    if (!m_root)
        RaiseDocumentAccessError(qualified.GetString(), __LINE__, E_POINTER, "No library document is loaded");
    return GuardDocumentAccess(qualified.GetString(), __LINE__,
                               [&] { return m_root.SelectSingleNode(xpath); });
}

void LibraryXMLDataProvider::GetRootProperties(LibraryRootProperties& properties) {
    if (!m_translator.TranslateRootProperties(m_root, properties))
        WarnIncompleteLibrary("GetRootProperties");
}

void LibraryXMLDataProvider::GetAdminInfo(LibraryAdminInfo& info) {
    if (!m_translator.TranslateAdminInfo(Select("./tav:LibraryAdminInfo", "GetAdminInfo"), info))
        WarnIncompleteLibrary("GetAdminInfo");
}

void LibraryXMLDataProvider::GetVersionInfo(CVersion& version) {
    if (!m_translator.TranslateVersionInfo(Select("./tav:VersionInfo", "GetVersionInfo"), version))
        WarnIncompleteLibrary("GetVersionInfo");
}

void LibraryXMLDataProvider::GetAccessInfo(AccessRecord& access) {
    if (!m_translator.TranslateAccessInfo(Select("./tav:AccessInfo", "GetAccessInfo"), access))
        WarnIncompleteLibrary("GetAccessInfo");
}

void LibraryXMLDataProvider::GetConnectedLibraries(UnitReferenceList& libraries) {
    if (!m_translator.TranslateConnectedLibraries(Select("./tav:ConnectedLibraries", "GetConnectedLibraries"),
                                                  libraries))
        WarnIncompleteLibrary("GetConnectedLibraries");
}

void LibraryXMLDataProvider::GetList(SourceBlockList list, const GUID& library,
                                     TypeReferenceList& references) {
    const LibraryListGetter& getter = kLibraryListGetters[static_cast<int>(list)];
    if (m_documentLists) {
        if (!m_translator.TranslateSourceBlockReferences(Select(getter.xpath, getter.method), references))
            WarnIncompleteLibrary(getter.method);
        return;
    }
    ListStoredTypeReferences(list, library, references);
    SortTypeReferences(references);
}

void LibraryXMLDataProvider::GetDataTypes(const GUID& library, TypeReferenceList& references) {
    GetList(SourceBlockList::DataTypes, library, references);
}

void LibraryXMLDataProvider::GetFunctionBlockTypes(const GUID& library, TypeReferenceList& references) {
    GetList(SourceBlockList::FunctionBlockTypes, library, references);
}

void LibraryXMLDataProvider::GetControlModuleTypes(const GUID& library, TypeReferenceList& references) {
    GetList(SourceBlockList::ControlModuleTypes, library, references);
}

void LibraryXMLDataProvider::GetDiagramTypes(const GUID& library, TypeReferenceList& references) {
    GetList(SourceBlockList::DiagramTypes, library, references);
}

void LibraryXMLDataProvider::GetProjectConstants(GUID& guid) {
    if (!m_translator.TranslateProjectConstantsReference(
            Select("./tav:LibrarySourceBlocks/tav:PRCRef", "GetProjectConstants"), guid))
        WarnIncompleteLibrary("GetProjectConstants");
}

} // namespace TavSourceCodeStorage
