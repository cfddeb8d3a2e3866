// The engine's inserts: a unit the central storage holds is brought into the loaded project (read,
// checked against the units already there, linked, and the project document written), and a type is
// read from a document file into a unit. An insert that fails leaves nothing new in the project.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Operations/controller_self_test.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/insert_read_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/object_structure_rebuild.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <functional>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr HRESULT kNameInUse = static_cast<HRESULT>(0x8004ABB7);
constexpr HRESULT kIdentityInUse = static_cast<HRESULT>(0x8004ABB9);
constexpr uint32_t kIdsTypeNotInserted = 23009;
constexpr uint32_t kIdsUnitNotInserted = 23010;
constexpr uint32_t kIdsInsertedRead = 23125;
constexpr uint32_t kIdsTypeExists = 20431;
constexpr uint32_t kIdsDiagramExists = 20696;
constexpr uint32_t kIdsProgramExists = 20358;
constexpr uint32_t kIdsApplicationExists = 20589;
constexpr uint32_t kIdsControllerExists = 20643;
constexpr uint32_t kIdsLibraryExists = 20649;
constexpr uint32_t kIdsHWLibraryExists = 20651;
constexpr char kInsertMethod[] = "TavSourceCodeStorage::SourceStorageCore::Insert";

[[noreturn]] void ThrowInsertError(HRESULT code, uint32_t messageId, const char* method, int line,
                                   const CString& subject, uint32_t detail) {
    SourceStorageError error(code, messageId, __FILE__, method, line, subject, detail);
    error.Report();
    throw error;
}

Project& ProjectOrThrow(const char* method, int line) {
    if (CurrentProject == nullptr)
        throw SourceError(E_POINTER, kIdsUnitNotInserted, __FILE__, method, line, CString(kUnknownUnit),
                          CString("No project is open"), true);
    return *CurrentProject;
}

bool IsNoGuid(const GUID& guid) {
    return guid == GUID{};
}

// A unit read but not taken into the project: no longer tracked, and gone.
void DiscardUnit(FileOrganizationUnit* unit) {
    if (unit->IsTracked())
        SCEntityTracker::Instance().RemoveTracking(unit);
    delete unit;
}

// Reads the new unit; a read that fails, or finds no stored document, discards it.
void ReadNewUnit(FileOrganizationUnit* unit, IFOUVisitor& visitor, const char* method) {
    try {
        unit->Accept(visitor);
    } catch (...) {
        DiscardUnit(unit);
        throw;
    }
    if (unit->GetLoadState() == 1)
        return;
    const CString subject = unit->GetName();
    DiscardUnit(unit);
    throw SourceError(kSourceErrorMissing, kIdsUnitNotInserted, __FILE__, method, __LINE__, subject,
                      CString("The central storage holds no such unit"), true);
}

void ReportInsertedUnit(Project& project, FileOrganizationUnit* unit) {
    ProjectViewServices().ReportChange(unit);
    project.MarkChanged();
}

// The project document alone, outside a transaction.
void WriteProjectDocument(Project& project) {
    WriteSourceCodeVisitor writer;
    writer.SetIncludeUnits(false);
    project.Accept(writer);
}

// While it lives, documents are read from local files.
class LocalFileReads {
public:
    LocalFileReads() : m_former(CStorageInterface::Instance().TemplateReadInProgress) {
        CStorageInterface::Instance().TemplateReadInProgress = true;
    }
    ~LocalFileReads() { CStorageInterface::Instance().TemplateReadInProgress = m_former; }
    LocalFileReads(const LocalFileReads&) = delete;
    LocalFileReads& operator=(const LocalFileReads&) = delete;

private:
    bool m_former;
};

// Another type of the unit of the same kind and name (without regard to case).
bool UnitHoldsOtherType(SourceCodeUnit* unit, ObjType* type) {
    const CString name = type->GetName();
    for (auto* other = unit->FirstObjTypeOfKind(type->GetIdClass()); other != nullptr;
         other = static_cast<ObjType*>(SuccElem(other)))
        if (other != type && other->GetName().CompareNoCase(name.GetString()) == 0)
            return true;
    return false;
}

// Out of every list, and gone.
void DestroyType(ObjType* type, ObjInst* instance) {
    if (instance != nullptr) {
        if (InList(instance))
            TakeOut(instance);
        delete instance;
    }
    if (type->GetContainer() != nullptr)
        type->GetContainer()->Forget(type);
    if (InList(type))
        TakeOut(type);
    delete type;
}

} // namespace

