// The hardware library step of the project upgrade.
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/hw_library_upgrade.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/project_upgrade.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_state.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <algorithm>
#include <exception>
#include <strings.h>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsHWUpgradeCaption = 10029;
constexpr uint32_t kIdsHWUpgradeQuestion = 10267;
constexpr uint32_t kIdsHIBasicLibraryMissing = 562;
constexpr char kHWLibrariesSection[] = "HWLibraries:";

bool SameName(const CString& a, const char* b) {
    return strcasecmp(a.GetString(), b) == 0;
}

std::vector<ControlSystem*> Controllers(const Project& project) {
    std::vector<ControlSystem*> list;
    for (FileOrganizationUnit* unit = project.FirstControlSystem(); unit != nullptr;
         unit = unit->NextInList())
        list.push_back(static_cast<ControlSystem*>(unit));
    return list;
}

std::vector<HWLibraryUnit*> HWLibraries(const Project& project) {
    std::vector<HWLibraryUnit*> list;
    for (FileOrganizationUnit* unit = project.FirstHWLibrary(); unit != nullptr; unit = unit->NextInList())
        list.push_back(static_cast<HWLibraryUnit*>(unit));
    return list;
}

std::vector<HWLibraryRef*> HWLibraryReferences(const ControlSystem& controller) {
    std::vector<HWLibraryRef*> list;
    for (HWLibraryRef* reference = controller.FirstHWLibraryRef(); reference != nullptr;
         reference = static_cast<HWLibraryRef*>(SuccElem(reference)))
        list.push_back(reference);
    return list;
}

// The controller's reference to the library of that identity: by the reference's own GUID, or by its
// target's while the reference has none yet.
HWLibraryRef* ReferenceByGuid(const ControlSystem& controller, const GUID& guid) {
    for (HWLibraryRef* reference : HWLibraryReferences(controller)) {
        GUID target{};
        if (reference->GetTarget() != nullptr)
            reference->GetTarget()->GetGUID(target);
        if (reference->GetGUID() == guid || target == guid)
            return reference;
    }
    return nullptr;
}

bool UsedByAnyController(const Project& project, const HWLibraryUnit& library) {
    for (ControlSystem* controller : Controllers(project))
        if (controller->FindHWLibraryRef(library.GetName().GetString(), library.GetVersion()) != nullptr)
            return true;
    return false;
}

CString NamedVersion(const CString& name, const CVersion& version) {
    return name + " " + version.ToString();
}

// The source format of the storage while the replaced libraries are written.
class CurrentSourceFormat {
public:
    CurrentSourceFormat() : former_(GetUpgradeSourceFormat()) {
        SetUpgradeSourceFormat(kCommandSourceFormat);
    }
    ~CurrentSourceFormat() { SetUpgradeSourceFormat(former_); }
    CurrentSourceFormat(const CurrentSourceFormat&) = delete;
    CurrentSourceFormat& operator=(const CurrentSourceFormat&) = delete;

private:
    int32_t former_;
};

} // namespace

bool ProjectUpgrade::UpgradeHWLibraries() {
    HWLibraryUpgradeList list;
    CollectHWLibraryUpgrades(list);
    BasicLibraryDecision decision = BasicLibraryDecision::Stop;
    if (!ReplaceOldBasicHWLibraries(list, decision))
        return false;
    if (decision == BasicLibraryDecision::Stop)
        return true;
    AddHWLibraryUpgrade(kBasicHWLibrary, list);
    AddHWLibraryUpgrade(kBasicHIHWLibrary, list);
    if (decision == BasicLibraryDecision::NoneHeld) {
        if (list.empty() || !AskForHWLibraryUpgrade(list))
            return true;
    }
    return ReplaceHWLibraries(list);
}

bool ProjectUpgrade::AskForHWLibraryUpgrade(const HWLibraryUpgradeList& list) {
    CString lines;
    for (const HWLibraryUpgrade& entry : list)
        lines += entry.name + " " + entry.version.ToString() + "\n";
    // No is the default: without a user to answer, the libraries stay.
    const int answer = StorageMessageBox(
        FillResourceText(kIdsHWUpgradeQuestion, {lines, m_project.GetName()}),
        CString(platform::ui::LoadResourceString(kIdsHWUpgradeCaption)),
        platform::ui::kMbYesNo | platform::ui::kMbIconQuestion | platform::ui::kMbDefButton2);
    return answer == platform::ui::kIdYes;
}

