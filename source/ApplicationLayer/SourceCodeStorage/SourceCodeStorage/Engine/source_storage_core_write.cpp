// The engine's writes of containers and types: which documents one write visitor stores, in which
// transaction of the central storage, and what is reported when the storage refuses.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/ui/resource_library.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/rewrite_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kCoreWriteMethod[] = "TavSourceCodeStorage::SourceStorageCore::Write";

CString WithoutPart(const CString& text, const CString& part, const CString& replacement) {
    const int at = text.Find(part.GetString());
    if (at < 0)
        return text;
    return text.Left(at) + replacement + text.Mid(at + part.GetLength());
}

// The type's document alone, outside a transaction.
void WriteTypeAlone(ObjType* type) {
    if (type == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    visitor.SetIncludeUnits(false);
    visitor.WriteType(type);
}

} // namespace

// ---- Containers ----

void SourceStorageCore::Write(FileOrganizationUnit* unit, bool whole) {
    if (unit == nullptr)
        return;
    if (unit->IsSourceCodeUnit())
        Write(static_cast<SourceCodeUnit*>(unit), whole);
    else if (unit->IsHWLibraryUnit())
        Write(static_cast<HWLibraryUnit*>(unit), whole);
    else if (unit->IsControlSystem())
        Write(static_cast<ControlSystem*>(unit), whole);
    else if (unit->IsProject())
        Write(static_cast<Project*>(unit), whole);
}

void SourceStorageCore::Write(SourceCodeUnit* unit, bool whole) {
    if (unit == nullptr)
        return;
    if (unit->IsLibrary())
        Write(static_cast<LibraryUnit*>(unit), whole);
    else if (unit->IsApplication())
        Write(static_cast<ApplicationUnit*>(unit), whole);
}

void SourceStorageCore::Write(ControlSystem* controller, bool whole) {
    if (controller == nullptr || m_writeSuppressed)
        return;
    WriteContainerDocuments(kCoreWriteMethod, controller, whole, false, controller->GetName());
}

void SourceStorageCore::Write(ApplicationUnit* application, bool whole) {
    if (application == nullptr || m_writeSuppressed)
        return;
    WriteContainerDocuments(kCoreWriteMethod, application, whole, false, application->GetName());
}

void SourceStorageCore::Write(LibraryUnit* library, bool whole) {
    if (library == nullptr)
        return;
    WriteContainerDocuments(kCoreWriteMethod, library, whole, false, library->GetNamedVersion());
}

void SourceStorageCore::Write(HWLibraryUnit* library, bool whole) {
    if (library == nullptr)
        return;
    WriteContainerDocuments(kCoreWriteMethod, library, whole, true, library->GetNamedVersion());
}

void SourceStorageCore::Write(Project* project, bool whole) {
    if (project == nullptr)
        return;
    ActivityHandler activity(*this);
    activity.EnterWritePhase();
    WriteContainerDocuments(kCoreWriteMethod, project, whole, false, project->GetName());
}

