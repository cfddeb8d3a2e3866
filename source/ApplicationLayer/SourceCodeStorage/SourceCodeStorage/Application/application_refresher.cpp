#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_refresher.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_model_values.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_refresh.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"

#include <cstring>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr char kRefresherRootModType[] = "TavSourceCodeStorage::ApplicationRefresher::ProcessRootModType";

int32_t IdClassOf(SourceBlockList list) {
    switch (list) {
    case SourceBlockList::DataTypes:
        return 0;
    case SourceBlockList::ControlModuleTypes:
        return 1;
    case SourceBlockList::DiagramTypes:
        return 2;
    default:
        return 3;
    }
}

bool IsInstanceList(SourceBlockList list) {
    return list == SourceBlockList::Diagrams || list == SourceBlockList::Programs;
}

void* FirstInstanceOf(RootModType& root, SourceBlockList list) {
    return list == SourceBlockList::Diagrams ? static_cast<void*>(root.FirstDiagramInst())
                                             : static_cast<void*>(root.FirstProgram());
}

// The diagram or program whose single type has the identity.
ObjInst* FindInstanceBySingleType(RootModType& root, SourceBlockList list, const GUID& guid) {
    for (void* e = FirstInstanceOf(root, list); e != nullptr; e = SuccElem(e)) {
        auto* instance = static_cast<ObjInst*>(e);
        const ObjType* type = instance->GetSingleType();
        if (type != nullptr && std::memcmp(&type->GUIDRef(), &guid, sizeof(GUID)) == 0)
            return instance;
    }
    return nullptr;
}

} // namespace

ApplicationRefresher::ApplicationRefresher(ApplicationUnit* unit) : ApplicationReader(unit), m_model(*unit) {}

ApplicationRefresher::~ApplicationRefresher() = default;

std::unique_ptr<FOUReader> MakeApplicationReader(FileOrganizationUnit* unit) {
    return std::make_unique<ApplicationReader>(static_cast<ApplicationUnit*>(unit));
}

std::unique_ptr<FOUReader> MakeApplicationRefresher(FileOrganizationUnit* unit) {
    auto* application = static_cast<ApplicationUnit*>(unit);
    if (application->GetSaveDate() != 0)
        return std::make_unique<ApplicationRefresher>(application);
    return std::make_unique<ApplicationReader>(application);
}

void ApplicationRefresher::ReadDocument() {
    if (m_unit.GetSourceCodeStatus() == kSourceCodeStatusGood)
        m_reader.ReadChangedAndParse();
    else
        m_reader.ReadAndParse();
}

void ApplicationRefresher::ProcessUnchanged() {
    // In a project folder the unit lists are the document's: an unchanged document changes nothing.
    if (CStorageInterface::Instance().UseStorageForRead())
        RefreshSourceBlockLists();
}

void ApplicationRefresher::RefreshSourceBlockLists() {
    m_provider = std::make_unique<ApplicationXMLDataProvider>(XMLNode(), false);
    try {
        ProcessSourceBlockLists();
        ProcessDiagrams();
        ProcessPrograms();
    } catch (const SourceError& error) {
        m_unit.SetSourceCodeStatus(kSourceCodeStatusBad);
        throw SourceError(error.GetMessageId(), m_unit.GetName(), error.GetNativeMessage(), error, true);
    }
    m_unit.SetSourceCodeStatus(kSourceCodeStatusGood);
}

void ApplicationRefresher::ProcessRootProperties() {
    ApplicationRootProperties stored;
    Provider().GetRootProperties(stored);
    ApplicationRootProperties loaded;
    m_model.GetRootProperties(loaded);
    if (stored.Type == loaded.Type && stored.TaskConnection == loaded.TaskConnection && stored.Equals(loaded))
        return;
    ApplicationReader::ProcessRootProperties();
    if (stored.SaveDate != loaded.SaveDate)
        m_changed = true;
}

void ApplicationRefresher::ProcessAdminInfo() {
    ApplicationAdminInfo stored;
    Provider().GetAdminInfo(stored);
    ApplicationAdminInfo loaded;
    m_model.GetAdminInfo(loaded);
    if (stored.SimulationMark == loaded.SimulationMark && stored.SILLevel == loaded.SILLevel &&
        stored.EncPassword == loaded.EncPassword && stored.Password == loaded.Password &&
        stored.MaxNumberOfForces == loaded.MaxNumberOfForces)
        return;
    ApplicationReader::ProcessAdminInfo();
}

void ApplicationRefresher::ProcessVersionInfo() {
    CVersion stored = m_unit.GetVersion();
    Provider().GetVersionInfo(stored);
    if (stored == m_unit.GetVersion())
        return;
    m_unit.SetVersion(stored);
    m_changed = true;
}

void ApplicationRefresher::ProcessAccessInfo() {
    AccessRecord stored;
    Provider().GetAccessInfo(stored);
    AccessRecord loaded;
    m_model.GetAccessInfo(loaded);
    if (ApplyChangedAccess(m_unit, stored, loaded))
        m_changed = true;
}

