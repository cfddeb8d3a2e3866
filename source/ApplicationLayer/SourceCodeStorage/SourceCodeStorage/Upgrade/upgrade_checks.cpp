#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_checks.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/hw_address.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_services.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/Connections/ihw_control_sys_list.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <algorithm>
#include <cctype>
#include <list>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsUpgradeCaption = 10029;
constexpr uint32_t kIdsMissingLibrariesQuestion = 563;
constexpr uint32_t kIdsMissingBasicHWLibrary = 565;
constexpr uint32_t kIdsReplaceFieldbusLibrary = 23090;
constexpr uint32_t kIdsUpgradeSucceeded = 10119;
constexpr uint32_t kIdsUpgradeFailed = 10121;
constexpr uint32_t kIdsUpgradeFailedClosing = 10283;
constexpr char kFieldbusLibrary[] = "QC609FFHSEHwLib";
constexpr char kFieldbusInterface[] = "QC609";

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

namespace {

// Whether a unit below the top unit, of the interface's type, has its status channel connected.
bool StatusChannelInUse(ControlSystem& controller, CC_Objects::IHWUnit& unit, IHWTypeInfo* interface,
                        HWChannelInfo* status) {
    for (uint32_t index = 0; index < unit.GetNumberOfChildUnits(); ++index) {
        CC_Objects::IHWUnit* child = unit.GetChildUnitAtIndex(index);
        if (child == nullptr)
            continue;
        if (child->GetHWTypeInfo() == interface) {
            CHWAddress address;
            child->GetChannelLogicalHWAddress(status, address);
            int32_t found = 0;
            if (CC_Objects::IHWControlSysList::getInstance()->GetVarConnection(controller.GetName().str(),
                                                                               &address, found) != nullptr)
                return true;
        }
        if (StatusChannelInUse(controller, *child, interface, status))
            return true;
    }
    return false;
}

} // namespace

bool AskReplaceFieldbusHWLibrary(Project& project) {
    HWLibraryUnit* library = project.FindHWLibrary(kFieldbusLibrary);
    if (library == nullptr)
        return true;
    HWType* type = nullptr;
    for (void* e = First(library->HWTypeList()); e != nullptr && type == nullptr; e = SuccElem(e))
        if (static_cast<HWType*>(e)->GetName().CompareNoCase(kFieldbusInterface) == 0)
            type = static_cast<HWType*>(e);
    if (type == nullptr) {
        mPrint(2, "Upgrade: QC609 type not found in library");
        return false;
    }
    IHWTypeInfo* info = type->GetHWTypeInfo();
    if (info == nullptr) {
        mPrint(2, "Upgrade: QC609 type info not found in library");
        return false;
    }
    IHWDChannels* channels = CHWDChannels::GetInstance();
    HWChannelInfo* status = channels->GetFirstChannel(info);
    if (status == nullptr) {
        mPrint(2, "Upgrade: QC609 no channels found in type");
        return false;
    }
    for (HWChannelInfo* next = channels->GetNextChannel(status); next != nullptr;
         next = channels->GetNextChannel(next))
        status = next;
    bool hit = false;
    for (ControlSystem* controller = project.FirstControlSystem(); controller != nullptr && !hit;
         controller = static_cast<ControlSystem*>(controller->NextInList())) {
        if (controller->FindHWLibrary(kFieldbusLibrary) != library)
            continue;
        CCO_HWConfiguration* configuration = controller->GetHWConfiguration();
        CC_Objects::IHWUnit* top = configuration != nullptr ? configuration->GetTopHWUnit() : nullptr;
        if (top == nullptr) {
            mPrint(2, "Upgrade: HWConfiguration not found in controller %s",
                   controller->GetName().GetString());
            continue;
        }
        hit = StatusChannelInUse(*controller, *top, info, status);
    }
    if (!hit)
        return true;
    const CVersion version = library->GetVersion();
    CString versionText;
    versionText.Format("%d.%d-%d", version.GetMajor(), version.GetMinor(), version.GetBuild());
    const int answer = StorageMessageBox(FillResourceText(kIdsReplaceFieldbusLibrary, {versionText}),
                                         platform::ui::LoadResourceString(kIdsUpgradeCaption),
                                         platform::ui::kMbYesNo | platform::ui::kMbIconWarning);
    if (answer == platform::ui::kIdYes) {
        mPrint(0, "Upgrade: Replace old QC609FFHSEHwLib selected by user");
        return true;
    }
    mPrint(0, "Upgrade: Keep old QC609FFHSEHwLib selected by user");
    return false;
}

void ReportUpgradeEnd(bool failed, bool reported, bool keepProject) {
    IUpgradeServices* services = GetUpgradeServices();
    CString text;
    if (!failed) {
        text = platform::ui::LoadResourceString(kIdsUpgradeSucceeded);
    } else if (!reported && !keepProject) {
        text = platform::ui::LoadResourceString(kIdsUpgradeFailedClosing);
        StorageMessageBox(text, platform::ui::LoadResourceString(kIdsUpgradeCaption),
                          platform::ui::kMbOk | platform::ui::kMbIconWarning);
    } else {
        text = platform::ui::LoadResourceString(kIdsUpgradeFailed);
    }
    if (failed && !keepProject && services != nullptr)
        services->CloseProject();
    if (services != nullptr) {
        services->NewMessageSection(text);
        services->UpdateMessageTab();
    }
    mPrint(failed ? 2 : 0, "Upgrade: %s", text.GetString());
}

} // namespace TavSourceCodeStorage
