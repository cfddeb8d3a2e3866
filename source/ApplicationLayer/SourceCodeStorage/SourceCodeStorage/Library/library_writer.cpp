#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_writer.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

namespace TavSourceCodeStorage {

LibraryWriter::LibraryWriter(LibraryUnit* unit, bool omitTypeLists, bool ownDocument)
    : FOUWriter(unit, ownDocument), m_unit(unit), m_provider(*unit), m_translator(ownDocument),
      m_omitTypeLists(omitTypeLists) {}

LibraryWriter::~LibraryWriter() = default;

std::unique_ptr<FOUWriter> LibraryWriter::Make(FileOrganizationUnit* unit, bool omitTypeLists) {
    return std::make_unique<LibraryWriter>(static_cast<LibraryUnit*>(unit), omitTypeLists, true);
}

void LibraryWriter::ProcessRootProperties() {
    LibraryRootProperties properties;
    m_provider.GetRootProperties(properties);
    m_translator.TranslateRootProperties(GetTextWriter(), properties);
}

void LibraryWriter::ProcessAdminInfo() {
    LibraryAdminInfo info;
    m_provider.GetAdminInfo(info);
    m_translator.TranslateAdminInfo(GetTextWriter(), info);
}

void LibraryWriter::ProcessVersionInfo() {
    CVersion version(1, 0, 0);
    m_provider.GetVersionInfo(version);
    m_translator.TranslateVersionInfo(GetTextWriter(), version);
}

void LibraryWriter::ProcessAccessInfo() {
    AccessRecord access;
    m_provider.GetAccessInfo(access);
    m_translator.TranslateAccessInfo(GetTextWriter(), access);
}

void LibraryWriter::ProcessConnectedLibraries() {
    UnitReferenceList libraries;
    m_provider.GetConnectedLibraries(libraries);
    m_translator.TranslateConnectedLibraries(GetTextWriter(), libraries);
}

void LibraryWriter::ProcessSourceBlocks() {
    GetTextWriter().StartElement("LibrarySourceBlocks");
    LibraryDataDirector::ProcessSourceBlocks();
    GetTextWriter().EndElement();
}

void LibraryWriter::WriteList(SourceBlockList list) {
    TypeReferenceList references;
    if (!m_omitTypeLists) {
        const GUID& library = m_unit->GetIdentityGUID();
        switch (list) {
        case SourceBlockList::DataTypes:
            m_provider.GetDataTypes(library, references);
            break;
        case SourceBlockList::FunctionBlockTypes:
            m_provider.GetFunctionBlockTypes(library, references);
            break;
        case SourceBlockList::ControlModuleTypes:
            m_provider.GetControlModuleTypes(library, references);
            break;
        case SourceBlockList::DiagramTypes:
            m_provider.GetDiagramTypes(library, references);
            break;
        default:
            break;
        }
    }
    m_translator.TranslateSourceBlockReferences(GetTextWriter(), list, references);
}

void LibraryWriter::ProcessDataTypes() {
    WriteList(SourceBlockList::DataTypes);
}

void LibraryWriter::ProcessFunctionBlockTypes() {
    WriteList(SourceBlockList::FunctionBlockTypes);
}

void LibraryWriter::ProcessControlModuleTypes() {
    WriteList(SourceBlockList::ControlModuleTypes);
}

void LibraryWriter::ProcessDiagramTypes() {
    WriteList(SourceBlockList::DiagramTypes);
}

void LibraryWriter::ProcessProjectConstants() {
    GUID constants{};
    m_provider.GetProjectConstants(constants);
    m_translator.TranslateProjectConstantsReference(GetTextWriter(), constants);
}

} // namespace TavSourceCodeStorage
