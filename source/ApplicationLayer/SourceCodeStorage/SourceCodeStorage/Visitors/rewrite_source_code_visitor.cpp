#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/rewrite_source_code_visitor.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <algorithm>

namespace TavSourceCodeStorage {

namespace {

constexpr char kReWriteFile[] = "ReWriteSourceCodeVisitor";
constexpr char kReWriteMethod[] = "TavSourceCodeStorage::ReWriteSourceCodeVisitor::VisitProject";
constexpr uint32_t kIdsCyclicCaption = 23024;
constexpr uint32_t kIdsCyclicText = 23025;
constexpr char kCommitFailed[] = "Failed to commit transaction. Write project operation is aborted!";
constexpr char kCommitUpgradedFailed[] =
    "Failed to commit transaction. Write upgraded project operation is aborted!";

} // namespace

ReWriteSourceCodeVisitor::ReWriteSourceCodeVisitor() = default;

ReWriteSourceCodeVisitor::~ReWriteSourceCodeVisitor() = default;

void ReWriteSourceCodeVisitor::BeginTransaction(const CString&) {
    CStorageInterface::Instance().CreateTransaction();
}

HRESULT ReWriteSourceCodeVisitor::CommitTransaction() {
    return CStorageInterface::Instance().CommitTransaction();
}

void ReWriteSourceCodeVisitor::CancelTransaction() {
    CStorageInterface::Instance().CancelTransaction();
}

template <class Work>
void ReWriteSourceCodeVisitor::InTransaction(const CString& unitText, const CString& block,
                                             const CString& commitFailure, Work work) {
    BeginTransaction(unitText);
    try {
        work();
        const HRESULT hr = CommitTransaction();
        if (FAILED(hr))
            throw SourceError(hr, kIdsSourceWrite, kReWriteFile, kReWriteMethod, __LINE__, block,
                              commitFailure, true);
    } catch (const SourceError& error) {
        CancelTransaction();
        throw;
    }
}

void ReWriteSourceCodeVisitor::CollectLibraries(Project* project, std::vector<LibraryUnit*>& libraries) {
    if (!m_bAllLibraries) {
        WriteSourceCodeVisitor::CollectLibraries(project, libraries);
        return;
    }
    libraries.clear();
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr;
         library = static_cast<LibraryUnit*>(library->NextInList()))
        libraries.push_back(library);
}

void ReWriteSourceCodeVisitor::CollectHWLibraries(Project* project, std::vector<HWLibraryUnit*>& libraries) {
    if (!m_bAllLibraries) {
        WriteSourceCodeVisitor::CollectHWLibraries(project, libraries);
        return;
    }
    libraries.clear();
    for (HWLibraryUnit* library = project->FirstHWLibrary(); library != nullptr;
         library = static_cast<HWLibraryUnit*>(library->NextInList()))
        libraries.push_back(library);
}

void ReWriteSourceCodeVisitor::OrderLibraries(const std::vector<LibraryUnit*>& collected,
                                              std::vector<LibraryUnit*>& ordered,
                                              std::vector<LibraryUnit*>& cyclic) {
    std::vector<LibraryUnit*> pending = collected;
    ordered.clear();
    cyclic.clear();
    auto isPending = [&](LibraryUnit* library) {
        return library != nullptr && std::find(pending.begin(), pending.end(), library) != pending.end();
    };
    bool moved = true;
    while (moved && !pending.empty()) {
        moved = false;
        for (auto it = pending.begin(); it != pending.end();) {
            bool waits = false;
            for (LibraryRef* reference = (*it)->FirstLibraryReference(); reference != nullptr && !waits;
                 reference = static_cast<LibraryRef*>(SuccElem(reference)))
                waits = reference->GetTarget() != *it && isPending(reference->GetTarget());
            if (waits) {
                ++it;
                continue;
            }
            ordered.push_back(*it);
            it = pending.erase(it);
            moved = true;
        }
    }
    cyclic = pending;
}

void ReWriteSourceCodeVisitor::VisitProject(Project* project) {
    m_pProject = project;
    std::vector<LibraryUnit*> collected;
    CollectLibraries(project, collected);
    std::vector<LibraryUnit*> ordered;
    std::vector<LibraryUnit*> cyclic;
    OrderLibraries(collected, ordered, cyclic);
    if (!cyclic.empty()) {
        StorageMessageBox(platform::ui::LoadResourceString(kIdsCyclicText),
                          platform::ui::LoadResourceString(kIdsCyclicCaption), platform::ui::kMbIconWarning);
        AddStorageOutputPaneMessage(platform::ui::LoadResourceString(kIdsCyclicCaption), CString());
        mPrint(0, "\nCyclic dependencies among libraries detected when writing the whole project.\n");
        mPrint(0, "The following libraries are written in one transaction:\n");
        for (LibraryUnit* library : cyclic)
            mPrint(0, "%s\n", library->GetNamedVersion().GetString());
    }
    for (LibraryUnit* library : ordered) {
        if (!library->IsOpen())
            continue;
        ReportLibraryProgress(library);
        InTransaction(library->GetNamedVersion(), library->GetNamedVersion(), kCommitFailed,
                      [&] { library->Accept(*this); });
    }
    if (!cyclic.empty())
        InTransaction(project->GetName() + ": Cyclic dependencies", project->GetName(), kCommitFailed, [&] {
            for (LibraryUnit* library : cyclic) {
                if (!library->IsOpen())
                    continue;
                ReportLibraryProgress(library);
                library->Accept(*this);
            }
        });
    std::vector<HWLibraryUnit*> hwLibraries;
    CollectHWLibraries(project, hwLibraries);
    for (HWLibraryUnit* library : hwLibraries) {
        if (!library->IsOpen())
            continue;
        ReportHWLibraryProgress(library);
        InTransaction(library->GetNamedVersion(), library->GetNamedVersion(), kCommitUpgradedFailed,
                      [&] { library->Accept(*this); });
    }
    for (FileOrganizationUnit* unit = project->FirstApplication(); unit != nullptr;
         unit = unit->NextInList()) {
        ReportApplicationProgress(static_cast<ApplicationUnit*>(unit));
        InTransaction(unit->GetName(), unit->GetName(), kCommitFailed, [&] { unit->Accept(*this); });
    }
    ReportProjectProgress(project);
    // The commit's own error text is known only after the commit.
    BeginTransaction(project->GetName());
    try {
        WriteProjectDocument(project);
        for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
             unit = unit->NextInList()) {
            ReportControllerProgress(static_cast<ControlSystem*>(unit));
            unit->Accept(*this);
        }
        project->AcceptProjectConstants(*this);
        const HRESULT hr = CommitTransaction();
        if (FAILED(hr))
            throw SourceError(hr, kIdsSourceWrite, kReWriteFile, kReWriteMethod, __LINE__, project->GetName(),
                              CString(kCommitFailed) +
                                  " Message: " + CStorageInterface::Instance().GetLastErrorText(),
                              true);
    } catch (const SourceError& error) {
        CancelTransaction();
        throw;
    }
}

} // namespace TavSourceCodeStorage
