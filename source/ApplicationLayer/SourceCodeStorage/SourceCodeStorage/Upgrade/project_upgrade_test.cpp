#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/project_upgrade.h"

#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Upgrade/upgrade_state.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

struct UpgradeBoxes {
    static std::vector<std::string>& Shown() {
        static std::vector<std::string> boxes;
        return boxes;
    }
    static int& Answer() {
        static int answer = platform::ui::kIdYes;
        return answer;
    }
};

class UpgradeStorageStandIn final : public IUpgradeStorage {
public:
    HRESULT UpgradeRead(Project&, const CString&) override {
        calls.push_back("UpgradeRead");
        return readResult;
    }
    HRESULT UpgradeWrite(Project&) override {
        calls.push_back("UpgradeWrite");
        return S_OK;
    }
    HRESULT WriteApplication(ApplicationUnit& application) override {
        calls.push_back("WriteApplication " + application.GetName().str());
        return S_OK;
    }
    HRESULT DeleteApplication(ApplicationUnit& application) override {
        calls.push_back("DeleteApplication " + application.GetName().str());
        return deleteFails ? E_FAIL : S_OK;
    }
    HRESULT WriteProjectDocument(Project&) override {
        calls.push_back("WriteProjectDocument");
        return S_OK;
    }
    HRESULT LoadHWLibrary(HWLibraryUnit& library) override {
        calls.push_back("LoadHWLibrary " + library.GetNamedVersion().str());
        return S_OK;
    }

    std::vector<std::string> calls;
    HRESULT readResult = S_OK;
    bool deleteFails = false;
};

struct StoredLibrary {
    CVersion version;
    std::string guid;
};

class UpgradeServicesStandIn final : public IUpgradeServices {
public:
    bool ConfirmProjectUpgrade(Project&) override { return confirm; }
    void NewMessageSection(const CString& title) override { sections.push_back(title.str()); }
    void AuditUpgrade(int32_t state) override { audits.push_back(state); }
    bool CheckRequiredLibraries(Project&) override { return true; }
    void EndUpgrade(bool cancelledOrFailed) override { ended.push_back(cancelledOrFailed); }
    void CleanUpObsoleteHWUnitFiles(Project&) override { ++cleanUps; }
    void RemoveApplication(Project& project, ApplicationUnit& application) override {
        (void)project;
        TakeOut(&application);
        delete &application;
    }
    void CreateCTAApplication(Project&, ControlSystem& controller) override {
        createdCTA.push_back(controller.GetName().str());
    }
    bool MayBeUpgraded(FileOrganizationUnit&) override { return mayUpgrade; }
    bool IsExcludedFromReservation(FileOrganizationUnit&) override { return false; }
    bool FindNewestHWLibrary(const CString& name, CString& guidText, CVersion& version) override {
        ++lookups;
        auto found = stored.find(name.str());
        if (found == stored.end())
            return false;
        version = found->second.version;
        guidText = found->second.guid.c_str();
        return true;
    }
    bool CheckFieldbusLibraryUpgrade(Project&) override { return true; }
    HRESULT ReplaceHWLibrary(ControlSystem& controller, const CString& oldNamedVersion,
                             const CString& newName, const CVersion& newVersion) override {
        replaced.push_back(controller.GetName().str() + ": " + oldNamedVersion.str() + " -> " +
                           newName.str() + " " + newVersion.ToString().str());
        // What the open interface's replacement does to the controller's references.
        HWLibraryRef* reference = nullptr;
        for (HWLibraryRef* r = controller.FirstHWLibraryRef(); r != nullptr;
             r = static_cast<HWLibraryRef*>(SuccElem(r)))
            if ((r->GetName() + " " + r->GetVersion().ToString()) == oldNamedVersion)
                reference = r;
        if (reference == nullptr)
            return E_FAIL;
        reference->Unbind();
        reference->SetName(newName);
        reference->SetVersion(newVersion);
        reference->SetGUID(GUID{});
        if (HWLibraryUnit* library =
                CurrentProject->FindHWLibraryByNameAndVersion(newName.GetString(), newVersion))
            reference->Bind(library);
        return S_OK;
    }
    bool IsHighIntegrityByHardware(ControlSystem& controller) override {
        return highIntegrity.count(controller.GetName().str()) != 0;
    }
    void AlignHighIntegrityController(ControlSystem&, HWLibraryUnit&) override {}
    std::vector<CString> HWLibraryFamilies() override { return families; }
    std::vector<GUID> SupersededBasicHWLibraries() override { return superseded; }

