#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_template_visitor.h"

#include "platform/os/guid_source.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <pthread.h>

namespace TavSourceCodeStorage {

namespace {

constexpr char kInstalledLibraries[] = "Libraries:";

unsigned TemplateThreadId() {
    return static_cast<unsigned>(pthread_self());
}

// The unit's document path: its directory joined with its file name.
CString TemplateUnitPath(const FileOrganizationUnit* unit) {
    return FileUtility::mergePaths(unit->GetDirectory(), unit->GetFileName());
}

// Gives the unit its name and directory back on the normal path only: a failed read leaves it with
// the template's, as the caller drops it then.
struct KeptIdentity {
    explicit KeptIdentity(FileOrganizationUnit* unit)
        : name(unit->GetName()), directory(unit->GetDirectory()) {}
    void Restore(FileOrganizationUnit* unit) const {
        unit->SetName(name);
        unit->SetDirectory(directory);
    }
    CString name;
    CString directory;
};

} // namespace

ReadTemplateVisitor::ReadTemplateVisitor(const CString& templateName, Project* current)
    : ReadSourceCodeVisitor(current), m_strTemplateName(templateName) {
    m_bParallel = false;
}

ReadTemplateVisitor::~ReadTemplateVisitor() = default;

void ReadTemplateVisitor::TemplateTarget(const CString& templateName, CString& folder,
                                         CString& temporaryName) {
    const CString templates = FileUtility::getTemplatesDirectory();
    const int slash = templateName.Find('\\');
    if (slash < 0) {
        folder = FileUtility::mergePaths(templates, templateName);
        temporaryName = templateName;
        return;
    }
    folder = FileUtility::mergePaths(templates, templateName.Left(slash));
    temporaryName = templateName.Mid(slash + 1);
}

template <class Work> void ReadTemplateVisitor::WithLocalFiles(bool on, Work work) {
    CStorageInterface& storage = CStorageInterface::Instance();
    const bool former = storage.TemplateReadInProgress;
    storage.TemplateReadInProgress = on;
    try {
        work();
    } catch (...) {
        storage.TemplateReadInProgress = former;
        throw;
    }
    storage.TemplateReadInProgress = former;
}

std::unique_ptr<FOUReader> ReadTemplateVisitor::CreateControllerReader(ControlSystem* controller) {
    return std::make_unique<ControllerTemplateReader>(controller, m_strSavedControllerName);
}

std::unique_ptr<FOUReader> ReadTemplateVisitor::CreateApplicationReader(ApplicationUnit* application) {
    return std::make_unique<ApplicationTemplateReader>(application);
}

std::unique_ptr<FOUReader> ReadTemplateVisitor::CreateProjectReader(Project* project) {
    return std::make_unique<ProjectTemplateReader>(project);
}

// ---- Units ----

void ReadTemplateVisitor::VisitProject(Project* project) {
    m_pProject = project;
    const KeptIdentity kept(project);
    mPrint(0, "Creating new project %s", project->GetName().GetString());
    LogReadingProject(project);
    if (!m_strTemplateName.IsEmpty()) {
        project->SetName(m_strTemplateName);
        project->SetDirectory(
            FileUtility::mergePaths(FileUtility::getTemplatesDirectory(), m_strTemplateName));
    }
    WithLocalFiles(true, [&] { ReadProjectAndUnits(project); });
    kept.Restore(project);
    project->SortApplications();
}

void ReadTemplateVisitor::VisitLibrary(LibraryUnit* library) {
    const uint8_t former = m_bInLibrary;
    m_bInLibrary = true;
    try {
        WithLocalFiles(false, [&] { ReadSourceCodeVisitor::VisitLibrary(library); });
    } catch (...) {
        m_bInLibrary = former;
        throw;
    }
    m_bInLibrary = former;
}

void ReadTemplateVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    const uint8_t former = m_bInLibrary;
    m_bInLibrary = true;
    try {
        WithLocalFiles(false, [&] { ReadSourceCodeVisitor::VisitHWLibrary(library); });
    } catch (...) {
        m_bInLibrary = former;
        throw;
    }
    m_bInLibrary = former;
}

void ReadTemplateVisitor::VisitApplication(ApplicationUnit* application) {
    // Inside a project template the application lies where the template project lists it.
    if (m_bProjectRunActive) {
        ReadSourceCodeVisitor::VisitApplication(application);
        return;
    }
    const KeptIdentity kept(application);
    if (!m_strTemplateName.IsEmpty()) {
        CString folder;
        CString temporaryName;
        TemplateTarget(m_strTemplateName, folder, temporaryName);
        application->SetName(temporaryName);
        application->SetDirectory(folder);
    }
    WithLocalFiles(true, [&] { ReadSourceCodeVisitor::VisitApplication(application); });
    kept.Restore(application);
}

void ReadTemplateVisitor::VisitControlSystem(ControlSystem* controller) {
    if (m_bProjectRunActive) {
        ReadSourceCodeVisitor::VisitControlSystem(controller);
        return;
    }
    m_strSavedControllerName = controller->GetName();
    const KeptIdentity kept(controller);
    CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
    if (configuration != nullptr && !m_strTemplateName.IsEmpty()) {
        CString folder;
        CString temporaryName;
        TemplateTarget(m_strTemplateName, folder, temporaryName);
        controller->SetName(temporaryName);
        controller->SetDirectory(folder);
    }
    WithLocalFiles(true, [&] { ReadSourceCodeVisitor::VisitControlSystem(controller); });
    kept.Restore(controller);
}

