// The engine's writes of what a controller and a hardware library hold: a hardware unit (alone or
// with the units below it), hardware types, a controller's access variables and a library's project
// constants.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/clock_values.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <cctype>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr char kCoreHWWriteMethod[] = "TavSourceCodeStorage::SourceStorageCore::Write";
constexpr char kCoreHWTypesMethod[] = "TavSourceCodeStorage::SourceStorageCore::WriteHWTypes";
constexpr HRESULT kDuplicateHWTypeNames = static_cast<HRESULT>(0x8004ABB9u);
constexpr uint32_t kIdsDuplicateHWTypeNames = 23014;
// The library's time stamp that no stored one equals: the next read takes the document again.
constexpr uint64_t kHWLibraryForceRead = 111ULL << 32;
// The same for a replaced hardware unit (day 0, millisecond word 111).
constexpr TimeValue kHWUnitForceRead{0, 111};

bool SameNameIgnoringCase(const CString& a, const CString& b) {
    const std::string x = a.str();
    const std::string y = b.str();
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i])))
            return false;
    return true;
}

// After a stored write: the type and its files count as stored.
void ClearStoredMarks(HWType* type) {
    type->SetChanged(false);
    for (HWFileObject* file = type->GetFirstFileObject(); file != nullptr; file = file->GetNextFileObject())
        file->SetNew(false);
}

CString HWUnitSubject(CCO_HWUnit& unit) {
    CString name;
    CString location;
    IdentifyHWUnit(unit, true, name, location);
    return name;
}

// The replaced units read again from their stored documents (their stamps forced, so that the read
// takes them) and written; then the added and the removed units.
void WriteHWUnitLists(const HWUnitList& replaced, const HWUnitList& added, const HWUnitList& removed) {
    WriteSourceCodeVisitor writer;
    writer.SetIncludeUnits(false);
    if (!replaced.empty()) {
        RefreshSourceCodeVisitor refresh;
        refresh.m_pProject = CurrentProject;
        refresh.m_bFullRead = true;
        for (CCO_HWUnit* unit : replaced) {
            if (unit == nullptr)
                continue;
            unit->SetSaveDate(kHWUnitForceRead);
            unit->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(refresh));
            unit->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(writer));
        }
    }
    for (const HWUnitList* list : {&added, &removed})
        for (CCO_HWUnit* unit : *list)
            if (unit != nullptr)
                unit->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(writer));
}

void WriteControllerDocumentAlone(ControlSystem* controller) {
    WriteSourceCodeVisitor visitor;
    visitor.SetIncludeUnits(false);
    controller->Accept(static_cast<IFOUVisitor&>(visitor));
}

} // namespace

void ClearLibraryFileMarks(HWLibraryUnit* library) {
    for (void* list : {library->DeviceImportFileList(), library->IconFileList()})
        for (void* file = First(list); file != nullptr; file = SuccElem(file))
            static_cast<HWFileObject*>(file)->SetNew(false);
    if (library->HelpFile() != nullptr)
        static_cast<HWFileObject*>(library->HelpFile())->SetNew(false);
}

void TrackHWUnitTree(CCO_HWUnit* unit) {
    if (unit == nullptr)
        return;
    SCEntityTracker::Instance().TrackEntity(unit);
    const uint32_t children = unit->GetNumberOfChildUnits();
    for (uint32_t i = 0; i < children; ++i)
        TrackHWUnitTree(static_cast<CCO_HWUnit*>(unit->GetChildUnitAtIndex(i)));
}

void SourceStorageCore::WriteTask(Task* task) {
    if (task == nullptr || m_writeSuppressed)
        return;
    ControlSystem& controller = TaskControllerOrThrow(
        task, "TavSourceCodeStorage::SourceStorageCore::WriteTask", kIdsSourceWrite, __LINE__);
    WriteSourceCodeVisitor visitor;
    visitor.VisitTask(task, &controller);
}

void SourceStorageCore::WriteControllerAfterReplace(ControlSystem* controller, const HWUnitList& replaced,
                                                    const HWUnitList& added, const HWUnitList& removed) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageCore::WriteControllerAfterReplace";
    constexpr uint32_t kIdsReplaceNotWritten = 20583;
    constexpr uint32_t kIdsControllerNotStored = 10130;
    if (controller == nullptr)
        return;
    CStorageInterface& storage = CStorageInterface::Instance();
    OpenTransactionOrThrow(kMethod, __LINE__, controller->GetName());
    try {
        WriteHWUnitLists(replaced, added, removed);
        WriteControllerDocumentAlone(controller);
        controller->PostReplaceConnectedHardwareLibrary();
        RefreshSourceCodeVisitor refresh;
        refresh.m_pProject = CurrentProject;
        controller->Accept(static_cast<IFOUVisitor&>(refresh));
    } catch (const SourceError&) {
        storage.CancelTransaction();
        throw;
    }
    const HRESULT hr = storage.CommitTransaction();
    if (FAILED(hr)) {
        SourceStorageError error(hr, kIdsReplaceNotWritten, __FILE__, kMethod, __LINE__,
                                 controller->GetName(), kIdsControllerNotStored);
        error.Report();
        throw error;
    }
}