// ---- Units the central storage holds ----

void SourceStorageCore::InsertLibrary(const CString& name, const CString&, const GUID& guid,
                                      const CVersion& version) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::InsertLibrary";
    Project& project = ProjectOrThrow(kMethod, __LINE__);
    if (project.FindLibraryByNameAndVersion(name.GetString(), version) != nullptr ||
        (!IsNoGuid(guid) && project.FindLibraryByGUID(guid) != nullptr))
        return;
    CString storedName = name;
    CVersion storedVersion = version;
    if (!IsNoGuid(guid))
        SourceStorageServices::Instance().FindLibraryByGuid(guid, storedName, storedVersion);
    auto* library = new LibraryUnit(storedName.GetString(), project.GetDirectory().GetString());
    library->MarkChanged();
    library->CreateContents();
    library->SetVersion(storedVersion);
    if (!IsNoGuid(guid))
        library->SetIdentityGUID(guid);
    ReadSourceCodeVisitor visitor(&project);
    ReadNewUnit(library, visitor, kMethod);
    if (project.FindLibraryByGUID(library->GetIdentityGUID()) != nullptr ||
        project.FindLibraryByNameAndVersion(library->GetName().GetString(), library->GetVersion()) !=
            nullptr) {
        const CString subject = library->GetNamedVersion();
        DiscardUnit(library);
        ThrowInsertError(kNameInUse, kIdsUnitNotInserted, kMethod, __LINE__, subject, kIdsLibraryExists);
    }
    project.InsertLibrary(library);
    ReportInsertedUnit(project, library);
    ReportStorageMessage(kIdsInsertedRead, library->GetNamedVersion());
    ProjectDocumentServices().AfterUnitLoad(*library, false, true);
    WriteProjectDocument(project);
}

void SourceStorageCore::InsertHWLibrary(const CString& name, const CString&, const GUID& guid,
                                        const CVersion& version) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::InsertHWLibrary";
    Project& project = ProjectOrThrow(kMethod, __LINE__);
    if (project.FindHWLibraryByNameAndVersion(name.GetString(), version) != nullptr ||
        (!IsNoGuid(guid) && project.FindHWLibraryByGUID(guid) != nullptr))
        return;
    // A library the project took out of use comes back as it is, refreshed.
    HWLibraryUnit* library = nullptr;
    for (auto* known = static_cast<HWLibraryUnit*>(First(project.HWLibrariesOutOfUse())); known != nullptr;
         known = static_cast<HWLibraryUnit*>(SuccElem(known))) {
        const bool same = IsNoGuid(guid) ? known->GetName().CompareNoCase(name.GetString()) == 0 &&
                                               known->GetVersion() == version
                                         : known->GetIdentityGUID() == guid;
        if (same) {
            library = known;
            break;
        }
    }
    const bool isNew = library == nullptr;
    if (isNew) {
        CString storedName = name;
        CVersion storedVersion = version;
        if (!IsNoGuid(guid))
            SourceStorageServices::Instance().FindHWLibraryByGuid(guid, storedName, storedVersion);
        library = new HWLibraryUnit(storedName.GetString(), project.GetDirectory().GetString());
        library->SetVersion(storedVersion);
        if (!IsNoGuid(guid))
            library->SetIdentityGUID(guid);
        ReadSourceCodeVisitor visitor(&project);
        ReadNewUnit(library, visitor, kMethod);
    } else {
        TakeOut(library);
        library->SetDirectory(project.GetDirectory());
        RefreshSourceCodeVisitor visitor;
        try {
            library->Accept(visitor);
        } catch (...) {
            Into(library, project.HWLibrariesOutOfUse());
            throw;
        }
    }
    if (project.FindHWLibraryByGUID(library->GetIdentityGUID()) != nullptr ||
        project.FindHWLibraryByNameAndVersion(library->GetName().GetString(), library->GetVersion()) !=
            nullptr) {
        const CString subject = library->GetNamedVersion();
        if (isNew)
            DiscardUnit(library);
        else
            Into(library, project.HWLibrariesOutOfUse());
        ThrowInsertError(kNameInUse, kIdsUnitNotInserted, kMethod, __LINE__, subject, kIdsHWLibraryExists);
    }
    project.InsertHWLibrary(library);
    ProjectDocumentServices().InsertHWLibraryItem(library);
    ReportInsertedUnit(project, library);
    WriteProjectDocument(project);
}

