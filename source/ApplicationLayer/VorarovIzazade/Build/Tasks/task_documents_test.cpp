#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_tasks.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task.h"
#include "source/ApplicationLayer/VorarovIzazade/Build/Tasks/task_model_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Controllers are real here: they are open, unprotected and nobody holds them.
class ControllerProjectModel : public oitest::FakeProjectModel {
public:
    bool IsOpen(FileOrganizationUnit*) override { return true; }
    bool IsProtectionLocked(FileOrganizationUnit*) override { return false; }
};

class FreeStorage : public oitest::FakeStorage {
public:
    void ReserveUnit(FileOrganizationUnit*) override {}
    OIReservationState GetReservationState(Reservable*) override { return OIReservationState::NotReserved; }
};

// Every controller answers the loop-check controller's hardware type.
class LoopCheckHardware : public IHardwareServices {
public:
    LoopCheckHardware() { SetHardwareServices(this); }
    ~LoopCheckHardware() override { SetHardwareServices(nullptr); }
    int32_t GetRuntimeElementHWTypeId(void*) override { return kLoopCheckControllerTypeId; }
};

HRESULT gRenameResult = S_OK;
CString gRenamedFrom;

HRESULT RecordRename(Task*, const CString& oldName, CString& text) {
    gRenamedFrom = oldName;
    text = "the storage failed";
    return gRenameResult;
}

class TaskDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oitest::UseRuntimeAndEnglishTexts();
        SetOIProjectModel(&model);
        SetOIStorageServices(&storage);
        oitest::RegisterTestSchemas();
        RegisterTaskModelWithOpenInterface();
        model.controllers["c1"] = controller.get();
        model.controllers["c2"] = other.get();
        scope.SetUseGuids(true);
    }
    void TearDown() override {
        FreeTaskControlSystem(*controller);
        FreeTaskControlSystem(*other);
        SetOITaskModel(nullptr);
        SetOITaskStorageRenamer(nullptr);
        SetOIProjectModel(nullptr);
        SetOIStorageServices(nullptr);
    }

    std::string Get(const char* path) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetTask(&scope, CString(path), writer), S_OK) << scope.GetMessage().GetString();
        return writer.GetText();
    }

    // A task document with the attributes given after the required ones.
    static CString Document(const std::string& attributes, const char* ns = "TavOpenIFSchema3_0") {
        return CString(("<Task xmlns=\"" + std::string(ns) +
                        "\" Name=\"X\" IntervalTime=\"500\" Priority=\"2\" " + attributes + "/>")
                           .c_str());
    }

    ControllerProjectModel model;
    FreeStorage storage;
    OpenIF scope{false};
    std::unique_ptr<ControlSystem> controller = std::make_unique<ControlSystem>("C1", "");
    std::unique_ptr<ControlSystem> other = std::make_unique<ControlSystem>("C2", "");
};

// The golden document is read into a new task of another controller and written again byte for byte.
TEST_F(TaskDocumentsTest, ATaskDocumentMakesTheSameDocumentAgain) {
    const std::string golden = oitest::ReadTestData("task.xml");
    ASSERT_EQ(NewTask(&scope, "Fast", controller.get(), CString(golden.c_str())), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Get("C1.Fast"), golden);

    ASSERT_EQ(NewTask(&scope, "Fast", other.get(), ""), S_OK);
    ASSERT_EQ(SetTask(&scope, "c2.FAST", CString(Get("C1.Fast").c_str())), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Get("C2.Fast"), golden);
}

TEST_F(TaskDocumentsTest, TasksListsEveryTaskOrOneByName) {
    ASSERT_EQ(NewTask(&scope, "Slow", controller.get(), Document("Priority=\"3\"")), OI_E_XML);
    ASSERT_EQ(NewTask(&scope, "Slow", controller.get(), Document("")), S_OK);
    ASSERT_EQ(NewTask(&scope, "Fast", controller.get(), ""), S_OK);
    OITask component(&scope);
    XMLTextWriter all;
    WriteTasks(all, component, "", controller.get());
    EXPECT_EQ(all.GetText().find("<Tasks>"), 0u);
    // A new task without content is appended, not placed.
    EXPECT_LT(all.GetText().find("Name=\"Slow\""), all.GetText().find("Name=\"Fast\""));
    XMLTextWriter one;
    WriteTasks(one, component, "slow", controller.get());
    EXPECT_EQ(one.GetText().find("<Task "), 0u);
    XMLTextWriter none;
    try {
        WriteTasks(none, component, "Medium", controller.get());
        ADD_FAILURE() << "no error for a missing task";
    } catch (const OpenIFError& error) {
        EXPECT_EQ(error.GetCode(), OI_E_DOESNTEXIST);
        EXPECT_NE(error.GetMessage().Find("Medium"), -1);
    }
}