void SourceStorageCore::WriteRedefinedHWUnits(ControlSystem* controller, const HWUnitList& units) {
    if (controller == nullptr)
        return;
    RunInTransaction(
        [&] {
            WriteHWUnitLists(units, {}, {});
            WriteControllerDocumentAlone(controller);
        },
        "TavSourceCodeStorage::SourceStorageCore::WriteRedefinedHWUnits", __LINE__, controller->GetName());
}

void SourceStorageCore::WriteReplacedHardwareUnit(CCO_HWUnit* unit, bool withProject, bool withController) {
    if (unit == nullptr)
        return;
    CC_Objects::IHWUnit* parent = nullptr;
    unit->GetParentUnit(&parent);
    RunInTransaction(
        [&] {
            WriteSourceCodeVisitor visitor;
            visitor.SetIncludeUnits(true);
            unit->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(visitor));
            visitor.SetIncludeUnits(false);
            if (parent != nullptr)
                parent->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(visitor));
            if (withProject && CurrentProject != nullptr)
                CurrentProject->Accept(static_cast<IFOUVisitor&>(visitor));
            ControlSystem* controller = unit->GetControlSystem();
            if (withController && controller != nullptr)
                controller->Accept(static_cast<IFOUVisitor&>(visitor));
        },
        "TavSourceCodeStorage::SourceStorageCore::WriteReplacedHardwareUnit", __LINE__, HWUnitSubject(*unit));
    TrackHWUnitTree(unit);
}

void SourceStorageCore::Write(CCO_HWUnit* unit, bool inTransaction) {
    if (unit == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    visitor.m_bRecursive = inTransaction;
    auto visit = [&] { unit->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(visitor)); };
    if (!inTransaction) {
        visit();
        return;
    }
    CString name;
    CString location;
    IdentifyHWUnit(*unit, true, name, location);
    RunInTransaction(visit, kCoreHWWriteMethod, __LINE__, name);
}

void SourceStorageCore::Write(HWType* type) {
    if (type == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    HWLibraryUnit* library = type->GetHWLibrary();
    const CString subject =
        (library != nullptr ? library->GetNamedVersion() + "." : CString()) + type->GetName();
    RunInTransaction([&] { type->Accept(static_cast<IHWObjectVisitor&>(visitor)); }, kCoreHWWriteMethod,
                     __LINE__, subject);
    ClearStoredMarks(type);
}

void SourceStorageCore::WriteHWTypes(HWLibraryUnit* library, bool wholeLibrary) {
    if (library == nullptr)
        return;
    std::vector<HWType*> types;
    for (void* e = First(library->HWTypeList()); e != nullptr; e = SuccElem(e))
        types.push_back(static_cast<HWType*>(e));
    // Two types whose names differ only in case would share one document name.
    const bool checked = library->GetFlagByte() == 0 &&
                         !SameNameIgnoringCase(library->GetName(), CString("QC617IEC61850HwLib"));
    for (size_t i = 0; checked && i < types.size(); ++i) {
        if (!types[i]->IsChanged())
            continue;
        const bool clash =
            (i > 0 && SameNameIgnoringCase(types[i - 1]->GetName(), types[i]->GetName())) ||
            (i + 1 < types.size() && SameNameIgnoringCase(types[i + 1]->GetName(), types[i]->GetName()));
        if (clash) {
            library->SetSaveDate(kHWLibraryForceRead);
            throw SourceError(kDuplicateHWTypeNames, kIdsDuplicateHWTypeNames, __FILE__, kCoreHWTypesMethod,
                              __LINE__, types[i]->GetName(),
                              "Duplicate names (" + types[i]->GetName() + ") in hardware library " +
                                  library->GetNamedVersion(),
                              true);
        }
    }
    WriteSourceCodeVisitor visitor;
    visitor.m_bChangedHWTypesOnly = true;
    RunInTransaction(
        [&] {
            if (wholeLibrary) {
                library->Accept(static_cast<IFOUVisitor&>(visitor));
                return;
            }
            for (HWType* type : types)
                if (type->IsChanged())
                    type->Accept(static_cast<IHWObjectVisitor&>(visitor));
        },
        kCoreHWTypesMethod, __LINE__, library->GetNamedVersion());
    for (HWType* type : types)
        if (wholeLibrary || type->IsChanged())
            ClearStoredMarks(type);
    if (wholeLibrary)
        ClearLibraryFileMarks(library);
}

void SourceStorageCore::WriteAccessVariables(ControlSystem* controller) {
    if (controller == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    visitor.VisitAccessVariables(controller);
}

void SourceStorageCore::WriteProjectConstants(LibraryUnit* library) {
    if (library == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    visitor.m_pProject = CurrentProject;
    library->AcceptProjectConstants(visitor);
}

} // namespace TavSourceCodeStorage
