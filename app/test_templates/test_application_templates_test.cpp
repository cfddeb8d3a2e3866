// The shipped test applications of high-integrity controllers: the generator writes the golden
// documents, and the build installed the same ones; the storage reads each template back as an
// application of its type code whose program "Program1" declares the channel table's variables; and
// a high-integrity controller gets its virtual-machine test and compiler-test applications made from
// the installed templates.

#include "app/test_templates/test_application_templates.h"

#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/storage_class.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/test_applications.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/vmt_test.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TavSourceCodeStorage::SourceStorageCore;

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every file below the folder by its path relative to it.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::is_directory(folder))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = FileBytes(entry.path());
    return files;
}

// The variables of the program's type as "name:type".
std::vector<std::string> Declared(const ProgInst& program) {
    std::vector<std::string> variables;
    const auto* type = static_cast<const POUType*>(program.GetType());
    if (type == nullptr)
        return variables;
    for (ObjInst* v = type->FirstVariable(); v != nullptr; v = static_cast<ObjInst*>(SuccElem(v)))
        variables.push_back(v->GetName().str() + ":" + v->GetTypeName().str());
    return variables;
}

std::vector<std::string> Expected() {
    std::vector<std::string> variables;
    for (const TestVariable& v : TestProgramVariables())
        variables.push_back(std::string(v.name) + ":" + v.type);
    return variables;
}

// Every controller counts as high-integrity.
class HighIntegrityHardware final : public IHardwareServices {
public:
    HighIntegrityHardware() { SetHardwareServices(this); }
    ~HighIntegrityHardware() override { SetHardwareServices(nullptr); }
    int32_t GetRuntimeElementHWTypeId(void*) override { return 0x0F700000; }
};

// The shipped templates folder made the templates setting, a central storage of the test's own and a
// stored project "Plant" as the current project.
class ShippedTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        InitTemplateWriting();
        const char* former = std::getenv("Templates");
        hadTemplates_ = former != nullptr;
        keptTemplates_ = hadTemplates_ ? former : "";
        ::setenv("Templates", TAVRIN_INSTALLED_TEMPLATES, 1);
        CStorageInterface& storage = CStorageInterface::Instance();
        storage.ReleaseStorage();
        NyStorageLocation location;
        location.path = folder.path() + "/central.db";
        ASSERT_EQ(RegisterNyStorageClass(location), S_OK);
        ASSERT_EQ(storage.ConnectStorage(), S_OK);
        RevokeNyStorageClass();
        project = std::make_unique<Project>("Plant", (folder.path() + "/Plant").c_str());
        former_ = CurrentProject;
        CurrentProject = project.get();
        Quietly([&] { core.Write(static_cast<FileOrganizationUnit*>(project.get()), true); });
    }
    void TearDown() override {
        CurrentProject = former_;
        project.reset();
        CStorageInterface::Instance().ReleaseStorage();
        if (hadTemplates_)
            ::setenv("Templates", keptTemplates_.c_str(), 1);
        else
            ::unsetenv("Templates");
    }
    template <class Work> static std::string Quietly(Work work) {
        testing::internal::CaptureStdout();
        work();
        return testing::internal::GetCapturedStdout();
    }

    platform::os::testing::TempDir folder{"test_templates"};
    SourceStorageCore& core = SourceStorageCore::Instance();
    std::unique_ptr<Project> project;

private:
    Project* former_ = nullptr;
    bool hadTemplates_ = false;
    std::string keptTemplates_;
};

