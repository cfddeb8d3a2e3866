#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/upgrade_checks.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <algorithm>
#include <cctype>
#include <list>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsUpgradeCaption = 10029;
constexpr uint32_t kIdsMissingLibrariesQuestion = 563;
constexpr uint32_t kIdsMissingBasicHWLibrary = 565;

bool IsLoaded(const FileOrganizationUnit* unit) {
    return unit->GetLoadState() == 1;
}

void CollectReferences(const SourceCodeUnit* unit, std::set<std::string>& missing) {
    for (LibraryRef* reference = unit->FirstLibraryReference(); reference != nullptr;
         reference = static_cast<LibraryRef*>(SuccElem(reference))) {
        LibraryUnit* library = reference->GetTarget();
        if (library == nullptr)
            missing.insert(reference->GetName().str());
        else if (!IsLoaded(library))
            missing.insert(library->GetNamedVersion().str());
    }
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

bool CollectMissingLibraries(Project& project, std::set<std::string>& missing) {
    const size_t before = missing.size();
    for (LibraryUnit* library = project.FirstLibrary(); library != nullptr;
         library = static_cast<LibraryUnit*>(library->NextInList())) {
        if (!IsLoaded(library))
            missing.insert(library->GetNamedVersion().str());
        CollectReferences(library, missing);
    }
    for (ApplicationUnit* application = project.FirstApplication(); application != nullptr;
         application = static_cast<ApplicationUnit*>(application->NextInList()))
        CollectReferences(application, missing);
    return missing.size() == before;
}

bool CollectMissingHWLibraries(Project& project, std::set<std::string>& missing, bool& basicMissing) {
    std::set<std::string> added;
    for (HWLibraryUnit* library = project.FirstHWLibrary(); library != nullptr;
         library = static_cast<HWLibraryUnit*>(library->NextInList()))
        if (!IsLoaded(library))
            added.insert(library->GetNamedVersion().str());
    for (ControlSystem* controller = project.FirstControlSystem(); controller != nullptr;
         controller = static_cast<ControlSystem*>(controller->NextInList()))
        for (HWLibraryRef* reference = controller->FirstHWLibraryRef(); reference != nullptr;
             reference = static_cast<HWLibraryRef*>(SuccElem(reference))) {
            HWLibraryUnit* library = reference->GetTarget();
            if (library == nullptr)
                added.insert(reference->GetName().str());
            else if (!library->IsContentLoaded())
                added.insert(library->GetNamedVersion().str());
        }
    for (const std::string& name : added) {
        const std::string lower = Lower(name);
        if (lower.find("basichwlib") != std::string::npos || lower.find("basichihwlib") != std::string::npos)
            basicMissing = true;
        missing.insert(name);
    }
    return added.empty();
}

bool CheckRequiredLibrariesForUpgrade(Project& project) {
    std::set<std::string> missing;
    bool basicMissing = false;
    CollectMissingLibraries(project, missing);
    CollectMissingHWLibraries(project, missing, basicMissing);
    if (missing.empty())
        return true;
    CString list;
    for (const std::string& name : missing)
        list += CString("\n ") + name.c_str();
    mPrint(2, "Upgrade: Required library %s is missing. Abort of upgrade is advised.", list.GetString());
    const CString caption = platform::ui::LoadResourceString(kIdsUpgradeCaption);
    if (basicMissing) {
        StorageMessageBox(FillResourceText(kIdsMissingBasicHWLibrary, {list}), caption,
                          platform::ui::kMbOk | platform::ui::kMbIconError);
        mPrint(2, "Upgrade: Upgrade aborted since BasicHWLib missing.");
        return false;
    }
    const int answer = StorageMessageBox(FillResourceText(kIdsMissingLibrariesQuestion, {list}), caption,
                                         platform::ui::kMbYesNo | platform::ui::kMbDefButton2 |
                                             platform::ui::kMbIconWarning);
    if (answer == platform::ui::kIdYes) {
        mPrint(0, "Upgrade: User selected to continue upgrade.");
        return true;
    }
    mPrint(0, "Upgrade: Upgrade abort selected by user.");
    return false;
}

bool FindNewestHWLibraryVersion(const CString& name, CVersion& version, CString& guidText) {
    std::list<StoredLibraryRecord> listed;
    CStorageInterface::Instance().ListHWLibraries(listed);
    bool found = false;
    for (const StoredLibraryRecord& entry : listed) {
        CString base;
        int32_t major = 0, minor = 0, build = 0;
        if (!FileUtility::splitVersionSuffix(entry.name, base, major, minor, build) || base != name)
            continue;
        const CVersion listedVersion(major, minor, build);
        if (found && !(version < listedVersion))
            continue;
        found = true;
        version = listedVersion;
        XMLUtility::GuidToString(entry.guid, guidText);
    }
    if (found)
        mPrint(0, "Upgrade: Newest HW library version found %s %d.%d-%d {%s}", name.GetString(),
               version.GetMajor(), version.GetMinor(), version.GetBuild(), guidText.GetString());
    return found;
}

void CopyHWUnitFolders(const CString& sourceRoot, const CString& targetRoot, CCO_HWUnit* unit) {
    if (unit == nullptr)
        return;
    CString folder;
    XMLUtility::GuidToString(unit->GetHWUnitGuid(), folder);
    FileUtility::copyDirectory(FileUtility::mergePaths(sourceRoot, folder),
                               FileUtility::mergePaths(targetRoot, folder), true);
    const auto& children = unit->GetChildUnits();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        CopyHWUnitFolders(sourceRoot, targetRoot, static_cast<CCO_HWUnit*>(*child));
}

} // namespace TavSourceCodeStorage