namespace {

// Whether a unit of the project already has the name or the identity of the one to insert: the
// error's code, 0 when none.
template <class Unit>
HRESULT InsertClash(Unit* byName, const std::function<Unit*(const GUID&)>& byGuid, const CString& name,
                    const GUID& guid, CString& subject) {
    if (byName != nullptr) {
        subject = byName->GetName();
        return IsNoGuid(guid) || byName->GetIdentityGUID() == guid ? kNameInUse : kIdentityInUse;
    }
    if (IsNoGuid(guid))
        return S_OK;
    if (Unit* found = byGuid(guid)) {
        subject = found->GetName();
        return name.IsEmpty() ? kNameInUse : kIdentityInUse;
    }
    return S_OK;
}

// Stores the inserted application or controller with the objects made for it, the project document
// and the order of its folder; a refusal takes the unit and what was made for it out of the project
// again.
void StoreInsertedUnit(Project& project, FileOrganizationUnit* unit, ApplicationFolder* folder,
                       const std::vector<FileOrganizationUnit*>& created, const char* method,
                       const CString& requestedName) {
    CStorageInterface& storage = CStorageInterface::Instance();
    const GUID guid = unit->GetIdentityGUID();
    auto removeUnit = [&] {
        for (auto made = created.rbegin(); made != created.rend(); ++made)
            if (*made != unit)
                ProjectDocumentServices().RemoveUnit(project, *made);
        FileOrganizationUnit* inProject =
            unit->IsControlSystem()
                ? static_cast<FileOrganizationUnit*>(project.FindControlSystemByGUID(guid))
                : project.FindApplicationByGUID(guid);
        if (inProject != nullptr)
            ProjectDocumentServices().RemoveUnit(project, inProject);
    };
    try {
        OpenTransactionOrThrow(method, __LINE__, requestedName);
        try {
            for (FileOrganizationUnit* object : created) {
                WriteSourceCodeVisitor writer;
                object->Accept(writer);
            }
            WriteProjectDocument(project);
            SourceStorageServices::SetApplicationAndFolderOrder(folder, false);
        } catch (const SourceError&) {
            storage.CancelTransaction();
            throw;
        }
    } catch (const SourceError&) {
        removeUnit();
        throw;
    }
    const HRESULT committed = storage.CommitTransaction();
    if (FAILED(committed)) {
        const CString detail = storage.GetLastErrorText();
        removeUnit();
        SourceStorageError error(committed, kIdsTypeNotInserted, __FILE__, method, __LINE__, requestedName,
                                 detail);
        error.Report();
        throw error;
    }
}

} // namespace

void SourceStorageCore::InsertApplication(const CString& name, const CString&, const GUID& guid) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::InsertApplication";
    Project& project = ProjectOrThrow(kMethod, __LINE__);
    CString subject;
    const HRESULT clash = InsertClash<ApplicationUnit>(
        project.GetApplication(name.GetString()),
        [&](const GUID& id) { return project.FindApplicationByGUID(id); }, name, guid, subject);
    if (clash != S_OK)
        ThrowInsertError(clash, kIdsUnitNotInserted, kMethod, __LINE__, subject, kIdsApplicationExists);
    auto* application = new ApplicationUnit(name.GetString(), project.GetDirectory().GetString());
    application->MarkChanged();
    application->CreateContents();
    if (!IsNoGuid(guid))
        application->SetIdentityGUID(guid);
    ApplicationFolder* folder = project.GetRootFolder();
    application->SetFolder(folder);
    ReadSourceCodeVisitor visitor(&project);
    ReadNewUnit(application, visitor, kMethod);
    if (project.FindApplicationByGUID(application->GetIdentityGUID()) != nullptr ||
        project.GetApplication(application->GetName().GetString()) != nullptr) {
        DiscardUnit(application);
        ThrowInsertError(kNameInUse, kIdsUnitNotInserted, kMethod, __LINE__, name, kIdsApplicationExists);
    }
    application->SetFolder(nullptr);
    project.AppendApplication(application, folder);
    ReportInsertedUnit(project, application);
    ReportStorageMessage(kIdsInsertedRead, application->GetName());
    ProjectDocumentServices().AfterUnitLoad(*application, false, true);
    StoreInsertedUnit(project, application, folder, {}, kMethod, name);
}