void SourceStorageCore::WriteContainerOnly(FileOrganizationUnit* unit) {
    if (unit == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    visitor.SetIncludeUnits(false);
    visitor.SetWriteDespiteBadStatus(true);
    unit->Accept(visitor);
}

void SourceStorageCore::WriteContainerOnlyAgain(FileOrganizationUnit* unit) {
    WriteContainerOnly(unit);
}

void SourceStorageCore::WriteChangedObjects(const NameList& paths) {
    const CString hardware(platform::ui::LoadResourceString(kIdsHardwareMarker));
    const CString accessVariables(platform::ui::LoadResourceString(kIdsAccessVariablesMarker));
    for (const CString& text : paths) {
        if (!accessVariables.IsEmpty() && text.Find(accessVariables.GetString()) >= 0) {
            if (ControlSystem* controller =
                    FindControllerByName(WithoutPart(text, "." + accessVariables, "")))
                WriteAccessVariables(controller);
        } else if (!hardware.IsEmpty() && text.Find(hardware.GetString()) >= 0) {
            const CString path = WithoutPart(text, "." + hardware + ".", ".");
            const int dot = path.Find('.');
            ControlSystem* controller = FindControllerByName(dot > 0 ? path.Left(dot) : path);
            CCO_HWConfiguration* configuration =
                controller != nullptr ? controller->GetHWConfiguration() : nullptr;
            CC_Objects::IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
            // The controller's own name: the text may give it in its versioned form.
            const CString unitPath = controller != nullptr
                                         ? controller->GetName() + (dot > 0 ? path.Mid(dot) : CString())
                                         : CString();
            if (CCO_HWUnit* unit =
                    top != nullptr ? FindHWUnitAtPath(static_cast<CCO_HWUnit*>(top), unitPath) : nullptr)
                Write(unit, false);
        } else if (ControlSystem* controller = FindControllerByName(text)) {
            Write(controller, false);
        }
    }
}

void SourceStorageCore::WriteProjectConstants(Project* project) {
    if (project == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    project->AcceptProjectConstants(visitor);
}

// ---- Types ----

void SourceStorageCore::Write(POUType* type) {
    if (type == nullptr)
        return;
    if (type->IsCMType())
        Write(static_cast<CMType*>(type), false);
    else if (type->IsDiagramType())
        Write(static_cast<DiagramType*>(type));
    // Programs live in their application's document lists only through their instances.
    else if (type->IsFBType() && !type->IsProgType())
        Write(static_cast<FBType*>(type));
}

void SourceStorageCore::Write(FBType* type) {
    WriteTypeAlone(type);
}

void SourceStorageCore::Write(DiagramType* type) {
    WriteTypeAlone(type);
}

void SourceStorageCore::Write(DataType* type) {
    WriteTypeAlone(type);
}

void SourceStorageCore::Write(CMType* type, bool inTransaction) {
    if (type == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    const CString subject = type->GetName();
    auto visit = [&] {
        if (ApplicationUnit* application = ApplicationOfRoot(type)) {
            // The root module type is the application document's own content.
            visitor.SetIncludeUnits(false);
            application->Accept(visitor);
            // Its modules and programs are not documents of the root's own.
            return;
        }
        visitor.SetIncludeUnits(inTransaction);
        visitor.WriteType(type);
    };
    if (inTransaction)
        RunInTransaction(visit, kCoreWriteMethod, __LINE__, subject);
    else
        visit();
}

void SourceStorageCore::WriteInstanceType(POUInst* instance) {
    if (instance == nullptr || instance->GetType() == nullptr)
        return;
    ObjType* type = instance->GetType();
    if (ApplicationOfRoot(type) != nullptr) {
        Write(static_cast<CMType*>(type), false);
        return;
    }
    // A program's or a diagram's own type is its document: written as it is, since the write of a
    // POU type passes programs over.
    if (type->IsSingleProgType() || type->IsSingleDiagramType()) {
        WriteTypeAlone(type);
        return;
    }
    type = type->GetOwnerType();
    if (type != nullptr && type->IsPOUType())
        Write(static_cast<POUType*>(type));
}

// Everything again, internal libraries too. The project's visit brings transactions of its own, one per
// unit; any other unit is stored whole in one.
void SourceStorageCore::RewriteUnit(FileOrganizationUnit* unit) {
    if (unit == nullptr)
        return;
    ActivityHandler activity(*this);
    activity.EnterWritePhase();
    ReWriteSourceCodeVisitor visitor;
    visitor.m_bAllLibraries = true;
    if (unit->IsProject()) {
        unit->Accept(visitor);
        return;
    }
    const CString subject =
        unit->IsLibraryUnit() || unit->IsHWLibraryUnit() ? unit->GetNamedVersion() : unit->GetName();
    RunInTransaction([&] { unit->Accept(visitor); }, "TavSourceCodeStorage::SourceStorageCore::RewriteUnit",
                     __LINE__, subject);
}

} // namespace TavSourceCodeStorage
