#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/guid_conflict_visitor.h"

#include "platform/os/guid_source.h"
#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/instance_paths.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit_visitor.h"

namespace TavSourceCodeStorage {

namespace {

// The storage's answer for the identity and path; false when it cannot be asked or fails.
bool AskStorage(const GUID& guid, const CString& path, int32_t& state, GUID& storedGuid,
                CString& storedPath) {
    CStorageInterface& storage = CStorageInterface::Instance();
    if (!storage.UseStorageForRead())
        return false;
    ComPtr<INyStorage> platform;
    try {
        storage.GetINyStorage(platform.ReleaseAndGetAddressOf());
    } catch (const SourceError&) {
        return false;
    }
    std::u16string stored;
    HRESULT hr = platform->CheckGuidAndPath(guid, AnsiToUtf16(path.str()), &state, &storedGuid, &stored);
    if (FAILED(hr)) {
        mPrint(2, "Calling CheckGuidAndPath in NyStorage failed. Error code: %X. Native message: %s",
               static_cast<uint32_t>(hr), NyErrorDescription().c_str());
        return false;
    }
    storedPath = CString(Utf16ToAnsi(stored).c_str());
    return true;
}

void GiveUnitGuid(FileOrganizationUnit* unit, const GUID& guid) {
    unit->SetIdentityGUID(guid);
    if (unit->IsProject())
        static_cast<Project*>(unit)->NewSecondaryGUID();
    else if (unit->IsLibraryUnit())
        static_cast<LibraryUnit*>(unit)->NewSecondaryGUID();
    else if (unit->IsControlSystem())
        static_cast<ControlSystem*>(unit)->NewSecondaryGUID();
}

GuidConflictVisitor::Holder UnitHolder(FileOrganizationUnit* unit, bool versioned) {
    return {versioned ? unit->GetNamedVersion() : unit->GetName(),
            [unit](const GUID& guid) { GiveUnitGuid(unit, guid); }};
}

// ".Hardware", then "." and the unit's address when it has one.
CString HardwareSuffix(CCO_HWUnit& unit) {
    CHWAddress address;
    unit.GetHWAddress(address);
    return address.IsEmpty() ? CString(".Hardware") : CString(".Hardware.") + address.ToString().c_str();
}

// Every unit of a hardware tree, parents before their children.
class HWTreeWalk final : public CC_Objects::IHWUnitVisitor {
public:
    explicit HWTreeWalk(std::function<void(CCO_HWUnit&)> each) : m_each(std::move(each)) {}
    bool Visit(CC_Objects::IHWUnit* unit) override {
        m_each(*static_cast<CCO_HWUnit*>(unit));
        return true;
    }
    bool IsOk(CC_Objects::IHWUnit*) override { return true; }

private:
    std::function<void(CCO_HWUnit&)> m_each;
};

template <class Instance> Instance* NextMember(Instance* instance) {
    return static_cast<Instance*>(SuccElem(instance));
}

} // namespace

GuidConflictVisitor::GuidConflictVisitor(Project* project)
    : m_project(project != nullptr ? project : CurrentProject) {}

CString GuidConflictVisitor::ProjectPath() const {
    return CString("Projects.") + (m_project != nullptr ? m_project->GetName() : CString());
}

void GuidConflictVisitor::CheckGuid(Holder holder, const GUID& guid, const CString& path) {
    m_holders.push_back(std::make_unique<Holder>(std::move(holder)));
    const Holder* object = m_holders.back().get();
    if (auto seen = m_seen.find(guid); seen != m_seen.end()) {
        m_conflicts.push_back({seen->second, object, CString()});
        return;
    }
    int32_t state = 0;
    GUID storedGuid{};
    CString storedPath;
    if (!path.IsEmpty() && AskStorage(guid, path, state, storedGuid, storedPath)) {
        if (state == NY_CHECK_OTHER_PATH) {
            m_conflicts.push_back({nullptr, object, storedPath});
            return;
        }
        if (state == NY_CHECK_PATH_ONLY)
            object->setGuid(storedGuid); // the storage's object at this place keeps its identity
    }
    m_seen.emplace(guid, object);
}

void GuidConflictVisitor::VisitProject(Project* project) {
    CheckGuid(UnitHolder(project, false), project->GetIdentityGUID(), ProjectPath());
    for (LibraryUnit* unit = project->FirstLibrary(); unit != nullptr; unit = NextMember(unit))
        unit->Accept(*this);
    for (ApplicationUnit* unit = project->FirstApplication(); unit != nullptr; unit = NextMember(unit))
        unit->Accept(*this);
    for (HWLibraryUnit* unit = project->FirstHWLibrary(); unit != nullptr; unit = NextMember(unit))
        unit->Accept(*this);
    for (ControlSystem* unit = project->FirstControlSystem(); unit != nullptr; unit = NextMember(unit))
        unit->Accept(*this);
}

void GuidConflictVisitor::VisitLibrary(LibraryUnit* library) {
    const CString path = library->IsInternalLibrary() ? CString() : "Libraries." + library->GetNamedVersion();
    CheckGuid(UnitHolder(library, true), library->GetIdentityGUID(), path);
    VisitTypes(library);
}

void GuidConflictVisitor::VisitApplication(ApplicationUnit* application) {
    CheckGuid(UnitHolder(application, false), application->GetIdentityGUID(),
              ProjectPath() + ".Applications." + application->GetName());
    VisitTypes(application);
    if (ObjType* root = application->GetRootModType())
        VisitInstances(root); // the root module type itself is not checked
}

void GuidConflictVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    const bool hidden = library->IsInstallationLibrary();
    CheckGuid(UnitHolder(library, true), library->GetIdentityGUID(),
              hidden ? CString() : "Libraries." + library->GetNamedVersion());
    for (void* e = First(library->HWTypeList()); e != nullptr; e = SuccElem(e)) {
        HWType* type = dynamic_cast<HWType*>(static_cast<HWObject*>(e));
        if (type == nullptr)
            continue;
        const CString path =
            hidden ? CString() : "HardwareLibraries." + library->GetNamedVersion() + "." + type->GetName();
        CheckGuid(
            {library->GetName() + "." + type->GetName(), [type](const GUID& g) { type->SetGuidValue(g); }},
            type->GetGuidValue(), path);
    }
}

