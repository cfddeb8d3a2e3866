#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_reader.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_model_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_references.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kProcessRootModType[] = "TavSourceCodeStorage::ApplicationReader::ProcessRootModType";

} // namespace

ApplicationReader::ApplicationReader(ApplicationUnit* unit) : FOUReader(unit), m_unit(*unit) {}

ApplicationReader::~ApplicationReader() = default;

CString ApplicationReader::GetUnitName() {
    return m_unit.GetName();
}

void ApplicationReader::CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) {
    m_provider = std::make_unique<ApplicationXMLDataProvider>(root, !fromCentralStorage);
}

void ApplicationReader::ReleaseDataProvider() {
    m_provider.reset();
}

IApplicationDataProvider& ApplicationReader::Provider() {
    return *m_provider;
}

void ApplicationReader::ReadContent() {
    if (!m_reader.HasDocument())
        OpenDocument();
    try {
        m_unit.CreateContents();
        FOUReader::ReadContent();
    } catch (const SourceError& error) {
        m_unit.SetSourceCodeStatus(kSourceCodeStatusBad);
        throw SourceError(error.GetMessageId(), m_unit.GetName(), error.GetNativeMessage(), error, true);
    }
}

void ApplicationReader::Direct() {
    ProcessRootProperties();
    ProcessAdminInfo();
    ProcessVersionInfo();
    ProcessAccessInfo();
    ProcessConnectedLibraries();
    ProcessSourceBlockLists();
    ProcessRootModType();
    ProcessDiagrams();
    ProcessPrograms();
}

void ApplicationReader::ProcessRootProperties() {
    ApplicationRootProperties properties;
    Provider().GetRootProperties(properties);
    m_unit.SetName(properties.Name);
    m_unit.SetBuildVersionText(properties.BuildVersion);
    m_unit.SetAppType(properties.Type);
    m_unit.SetSaveDate(properties.SaveDate);
    SetTaskConnection(m_unit, properties.TaskConnection);
}

void ApplicationReader::ProcessAdminInfo() {
    ApplicationAdminInfo info;
    Provider().GetAdminInfo(info);
    if (RootModType* root = m_unit.GetRootModType()) {
        root->SetSimulationFlag(info.SimulationMark);
        root->SetSILLevel(info.SILLevel);
        root->SetRootWordValue(info.MaxNumberOfForces);
    }
    if (!info.Password.IsEmpty())
        m_unit.SetPassword(info.Password, false);
    else
        m_unit.SetPassword(info.EncPassword, true);
}

void ApplicationReader::ProcessVersionInfo() {
    CVersion version = m_unit.GetVersion();
    Provider().GetVersionInfo(version);
    m_unit.SetVersion(version);
}

void ApplicationReader::ProcessAccessInfo() {
    AccessRecord access;
    Provider().GetAccessInfo(access);
    m_unit.SetIdentityGUID(access.Guid);
    m_unit.SetState(access.State);
}

void ApplicationReader::ProcessConnectedLibraries() {
    UnitReferenceList entries;
    Provider().GetConnectedLibraries(entries);
    LibraryConnection connection;
    ConnectLibraryReferences(m_unit, entries, connection);
    m_rewriteNeeded = m_rewriteNeeded || connection.rewriteNeeded;
    m_unresolvedLibraries.insert(m_unresolvedLibraries.end(), connection.unresolved.begin(),
                                 connection.unresolved.end());
}