TEST_F(TaskDocumentsTest, PathsOfOtherThanTwoItemsFailBeforeAnyLookup) {
    ASSERT_EQ(NewTask(&scope, "T1", controller.get(), ""), S_OK);
    for (const char* path : {"C1.T1.X", "T1", "", "C9.T1", "C1.T9"}) {
        XMLTextWriter writer;
        EXPECT_EQ(GetTask(&scope, CString(path), writer), OI_E_PATH) << path;
        EXPECT_TRUE(writer.GetText().empty());
        EXPECT_EQ(SetTask(&scope, CString(path), Document("")), OI_E_PATH) << path;
    }
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgBadPath));
    EXPECT_NE(FindTaskByPath("c1.t1"), nullptr);
    EXPECT_EQ(FindTaskByPath("C1."), nullptr);
}

TEST_F(TaskDocumentsTest, AFailedNewTaskLeavesNoTaskBehind) {
    EXPECT_EQ(NewTask(&scope, "T1", nullptr, ""), OI_E_DOESNTEXIST);
    const CString wrongRoot = "<Tasks xmlns=\"TavOpenIFSchema3_0\"/>";
    EXPECT_EQ(NewTask(&scope, "T1", controller.get(), wrongRoot), OI_E_XML);
    EXPECT_EQ(FindTaskByName(*controller, "T1"), nullptr);
    // The schema refuses an attribute of the storage's form and a priority above 5.
    EXPECT_EQ(NewTask(&scope, "T1", controller.get(), Document("Type=\"Normal\"")), OI_E_XML);
    EXPECT_EQ(NewTask(&scope, "T1", controller.get(),
                      CString("<Task xmlns=\"TavOpenIFSchema3_0\" Name=\"X\" "
                              "IntervalTime=\"5\" Priority=\"6\"/>")),
              OI_E_XML);
    EXPECT_EQ(FindTaskByName(*controller, "T1"), nullptr);
    EXPECT_EQ(NewTask(&scope, "1T", controller.get(), ""), E_FAIL);
    ASSERT_EQ(NewTask(&scope, "T1", controller.get(), ""), S_OK);
    EXPECT_EQ(NewTask(&scope, "t1", controller.get(), ""), E_FAIL);
}

TEST_F(TaskDocumentsTest, APriorityZeroTakenElsewhereFailsAndKeepsTheTask) {
    ASSERT_EQ(
        NewTask(
            &scope, "Zero", controller.get(),
            CString("<Task xmlns=\"TavOpenIFSchema3_0\" Name=\"Zero\" IntervalTime=\"5\" Priority=\"0\"/>")),
        S_OK);
    ASSERT_EQ(NewTask(&scope, "Other", controller.get(), Document("")), S_OK);
    EXPECT_EQ(
        SetTask(
            &scope, "C1.Other",
            CString("<Task xmlns=\"TavOpenIFSchema3_0\" Name=\"Other\" IntervalTime=\"7\" Priority=\"0\"/>")),
        OI_E_PATH);
    Task* task = FindTaskByName(*controller, "Other");
    EXPECT_EQ(task->GetTaskPriority(), 2);
    EXPECT_EQ(task->GetTaskInterval(), 500);
}

// On a loop-check controller a normal task runs at 1000 ms at the fastest; a VMT task and the
// storage's reading are left alone.
TEST_F(TaskDocumentsTest, LoopCheckControllersSlowNormalTasksDown) {
    LoopCheckHardware hardware;
    ASSERT_EQ(NewTask(&scope, "Normal", controller.get(),
                      CString("<Task xmlns=\"TavOpenIFSchema3_0\" Name=\"N\" "
                              "IntervalTime=\"500\" Priority=\"1\"/>")),
              S_OK);
    EXPECT_EQ(FindTaskByName(*controller, "Normal")->GetTaskInterval(), 1000);
    ASSERT_EQ(NewTask(&scope, "Test", controller.get(), ""), S_OK);
    FindTaskByName(*controller, "Test")->SetTaskKind(kTaskKindVMT);
    ASSERT_EQ(SetTask(&scope, "C1.Test",
                      CString("<Task xmlns=\"TavOpenIFSchema3_0\" Name=\"T\" "
                              "IntervalTime=\"500\" Priority=\"1\"/>")),
              S_OK);
    EXPECT_EQ(FindTaskByName(*controller, "Test")->GetTaskInterval(), 500);
    OpenIF storageScope(true);
    oitest::RegisterLaxSourceCodeSchema();
    EXPECT_EQ(ReadStoredTask(&storageScope, "Normal", controller.get(),
                             Document("Offset=\"0\"", "TavSourceCodeSchema3_0")),
              S_OK);
    oitest::RegisterTestSchemas();
    EXPECT_EQ(FindTaskByName(*controller, "Normal")->GetTaskInterval(), 500);
}

