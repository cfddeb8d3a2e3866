#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/test_applications.h"

#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operations_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Every controller has a configuration; its hardware type id is the test's choice.
class TypedHardware final : public IHardwareServices {
public:
    TypedHardware() { SetHardwareServices(this); }
    ~TypedHardware() override { SetHardwareServices(nullptr); }
    void* GetHWConfiguration(CCO_ControllerConfig* config) override { return config; }
    int32_t GetConfigurationHWTypeId(void* configuration) override {
        auto found = typeIds.find(configuration);
        return found != typeIds.end() ? found->second : 0;
    }
    std::map<void*, int32_t> typeIds;
};

class TestApplications : public unit_ops_test::UnitOperationsFixture {
protected:
    TestApplications() {
        storage.onNewApplication = [this](const CString& name, const CString& folder) {
            ApplicationUnit* application = AddApplication(name);
            application->SetAppType(folder.Find("CompilerTest51") >= 0 ? kAppTypeCompilerTestAlt
                                                                       : kAppTypeCompilerTest);
            project->InsertApplication(application);
        };
    }

    // A high-integrity controller whose basic hardware library has the system version (none: no
    // basic library).
    ControlSystem* HighIntegrity(const char* name, const char* systemVersion) {
        ControlSystem* controller = AddController(name);
        hardware.typeIds[controller->GetControllerConfig()] = 0x0F700000;
        if (systemVersion != nullptr) {
            HWLibraryUnit* basic = AddHWLibrary((std::string("Basic_") + name).c_str());
            basic->SetBasicLibrary(true);
            basic->SetBuildVersionText(systemVersion);
            controller->AddHWLibraryReference(basic);
        }
        return controller;
    }
    std::vector<std::string> Applications() const {
        return project_test::NamedVersions(project->GetApplicationList());
    }

    TypedHardware hardware;
};

TEST_F(TestApplications, TheBasicLibrarysSystemVersionChoosesTheCompilerTestKind) {
    struct Case {
        const char* version;
        int32_t kind;
        const char* name;
    };
    const Case cases[] = {{"5.1.0.0", kAppTypeCompilerTest, "CTA_v1"},
                          {"5.1.1.0", kAppTypeCompilerTestAlt, "CTA"},
                          {"6.0.0.0", kAppTypeCompilerTestAlt, "CTA"},
                          {nullptr, kAppTypeCompilerTestAlt, "CTA"}};
    int n = 0;
    for (const Case& c : cases) {
        ControlSystem* controller = HighIntegrity(("K" + std::to_string(n++)).c_str(), c.version);
        EXPECT_EQ(GetCompilerTestKind(*controller), c.kind) << (c.version ? c.version : "none");
        EXPECT_EQ(CompilerTestBaseName(c.kind), c.name);
    }
}