    bool confirm = true;
    bool mayUpgrade = true;
    std::vector<std::string> sections;
    std::vector<int32_t> audits;
    std::vector<bool> ended;
    int cleanUps = 0;
    int lookups = 0;
    std::vector<std::string> createdCTA;
    std::map<std::string, StoredLibrary> stored;
    std::vector<std::string> replaced;
    std::set<std::string> highIntegrity;
    std::vector<CString> families;
    std::vector<GUID> superseded;
};

// Reservations as the platform answers them: a set of units another user holds.
class ReservationsStandIn final : public IReservationService {
public:
    HRESULT ReserveUnit(const GUID& unit, const CString&, bool, CString& message) override {
        ++reserved;
        if (heldByOther.count(GuidToString(unit)) == 0 && !allHeld)
            return S_OK;
        message = "reserved by someone else";
        return kReservedByOtherUser;
    }
    bool ReleaseUnit(const GUID&, const CString&, bool, CString&) override {
        ++released;
        return true;
    }
    bool TakeOverUnit(const GUID&, const CString&, bool, CString&) override { return true; }
    void RefreshReservationState(IReservable&) override {}
    bool InvokeUnitOperation(const GUID&, CString&) override { return true; }

    std::set<std::string> heldByOther;
    bool allHeld = false;
    int reserved = 0;
    int released = 0;
};

// Every controller a high-integrity one, as its hardware says.
class HighIntegrityHardware final : public IHardwareServices {
public:
    int32_t GetRuntimeElementHWTypeId(void*) override { return 0x0F500000; }
};

class ProjectUpgradeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_ = std::make_unique<Project>("Plant", "");
        formerProject_ = CurrentProject;
        CurrentProject = project_.get();
        SetReservationService(&reservations_);
        SetStorageMessageBox([](const char* text, const char* caption, uint32_t) {
            UpgradeBoxes::Shown().push_back(std::string(caption) + "|" + text);
            return UpgradeBoxes::Answer();
        });
        UpgradeBoxes::Shown().clear();
        UpgradeBoxes::Answer() = platform::ui::kIdYes;
        SetUpgradeSourceFormat(kCommandSourceFormat);
    }
    void TearDown() override {
        SetStorageMessageBox(nullptr);
        SetReservationService(nullptr);
        SetUpgradeSourceFormat(0);
        SetUpgradeMode(kUpgradeNone);
        project_.reset();
        CurrentProject = formerProject_;
    }

    ApplicationUnit* AddApplication(const char* name, bool cta = false) {
        auto* application = new ApplicationUnit(name, "");
        if (cta)
            application->SetAppType(kAppTypeCompilerTest);
        project_->InsertApplication(application);
        return application;
    }
    ControlSystem* AddController(const char* name) {
        auto* controller = new ControlSystem(name, "");
        project_->InsertControlSystem(controller);
        return controller;
    }
    HWLibraryUnit* AddHWLibrary(const char* name, CVersion version, const char* guid) {
        return project_->AddHWLibrary("HWLibraries:", name, version, guid);
    }
    std::vector<std::string> ApplicationNames() const {
        std::vector<std::string> names;
        for (FileOrganizationUnit* unit = project_->FirstApplication(); unit != nullptr;
             unit = unit->NextInList())
            names.push_back(unit->GetName().str());
        return names;
    }
    std::vector<std::string> HWLibraryNames() const {
        std::vector<std::string> names;
        for (FileOrganizationUnit* unit = project_->FirstHWLibrary(); unit != nullptr;
             unit = unit->NextInList())
            names.push_back(unit->GetNamedVersion().str());
        return names;
    }
    bool Called(const std::string& call) const {
        for (const std::string& c : storage_.calls)
            if (c == call)
                return true;
        return false;
    }
    ProjectUpgrade Upgrade() { return ProjectUpgrade(*project_, storage_, services_); }

    std::unique_ptr<Project> project_;
    Project* formerProject_ = nullptr;
    UpgradeStorageStandIn storage_;
    UpgradeServicesStandIn services_;
    ReservationsStandIn reservations_;
};