void ApplicationRefresher::ProcessConnectedLibraries() {
    UnitReferenceList stored;
    Provider().GetConnectedLibraries(stored);
    UnitReferenceList loaded;
    m_model.GetConnectedLibraries(loaded);
    if (RefreshConnectedLibraries(m_unit, std::move(stored), std::move(loaded), m_rewriteNeeded,
                                  m_unresolvedLibraries))
        m_changed = true;
}

void ApplicationRefresher::ReconcileList(SourceBlockList list, const TypeReferenceList& stored,
                                         const TypeReferenceList& loaded) {
    if (SameTypeReferences(stored, loaded))
        return;
    const TypeListChanges changes = PairTypeReferences(stored, loaded);
    RootModType* root = m_unit.GetRootModType();
    const bool instances = IsInstanceList(list);
    if (!changes.removed.empty()) {
        m_unit.GetChangeStamp().SetNow();
        m_changed = true;
        m_unitsListed = true;
        for (const TypeReference& gone : changes.removed) {
            if (!instances) {
                DeleteRefreshedType(m_unit.FindObjTypeByGUID(gone.Guid, IdClassOf(list)));
            } else if (root != nullptr) {
                if (ObjInst* instance = FindInstanceBySingleType(*root, list, gone.Guid)) {
                    TakeOut(instance);
                    delete instance;
                }
            }
        }
    }
    for (const TypeReference& entry : changes.renamed) {
        m_changed = true;
        if (!instances)
            RenameRefreshedType(m_unit.FindObjTypeByGUID(entry.Guid, IdClassOf(list)), entry.Name);
        else if (root != nullptr)
            if (ObjInst* instance = FindInstanceBySingleType(*root, list, entry.Guid))
                instance->SetIdent(entry.Name);
    }
    if (!changes.added.empty()) {
        CreateListed(list, changes.added);
        m_changed = true;
    }
    // Diagrams and programs follow the stored order.
    if (!instances || root == nullptr || stored.empty())
        return;
    std::vector<ObjInst*> ordered;
    for (const TypeReference& reference : stored)
        if (ObjInst* instance = FindInstanceBySingleType(*root, list, reference.Guid))
            ordered.push_back(instance);
    for (ObjInst* instance : ordered) {
        TakeOut(instance);
        if (list == SourceBlockList::Diagrams)
            root->AppendDiagramInst(static_cast<DiagramInst*>(instance));
        else
            root->AppendProgram(static_cast<ProgInst*>(instance));
    }
}

#define TAV_APPLICATION_REFRESH_LIST(Process, Getter, List)                                                  \
    void ApplicationRefresher::Process() {                                                                   \
        TypeReferenceList stored, loaded;                                                                    \
        Provider().Getter(m_unit.GetIdentityGUID(), stored);                                                 \
        m_model.Getter(m_unit.GetIdentityGUID(), loaded);                                                    \
        ReconcileList(SourceBlockList::List, stored, loaded);                                                \
    }

TAV_APPLICATION_REFRESH_LIST(ProcessDataTypes, GetDataTypes, DataTypes)
TAV_APPLICATION_REFRESH_LIST(ProcessFunctionBlockTypes, GetFunctionBlockTypes, FunctionBlockTypes)
TAV_APPLICATION_REFRESH_LIST(ProcessControlModuleTypes, GetControlModuleTypes, ControlModuleTypes)
TAV_APPLICATION_REFRESH_LIST(ProcessDiagramTypes, GetDiagramTypes, DiagramTypes)
TAV_APPLICATION_REFRESH_LIST(ProcessDiagrams, GetDiagrams, Diagrams)
TAV_APPLICATION_REFRESH_LIST(ProcessPrograms, GetPrograms, Programs)

#undef TAV_APPLICATION_REFRESH_LIST

void ApplicationRefresher::ProcessRootModType() {
    XMLNode stored;
    Provider().GetRootModType(stored);
    XMLNode loaded;
    m_model.GetRootModType(loaded);
    ObjectXmlServices& translation = GetObjectXmlServices();
    RootModType* root = m_unit.GetRootModType();
    if (translation.CompareElements(stored, loaded)) {
        if (root != nullptr)
            m_rootModStamp = root->GetDeclarationStamp();
        return;
    }
    MessageBucket bucket;
    CString errorText;
    const HRESULT hr = translation.SetRootModType(m_unit, stored, bucket, errorText);
    if (FAILED(hr)) {
        SourceStorageError error(hr, kIdsSourceRefresh, __FILE__, kRefresherRootModType, __LINE__,
                                 m_unit.GetName(), errorText + " (OpenIF::SetRootModType)");
        error.Report();
        throw error;
    }
    root = m_unit.GetRootModType();
    if (root != nullptr)
        m_rootModStamp = root->GetDeclarationStamp();
    m_changed = true;
}

} // namespace TavSourceCodeStorage
