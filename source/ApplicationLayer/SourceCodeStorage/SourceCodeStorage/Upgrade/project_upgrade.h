#pragma once
// The upgrade of a project stored by an older system version, in place: read through the upgrade
// reader, written back whole in the current format, cleaned of its generated CTA applications (made
// anew for each high-integrity controller) and moved to the newest hardware libraries. Every unit is
// reserved for the upgrade and released afterwards. Log lines begin with "Upgrade:".

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/hw_library_upgrade.h"

#include <vector>

class ApplicationUnit;
class FileOrganizationUnit;
class HWLibraryUnit;
class ISourceStorage;
class Project;

namespace TavSourceCodeStorage {

class IUpgradeServices;

// The user or the unit refused the upgrade.
constexpr HRESULT kUpgradeRefused = static_cast<HRESULT>(0x8004ABB0u);
// Another user holds the reservation.
constexpr HRESULT kReservedByOtherUser = static_cast<HRESULT>(0x8ABB093Du);

// The storage operations of an upgrade, each in its own transaction with its errors shown.
class IUpgradeStorage {
public:
    virtual HRESULT UpgradeRead(Project& project, const CString& buildVersion) = 0;
    virtual HRESULT UpgradeWrite(Project& project) = 0;
    virtual HRESULT WriteApplication(ApplicationUnit& application) = 0;
    virtual HRESULT DeleteApplication(ApplicationUnit& application) = 0;
    // The project document alone.
    virtual HRESULT WriteProjectDocument(Project& project) = 0;
    virtual HRESULT LoadHWLibrary(HWLibraryUnit& library) = 0;

protected:
    ~IUpgradeStorage() = default;
};

// The upgrade's operations on the storage's public door.
class SourceUpgradeStorage final : public IUpgradeStorage {
public:
    explicit SourceUpgradeStorage(ISourceStorage& storage) : m_storage(storage) {}
    HRESULT UpgradeRead(Project& project, const CString& buildVersion) override;
    HRESULT UpgradeWrite(Project& project) override;
    HRESULT WriteApplication(ApplicationUnit& application) override;
    HRESULT DeleteApplication(ApplicationUnit& application) override;
    HRESULT WriteProjectDocument(Project& project) override;
    HRESULT LoadHWLibrary(HWLibraryUnit& library) override;

private:
    ISourceStorage& m_storage;
};

class ProjectUpgrade {
public:
    ProjectUpgrade(Project& project, IUpgradeStorage& storage, IUpgradeServices& services)
        : m_project(project), m_storage(storage), m_services(services) {}

    // The upgrade command of the project explorer.
    void UpgradeProject();
    // A unit of an older version is being opened.
    HRESULT UpgradeUnitOnOpen(FileOrganizationUnit& unit);
    // The upgrade itself; failed is true unless the project was written.
    HRESULT RunProjectUpgrade(bool& failed);
    bool ReserveProjectForUpgrade();
    void ReleaseUpgradeReservations();

    // The hardware libraries, after the project was written (hw_library_upgrade.cpp); false after an
    // error, true also when the user keeps the libraries.
    bool UpgradeHWLibraries();
    void CollectHWLibraryUpgrades(HWLibraryUpgradeList& list);
    void AddHWLibraryUpgrade(const CString& family, HWLibraryUpgradeList& list);
    bool ReplaceOldBasicHWLibraries(HWLibraryUpgradeList& list, BasicLibraryDecision& decision);
    bool ReplaceHWLibraries(const HWLibraryUpgradeList& list);

private:
    bool AskForHWLibraryUpgrade(const HWLibraryUpgradeList& list);
    bool RemoveCTAApplications(bool& deletionFailed);

    Project& m_project;
    IUpgradeStorage& m_storage;
    IUpgradeServices& m_services;
};

// The text names a version older than "6.1.0.0".
bool IsOlderThanStorageVersion(const CString& version);

// On the current project, the program's storage and the registered services; without services the
// upgrade is refused (kUpgradeRefused).
void UpgradeProject();
HRESULT UpgradeUnitOnOpen(FileOrganizationUnit* unit);

} // namespace TavSourceCodeStorage