TEST_F(ProjectUpgradeFixture, UnitsReservedByAnotherUserStopTheUpgradeBeforeAnythingIsWritten) {
    AddApplication("App1");
    AddController("C1");
    reservations_.allHeld = true;
    bool failed = false;
    testing::internal::CaptureStdout();
    Upgrade().RunProjectUpgrade(failed);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(storage_.calls.empty());
    EXPECT_EQ(reservations_.reserved, 3);
    ASSERT_EQ(UpgradeBoxes::Shown().size(), 1u);
    EXPECT_EQ(UpgradeBoxes::Shown()[0].find(std::string(platform::ui::LoadResourceString(10029)) + "|" +
                                            platform::ui::LoadResourceString(10219) + "\n" +
                                            platform::ui::LoadResourceString(10089) + ": Plant\n"),
              0u)
        << UpgradeBoxes::Shown()[0];
    EXPECT_NE(log.find("Upgrade: Failed to reserve Plant (reserved by someone else)"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Upgrade: Upgrade aborted due to reservation failure"), std::string::npos);
}

TEST_F(ProjectUpgradeFixture, OldCTAApplicationsAreReplacedForHighIntegrityControllers) {
    HighIntegrityHardware hardware;
    SetHardwareServices(&hardware);
    AddApplication("App1");
    AddApplication("CTA_1", true);
    AddApplication("CTA_2", true);
    AddController("C1");
    bool failed = true;
    testing::internal::CaptureStdout();
    Upgrade().RunProjectUpgrade(failed);
    testing::internal::GetCapturedStdout();
    SetHardwareServices(nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(ApplicationNames(), std::vector<std::string>{"App1"});
    EXPECT_EQ(services_.createdCTA, std::vector<std::string>{"C1"});
    EXPECT_EQ(services_.cleanUps, 1);
    // Source format 9: only the document set is written.
    EXPECT_FALSE(Called("WriteApplication App1"));
    // The deleted CTA applications have nothing left to release.
    EXPECT_EQ(reservations_.reserved, 5);
    EXPECT_EQ(reservations_.released, 3);
}

TEST_F(ProjectUpgradeFixture, CTAApplicationsThatCannotBeDeletedStopTheHardwareLibraryStep) {
    AddApplication("App1");
    AddApplication("CTA_1", true);
    storage_.deleteFails = true;
    services_.families = {"Fieldbus"};
    bool failed = true;
    testing::internal::CaptureStdout();
    Upgrade().RunProjectUpgrade(failed);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to recreate CTA application"), std::string::npos) << log;
    EXPECT_EQ(ApplicationNames(), (std::vector<std::string>{"App1", "CTA_1"}));
    EXPECT_EQ(services_.lookups, 0);
    EXPECT_EQ(services_.cleanUps, 0);
    EXPECT_TRUE(services_.createdCTA.empty());
}

TEST_F(ProjectUpgradeFixture, OldSourceFormatsWriteEachApplicationAndNoCTAIsMadeWithoutOne) {
    AddApplication("App1");
    AddApplication("App2");
    AddController("C1");
    SetUpgradeSourceFormat(4);
    bool failed = true;
    testing::internal::CaptureStdout();
    Upgrade().RunProjectUpgrade(failed);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(failed);
    EXPECT_EQ(storage_.calls,
              (std::vector<std::string>{"UpgradeWrite", "WriteApplication App1", "WriteApplication App2"}));
    EXPECT_TRUE(services_.createdCTA.empty());
}

TEST_F(ProjectUpgradeFixture, AUnitIsUpgradedOnOpeningOnlyWhenItMayBeAndTheUserAgrees) {
    ApplicationUnit* application = AddApplication("App1");
    testing::internal::CaptureStdout();
    services_.mayUpgrade = false;
    EXPECT_EQ(Upgrade().UpgradeUnitOnOpen(*application), kUpgradeRefused);
    services_.mayUpgrade = true;
    UpgradeBoxes::Answer() = platform::ui::kIdNo;
    EXPECT_EQ(Upgrade().UpgradeUnitOnOpen(*application), kUpgradeRefused);
    EXPECT_TRUE(storage_.calls.empty());
    ASSERT_EQ(UpgradeBoxes::Shown().size(), 2u);
    EXPECT_NE(UpgradeBoxes::Shown()[0].find("App1"), std::string::npos);

    UpgradeBoxes::Answer() = platform::ui::kIdYes;
    storage_.readResult = E_FAIL;
    EXPECT_EQ(Upgrade().UpgradeUnitOnOpen(*application), E_FAIL);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(storage_.calls, std::vector<std::string>{"UpgradeRead"});
    EXPECT_EQ(services_.audits, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(services_.ended, std::vector<bool>{true});
    EXPECT_EQ(GetUpgradeMode(), kUpgradeNone);
}

TEST_F(ProjectUpgradeFixture, TheUpgradeCommandEndsWithoutChangesWhenCancelled) {
    services_.confirm = false;
    testing::internal::CaptureStdout();
    Upgrade().UpgradeProject();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(storage_.calls.empty());
    EXPECT_EQ(services_.ended, std::vector<bool>{true});
    EXPECT_EQ(GetUpgradeSourceFormat(), 0);
    EXPECT_EQ(GetUpgradeMode(), kUpgradeNone);
}

TEST(ProjectUpgradeVersions, OnlyVersionsBefore610AreOlderThanTheStorage) {
    EXPECT_TRUE(IsOlderThanStorageVersion("5.1.0.3"));
    EXPECT_FALSE(IsOlderThanStorageVersion("6.1.0.0"));
    EXPECT_FALSE(IsOlderThanStorageVersion("6.2.0.0"));
}

// ---- The hardware library step ----

constexpr char kOldBasicGuid[] = "11111111-0000-0000-0000-000000000001";
constexpr char kNewBasicGuid[] = "11111111-0000-0000-0000-000000000002";

TEST_F(ProjectUpgradeFixture, WithoutOldLibrariesTheHardwareStepAsksNothingAndWritesNothing) {
    AddHWLibrary("Fieldbus", CVersion(2, 0, 0), "");
    services_.families = {"Fieldbus", "Other"};
    services_.stored["Fieldbus"] = {CVersion(2, 0, 0), "22222222-0000-0000-0000-000000000001"};
    services_.stored["Other"] = {CVersion(9, 0, 0), "22222222-0000-0000-0000-000000000002"};
    EXPECT_TRUE(Upgrade().UpgradeHWLibraries());
    EXPECT_TRUE(UpgradeBoxes::Shown().empty());
    EXPECT_TRUE(storage_.calls.empty());
}

TEST_F(ProjectUpgradeFixture, ANewerFamilyVersionReplacesTheControllersReferencesWhenTheUserAgrees) {
    HWLibraryUnit* old = AddHWLibrary("Fieldbus", CVersion(1, 0, 0), "");
    ControlSystem* controller = AddController("C1");
    controller->AddHWLibraryReference(old);
    services_.families = {"Fieldbus"};
    services_.stored["Fieldbus"] = {CVersion(2, 1, 0), "22222222-0000-0000-0000-000000000001"};

    UpgradeBoxes::Answer() = platform::ui::kIdNo;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Upgrade().UpgradeHWLibraries());
    EXPECT_EQ(HWLibraryNames(), std::vector<std::string>{"Fieldbus 1.0-0"});
    EXPECT_TRUE(storage_.calls.empty());
    ASSERT_EQ(UpgradeBoxes::Shown().size(), 1u);
    EXPECT_NE(UpgradeBoxes::Shown()[0].find("Fieldbus 2.1-0\n"), std::string::npos)
        << UpgradeBoxes::Shown()[0];
    EXPECT_NE(UpgradeBoxes::Shown()[0].find("Plant"), std::string::npos);

    UpgradeBoxes::Answer() = platform::ui::kIdYes;
    EXPECT_TRUE(Upgrade().UpgradeHWLibraries());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(services_.replaced, std::vector<std::string>{"C1: Fieldbus 1.0-0 -> Fieldbus 2.1-0"});
    EXPECT_EQ(HWLibraryNames(), std::vector<std::string>{"Fieldbus 2.1-0"});
    EXPECT_EQ(storage_.calls,
              (std::vector<std::string>{"LoadHWLibrary Fieldbus 2.1-0", "WriteProjectDocument"}));
    EXPECT_NE(log.find("Upgrade: Replaces Fieldbus 1.0-0 with 2.1-0"), std::string::npos) << log;
    EXPECT_NE(log.find("Upgrade: Deletes Fieldbus 1.0-0 from project"), std::string::npos) << log;
}

TEST_F(ProjectUpgradeFixture, AnOldBasicLibraryIsReplacedInEveryControllerAndRemoved) {
    HWLibraryUnit* old = AddHWLibrary("BasicHWLib", CVersion(1, 0, 0), kOldBasicGuid);
    AddController("C1")->AddHWLibraryReference(old);
    AddController("C2")->AddHWLibraryReference(old);
    services_.superseded = {engine_testing::GuidOf(kOldBasicGuid)};
    services_.stored["BasicHWLib"] = {CVersion(3, 0, 0), kNewBasicGuid};
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Upgrade().UpgradeHWLibraries());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(services_.replaced, (std::vector<std::string>{"C1: BasicHWLib 1.0-0 -> BasicHWLib 3.0-0",
                                                            "C2: BasicHWLib 1.0-0 -> BasicHWLib 3.0-0"}));
    EXPECT_EQ(HWLibraryNames(), std::vector<std::string>{"BasicHWLib 3.0-0"});
    EXPECT_NE(log.find("Upgrade: Old BasicHWLib 1.0-0 detected."), std::string::npos) << log;
    EXPECT_NE(log.find("Upgrade: Deletes BasicHWLib 1.0-0 from project"), std::string::npos) << log;
    EXPECT_TRUE(Called("WriteProjectDocument"));
}

TEST_F(ProjectUpgradeFixture, AHighIntegrityControllerWithoutItsBasicLibraryIsNotChanged) {
    HWLibraryUnit* old = AddHWLibrary("BasicHWLib", CVersion(1, 0, 0), kOldBasicGuid);
    AddController("HI1")->AddHWLibraryReference(old);
    services_.highIntegrity = {"HI1"};
    services_.superseded = {engine_testing::GuidOf(kOldBasicGuid)};
    services_.stored["BasicHWLib"] = {CVersion(3, 0, 0), kNewBasicGuid};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Upgrade().UpgradeHWLibraries());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(services_.replaced.empty());
    EXPECT_NE(log.find("Upgrade: Not possible to replace lib in HI Controller, BasicHIHWLib is missing"),
              std::string::npos)
        << log;
    ASSERT_EQ(UpgradeBoxes::Shown().size(), 2u);
    EXPECT_NE(UpgradeBoxes::Shown()[1].find(platform::ui::LoadResourceString(562)), std::string::npos);
    EXPECT_FALSE(Called("WriteProjectDocument"));
}

} // namespace
} // namespace TavSourceCodeStorage