void ProjectUpgrade::CollectHWLibraryUpgrades(HWLibraryUpgradeList& list) {
    for (const CString& family : m_services.HWLibraryFamilies())
        AddHWLibraryUpgrade(family, list);
}

void ProjectUpgrade::AddHWLibraryUpgrade(const CString& family, HWLibraryUpgradeList& list) {
    std::vector<CVersion> held;
    for (HWLibraryUnit* library : HWLibraries(m_project))
        if (SameName(library->GetName(), family.GetString()))
            held.push_back(library->GetVersion());
    if (held.empty())
        return;
    std::sort(held.begin(), held.end());
    CString guidText;
    CVersion newest;
    if (m_services.FindNewestHWLibrary(family, guidText, newest) && held.back() < newest)
        list.push_back({family, newest, guidText});
}

// The list is the caller's: the basic libraries join it only after this step.
bool ProjectUpgrade::ReplaceOldBasicHWLibraries(HWLibraryUpgradeList&, BasicLibraryDecision& decision) {
    const std::vector<GUID> superseded = m_services.SupersededBasicHWLibraries();
    bool held = false;
    for (const GUID& guid : superseded) {
        if (HWLibraryUnit* old = m_project.FindHWLibraryByGUID(guid)) {
            mPrint(0, "Upgrade: Old %s detected.", old->GetNamedVersion().GetString());
            held = true;
        }
    }
    if (!held) {
        decision = BasicLibraryDecision::NoneHeld;
        return true;
    }
    decision = BasicLibraryDecision::Stop;
    HWLibraryUpgrade basic{kBasicHWLibrary, CVersion(), CString()};
    if (!m_services.FindNewestHWLibrary(basic.name, basic.guidText, basic.version)) {
        mPrint(0, "Upgrade: No newer version for %s exists.", basic.name.GetString());
        return true;
    }
    GUID basicGuid{};
    GuidFromString(basic.guidText.str(), &basicGuid);
    if (std::find(superseded.begin(), superseded.end(), basicGuid) != superseded.end()) {
        mPrint(0, "Upgrade: No newer version for %s exists.",
               NamedVersion(basic.name, basic.version).GetString());
        return true;
    }

    decision = BasicLibraryDecision::Replaced;
    HWLibraryUpgrade highIntegrity{kBasicHIHWLibrary, CVersion(), CString()};
    const bool hasHighIntegrity =
        m_services.FindNewestHWLibrary(highIntegrity.name, highIntegrity.guidText, highIntegrity.version);
    if (!AskForHWLibraryUpgrade({basic})) {
        mPrint(0, "Upgrade: Keep old BasicHWLib selected by user");
        decision = BasicLibraryDecision::Stop;
        return true;
    }
    if (!m_services.CheckFieldbusLibraryUpgrade(m_project)) {
        decision = BasicLibraryDecision::Stop;
        return true;
    }

    HWLibraryUnit* newBasic =
        m_project.AddHWLibrary(kHWLibrariesSection, basic.name, basic.version, basic.guidText);
    mPrint(0, "Upgrade: Adds HW library %s to the project", newBasic->GetNamedVersion().GetString());
    HWLibraryUnit* newHighIntegrity = nullptr;
    bool loaded = SUCCEEDED(m_storage.LoadHWLibrary(*newBasic));
    if (loaded && hasHighIntegrity) {
        newHighIntegrity = m_project.AddHWLibrary(kHWLibrariesSection, highIntegrity.name,
                                                  highIntegrity.version, highIntegrity.guidText);
        mPrint(0, "Upgrade: Adds HW library %s to the project.",
               newHighIntegrity->GetNamedVersion().GetString());
        loaded = SUCCEEDED(m_storage.LoadHWLibrary(*newHighIntegrity));
    }
    if (!loaded) {
        mPrint(2, "Upgrade: Failed to load new BasicHWLib/BasicHIHWLib");
        decision = BasicLibraryDecision::Stop;
        return false;
    }

    bool failed = false;
    for (ControlSystem* controller : Controllers(m_project)) {
        if (failed)
            break;
        const bool isHighIntegrity =
            IsHighIntegrityController(*controller) || m_services.IsHighIntegrityByHardware(*controller);
        HWLibraryUnit* target = isHighIntegrity ? newHighIntegrity : newBasic;
        if (target == nullptr) {
            mPrint(2, "Upgrade: Not possible to replace lib in HI Controller, BasicHIHWLib is missing");
            StorageMessageBox(CString(platform::ui::LoadResourceString(kIdsHIBasicLibraryMissing)),
                              CString(platform::ui::LoadResourceString(kIdsHWUpgradeCaption)),
                              platform::ui::kMbOk | platform::ui::kMbIconError);
            decision = BasicLibraryDecision::Stop;
            return false;
        }
        for (const GUID& guid : superseded) {
            HWLibraryRef* reference = ReferenceByGuid(*controller, guid);
            if (reference == nullptr)
                continue;
            const CString oldNamedVersion = NamedVersion(reference->GetName(), reference->GetVersion());
            const HRESULT result = m_services.ReplaceHWLibrary(*controller, oldNamedVersion,
                                                               target->GetName(), target->GetVersion());
            if (SUCCEEDED(result)) {
                mPrint(0, "Upgrade: Replaces BasicHWLib %s (old BasicHWLib) with %s %s",
                       oldNamedVersion.GetString(), target->GetName().GetString(),
                       target->GetVersion().ToString().GetString());
            } else {
                mPrint(0,
                       "Upgrade: Failed to replace BasicHWLib %s with %s %s in controller %s. Error code: %X",
                       oldNamedVersion.GetString(), target->GetName().GetString(),
                       target->GetVersion().ToString().GetString(), controller->GetName().GetString(),
                       static_cast<uint32_t>(result));
                failed = true;
                break;
            }
        }
    }

    if (!failed) {
        for (const GUID& guid : superseded) {
            if (HWLibraryUnit* old = m_project.FindHWLibraryByGUID(guid)) {
                mPrint(0, "Upgrade: Deletes %s from project", old->GetNamedVersion().GetString());
                m_project.RemoveHWLibrary(old, false);
            }
        }
        for (HWLibraryUnit* added : {newBasic, newHighIntegrity}) {
            if (added != nullptr && !UsedByAnyController(m_project, *added)) {
                mPrint(0, "Upgrade: Deletes %s from project", added->GetNamedVersion().GetString());
                m_project.RemoveHWLibrary(added, false);
            }
        }
    }
    if (failed) {
        mPrint(2, "Upgrade: Failed to replace 'old' BasicHWLib.");
        decision = BasicLibraryDecision::Replaced;
        return false;
    }
    mPrint(
        0,
        "Upgrade: Writes new HW libraries (BasicHWLib/BasicHIHWLib) configuration to project (Only project "
        "writtten)");
    m_storage.WriteProjectDocument(m_project);
    decision = BasicLibraryDecision::Replaced;
    return true;
}