void SourceStorageCore::InsertController(const CString& name, const CString&, const GUID& guid) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::InsertController";
    Project& project = ProjectOrThrow(kMethod, __LINE__);
    CString subject;
    const HRESULT clash = InsertClash<ControlSystem>(
        project.GetControlSystem(name.GetString()),
        [&](const GUID& id) { return project.FindControlSystemByGUID(id); }, name, guid, subject);
    if (clash != S_OK)
        ThrowInsertError(clash, kIdsUnitNotInserted, kMethod, __LINE__, subject, kIdsControllerExists);
    auto* controller = new ControlSystem(name.GetString(), project.GetDirectory().GetString());
    controller->CreateTaskAndAccessObjects();
    controller->MarkChanged();
    if (!IsNoGuid(guid))
        controller->SetIdentityGUID(guid);
    ReadSourceCodeVisitor visitor(&project);
    ReadNewUnit(controller, visitor, kMethod);
    if (project.FindControlSystemByGUID(controller->GetIdentityGUID()) != nullptr ||
        project.GetControlSystem(controller->GetName().GetString()) != nullptr) {
        DiscardUnit(controller);
        ThrowInsertError(kNameInUse, kIdsUnitNotInserted, kMethod, __LINE__, name, kIdsControllerExists);
    }
    project.InsertControlSystem(controller);
    ReportInsertedUnit(project, controller);
    std::vector<FileOrganizationUnit*> created;
    if (controller->IsHighIntegrityController()) {
        WriteSuppression suppressed(*this);
        ProjectDocumentServices().AddHighIntegrityDefaults(*controller, created);
        if (ApplicationUnit* testApplication = AddControllerSelfTest(*controller))
            created.push_back(testApplication);
        // The test's task, connections and application reference are the controller's own: its
        // document is written with the rest rather than by the test on its own.
        created.push_back(controller);
        UnitRuntimeServices().ShowControllerMessages(*controller);
    }
    StoreInsertedUnit(project, controller, project.GetRootFolder(), created, kMethod, name);
}

// ---- Types read from a document file ----

namespace {

// The new type's name as an identifier; a unit that holds a type of the name refuses it before any
// file is read.
void RefuseUsedName(bool used, const char* method, int line, const CString& name, uint32_t detail) {
    if (used)
        ThrowInsertError(kNameInUse, kIdsTypeNotInserted, method, line, name, detail);
}

SourceCodeUnit* UnitOrThrow(SourceCodeUnit* target, const char* method, int line, const CString& name) {
    if (target == nullptr)
        throw SourceError(E_POINTER, kIdsTypeNotInserted, __FILE__, method, line, name,
                          CString("No unit to insert into"), true);
    return target;
}

// Reads the type from its document file, checks the name it came with, and stores the unit and the
// type; from the type's creation on, a failure destroys it (with its instance).
void InsertFromFile(ObjType* type, ObjInst* instance, SourceCodeUnit* unit, const CString& path) {
    try {
        const CString full = FileUtility::mergePaths(FileUtility::getProjectDirectory(), path);
        // The reader takes the document's folder; the file is named after the type.
        CString folder = full;
        CString directory, file, extension;
        FileUtility::splitPath(full, directory, file, extension);
        if ((file + extension).CompareNoCase(TypeFileName(*type).GetString()) == 0)
            folder = directory;
        {
            LocalFileReads local;
            InsertReadVisitor visitor(CurrentProject, folder);
            type->Accept(visitor);
        }
        // No document, no type: an empty one would be stored under the name.
        if (type->GetSourceCodeStatus() != 1)
            throw SourceError(kSourceErrorMissing, kIdsTypeNotInserted, __FILE__, kInsertMethod, __LINE__,
                              type->GetName(), CString("No document of the type was found: ") + full, true);
        auto* application = unit->IsApplication() ? static_cast<ApplicationUnit*>(unit) : nullptr;
        const CString name = type->GetName();
        char ident[kIdentLength];
        CStringToIdent(name, ident);
        if (type->IsSingleDiagramType()) {
            DiagramInst* found = application != nullptr ? application->FindDiagram(ident) : nullptr;
            if (found != instance)
                ThrowInsertError(kNameInUse, kIdsTypeNotInserted, kInsertMethod, __LINE__, name,
                                 kIdsDiagramExists);
        } else if (type->IsSingleProgType()) {
            ProgInst* found = application != nullptr ? application->FindProgram(ident) : nullptr;
            if (found != instance)
                ThrowInsertError(kNameInUse, kIdsTypeNotInserted, kInsertMethod, __LINE__, name,
                                 kIdsProgramExists);
        } else if (UnitHoldsOtherType(unit, type)) {
            ThrowInsertError(kNameInUse, kIdsTypeNotInserted, kInsertMethod, __LINE__, name, kIdsTypeExists);
        }
        RebuildObjectStructWithUsers(unit, "");
        if (unit->IsLibrary() && CurrentProject != nullptr)
            for (SourceCodeUnit* user = CurrentProject->FirstApplication(); user != nullptr;
                 user = static_cast<SourceCodeUnit*>(user->NextInList()))
                RebuildObjectStructWithUsers(user, "");
        ProjectDocumentServices().UpdateTypeUsers(*type, false);
        WriteSourceCodeVisitor writer;
        writer.SetIncludeUnits(false);
        unit->Accept(writer);
        writer.SetIncludeUnits(true);
        writer.WriteType(type);
    } catch (...) {
        DestroyType(type, instance);
        throw;
    }
}

} // namespace

