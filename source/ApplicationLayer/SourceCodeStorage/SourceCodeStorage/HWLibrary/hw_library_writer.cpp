#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_writer.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"

namespace TavSourceCodeStorage {

HWLibraryWriter::HWLibraryWriter(HWLibraryUnit* unit, bool omitHardwareTypes)
    : FOUWriter(unit, true), m_unit(unit), m_provider(*unit), m_omitHardwareTypes(omitHardwareTypes) {}

HWLibraryWriter::~HWLibraryWriter() = default;

std::unique_ptr<FOUWriter> HWLibraryWriter::Make(FileOrganizationUnit* unit, bool omitHardwareTypes) {
    return std::make_unique<HWLibraryWriter>(static_cast<HWLibraryUnit*>(unit), omitHardwareTypes);
}

void HWLibraryWriter::ProcessRootProperties() {
    FOURootProperties properties;
    m_provider.GetRootProperties(properties);
    m_translator.TranslateRootProperties(GetTextWriter(), properties);
}

void HWLibraryWriter::ProcessAdminInfo() {
    HWLibraryAdminInfo info;
    m_provider.GetAdminInfo(info);
    m_translator.TranslateAdminInfo(GetTextWriter(), info);
}

void HWLibraryWriter::ProcessVersionInfo() {
    CVersion version;
    m_provider.GetVersionInfo(version);
    m_translator.TranslateVersionInfo(GetTextWriter(), version);
}

void HWLibraryWriter::ProcessAccessInfo() {
    AccessRecord access;
    m_provider.GetAccessInfo(access);
    m_translator.TranslateAccessInfo(GetTextWriter(), access);
}

void HWLibraryWriter::ProcessSourceBlocks() {
    GetTextWriter().StartElement("HardwareLibrarySourceBlocks");
    HWLibraryDataDirector::ProcessSourceBlocks();
    GetTextWriter().EndElement();
}

void HWLibraryWriter::ProcessHardwareTypes() {
    HardwareTypeReferenceList types;
    if (!m_omitHardwareTypes)
        m_provider.GetHardwareTypes(m_unit->GetIdentityGUID(), types);
    m_translator.TranslateHardwareTypes(GetTextWriter(), types);
}

void HWLibraryWriter::ProcessDIWImportFiles() {
    DIWImportFileReferenceList files;
    m_provider.GetDIWImportFiles(files);
    m_translator.TranslateDIWImportFiles(GetTextWriter(), files);
}

void HWLibraryWriter::ProcessHardwareHelpFiles() {
    HardwareFile file;
    m_provider.GetHardwareHelpFiles(file);
    m_translator.TranslateHardwareHelpFiles(GetTextWriter(), file);
}

void HWLibraryWriter::ProcessHardwareIconFiles() {
    HardwareFileList files;
    m_provider.GetHardwareIconFiles(files);
    m_translator.TranslateHardwareIconFiles(GetTextWriter(), files);
}

} // namespace TavSourceCodeStorage
