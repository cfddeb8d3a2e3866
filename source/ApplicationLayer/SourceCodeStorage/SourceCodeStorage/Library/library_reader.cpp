#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_references.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <type_traits>

namespace TavSourceCodeStorage {

namespace {

constexpr char kInternalLibrariesFolder[] = "Libraries:";

} // namespace

LibraryReader::LibraryReader(LibraryUnit* unit) : FOUReader(unit), m_unit(*unit) {
    m_checkBuildVersion = false;
}

LibraryReader::~LibraryReader() {
    m_unresolvedLibraries.clear();
    m_provider.reset();
}

CString LibraryReader::GetUnitName() {
    return m_unit.GetNamedVersion();
}

void LibraryReader::CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) {
    m_provider = std::make_unique<LibraryXMLDataProvider>(root, !fromCentralStorage);
}

void LibraryReader::ReleaseDataProvider() {
    m_provider.reset();
}

ILibraryDataProvider& LibraryReader::Provider() {
    return *m_provider;
}

void LibraryReader::ReadContent() {
    if (!m_reader.HasDocument())
        OpenDocument();
    try {
        m_unit.CreateContents();
        FOUReader::ReadContent();
    } catch (const SourceError& error) {
        m_unit.SetSourceCodeStatus(kSourceCodeStatusBad);
        throw SourceError(error.GetMessageId(), m_unit.GetNamedVersion(), error.GetNativeMessage(), error,
                          true);
    }
}

void LibraryReader::ProcessRootProperties() {
    LibraryRootProperties properties;
    Provider().GetRootProperties(properties);
    m_unit.SetName(properties.Name);
    m_unit.SetBuildVersionText(properties.BuildVersion);
    m_unit.SetLibraryFlags(properties.Type);
    m_unit.SetSaveDate(properties.SaveDate);
}

void LibraryReader::ProcessAdminInfo() {
    LibraryAdminInfo info;
    Provider().GetAdminInfo(info);
    if (!info.Password.IsEmpty())
        m_unit.SetPassword(info.Password, false);
    else
        m_unit.SetPassword(info.EncPassword, true);
    m_unit.SetInternalLibrary(info.InternalLibrary);
    if (info.InternalLibrary)
        m_unit.SetDirectory(kInternalLibrariesFolder);
}

void LibraryReader::ProcessVersionInfo() {
    CVersion version = m_unit.GetVersion();
    Provider().GetVersionInfo(version);
    m_unit.SetVersion(version);
}

void LibraryReader::ProcessAccessInfo() {
    AccessRecord access;
    Provider().GetAccessInfo(access);
    m_unit.SetIdentityGUID(access.Guid);
    m_unit.SetState(access.State);
}

void LibraryReader::ProcessConnectedLibraries() {
    UnitReferenceList entries;
    Provider().GetConnectedLibraries(entries);
    LibraryConnection connection;
    ConnectLibraryReferences(m_unit, entries, connection);
    m_rewriteNeeded = m_rewriteNeeded || connection.rewriteNeeded;
    m_unresolvedLibraries.insert(m_unresolvedLibraries.end(), connection.unresolved.begin(),
                                 connection.unresolved.end());
}

template <class Type>
void LibraryReader::InsertListedTypes(const TypeReferenceList& references,
                                      void (SourceCodeUnit::*insert)(ObjType*)) {
    for (const TypeReference& reference : references) {
        auto* type = new Type(reference.Name);
        type->SetGUID(reference.Guid);
        if constexpr (std::is_same_v<Type, ReusableModType>)
            AttachNewControlModulePicture(*type);
        (m_unit.*insert)(type);
        m_unitsListed = true;
    }
}

void LibraryReader::InsertListedOfClass(const TypeReferenceList& references, int32_t idClass) {
    switch (idClass) {
    case 0:
        InsertListedTypes<StructType>(references, &SourceCodeUnit::InsertDataType);
        break;
    case 1:
        InsertListedTypes<ReusableModType>(references, &SourceCodeUnit::InsertCMType);
        break;
    case 2:
        InsertListedTypes<ReusableDiagramType>(references, &SourceCodeUnit::InsertDiagramType);
        break;
    case 3:
        InsertListedTypes<FBType>(references, &SourceCodeUnit::InsertFBType);
        break;
    default:
        break;
    }
}

void LibraryReader::ProcessDataTypes() {
    TypeReferenceList references;
    Provider().GetDataTypes(m_unit.GetIdentityGUID(), references);
    InsertListedTypes<StructType>(references, &SourceCodeUnit::InsertDataType);
}

void LibraryReader::ProcessFunctionBlockTypes() {
    TypeReferenceList references;
    Provider().GetFunctionBlockTypes(m_unit.GetIdentityGUID(), references);
    InsertListedTypes<FBType>(references, &SourceCodeUnit::InsertFBType);
}

void LibraryReader::ProcessControlModuleTypes() {
    TypeReferenceList references;
    Provider().GetControlModuleTypes(m_unit.GetIdentityGUID(), references);
    InsertListedTypes<ReusableModType>(references, &SourceCodeUnit::InsertCMType);
}

void LibraryReader::ProcessDiagramTypes() {
    TypeReferenceList references;
    Provider().GetDiagramTypes(m_unit.GetIdentityGUID(), references);
    InsertListedTypes<ReusableDiagramType>(references, &SourceCodeUnit::InsertDiagramType);
}

void LibraryReader::ProcessProjectConstants() {
    GUID guid{};
    Provider().GetProjectConstants(guid);
    m_unit.SetSecondaryGUID(guid);
}

// ---- Older syntax versions ----

LibraryUpgradeReader::LibraryUpgradeReader(LibraryUnit* unit) : LibraryReader(unit) {
    m_syntaxVersion = kSyntaxVersionUnknown;
}

void LibraryUpgradeReader::Direct() {
    DeriveSyntaxVersion();
    LibraryDataDirector::Direct();
}

void LibraryUpgradeSV51Reader::ProcessDiagramTypes() {
    if (IsSyntaxVersionCurrent())
        return;
    LibraryReader::ProcessDiagramTypes();
}

} // namespace TavSourceCodeStorage
