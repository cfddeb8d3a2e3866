#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_refresher.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_refresh.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"


namespace TavSourceCodeStorage {

namespace {

constexpr int32_t kDataTypes = 0;
constexpr int32_t kControlModuleTypes = 1;
constexpr int32_t kDiagramTypes = 2;
constexpr int32_t kFunctionBlockTypes = 3;

} // namespace

LibraryRefresher::LibraryRefresher(LibraryUnit* unit) : LibraryReader(unit), m_model(*unit) {}

LibraryRefresher::~LibraryRefresher() = default;

std::unique_ptr<FOUReader> MakeLibraryRefresher(FileOrganizationUnit* unit) {
    auto* library = static_cast<LibraryUnit*>(unit);
    if (library->GetSaveDate() != 0)
        return std::make_unique<LibraryRefresher>(library);
    return std::make_unique<LibraryReader>(library);
}

void LibraryRefresher::ReadDocument() {
    if (m_unit.GetSourceCodeStatus() == kSourceCodeStatusGood)
        m_reader.ReadChangedAndParse();
    else
        m_reader.ReadAndParse();
}

void LibraryRefresher::ProcessUnchanged() {
    // In a project folder the type lists are the document's: an unchanged document changes nothing.
    if (CStorageInterface::Instance().UseStorageForRead())
        RefreshSourceBlockLists();
}

void LibraryRefresher::RefreshSourceBlockLists() {
    m_provider = std::make_unique<LibraryXMLDataProvider>(XMLNode(), false);
    try {
        ProcessSourceBlockLists();
    } catch (const SourceError& error) {
        m_unit.SetSourceCodeStatus(kSourceCodeStatusBad);
        throw SourceError(error.GetMessageId(), m_unit.GetNamedVersion(), error.GetNativeMessage(), error,
                          true);
    }
    m_unit.SetSourceCodeStatus(kSourceCodeStatusGood);
}

void LibraryRefresher::ProcessSourceBlockLists() {
    ProcessDataTypes();
    ProcessFunctionBlockTypes();
    ProcessControlModuleTypes();
    ProcessDiagramTypes();
}

void LibraryRefresher::ProcessRootProperties() {
    LibraryRootProperties stored;
    Provider().GetRootProperties(stored);
    LibraryRootProperties loaded;
    m_model.GetRootProperties(loaded);
    if (stored.Type == loaded.Type && stored.Equals(loaded))
        return;
    const CString oldName = m_unit.GetName();
    LibraryReader::ProcessRootProperties();
    if (stored.Name.CompareNoCase(loaded.Name.GetString()) != 0) {
        if (CurrentProject != nullptr)
            RenameLibraryReferences(*CurrentProject, oldName, m_unit.GetVersion(), stored.Name,
                                    m_unit.GetVersion());
        m_nameChanged = true;
    }
    if (stored.SaveDate != loaded.SaveDate)
        m_changed = true;
}

void LibraryRefresher::ProcessAdminInfo() {
    LibraryAdminInfo stored;
    Provider().GetAdminInfo(stored);
    LibraryAdminInfo loaded;
    m_model.GetAdminInfo(loaded);
    if (stored.EncPassword == loaded.EncPassword && stored.Password == loaded.Password &&
        stored.InternalLibrary == loaded.InternalLibrary)
        return;
    LibraryReader::ProcessAdminInfo();
}

void LibraryRefresher::ProcessVersionInfo() {
    CVersion stored = m_unit.GetVersion();
    Provider().GetVersionInfo(stored);
    const CVersion loaded = m_unit.GetVersion();
    if (stored == loaded)
        return;
    m_unit.SetVersion(stored);
    if (CurrentProject != nullptr)
        RenameLibraryReferences(*CurrentProject, m_unit.GetName(), loaded, m_unit.GetName(), stored);
    m_changed = true;
    m_nameChanged = true;
}

void LibraryRefresher::ProcessAccessInfo() {
    AccessRecord stored;
    Provider().GetAccessInfo(stored);
    AccessRecord loaded;
    m_model.GetAccessInfo(loaded);
    if (ApplyChangedAccess(m_unit, stored, loaded))
        m_changed = true;
}

void LibraryRefresher::ProcessConnectedLibraries() {
    UnitReferenceList stored;
    Provider().GetConnectedLibraries(stored);
    UnitReferenceList loaded;
    m_model.GetConnectedLibraries(loaded);
    if (RefreshConnectedLibraries(m_unit, std::move(stored), std::move(loaded), m_rewriteNeeded,
                                  m_unresolvedLibraries))
        m_changed = true;
}

void LibraryRefresher::ReconcileTypes(int32_t idClass, const TypeReferenceList& stored,
                                      const TypeReferenceList& loaded) {
    if (SameTypeReferences(stored, loaded))
        return;
    TypeListChanges changes = PairTypeReferences(stored, loaded);
    if (!changes.removed.empty()) {
        m_unit.GetChangeStamp().SetNow();
        m_changed = true;
        m_unitsListed = true;
        for (const TypeReference& gone : changes.removed)
            DeleteRefreshedType(m_unit.FindObjTypeByGUID(gone.Guid, idClass));
    }
    for (const TypeReference& entry : changes.renamed) {
        m_changed = true;
        RenameRefreshedType(m_unit.FindObjTypeByGUID(entry.Guid, idClass), entry.Name);
    }
    if (changes.added.empty())
        return;
    InsertListedOfClass(changes.added, idClass);
    m_changed = true;
}

void LibraryRefresher::ProcessDataTypes() {
    TypeReferenceList stored, loaded;
    Provider().GetDataTypes(m_unit.GetIdentityGUID(), stored);
    m_model.GetDataTypes(m_unit.GetIdentityGUID(), loaded);
    ReconcileTypes(kDataTypes, stored, loaded);
}

void LibraryRefresher::ProcessFunctionBlockTypes() {
    TypeReferenceList stored, loaded;
    Provider().GetFunctionBlockTypes(m_unit.GetIdentityGUID(), stored);
    m_model.GetFunctionBlockTypes(m_unit.GetIdentityGUID(), loaded);
    ReconcileTypes(kFunctionBlockTypes, stored, loaded);
}

void LibraryRefresher::ProcessControlModuleTypes() {
    TypeReferenceList stored, loaded;
    Provider().GetControlModuleTypes(m_unit.GetIdentityGUID(), stored);
    m_model.GetControlModuleTypes(m_unit.GetIdentityGUID(), loaded);
    ReconcileTypes(kControlModuleTypes, stored, loaded);
}

void LibraryRefresher::ProcessDiagramTypes() {
    TypeReferenceList stored, loaded;
    Provider().GetDiagramTypes(m_unit.GetIdentityGUID(), stored);
    m_model.GetDiagramTypes(m_unit.GetIdentityGUID(), loaded);
    ReconcileTypes(kDiagramTypes, stored, loaded);
}

} // namespace TavSourceCodeStorage
