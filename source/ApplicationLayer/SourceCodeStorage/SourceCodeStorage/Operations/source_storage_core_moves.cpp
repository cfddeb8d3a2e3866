// Moves the model has made, stored: an application or application folder into another folder, and a
// hardware unit under another parent or to another position. The search-and-navigation data learns
// the paths before and after each hardware move.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr int32_t kMovedApplicationFolder = 1;
constexpr uint32_t kIdsFolderItemNotMoved = 23087;

// The unit and every unit below it, depth first, children in index order.
void CollectHWUnitTree(CC_Objects::IHWUnit* unit, std::vector<CC_Objects::IHWUnit*>& units) {
    units.push_back(unit);
    const uint32_t count = unit->GetNumberOfChildUnits();
    for (uint32_t index = 0; index < count; ++index)
        if (CC_Objects::IHWUnit* child = unit->GetChildUnitAtIndex(index))
            CollectHWUnitTree(child, units);
}

CString ControllerFolder(ControlSystem* controller) {
    return controller != nullptr ? DescribeContainer(controller).directory : CString();
}

// The unit's document alone, in the transaction open now.
void WriteHWUnitAlone(WriteSourceCodeVisitor& visitor, CC_Objects::IHWUnit* unit) {
    if (unit != nullptr)
        unit->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(visitor));
}

} // namespace

void SourceStorageCore::MoveFolderItem(FileOrganizationUnit*, int32_t itemKind, const GUID& item,
                                       const CString& name, const GUID& targetFolder) {
    CStorageInterface& storage = CStorageInterface::Instance();
    const HRESULT hr = storage.MoveFolder(item, targetFolder);
    if (FAILED(hr)) {
        SourceStorageError error(hr, kIdsFolderItemNotMoved, __FILE__,
                                 "TavSourceCodeStorage::SourceStorageCore::MoveFolderItem", __LINE__, name,
                                 storage.GetLastErrorText());
        error.Report();
        throw error;
    }
    if (itemKind != kMovedApplicationFolder || CurrentProject == nullptr)
        return;
    ApplicationFolder* root = CurrentProject->GetRootFolder();
    if (root == nullptr)
        return;
    auto* target = static_cast<ApplicationFolder*>(root->FindFolderByGUID(targetFolder));
    SourceStorageServices::SetApplicationAndFolderOrder(target != nullptr ? target : root, false);
}

void SourceStorageCore::PreMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* other) {
    if (unit == nullptr)
        return;
    ProjectDocumentServices().RecordHWUnitMovePaths(GetHWUnitPath(*unit),
                                                    other != nullptr ? GetHWUnitPath(*other) : CString());
}

// The unit, the other unit the move touched and the unit's parent, each document alone, in one
// transaction.
void SourceStorageCore::PostMoveHardwareUnit(CCO_HWUnit* unit, CCO_HWUnit* other) {
    if (unit == nullptr)
        return;
    ProjectDocumentServices().NotifyHWUnitMoved(unit, other);
    CC_Objects::IHWUnit* parent = nullptr;
    unit->GetParentUnit(&parent);
    RunInTransaction(
        [&] {
            WriteSourceCodeVisitor visitor;
            visitor.SetIncludeUnits(false);
            WriteHWUnitAlone(visitor, unit);
            WriteHWUnitAlone(visitor, other);
            WriteHWUnitAlone(visitor, parent);
        },
        "TavSourceCodeStorage::SourceStorageCore::PostMoveHardwareUnit", __LINE__, GetHWUnitPath(*unit));
    TrackHWUnitTree(unit);
    if (other != nullptr)
        TrackHWUnitTree(other);
}

void SourceStorageCore::MoveHWUnitToPosition(CCO_HWUnit* unit, CCO_HWUnit* newParent, uint16_t position,
                                             bool writeController) {
    if (unit == nullptr || newParent == nullptr)
        return;
    CString path = GetHWUnitPath(*newParent);
    if (!path.IsEmpty())
        path += ".";
    path += CString(std::to_string(position).c_str());
    IProjectDocumentServices& services = ProjectDocumentServices();
    services.RecordHWUnitMovePaths(path, CString());

    New(unit, writeController);
    services.NotifyHWUnitMoved(unit, nullptr);
    SCEntityTracker::Instance().RemoveTracking(path);

    // Files of the unit's tree kept under their identity follow it to its controller.
    std::vector<CC_Objects::IHWUnit*> tree;
    CollectHWUnitTree(unit, tree);
    ControlSystem* parentController = newParent->GetControlSystem();
    ControlSystem* controller = unit->GetControlSystem();
    const CString parentFolder = ControllerFolder(parentController);
    if (controller != parentController) {
        const CString folder = ControllerFolder(controller);
        for (CC_Objects::IHWUnit* moved : tree) {
            const CString name = XMLUtility::GuidToUpperString(moved->GetHWUnitGuid());
            const CString from = FileUtility::mergePaths(parentFolder, name);
            if (!FileUtility::exists(from))
                continue;
            CString error;
            HRESULT hr = FileUtility::createDirectoryPath(folder);
            if (SUCCEEDED(hr))
                hr = FileUtility::moveFile(from, FileUtility::mergePaths(folder, name), error);
            if (FAILED(hr))
                mPrint(1, "The file %s of a moved hardware unit stays where it was: %s", from.GetString(),
                       error.GetString());
        }
    }

    {
        WriteSourceCodeVisitor visitor;
        visitor.SetIncludeUnits(false);
        WriteHWUnitAlone(visitor, newParent);
    }

    // Documents left below the new path by units that were there before are stale now; those of the
    // moved units themselves were just written.
    CString address = path;
    const int dot = address.Find('.');
    address = dot >= 0 ? address.Mid(dot + 1) : CString();
    address.Replace(".", "-");
    std::vector<CString> stale;
    FileUtility::findFiles(parentFolder, "HW-" + address + "-*.hwu", false, true, stale);
    for (const CString& name : stale)
        if (std::none_of(tree.begin(), tree.end(),
                         [&](CC_Objects::IHWUnit* moved) { return moved->GetUnitFileName() == name; }))
            FileUtility::deleteFileInFolder(parentFolder, name);
}

} // namespace TavSourceCodeStorage