void GuidConflictVisitor::VisitControlSystem(ControlSystem* controller) {
    const CString path = ProjectPath() + ".Controllers." + controller->GetName();
    CheckGuid(UnitHolder(controller, false), controller->GetIdentityGUID(), path);
    CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
    if (auto* top = configuration != nullptr ? static_cast<CCO_HWUnit*>(configuration->GetTopHWUnit()) : nullptr) {
        HWTreeWalk walk([&](CCO_HWUnit& unit) {
            const CString suffix = HardwareSuffix(unit);
            CheckGuid({controller->GetName() + suffix, [&unit](const GUID& g) { unit.SetHWUnitGuid(g); }},
                      unit.GetHWUnitGuid(), path + suffix);
        });
        top->Accept(walk);
    }
    IControllerTaskServices& tasks = ControllerTaskServices();
    for (void* task : tasks.GetTasks(*controller)) {
        const CString name = tasks.GetTaskName(task);
        CheckGuid({controller->GetNamedVersion() + "." + name,
                   [&tasks, task](const GUID& g) { tasks.SetTaskGuid(task, g); }},
                  tasks.GetTaskGuid(task), path + ".Tasks." + name);
    }
}

void GuidConflictVisitor::VisitTypes(SourceCodeUnit* unit) {
    for (int32_t kind : {0, 3, 1, 2})
        for (ObjType* type = unit->FirstObjTypeOfKind(kind); type != nullptr; type = NextMember(type))
            VisitType(type);
}

CString GuidConflictVisitor::TypePath(const ObjType* type) const {
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    if (unit == nullptr)
        return CString();
    const CString full = SCUtility::GetFullTypePath(type, false);
    if (unit->IsLibraryUnit())
        return static_cast<LibraryUnit*>(unit)->IsInternalLibrary() ? CString() : "Libraries." + full;
    const CString project = m_project != nullptr ? m_project->GetName() : CString();
    if (type->IsSingleDiagramType() || type->IsSingleProgType())
        return ProjectPath() + ".Applications." + full;
    if (type->IsSingleModType()) {
        // A module held, through single modules, by the root module type lies under the application.
        const ObjType* holder = type;
        while (holder != nullptr && holder->IsSingleModType() && !holder->IsRootModType()) {
            const ObjInst* instance = holder->GetSingleInstance();
            holder = instance != nullptr ? instance->GetHoldingType() : nullptr;
        }
        if (holder != nullptr && holder->IsRootModType())
            return ProjectPath() + ".Applications." + full;
    }
    return "ApplicationType." + project + ".Applications." + full;
}

void GuidConflictVisitor::VisitType(ObjType* type) {
    CheckGuid({SCUtility::GetFullTypePath(type, false), [type](const GUID& g) { type->SetGUID(g); }},
              type->GUIDRef(), TypePath(type));
    if (!type->IsDataType())
        VisitInstances(type);
}

void GuidConflictVisitor::VisitInstances(ObjType* type) {
    if (!type->IsPOUType())
        return;
    POUType* pou = static_cast<POUType*>(type);
    for (CMInst* i = pou->FirstCMInst(); i != nullptr; i = NextMember(i))
        VisitInstance(i);
    for (FBInst* i = pou->FirstFBInst(); i != nullptr; i = NextMember(i))
        VisitInstance(i);
    for (DiagramInst* i = pou->FirstDiagramInst(); i != nullptr; i = NextMember(i))
        VisitInstance(i);
    for (ProgInst* i = pou->FirstProgram(); i != nullptr; i = NextMember(i))
        VisitInstance(i);
}

void GuidConflictVisitor::VisitInstance(ObjInst* instance) {
    POUInst* pou = static_cast<POUInst*>(instance);
    const ObjType* holder = instance->GetHoldingType();
    const CString holderPath = holder != nullptr ? TypePath(holder) : CString();
    CheckGuid(
        {SCUtility::GetFullInstancePath(instance, false), [pou](const GUID& g) { pou->SetInstGUID(g); }},
        pou->GetInstGUID(), holderPath.IsEmpty() ? CString() : holderPath + "." + pou->GetName());
    if (ObjType* single = instance->GetSingleType())
        VisitType(single);
}

void GuidConflictVisitor::GetConflicts(std::vector<CString>& first, std::vector<CString>& second) const {
    first.clear();
    second.clear();
    for (const Conflict& conflict : m_conflicts) {
        first.push_back(conflict.first != nullptr ? "Tav:" + conflict.first->description
                                                  : "Vorl:" + conflict.storedPath);
        second.push_back(conflict.later->description);
    }
}

void GuidConflictVisitor::ResolveConflicts() {
    for (const Conflict& conflict : m_conflicts)
        conflict.later->setGuid(platform::os::NewGuid());
}

} // namespace TavSourceCodeStorage
