// A new controller: made from the template of its hardware type, fitted to the chosen hardware
// (processor unit, and for a high-integrity controller its safety module and network interface),
// given its name, identity and address, and stored with what a high-integrity controller brings into
// the project (its safety defaults and its virtual-machine test) in one transaction. Whatever fails, the
// project is left as it was.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Operations/controller_self_test.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_template_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kNewControllerMethod[] = "TavSourceCodeStorage::SourceStorageCore::NewController";
constexpr HRESULT kControllerNameInUse = static_cast<HRESULT>(0x8004ABB7);
constexpr HRESULT kNoBasicHWLibrary = static_cast<HRESULT>(0x8004ABB8);
constexpr uint32_t kIdsControllerNameInUse = 23003;
constexpr uint32_t kIdsControllerInUseDetail = 20643;
constexpr uint32_t kIdsNoBasicHWLibrary = 23010;
constexpr int32_t kLoopCheckTypeId = 0x0F800000;

const char* const kBasicHWLibraries[] = {"BasicHwLib", "BasicHIHwLib", "LoopCheckHwLib"};

// The processor types whose safety module is the first kind, and the one that also takes the
// network interface of its own hardware library.
constexpr char kProfinetProcessor[] = "35661572";

CString SafetyModuleFor(const CString& processor) {
    return processor == "37761798" || processor == "35661569" ? CString("37750801") : CString("37750802");
}

HWType* FindTypeByIdentifier(HWLibraryUnit& library, const CString& identifier) {
    for (void* e = First(library.HWTypeList()); e != nullptr; e = SuccElem(e)) {
        auto* type = static_cast<HWType*>(e);
        if (type->GetTypeIdentifier() == identifier)
            return type;
    }
    return nullptr;
}

HWType* FindTypeByName(HWLibraryUnit& library, const CString& name) {
    for (void* e = First(library.HWTypeList()); e != nullptr; e = SuccElem(e)) {
        auto* type = static_cast<HWType*>(e);
        if (type->GetName().CompareNoCase(name.GetString()) == 0)
            return type;
    }
    return nullptr;
}

// The template's entry in the hardware control-system list stays out of the list while the new
// controller is made from the template, and goes back in however the creation ends.
class DetachedControlSysEntry {
public:
    explicit DetachedControlSysEntry(const CString& name)
        : m_entry(name.IsEmpty() ? nullptr : GetControllerModelServices().DetachControlSysEntry(name)) {}
    ~DetachedControlSysEntry() { Attach(); }
    DetachedControlSysEntry(const DetachedControlSysEntry&) = delete;
    DetachedControlSysEntry& operator=(const DetachedControlSysEntry&) = delete;
    void Attach() {
        if (m_entry != nullptr)
            GetControllerModelServices().AttachControlSysEntry(m_entry);
        m_entry = nullptr;
    }

private:
    void* m_entry;
};

// The controller's hardware libraries: the type's library becomes its basic one.
void FitHWLibraries(ControlSystem& controller, HWLibraryUnit& library) {
    HWLibraryUnit* basic = controller.GetBasicHWLibrary();
    if (basic == &library)
        return;
    if (basic == nullptr) {
        for (const char* name : kBasicHWLibraries)
            while (controller.DeleteHWLibraryRef(name)) {
            }
    } else {
        controller.DeleteHWLibraryRef(basic);
    }
    if (controller.FindHWLibraryRef(library.GetName().GetString(), library.GetVersion()) == nullptr)
        controller.AddHWLibraryReference(&library);
}

// A type without unit information, or a position that refuses it, leaves the tree as it is.
void InsertOptionalUnit(ControlSystem& controller, uint16_t position, HWType* type) {
    if (type != nullptr)
        GetControllerModelServices().InsertHWUnitOfType(controller, position, *type);
}

// The processor at position 0 with the address it asks for; for a high-integrity controller its
// safety module at 1 and, for the processor that has one, the network interface at 2.
void FitProcessor(ControlSystem& controller, int32_t typeId, HWLibraryUnit& library, HWType* processor,
                  const CString& address) {
    ControllerModelServices& services = GetControllerModelServices();
    if (processor == nullptr || !services.InsertHWUnitOfType(controller, 0, *processor))
        return;
    if (address.IsEmpty()) {
        if (typeId == kLoopCheckTypeId)
            controller.SetSystemAddressChecked(CString(), false);
    } else {
        controller.SetSystemAddressChecked(address, true);
    }
    if (!controller.IsHighIntegrityController())
        return;
    const CString identifier = processor->GetTypeIdentifier();
    InsertOptionalUnit(controller, 1, FindTypeByIdentifier(library, SafetyModuleFor(identifier)));
    if (identifier == kProfinetProcessor)
        if (HWLibraryUnit* profinet = controller.FindHWLibrary("QC620PROFINETHwLib"))
            InsertOptionalUnit(controller, 2, FindTypeByName(*profinet, "QC620"));
}

} // namespace