// The generator's documents are byte for byte the golden ones (TAVRIN_UPDATE_GOLDEN=1 writes them
// anew) and those the build installed: fixed identities and times make them the same on every run.
TEST_F(ShippedTemplates, TheWrittenDocumentsAreTheGoldenAndTheInstalledOnes) {
    const std::string made = folder.path() + "/made";
    Quietly([&] { WriteTestApplicationTemplates(made.c_str()); });
    const auto written = FilesBelow(fs::path(made) / kTestApplicationsFolder);
    ASSERT_EQ(written.size(), 2 * TestApplicationTemplates().size()) << "an application and its program each";
    const fs::path golden = fs::path(TAVRIN_TESTDATA_DIR) / kTestApplicationsFolder;
    if (const char* update = std::getenv("TAVRIN_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
        fs::remove_all(golden);
        for (const auto& [name, bytes] : written) {
            fs::create_directories((golden / name).parent_path());
            std::ofstream(golden / name, std::ios::binary) << bytes;
        }
    }
    EXPECT_EQ(written, FilesBelow(golden));
    EXPECT_EQ(written, FilesBelow(fs::path(TAVRIN_INSTALLED_TEMPLATES) / kTestApplicationsFolder))
        << "the installed templates are the generator's";
}

// Each installed template makes an application of its type code, under a new identity, with the one
// program and its variables read from the template's program document.
TEST_F(ShippedTemplates, EachTemplateIsReadBackAsAnApplicationOfItsType) {
    struct Case {
        const char* folder;
        const char* name;
        int32_t stored;
        int32_t reported;
    };
    const Case cases[] = {
        {"VexonM_HighIntegrity_TestApplications\\CompilerTest", "Kiln_CT", 3, 3},
        {"VexonM_HighIntegrity_TestApplications\\CompilerTest51", "Kiln_CT51", 5, 3},
        {"VexonM_HighIntegrity_TestApplications\\VirtualMachineTest", "Kiln_VMT", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string log =
            Quietly([&] { core.NewApplication(c.name, project->GetDirectory(), GUID{}, nullptr, c.folder); });
        ApplicationUnit* application = project->GetApplication(c.name);
        ASSERT_NE(application, nullptr) << log;
        EXPECT_EQ(application->GetStoredAppType(), c.stored);
        EXPECT_EQ(application->GetAppType(), c.reported);
        for (const TestApplicationTemplate& shipped : TestApplicationTemplates())
            EXPECT_NE(application->GetIdentityGUID(), shipped.identity) << "a template lends no identity";
        ProgInst* program = application->FirstProgram();
        ASSERT_NE(program, nullptr) << log;
        EXPECT_EQ(program->GetName(), CString(kTestProgramName));
        EXPECT_EQ(SuccElem(program), nullptr) << "one program only";
        EXPECT_EQ(Declared(*program), Expected()) << log;
    }
    // The program declares every name of the longer channel table, the shorter one's among them.
    EXPECT_EQ(Expected().size(), VMTTestVariableNames().size());
    EXPECT_EQ(Expected()[3], "realio1:RealIO");
    EXPECT_EQ(Expected()[5], "real1:real");
    EXPECT_EQ(Expected().back(), "dwordRes8:dword");
}

// A template folder the installation does not hold makes no application and says so.
TEST_F(ShippedTemplates, AMissingTemplateMakesNoApplication) {
    bool failed = false;
    Quietly([&] {
        try {
            core.NewApplication("Kiln_X", project->GetDirectory(), GUID{}, nullptr,
                                "VexonM_HighIntegrity_TestApplications\\NoSuchTest");
        } catch (const std::exception&) {
            failed = true;
        }
    });
    EXPECT_TRUE(failed);
    EXPECT_EQ(project->GetApplication("Kiln_X"), nullptr);
}

// A high-integrity controller gets its virtual-machine test application connected to it and the
// compiler-test application of its kind, both made by the storage from the installed templates.
TEST_F(ShippedTemplates, AHighIntegrityControllerGetsItsTestApplicationsFromTheShippedTemplates) {
    struct Case {
        const char* controller;
        const char* systemVersion; // of the basic hardware library; null for none
        const char* compilerTest;
        int32_t kind;
    };
    const Case cases[] = {
        {"Kiln", nullptr, "CTA", 5},
        {"Dryer", "5.1.0.0", "CTA_v1", 3},
    };
    HighIntegrityHardware hardware;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        auto* controller = new ControlSystem(c.controller, project->GetDirectory().GetString());
        project->InsertControlSystem(controller);
        if (c.systemVersion != nullptr) {
            auto* basic = new HWLibraryUnit((std::string("Basic_") + c.controller).c_str(),
                                            project->GetDirectory().GetString());
            basic->SetBasicLibrary(true);
            basic->SetBuildVersionText(c.systemVersion);
            project->InsertHWLibrary(basic);
            controller->AddHWLibraryReference(basic);
        }
        ASSERT_TRUE(IsHighIntegrityController(*controller));

        const std::string log = Quietly([&] {
            controller->AddVMTTest();
            controller->AddCompilerTestApplication();
        });
        ApplicationUnit* vmt = CVMTTest(controller).FindApplication();
        ASSERT_NE(vmt, nullptr) << log;
        EXPECT_EQ(vmt->GetName(), CString("VMT_") + c.controller);
        EXPECT_EQ(vmt->GetStoredAppType(), kAppTypeVMTest);
        ASSERT_NE(vmt->FirstProgram(), nullptr);
        EXPECT_EQ(Declared(*vmt->FirstProgram()), Expected());

        ApplicationUnit* compilerTest = FindCompilerTestApplication(*controller);
        ASSERT_NE(compilerTest, nullptr) << log;
        EXPECT_EQ(compilerTest->GetName(), CString(c.compilerTest));
        EXPECT_EQ(compilerTest->GetStoredAppType(), c.kind);
        ASSERT_NE(compilerTest->FirstProgram(), nullptr);
        EXPECT_EQ(Declared(*compilerTest->FirstProgram()), Expected());
    }
}

} // namespace