void SourceStorageCore::InsertDataType(const CString& name, const CString& path, SourceCodeUnit* target) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::InsertDataType";
    SourceCodeUnit* unit = UnitOrThrow(target, kMethod, __LINE__, name);
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    RefuseUsedName(unit->GetTypeDefs()->FindObjType(ident, 0) != nullptr, kMethod, __LINE__, name,
                   kIdsTypeExists);
    auto* type = new StructType(ident);
    unit->GetTypeDefs()->InsertDataType(type);
    InsertFromFile(type, nullptr, unit, path);
}

void SourceStorageCore::InsertControlModuleType(const CString& name, const CString& path,
                                                SourceCodeUnit* target) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::InsertControlModuleType";
    SourceCodeUnit* unit = UnitOrThrow(target, kMethod, __LINE__, name);
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    RefuseUsedName(unit->GetTypeDefs()->FindObjType(ident, 1) != nullptr, kMethod, __LINE__, name,
                   kIdsTypeExists);
    auto* type = new ReusableModType(ident);
    unit->GetTypeDefs()->InsertCMType(type);
    InsertFromFile(type, nullptr, unit, path);
}

void SourceStorageCore::InsertFunctionBlockType(const CString& name, const CString& path,
                                                SourceCodeUnit* target) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::InsertFunctionBlockType";
    SourceCodeUnit* unit = UnitOrThrow(target, kMethod, __LINE__, name);
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    RefuseUsedName(unit->GetTypeDefs()->FindObjType(ident, 3) != nullptr, kMethod, __LINE__, name,
                   kIdsTypeExists);
    auto* type = new FBType(ident);
    unit->GetTypeDefs()->InsertFBType(type);
    InsertFromFile(type, nullptr, unit, path);
}

void SourceStorageCore::InsertDiagramType(const CString& name, const CString& path, SourceCodeUnit* target) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::InsertDiagramType";
    SourceCodeUnit* unit = UnitOrThrow(target, kMethod, __LINE__, name);
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    RefuseUsedName(unit->GetTypeDefs()->FindObjType(ident, 2) != nullptr, kMethod, __LINE__, name,
                   kIdsTypeExists);
    auto* type = new ReusableDiagramType(ident);
    unit->GetTypeDefs()->InsertDiagramType(type);
    InsertFromFile(type, nullptr, unit, path);
}

void SourceStorageCore::InsertDiagram(const CString& name, const CString& path, ApplicationUnit* target) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::InsertDiagram";
    UnitOrThrow(target, kMethod, __LINE__, name);
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    RefuseUsedName(target->FindDiagram(ident) != nullptr, kMethod, __LINE__, name, kIdsDiagramExists);
    auto* type = new SingleDiagramType(ident);
    type->SetOwningUnit(target);
    auto* instance = new DiagramInst(ident);
    instance->SetType(type);
    target->GetRootModType()->AppendDiagramInst(instance);
    InsertFromFile(type, instance, target, path);
}

void SourceStorageCore::InsertProgram(const CString& name, const CString& path, ApplicationUnit* target) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::InsertProgram";
    UnitOrThrow(target, kMethod, __LINE__, name);
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    RefuseUsedName(target->FindProgram(ident) != nullptr, kMethod, __LINE__, name, kIdsProgramExists);
    auto* type = new SingleProgType(ident);
    type->SetOwningUnit(target);
    auto* instance = new ProgInst(ident);
    instance->SetType(type);
    target->GetRootModType()->AppendProgram(instance);
    InsertFromFile(type, instance, target, path);
}

} // namespace TavSourceCodeStorage