CString ControllerTemplatePath(int32_t hwTypeId) {
    switch (static_cast<uint32_t>(hwTypeId)) {
    case 0x0F100000:
        return "VexonC\\Controller_1";
    case 0x0F200000:
        return "Lumbrel\\Controller_1";
    case 0x0F300000:
        return "Kestra\\Controller_1";
    case 0x0F400000:
        return "VexonM\\Controller_1";
    case 0x0F400011:
    case 0x0F400012:
        return "VexonDulvo\\Controller_1";
    case 0x0F500000:
        return "VexonM_HighIntegrity_QT541\\Controller_1";
    case 0x0F700000:
        return "Lumbrel_HI\\Controller_1";
    case 0x0F800000:
        return "LoopCheckController\\LoopCheck_1";
    default:
        return CString();
    }
}

void SourceStorageCore::NewController(const CString& name, const CString&, const GUID& guid,
                                      const CString& address, HWType* hwType, HWType* processorType) {
    if (CurrentProject == nullptr)
        throw SourceError(E_POINTER, kIdsSourceWrite, __FILE__, kNewControllerMethod, __LINE__, name,
                          CString("No project is open"), true);
    Project& project = *CurrentProject;
    if (project.GetControlSystem(name.GetString()) != nullptr ||
        (guid != GUID{} && project.FindControlSystemByGUID(guid) != nullptr)) {
        SourceStorageError error(kControllerNameInUse, kIdsControllerNameInUse, __FILE__,
                                 kNewControllerMethod, __LINE__, name, kIdsControllerInUseDetail);
        error.Report();
        throw error;
    }
    ControllerModelServices& services = GetControllerModelServices();
    const int32_t typeId = hwType != nullptr ? services.GetHWTypeId(*hwType) : 0;
    const CString templatePath = ControllerTemplatePath(typeId);
    const int slash = templatePath.ReverseFind('\\');
    const CString templateController = slash >= 0 ? templatePath.Mid(slash + 1) : templatePath;
    DetachedControlSysEntry detached(templateController);

    auto* controller = new ControlSystem(name.GetString(), project.GetDirectory().GetString());
    controller->CreateTaskAndAccessObjects();
    bool added = false;
    SafetyDefaults defaults;
    ApplicationUnit* testApplication = nullptr;
    try {
        controller->MarkChanged();
        if (hwType != nullptr)
            services.CreateHWConfiguration(*controller, *hwType);
        {
            ReadTemplateVisitor visitor(templatePath, &project);
            controller->Accept(visitor);
        }
        HWLibraryUnit* library = hwType != nullptr ? hwType->GetHWLibrary() : nullptr;
        if (library == nullptr) {
            SourceStorageError error(kNoBasicHWLibrary, kIdsNoBasicHWLibrary, __FILE__, kNewControllerMethod,
                                     __LINE__, name, CString("BasicHwLib not found"));
            error.Report();
            throw error;
        }
        FitHWLibraries(*controller, *library);
        if (name != templateController) {
            services.RenameControlSysEntry(templateController, name);
            if (services.RenameAccessVariableTable(*controller, name) != 0)
                mPrint(1, "Failed to set final access variables name in new controller %s.",
                       name.GetString());
        }
        detached.Attach();
        if (guid == GUID{})
            controller->NewIdentityGUID();
        else
            controller->SetIdentityGUID(guid);
        FitProcessor(*controller, typeId, *library, processorType, address);

        project.InsertControlSystem(controller);
        added = true;
        ProjectViewServices().ReportChange(controller);
        project.MarkChanged();

        const bool highIntegrity = controller->IsHighIntegrityController();
        bool hadSafetyLibrary = true;
        if (highIntegrity) {
            WriteSuppression suppressed(*this);
            hadSafetyLibrary = project.FindLibrary("VMTLib") != nullptr;
            defaults = controller->CreateSafetyDefaults();
            testApplication = AddControllerSelfTest(*controller);
            UnitRuntimeServices().ShowControllerMessages(*controller);
        }
        RunInTransaction(
            [&] {
                WriteSourceCodeVisitor visitor;
                visitor.SetWriteDespiteBadStatus(true);
                if (defaults.library != nullptr)
                    defaults.library->Accept(visitor);
                if (defaults.application != nullptr)
                    defaults.application->Accept(visitor);
                if (testApplication != nullptr)
                    testApplication->Accept(visitor);
                controller->Accept(visitor);
                if (highIntegrity && !hadSafetyLibrary) {
                    visitor.SetIncludeUnits(false);
                    project.Accept(visitor);
                }
                if (highIntegrity)
                    SourceStorageServices::SetApplicationAndFolderOrder(project.GetRootFolder(), false);
            },
            kNewControllerMethod, __LINE__, name);
    } catch (...) {
        // What the controller brought into the project goes with it, the units that use others first.
        for (FileOrganizationUnit* unit : {static_cast<FileOrganizationUnit*>(testApplication),
                                           static_cast<FileOrganizationUnit*>(defaults.application),
                                           static_cast<FileOrganizationUnit*>(defaults.library)})
            if (unit != nullptr)
                ProjectDocumentServices().RemoveUnit(project, unit);
        if (added && InList(controller))
            TakeOut(controller);
        delete controller;
        throw;
    }
    SCEntityTracker::Instance().TrackEntity(controller);
}

} // namespace TavSourceCodeStorage
