// The storage services' structure edits: orders of applications, folders, programs and diagrams,
// deleting a stored project or library by name, copies and moves inside the central storage, and
// the notices the platform wants of changed units and hardware configurations.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"

#include "platform/storage/ny_storage.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/update_library_reference_visitor.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

namespace TavSourceCodeStorage {

namespace {

CStorageInterface& EditStorage() {
    return CStorageInterface::Instance();
}

std::u16string OrderText(const GUID& guid) {
    return AnsiToUtf16(XMLUtility::GuidToUpperString(guid).str());
}

// The identity texts of the types of the instances, in list order; an instance whose type is not of
// the kind leaves its place empty.
template <class Instance>
std::vector<std::u16string> TypeOrder(Instance* first, bool (ObjType::*isKind)() const) {
    std::vector<std::u16string> order;
    for (Instance* instance = first; instance != nullptr;
         instance = static_cast<Instance*>(SuccElem(instance))) {
        ObjType* type =
            instance->GetSingleType() != nullptr ? instance->GetSingleType() : instance->GetType();
        order.push_back(type != nullptr && (type->*isKind)() ? OrderText(type->GUIDRef()) : std::u16string());
    }
    return order;
}

} // namespace

void SourceStorageServices::SetApplicationAndFolderOrder(ApplicationFolder* folder, bool recursive) {
    if (folder == nullptr)
        return;
    const std::vector<SimpleFolder*>& folders = folder->GetChildren();
    const std::vector<ApplicationUnit*>& applications = folder->GetItems();
    if (folders.size() + applications.size() < 2)
        return;
    std::vector<std::u16string> order;
    for (SimpleFolder* child : folders) {
        if (recursive)
            SetApplicationAndFolderOrder(static_cast<ApplicationFolder*>(child), true);
        order.push_back(OrderText(child->GetGUID()));
    }
    for (ApplicationUnit* application : applications)
        order.push_back(OrderText(application->GetIdentityGUID()));
    Project* project = CurrentProject;
    const bool isRoot = project != nullptr && project->GetRootFolder() == folder;
    const GUID parent = isRoot ? project->GetIdentityGUID() : folder->GetGUID();
    EditStorage().SetApplicationAndFolderOrder(parent, order, isRoot);
}

void SourceStorageServices::SetDiagramOrder(ApplicationUnit* application) {
    if (application == nullptr || application->FirstDiagram() == nullptr)
        return;
    EditStorage().SetDiagramOrder(application->GetIdentityGUID(),
                                  TypeOrder(application->FirstDiagram(), &ObjType::IsSingleDiagramType));
}

void SourceStorageServices::SetProgramOrder(ApplicationUnit* application) {
    if (application == nullptr || application->FirstProgram() == nullptr)
        return;
    EditStorage().SetProgramOrder(application->GetIdentityGUID(),
                                  TypeOrder(application->FirstProgram(), &ObjType::IsSingleProgType));
}

HRESULT SourceStorageServices::DeleteStoredUnitByName(const CString& kind, const CString& name) {
    const bool library = kind.CompareNoCase("LIBRARY") == 0;
    const bool hwLibrary = kind.CompareNoCase("HWLIBRARY") == 0;
    const bool project = kind.CompareNoCase("PROJECT") == 0;
    if (!library && !hwLibrary && !project)
        return E_FAIL;
    CStorageInterface& storage = EditStorage();
    std::vector<NyNamedEntry> entries;
    try {
        if (library) {
            storage.ListLibraries(entries);
        } else if (hwLibrary) {
            storage.ListHWLibraries(entries);
        } else {
            GUID system{}, environment{};
            storage.GetSystemContext(system);
            storage.GetEnvironmentContext(environment);
            storage.ListProjects(system, environment, entries);
        }
    } catch (const SourceError& error) {
        return error.GetCode();
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (CString(Utf16ToAnsi(it->name).c_str()).CompareNoCase(name) != 0)
            continue;
        CString text(Utf16ToAnsi(it->guid).c_str());
        text.Trim("{}\t \r\n");
        GUID guid{};
        if (!GuidFromString(text.GetString(), &guid))
            return E_FAIL;
        if (project)
            storage.DeleteObject(guid);
        else
            storage.DeleteLibrary(guid);
        return S_OK;
    }
    return kSourceErrorMissing;
}

HRESULT SourceStorageServices::CopyObjectTo(bool isType, const GUID& source, const GUID& target) {
    return EditStorage().CopyObjectTo(isType, source, target);
}

HRESULT SourceStorageServices::MoveObjectTo(bool isType, const GUID& source, const GUID& target) {
    return EditStorage().MoveObject(isType, source, target);
}

HRESULT SourceStorageServices::SynchHWExternalConfig(const GUID& unit, const CString& content) {
    return EditStorage().SynchHWExternalConfig(unit, AnsiToUtf16(content.str()));
}

HRESULT SourceStorageServices::NotifyQuorFOUChange(const CString& unitName) {
    Project* project = CurrentProject;
    FileOrganizationUnit* unit = nullptr;
    if (project != nullptr) {
        CString name = unitName;
        const bool versioned = IsVersionedName(name);
        const CVersion version = versioned ? SplitVersionedName(name) : CVersion();
        if (versioned)
            unit = project->GetSourceCodeUnit(name.GetString(), version);
        else
            unit = project->FindSourceCodeUnitByName(name.GetString());
        if (unit == nullptr)
            unit = versioned ? static_cast<FileOrganizationUnit*>(
                                   project->FindControlSystemByNameAndVersion(name.GetString(), version))
                             : project->GetControlSystem(name.GetString());
        if (unit == nullptr)
            unit = versioned ? static_cast<FileOrganizationUnit*>(
                                   project->FindHWLibraryByNameAndVersion(name.GetString(), version))
                             : project->FindHWLibrary(name.GetString());
    }
    if (unit == nullptr) {
        mPrint(2, "NotifyQuorFOUChange failed. FOU %s not found.", unitName.GetString());
        return E_INVALIDARG;
    }
    return NotifyQuorFOUChange(unit);
}

HRESULT SourceStorageServices::NotifyQuorFOUChange(FileOrganizationUnit* unit) {
    if (unit == nullptr)
        return E_POINTER;
    try {
        EditStorage().NotifyQuorFOUChange(unit->GetIdentityGUID(), unit->GetNamedVersion());
    } catch (const SourceError& error) {
        mPrint(2, "NotifyQuorFOUChange failed. %s HResult: %x", error.GetNativeMessage().GetString(),
               static_cast<uint32_t>(error.GetCode()));
        return error.GetCode();
    }
    return S_OK;
}

void SourceStorageServices::UpdateLibraryReferences(FileOrganizationUnit* unit) {
    if (unit == nullptr || !SCFOUChangeTracker::Instance().IsTracking())
        return;
    UpdateLibraryReferenceVisitor visitor;
    unit->Accept(visitor);
}

// ---- Pasting a controller ----

void SourceStorageServices::PasteController(const CString& name, const GUID& guid,
                                            CCO_HWConfiguration* configuration) {
    constexpr char kMethod[] = "TavSourceCodeStorage::SourceStorageServices::PasteController";
    Project* project = CurrentProject;
    if (project == nullptr)
        throw SourceError(E_POINTER, 23003, "SourceStorageServices", kMethod, __LINE__, name,
                          CString("No project is open"), true);
    if (project->GetControlSystem(name.GetString()) != nullptr)
        throw SourceError(static_cast<HRESULT>(0x8004C3D7), 23003, "SourceStorageServices", kMethod, __LINE__,
                          name, platform::ui::LoadResourceString(20643), true);
    // The basic library is the one of the configuration's controller type.
    HWType* controllerType = configuration != nullptr ? configuration->GetTopHWType() : nullptr;
    HWLibraryUnit* basic = controllerType != nullptr ? controllerType->GetHWLibrary() : nullptr;
    if (basic == nullptr)
        throw SourceError(static_cast<HRESULT>(0x8004C3D8), 23010, "SourceStorageServices", kMethod, __LINE__,
                          name, CString("BasicHwLib not found"), true);
    auto* controller = new ControlSystem(name.GetString(), project->GetDirectory().GetString());
    controller->CreateTaskAndAccessObjects();
    configuration->SetControlSystem(controller);
    if (CCO_ControllerConfig* config = controller->GetControllerConfig())
        config->SetHWConfiguration(configuration);
    controller->SetSystemAddress(CString());
    controller->AddHWLibraryReference(basic);
    if (guid == GUID{})
        controller->NewIdentityGUID();
    else
        controller->SetIdentityGUID(guid);
    project->InsertControlSystem(controller);
    ProjectViewServices().ReportChange(controller);
    project->MarkChanged();
}

} // namespace TavSourceCodeStorage