bool ProjectUpgrade::ReplaceHWLibraries(const HWLibraryUpgradeList& list) {
    CurrentSourceFormat format;
    try {
        for (const HWLibraryUpgrade& entry : list) {
            HWLibraryUnit* library =
                m_project.FindHWLibraryByNameAndVersion(entry.name.GetString(), entry.version);
            if (library == nullptr) {
                library =
                    m_project.AddHWLibrary(kHWLibrariesSection, entry.name, entry.version, entry.guidText);
                m_storage.LoadHWLibrary(*library);
            }
            for (ControlSystem* controller : Controllers(m_project)) {
                bool replaced = false;
                for (HWLibraryRef* reference : HWLibraryReferences(*controller)) {
                    if (!SameName(reference->GetName(), entry.name.GetString()) ||
                        !(reference->GetVersion() < entry.version))
                        continue;
                    const CString oldVersion = reference->GetVersion().ToString();
                    m_services.ReplaceHWLibrary(*controller,
                                                NamedVersion(reference->GetName(), reference->GetVersion()),
                                                entry.name, entry.version);
                    mPrint(0, "Upgrade: Replaces %s %s with %s", entry.name.GetString(),
                           oldVersion.GetString(), entry.version.ToString().GetString());
                    replaced = true;
                }
                if (replaced && IsHighIntegrityController(*controller))
                    m_services.AlignHighIntegrityController(*controller, *library);
            }
            for (HWLibraryUnit* old : HWLibraries(m_project)) {
                if (!SameName(old->GetName(), entry.name.GetString()) ||
                    !(old->GetVersion() < entry.version) || UsedByAnyController(m_project, *old))
                    continue;
                mPrint(0, "Upgrade: Deletes %s from project", old->GetNamedVersion().GetString());
                m_project.RemoveHWLibrary(old, false);
            }
        }
    } catch (const std::exception&) {
        mPrint(2, "Upgrade: Failed to check for new BasicHWLib");
        return false;
    }
    mPrint(0, "Upgrade: Writes new HW libraries configuration to project (Only project writtten)");
    m_storage.WriteProjectDocument(m_project);
    return true;
}

} // namespace TavSourceCodeStorage
