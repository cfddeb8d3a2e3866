#pragma once
// Tests only: a small project on the scripted central storage for the engine's deletes, renames and
// inserts, whose calls the tests read back and whose answers they choose.

#include "platform/os/temp_dir_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/task_services_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine_testing {

// The project Plant: library Valves 1.0.0, hardware library IO 1.0.0, applications Mixer and Boiler,
// controller PLC1, on the scripted storage with every answer S_OK.
class ScriptedProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitEngineModel();
        project_testing::InitColorTableOnce();
        ResetStorage();
        project.reset(new Project("Plant", (folder.path() + "/Plant").c_str()));
        project->SetIdentityGUID(backend_testing::Id(1));
        CurrentProject = project.get();
        library = new LibraryUnit("Valves", project->GetDirectory().GetString());
        library->CreateContents();
        library->SetVersion(CVersion(1, 0, 0));
        library->SetIdentityGUID(backend_testing::Id(3));
        project->InsertLibrary(library);
        hwLibrary = new HWLibraryUnit("IO", project->GetDirectory().GetString());
        hwLibrary->SetVersion(CVersion(1, 0, 0));
        hwLibrary->SetIdentityGUID(backend_testing::Id(4));
        project->InsertHWLibrary(hwLibrary);
        mixer = AddApplication("Mixer", 6);
        boiler = AddApplication("Boiler", 5);
        controller = new ControlSystem("PLC1", project->GetDirectory().GetString());
        controller->SetIdentityGUID(backend_testing::Id(7));
        project->InsertControlSystem(controller);
    }
    void TearDown() override {
        CurrentProject = nullptr;
        project.reset();
        ResetStorage();
    }

    ApplicationUnit* AddApplication(const char* name, uint32_t id) {
        auto* application = new ApplicationUnit(name, project->GetDirectory().GetString());
        application->CreateContents();
        application->SetIdentityGUID(backend_testing::Id(id));
        project->AppendApplication(application);
        return application;
    }

    static backend_testing::FakeStorage& Storage() { return ProgramStorage(); }
    static void ResetStorage() {
        Storage().calls.clear();
        Storage().answers.clear();
        Storage().descriptions.clear();
        Storage().deleted = GUID{};
    }
    // The storage's calls that change documents or bracket them, in order.
    static std::vector<std::string> DocumentCalls() {
        static const std::set<std::string> kShown = {
            "CreateTransaction", "CommitTransaction", "CancelTransaction",        "Write",
            "WriteHWType",       "WriteHWUnit",       "WriteSingleControlModule", "Delete",
            "RenameFolder"};
        std::vector<std::string> shown;
        for (const std::string& call : Storage().calls)
            if (kShown.count(call) != 0)
                shown.push_back(call);
        return shown;
    }

    // Runs the operation and expects a SourceError with the code, message and subject.
    static void ExpectRefused(const std::function<void()>& operation, HRESULT code, uint32_t messageId,
                              const CString& subject, const char* what) {
        try {
            operation();
            ADD_FAILURE() << what << ": no error";
        } catch (const SourceError& error) {
            EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), static_cast<uint32_t>(code)) << what;
            EXPECT_EQ(error.GetMessageId(), messageId) << what;
            EXPECT_EQ(error.GetSourceBlock(), subject) << what;
        }
    }

    platform::os::testing::TempDir folder{"engine_operations"};
    project_testing::TestProjectServices services;
    BodiesStandIn translation;
    std::unique_ptr<Project> project;
    LibraryUnit* library = nullptr;
    HWLibraryUnit* hwLibrary = nullptr;
    ApplicationUnit* mixer = nullptr;
    ApplicationUnit* boiler = nullptr;
    ControlSystem* controller = nullptr;
    TavSourceCodeStorage::SourceStorageCore& core = TavSourceCodeStorage::SourceStorageCore::Instance();
};

// While it lives, the task model answers every task with the one stored task.
class TaskModelStandIn final : public OneTaskServices {
public:
    explicit TaskModelStandIn(StoredTaskStandIn* stored) {
        task = stored;
        SetControllerTaskServices(this);
    }
    ~TaskModelStandIn() override { SetControllerTaskServices(nullptr); }
    // The storage never looks into a task: it only hands it to the task model.
    Task* AnyTask() { return reinterpret_cast<Task*>(opaque_); }

private:
    alignas(8) char opaque_[8] = {};
};

} // namespace engine_testing