void ApplicationReader::CreateListed(SourceBlockList list, const TypeReferenceList& references) {
    RootModType* root = m_unit.GetRootModType();
    TypeDefs* types = m_unit.GetTypeDefs();
    for (const TypeReference& reference : references) {
        switch (list) {
        case SourceBlockList::DataTypes: {
            auto* type = new StructType(reference.Name);
            type->SetGUID(reference.Guid);
            types->InsertDataType(type);
            break;
        }
        case SourceBlockList::FunctionBlockTypes: {
            auto* type = new FBType(reference.Name);
            type->SetGUID(reference.Guid);
            types->InsertFBType(type);
            break;
        }
        case SourceBlockList::ControlModuleTypes: {
            auto* type = new ReusableModType(reference.Name);
            type->SetGUID(reference.Guid);
            AttachNewControlModulePicture(*type);
            types->InsertCMType(type);
            break;
        }
        case SourceBlockList::DiagramTypes: {
            auto* type = new ReusableDiagramType(reference.Name);
            type->SetGUID(reference.Guid);
            types->InsertDiagramType(type);
            break;
        }
        case SourceBlockList::Diagrams: {
            auto* type = new SingleDiagramType(reference.Name);
            type->SetGUID(reference.Guid);
            auto* instance = new DiagramInst(reference.Name);
            instance->SetType(type);
            root->AppendDiagramInst(instance);
            break;
        }
        case SourceBlockList::Programs: {
            auto* type = new SingleProgType(reference.Name);
            type->SetGUID(reference.Guid);
            auto* instance = new ProgInst(reference.Name);
            instance->SetType(type);
            root->AppendProgram(instance);
            break;
        }
        }
        m_unitsListed = true;
    }
}

void ApplicationReader::ProcessDataTypes() {
    TypeReferenceList references;
    Provider().GetDataTypes(m_unit.GetIdentityGUID(), references);
    CreateListed(SourceBlockList::DataTypes, references);
}

void ApplicationReader::ProcessFunctionBlockTypes() {
    TypeReferenceList references;
    Provider().GetFunctionBlockTypes(m_unit.GetIdentityGUID(), references);
    CreateListed(SourceBlockList::FunctionBlockTypes, references);
}

void ApplicationReader::ProcessControlModuleTypes() {
    TypeReferenceList references;
    Provider().GetControlModuleTypes(m_unit.GetIdentityGUID(), references);
    CreateListed(SourceBlockList::ControlModuleTypes, references);
}

void ApplicationReader::ProcessDiagramTypes() {
    TypeReferenceList references;
    Provider().GetDiagramTypes(m_unit.GetIdentityGUID(), references);
    CreateListed(SourceBlockList::DiagramTypes, references);
}

void ApplicationReader::ProcessDiagrams() {
    TypeReferenceList references;
    Provider().GetDiagrams(m_unit.GetIdentityGUID(), references);
    CreateListed(SourceBlockList::Diagrams, references);
}

void ApplicationReader::ProcessPrograms() {
    TypeReferenceList references;
    Provider().GetPrograms(m_unit.GetIdentityGUID(), references);
    CreateListed(SourceBlockList::Programs, references);
}

void ApplicationReader::ProcessRootModType() {
    XMLNode node;
    Provider().GetRootModType(node);
    MessageBucket bucket;
    CString errorText;
    const HRESULT hr = GetObjectXmlServices().SetRootModType(m_unit, node, bucket, errorText);
    if (FAILED(hr)) {
        SourceStorageError error(hr, kIdsSourceRead, __FILE__, kProcessRootModType, __LINE__,
                                 m_unit.GetName(), errorText + " (OpenIF::SetRootModType)");
        error.Report();
        throw error;
    }
    if (RootModType* root = m_unit.GetRootModType())
        m_rootModStamp = root->GetDeclarationStamp();
}

// ---- Templates ----

void ApplicationTemplateReader::ProcessRootProperties() {
    ApplicationRootProperties properties;
    Provider().GetRootProperties(properties);
    m_unit.SetBuildVersionText(properties.BuildVersion);
    m_unit.SetAppType(properties.Type);
    SetTaskConnection(m_unit, properties.TaskConnection);
}

void ApplicationTemplateReader::ProcessVersionInfo() {}

// ---- Older syntax versions ----

ApplicationUpgradeReader::ApplicationUpgradeReader(ApplicationUnit* unit) : ApplicationReader(unit) {
    m_checkBuildVersion = false;
    m_syntaxVersion = kSyntaxVersionUnknown;
}

void ApplicationUpgradeReader::Direct() {
    DeriveSyntaxVersion();
    ApplicationReader::Direct();
}

void ApplicationUpgradeSV51Reader::ProcessDiagramTypes() {
    if (IsSyntaxVersionCurrent())
        return;
    ApplicationReader::ProcessDiagramTypes();
}

} // namespace TavSourceCodeStorage