void ReadTemplateVisitor::VisitLibraryProjectConstants(LibraryUnit* library) {
    WithLocalFiles(false, [&] { ReadSourceCodeVisitor::VisitLibraryProjectConstants(library); });
}

void ReadTemplateVisitor::VisitProjectConstants(Project* project) {
    WithLocalFiles(true, [&] { ReadSourceCodeVisitor::VisitProjectConstants(project); });
}

void ReadTemplateVisitor::VisitAccessVariables(ControlSystem* controller) {
    // The translation sees the new controller's name; the read uses the template's.
    const CString temporaryName = controller->GetName();
    if (!m_strSavedControllerName.IsEmpty())
        controller->SetName(m_strSavedControllerName);
    try {
        ReadSourceCodeVisitor::VisitAccessVariables(controller);
    } catch (...) {
        controller->SetName(temporaryName);
        throw;
    }
    controller->SetName(temporaryName);
    if (GetRefreshModelServices().GetAccessVariablesLoadState(*controller) == 1)
        controller->SetAccessVariablesGuid(platform::os::NewGuid());
}

bool ReadTemplateVisitor::Visit(CC_Objects::IHWUnit* unit) {
    const bool children = ReadSourceCodeVisitor::Visit(unit);
    unit->SetHWUnitGuid(platform::os::NewGuid());
    return children;
}

void ReadTemplateVisitor::ListHWUnitChildren(CCO_HWUnit* unit, bool& changed) {
    ListHWUnitChildrenFromDocument(unit, changed);
}

// ---- Types ----

void ReadTemplateVisitor::RenewTypeIdentity(ObjType* type) {
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    if (unit != nullptr && unit->IsLibraryUnit() &&
        (static_cast<LibraryUnit*>(unit)->IsSystemLibrary() ||
         unit->GetDirectory().Find(kInstalledLibraries) >= 0))
        return;
    type->NewGUID();
}

void* ReadTemplateVisitor::VisitReusableModType(ReusableModType* type) {
    void* result = ReadSourceCodeVisitor::VisitReusableModType(type);
    RenewTypeIdentity(type);
    return result;
}

void* ReadTemplateVisitor::VisitSingleModType(SingleModType* type) {
    void* result = ReadSourceCodeVisitor::VisitSingleModType(type);
    RenewTypeIdentity(type);
    return result;
}

void* ReadTemplateVisitor::VisitReusableDiagramType(ReusableDiagramType* type) {
    void* result = ReadSourceCodeVisitor::VisitReusableDiagramType(type);
    RenewTypeIdentity(type);
    return result;
}

void* ReadTemplateVisitor::VisitSingleDiagramType(SingleDiagramType* type) {
    void* result = ReadSourceCodeVisitor::VisitSingleDiagramType(type);
    RenewTypeIdentity(type);
    return result;
}

void* ReadTemplateVisitor::VisitFBType(FBType* type) {
    void* result = ReadSourceCodeVisitor::VisitFBType(type);
    RenewTypeIdentity(type);
    return result;
}

void* ReadTemplateVisitor::VisitSingleProgType(SingleProgType* type) {
    void* result = ReadSourceCodeVisitor::VisitSingleProgType(type);
    RenewTypeIdentity(type);
    return result;
}

void* ReadTemplateVisitor::VisitStructType(StructType* type) {
    void* result = ReadSourceCodeVisitor::VisitStructType(type);
    RenewTypeIdentity(type);
    return result;
}

// ---- Log lines ----

void ReadTemplateVisitor::LogReadingController(ControlSystem* controller) {
    mPrint(0, "Reading controller %s (thread id: 0x%X)", TemplateUnitPath(controller).GetString(),
           TemplateThreadId());
    ReportStorageMessage(20609, controller->GetName());
}

void ReadTemplateVisitor::LogReadingApplication(ApplicationUnit* application) {
    mPrint(0, "Reading application %s (thread id: 0x%X)", TemplateUnitPath(application).GetString(),
           TemplateThreadId());
    ReportStorageMessage(20605, application->GetName());
}

void ReadTemplateVisitor::LogReadingHWLibrary(HWLibraryUnit* library) {
    const bool installed =
        library->IsInstallationLibrary() ||
        (library->GetSaveDate() == 0 && FileUtility::isHWLibrariesPath(library->GetDirectory()));
    const CString shown = installed ? library->GetNamedVersion() : TemplateUnitPath(library);
    mPrint(0, "Reading hardware library %s (thread id: 0x%X)", shown.GetString(), TemplateThreadId());
    ReportStorageMessage(20595, shown);
}

void ReadTemplateVisitor::LogReadingLibrary(LibraryUnit* library) {
    const bool installed =
        library->IsSystemLibrary() ||
        (library->GetSaveDate() == 0 && FileUtility::isLibrariesPath(library->GetDirectory()));
    const CString shown = installed ? library->GetNamedVersion() : TemplateUnitPath(library);
    mPrint(0, "Reading library %s (thread id: 0x%X)", shown.GetString(), TemplateThreadId());
    ReportStorageMessage(20611, shown);
}

} // namespace TavSourceCodeStorage