TEST_F(TaskDocumentsTest, TheStoragesFormReadsItsOwnAttributes) {
    ASSERT_EQ(NewTask(&scope, "T1", controller.get(), ""), S_OK);
    Task* task = FindTaskByName(*controller, "T1");
    OpenIF storageScope(true);
    const CString stored = Document("TaskSILLevel=\"1\" Type=\"VMT\" SaveDate=\"2024-02-03-04:05:06.007\" "
                                    "ChangeTime=\"\" Guid=\"0A1B2C3D-0000-1111-2222-333344445555\"",
                                    "TavSourceCodeSchema3_0");
    oitest::RegisterLaxSourceCodeSchema();
    EXPECT_EQ(ReadStoredTask(&storageScope, "t1", controller.get(), stored), S_OK)
        << storageScope.GetMessage().GetString();
    oitest::RegisterTestSchemas();
    EXPECT_EQ(task->GetTaskSIL(), 1);
    EXPECT_EQ(task->GetTaskKind(), kTaskKindVMT);
    EXPECT_NE(task->GetTaskSaveDate(), 0u);
    EXPECT_EQ(task->GetTaskChangeTime(), 0u);

    XMLTextWriter writer;
    EXPECT_EQ(GetTask(&storageScope, "T1", controller.get(), writer), S_OK);
    const std::string text = writer.GetText();
    EXPECT_NE(text.find("Type=\"VMT\""), std::string::npos);
    EXPECT_NE(text.find("SaveDate=\"2024-02-03-04:05:06.007\""), std::string::npos);
    EXPECT_NE(text.find("Guid=\"0A1B2C3D-0000-1111-2222-333344445555\""), std::string::npos);
    task->SetTaskKind(0);
    XMLTextWriter noType;
    EXPECT_EQ(GetTask(&storageScope, "T1", controller.get(), noType), S_OK);
    EXPECT_EQ(noType.GetText().find("Type="), std::string::npos);
    XMLTextWriter openIF;
    EXPECT_EQ(GetTask(&scope, "C1.T1", openIF), S_OK);
    EXPECT_EQ(openIF.GetText().find("Type="), std::string::npos);
}

TEST_F(TaskDocumentsTest, RenameChecksTheNameAndTellsTheStorage) {
    ASSERT_EQ(NewTask(&scope, "T1", controller.get(), ""), S_OK);
    ASSERT_EQ(NewTask(&scope, "T2", controller.get(), ""), S_OK);
    SetOITaskStorageRenamer(RecordRename);
    EXPECT_EQ(RenameTask(&scope, "C1.T1", "t1"), OI_E_ALREADYEXIST);
    EXPECT_EQ(RenameTask(&scope, "C1.T1", "T2"), OI_E_ALREADYEXIST);
    EXPECT_EQ(RenameTask(&scope, "C1.T1", CString(std::string(26, 'a').c_str())), OI_E_NAME);
    EXPECT_EQ(RenameTask(&scope, "C1.T1.X", "T3"), OI_E_PATH);
    EXPECT_EQ(RenameTask(&scope, "C9.T1", "T3"), OI_E_PATH);
    EXPECT_EQ(RenameTask(&scope, "C1.T9", "T3"), OI_E_PATH);
    gRenameResult = S_OK;
    EXPECT_EQ(RenameTask(&scope, "C1.T1", "T3"), S_OK);
    EXPECT_EQ(gRenamedFrom, "T1");
    EXPECT_NE(FindTaskByName(*controller, "T3"), nullptr);
    // A failing storage keeps the new name in the model.
    gRenameResult = E_FAIL;
    EXPECT_EQ(RenameTask(&scope, "C1.T3", "T4"), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), "the storage failed");
    EXPECT_NE(FindTaskByName(*controller, "T4"), nullptr);
}

TEST_F(TaskDocumentsTest, SystemIdentityIsABareText) {
    controller->SetSystemIdentity("172.16.84.1");
    XMLTextWriter writer;
    EXPECT_EQ(GetSystemIdentity(&scope, controller.get(), writer), S_OK);
    EXPECT_EQ(writer.GetText(), "172.16.84.1");
    XMLTextWriter none;
    EXPECT_EQ(GetSystemIdentity(&scope, nullptr, none), OI_E_DOESNTEXIST);
    EXPECT_TRUE(none.GetText().empty());
}

// Mutated documents are read or refused, never more; a refused one leaves the task as it was.
TEST_F(TaskDocumentsTest, FuzzedTaskDocumentsAreReadOrRefused) {
    ASSERT_EQ(NewTask(&scope, "T", controller.get(), ""), S_OK);
    Task* task = FindTaskByName(*controller, "T");
    platform::os::testing::MutationFuzzer fuzzer(
        {oitest::ReadTestData("task.xml")}, {"<", ">", "/>", "\"", "Priority=\"0\"", "TaskSILLevel=\"SIL3\"",
                                             "OutputUpdate=\"first\"", "-1", "99999999999"});
    size_t read = 0;
    fuzzer.MaxSize(8 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        const int32_t interval = task->GetTaskInterval();
        if (SetTask(&scope, "C1.T", CString(std::string(input).c_str())) == S_OK) {
            ++read;
            EXPECT_GE(task->GetTaskOffset(), 0);
            EXPECT_LE(task->GetTaskOffset(), task->GetTaskInterval());
            EXPECT_LE(task->GetTaskPriority(), 5);
        } else {
            EXPECT_EQ(task->GetTaskInterval(), interval);
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