TEST_F(TestApplications, UniqueNamesCountOnAndCutTheControllersName) {
    EXPECT_EQ(MakeUniqueCompilerTestName(*project, "CTA"), "CTA");
    AddApplication("CTA");
    EXPECT_EQ(MakeUniqueCompilerTestName(*project, "CTA"), "CTA1");
    AddLibrary("CTA1");
    EXPECT_EQ(MakeUniqueCompilerTestName(*project, "CTA"), "CTA2");

    ControlSystem* controller = AddController("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(MakeUniqueVMTTestName(*project, *controller), "VMT_ABCDEFGHIJKLMNOP");
    AddApplication("VMT_ABCDEFGHIJKLMNOP");
    EXPECT_EQ(MakeUniqueVMTTestName(*project, *controller), "VMT_ABCDEFGHIJKLMNO1");
    for (int k = 1; k <= 9; ++k)
        AddApplication(("VMT_ABCDEFGHIJKLMNO" + std::to_string(k)).c_str());
    EXPECT_EQ(MakeUniqueVMTTestName(*project, *controller), "VMT_ABCDEFGHIJKLMN10");
}

TEST_F(TestApplications, AControllerGetsItsCompilerTestOnceAndTheLastOneRetiresIt) {
    ControlSystem* first = HighIntegrity("K1", nullptr);
    first->AddCompilerTestApplication();
    first->AddCompilerTestApplication();
    EXPECT_EQ(storage.created,
              (std::vector<std::string>{"CTA from VexonM_HighIntegrity_TestApplications\\CompilerTest51"}));
    ControlSystem* second = HighIntegrity("K2", nullptr);
    EXPECT_EQ(second->FindCTAApplication(), first->FindCTAApplication());

    // The second controller still needs it.
    ControlSystem* doomed = first;
    project->DeleteController(doomed);
    EXPECT_EQ(Applications(), (std::vector<std::string>{"CTA 1.0-0"}));
    doomed = second;
    project->DeleteController(doomed);
    EXPECT_TRUE(Applications().empty());
    EXPECT_EQ(storage.deleted, (std::vector<std::string>{"K1", "K2", "CTA"}));
}

TEST_F(TestApplications, TheCheckRetiresSurplusApplicationsAndMakesOneAfresh) {
    ControlSystem* controller = HighIntegrity("K1", nullptr);
    bool repaired = false;
    controller->CheckCompilerTestApplication(repaired);
    EXPECT_TRUE(repaired);
    EXPECT_EQ(Applications(), (std::vector<std::string>{"CTA 1.0-0"}));
    ASSERT_EQ(controller->GetMessages(0).Count(), 1u);

    repaired = false;
    controller->CheckCompilerTestApplication(repaired);
    EXPECT_FALSE(repaired);

    // A second one of the same kind: both go, one new comes.
    ApplicationUnit* extra = AddApplication("CTA1");
    extra->SetAppType(kAppTypeCompilerTestAlt);
    project->InsertApplication(extra);
    controller->CheckCompilerTestApplication(repaired);
    EXPECT_TRUE(repaired);
    EXPECT_EQ(Applications(), (std::vector<std::string>{"CTA 1.0-0"}));
}

TEST_F(TestApplications, TheProjectCheckRetiresWhatNoControllerNeeds) {
    ApplicationUnit* old = AddApplication("CTA_v1");
    old->SetAppType(kAppTypeCompilerTest);
    project->InsertApplication(old);
    HighIntegrity("K1", "6.0.0.0");
    AddController("Plain");
    project->CheckCompilerTestApplications();
    EXPECT_EQ(Applications(), (std::vector<std::string>{"CTA 1.0-0"}));
}

} // namespace

// What a new controller brings into the project: only a high-integrity controller brings anything,
// only the first of its kind the compiler-test application, and the self-test library only when the
// application's template brought it.
TEST_F(TestApplications, SafetyDefaultsBringWhatTheProjectLacks) {
    storage.onNewApplication = [this](const CString& name, const CString&) {
        ApplicationUnit* application = AddApplication(name);
        application->SetAppType(kAppTypeCompilerTestAlt);
        if (FindTestLibrary(*project) == nullptr)
            AddLibrary("VMTLib")->SetLibraryFlags(2);
    };
    ControlSystem* standard = AddController("S1");
    SafetyDefaults none = standard->CreateSafetyDefaults();
    EXPECT_EQ(none.library, nullptr);
    EXPECT_EQ(none.application, nullptr);
    EXPECT_TRUE(storage.created.empty());

    SafetyDefaults first = HighIntegrity("K1", nullptr)->CreateSafetyDefaults();
    ASSERT_NE(first.application, nullptr);
    EXPECT_EQ(first.application->GetName(), CString("CTA"));
    ASSERT_NE(first.library, nullptr);
    EXPECT_EQ(first.library->GetName(), CString("VMTLib"));

    SafetyDefaults second = HighIntegrity("K2", nullptr)->CreateSafetyDefaults();
    EXPECT_EQ(second.application, nullptr) << "the project has the application of this kind";
    EXPECT_EQ(second.library, nullptr) << "the library was there before";
}
