#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_writer.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"

namespace TavSourceCodeStorage {

ApplicationWriter::ApplicationWriter(ApplicationUnit* unit, bool omitLists, bool ownDocument)
    : FOUWriter(unit, ownDocument), m_unit(unit), m_provider(*unit), m_translator(ownDocument),
      m_omitLists(omitLists) {
    m_expectedSaveDate = unit->GetSaveDate();
}

ApplicationWriter::ApplicationWriter(ApplicationUnit* unit, bool omitLists, bool ownDocument,
                                     XMLTextWriter& outside)
    : FOUWriter(unit, ownDocument, outside), m_unit(unit), m_provider(*unit), m_translator(ownDocument),
      m_omitLists(omitLists) {
    m_expectedSaveDate = unit->GetSaveDate();
}

ApplicationWriter::~ApplicationWriter() = default;

void ApplicationWriter::ProcessRootProperties() {
    ApplicationRootProperties properties;
    m_provider.GetRootProperties(properties);
    m_translator.TranslateRootProperties(GetTextWriter(), properties);
}

void ApplicationWriter::ProcessAdminInfo() {
    ApplicationAdminInfo info;
    m_provider.GetAdminInfo(info);
    m_translator.TranslateAdminInfo(GetTextWriter(), info);
}

void ApplicationWriter::ProcessVersionInfo() {
    CVersion version;
    m_provider.GetVersionInfo(version);
    m_translator.TranslateVersionInfo(GetTextWriter(), version);
}

void ApplicationWriter::ProcessAccessInfo() {
    AccessRecord access;
    m_provider.GetAccessInfo(access);
    m_translator.TranslateAccessInfo(GetTextWriter(), access);
}

void ApplicationWriter::ProcessConnectedLibraries() {
    UnitReferenceList libraries;
    m_provider.GetConnectedLibraries(libraries);
    m_translator.TranslateConnectedLibraries(GetTextWriter(), libraries);
}

void ApplicationWriter::ProcessSourceBlocks() {
    GetTextWriter().StartElement("ApplicationSourceBlocks");
    ApplicationDataDirector::ProcessSourceBlocks();
    GetTextWriter().EndElement();
}

void ApplicationWriter::WriteList(SourceBlockList list) {
    TypeReferenceList references;
    if (!m_omitLists) {
        const GUID& application = m_unit->GetIdentityGUID();
        switch (list) {
        case SourceBlockList::DataTypes:
            m_provider.GetDataTypes(application, references);
            break;
        case SourceBlockList::FunctionBlockTypes:
            m_provider.GetFunctionBlockTypes(application, references);
            break;
        case SourceBlockList::ControlModuleTypes:
            m_provider.GetControlModuleTypes(application, references);
            break;
        case SourceBlockList::DiagramTypes:
            m_provider.GetDiagramTypes(application, references);
            break;
        case SourceBlockList::Diagrams:
            m_provider.GetDiagrams(application, references);
            break;
        case SourceBlockList::Programs:
            m_provider.GetPrograms(application, references);
            break;
        }
    }
    m_translator.TranslateSourceBlockReferences(GetTextWriter(), list, references);
}

void ApplicationWriter::ProcessDataTypes() {
    WriteList(SourceBlockList::DataTypes);
}

void ApplicationWriter::ProcessFunctionBlockTypes() {
    WriteList(SourceBlockList::FunctionBlockTypes);
}

void ApplicationWriter::ProcessControlModuleTypes() {
    WriteList(SourceBlockList::ControlModuleTypes);
}

void ApplicationWriter::ProcessDiagramTypes() {
    WriteList(SourceBlockList::DiagramTypes);
}

void ApplicationWriter::ProcessDiagrams() {
    WriteList(SourceBlockList::Diagrams);
}

void ApplicationWriter::ProcessPrograms() {
    WriteList(SourceBlockList::Programs);
}

void ApplicationWriter::ProcessRootModType() {
    CString errorText;
    const HRESULT hr = GetObjectXmlServices().WriteRootModType(*m_unit, GetTextWriter(), errorText);
    if (FAILED(hr)) {
        SourceStorageError error(hr, kIdsSourceWrite, __FILE__,
                                 "TavSourceCodeStorage::ApplicationWriter::ProcessRootModType", __LINE__,
                                 m_unit->GetName(), errorText + " (OpenIF::GetRootModType)");
        error.Report();
        throw error;
    }
}

} // namespace TavSourceCodeStorage
