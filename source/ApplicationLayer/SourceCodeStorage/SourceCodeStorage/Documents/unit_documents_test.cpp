// The unit documents (types and POUs, hardware types, hardware units, tasks) against a project folder
// of the test's own: their file names and names in messages, a document written and read back, the
// refresh of an unchanged document, the insert from another folder, and damaged documents.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/hw_type_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/hw_unit_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/obj_type_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/task_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/hw_type_source_code_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/obj_type_source_code_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/task_source_code_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <string>

namespace TavSourceCodeStorage {
namespace {

// A task of a controller; while it lives, the task services answer for it (the task is its own
// handle).
class StandInTask final : public IControllerTaskServices {
public:
    StandInTask(ControlSystem* controller, const char* name) : controller_(controller), name_(name) {
        SetControllerTaskServices(this);
    }
    ~StandInTask() override { SetControllerTaskServices(nullptr); }
    CString GetTaskName(void* task) override { return At(task).name_; }
    GUID GetTaskGuid(void*) override {
        return engine_testing::GuidOf("6a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9");
    }
    ControlSystem* GetTaskController(void* task) override { return At(task).controller_; }
    uint64_t GetTaskSaveDate(void* task) override { return At(task).saveDate; }
    int32_t GetTaskSourceCodeStatus(void* task) override { return At(task).status; }
    void SetTaskSourceCodeStatus(void* task, int32_t value) override { At(task).status = value; }
    uint64_t saveDate = 0;
    int32_t status = 0;

private:
    static StandInTask& At(void* task) { return *static_cast<StandInTask*>(task); }
    ControlSystem* controller_;
    CString name_;
};

class StandInHWType final : public IStoredHWType {
public:
    StandInHWType(HWLibraryUnit* library, const char* name) : library_(library), name_(name) {}
    CString GetName() const override { return name_; }
    GUID GetGuid() const override { return engine_testing::GuidOf("7a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9"); }
    HWLibraryUnit* GetHWLibrary() const override { return library_; }
    uint64_t GetSaveDate() const override { return 0; }
    int32_t GetSourceCodeStatus() const override { return status; }
    void SetSourceCodeStatus(int32_t value) override { status = value; }
    int32_t status = 0;

private:
    HWLibraryUnit* library_;
    CString name_;
};

// A unit document as the object XML translation writes it into the writer's text writer.
void WriteUnitBody(XMLTextWriter& writer, const char* root, const char* saveDate) {
    writer.StartDocument();
    writer.StartElementNS(root, kSourceCodeNamespace);
    writer.AddAttribute("Name", "Body");
    writer.AddAttribute("BuildVersion", "6.1.0.0");
    writer.AddAttribute("SaveDate", saveDate);
    writer.AddAttribute("CodePage", "1252");
    writer.EndElement();
}

class UnitDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        FileMode(true);
        application = new ApplicationUnit("App1", (folder.path() + "/Apps").c_str());
        application->CreateContents();
        controller = new ControlSystem("AC1", (folder.path() + "/Controllers").c_str());
        hwLibrary = new HWLibraryUnit("IOLib", (folder.path() + "/HW").c_str());
    }
    void TearDown() override {
        FileMode(false);
        delete application;
        delete controller;
        delete hwLibrary;
    }
    static void FileMode(bool on) {
        CStorageInterface::Instance().ExportInProgress = on;
        CStorageInterface::Instance().TemplateReadInProgress = on;
    }
    template <class Writer, class Object> void WriteBody(Object* object, const char* root, const char* date) {
        Writer writer(object);
        WriteUnitBody(writer.GetTextWriter(), root, date);
        writer.Write(0);
    }

    platform::os::testing::TempDir folder{"engine_unit_documents"};
    ApplicationUnit* application = nullptr;
    ControlSystem* controller = nullptr;
    HWLibraryUnit* hwLibrary = nullptr;
};

TEST_F(UnitDocuments, EachKindIsNamedByFileOrByIdentity) {
    auto* motor = new FBType(engine_testing::Id("Motor"));
    motor->SetGUID(engine_testing::GuidOf("31111111-2222-3333-4444-555555555555"));
    application->GetTypeDefs()->InsertFBType(motor);
    RootModType* root = application->GetRootModType();
    auto* tankType = new SingleModType(engine_testing::Id("Tank"));
    tankType->SetGUID(engine_testing::GuidOf("81111111-2222-3333-4444-555555555555"));
    auto* tank = new CMInst(engine_testing::Id("Tank"));
    tank->SetType(tankType);
    root->AppendCMInst(tank);
    StandInTask fast(controller, "Fast");
    StandInHWType hwType(hwLibrary, "PM/IO:X");
    ::CCO_HWUnit hwUnit;

    EXPECT_EQ(TypeFileName(*motor), CString("Motor.fbt"));
    EXPECT_EQ(HWTypeFileName("PM/IO:X"), CString("PM-IO-X.hwt"));
    EXPECT_EQ(HWTypeFileName("a\\b*c?d&e\"f<g>h|i"), CString("a-b-c-d-e-f-g-h-i.hwt"));
    EXPECT_EQ(HWUnitFileName(hwUnit), CString("HW.hwu"));
    EXPECT_EQ(TaskFileName("Fast"), CString("Fast.tsk"));

    struct Case {
        SourceCodeReader* reader;
        const char* local;
        const char* central;
    };
    ObjTypeSourceCodeReader motorReader(motor), tankReader(tankType);
    TaskSourceCodeReader taskReader(&fast);
    HWTypeSourceCodeReader hwTypeReader(&hwType);
    const std::string tankName = tankType->GetQualifiedName().str();
    const std::string local[] = {motor->GetQualifiedName().str() + " (Motor.fbt)", tankName + " (Tank.smt)",
                                 "AC1.Fast (Fast.tsk)", "IOLib 1.0-0.PM/IO:X (PM-IO-X.hwt)"};
    const std::string central[] = {motor->GetQualifiedName().str() +
                                       " (31111111-2222-3333-4444-555555555555)",
                                   tankName + " (81111111-2222-3333-4444-555555555555)",
                                   "AC1.Fast (6A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9)",
                                   "IOLib 1.0-0.PM/IO:X (7A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9)"};
    SourceCodeReader* readers[] = {&motorReader, &tankReader, &taskReader, &hwTypeReader};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(readers[i]->GetUnitDescription().str(), local[i]);
    FileMode(false);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(readers[i]->GetUnitDescription().str(), central[i]);
    // A writer asks where it writes: the same answers.
    TaskSourceCodeWriter taskWriter(&fast);
    EXPECT_EQ(taskWriter.GetUnitDescription().str(), central[2]);
    FileMode(true);
    EXPECT_EQ(taskWriter.GetUnitDescription().str(), local[2]);
    EXPECT_NE(tankName.find("Tank"), std::string::npos);
}

TEST_F(UnitDocuments, ADocumentIsWrittenReadBackAndNotReadAgainWhileUnchanged) {
    auto* motor = new FBType(engine_testing::Id("Motor"));
    application->GetTypeDefs()->InsertFBType(motor);
    WriteBody<ObjTypeSourceCodeWriter>(motor, "FunctionBlockType", "2003-11-03-15:03:15.416");
    EXPECT_EQ(motor->GetSourceCodeStatus(), kSourceCodeStatusGood);

    motor->SetSourceCodeStatus(0);
    ObjTypeSourceCodeReader reader(motor);
    reader.ReadAndParse();
    ASSERT_TRUE(reader.HasDocument());
    EXPECT_EQ(reader.GetRootElement().Name(), "FunctionBlockType");
    reader.ReleaseDocument();

    bool ok = false;
    motor->SetSaveDate(CStringToDateAndTime("2003-11-03-15:03:15.416", ok));
    ObjTypeSourceCodeReader refresh(motor);
    refresh.ReadChangedAndParse();
    EXPECT_TRUE(refresh.IsUnchanged());
    EXPECT_FALSE(refresh.HasDocument());

    // Tasks and hardware types go the same way under their own kinds.
    StandInTask fast(controller, "Fast");
    WriteBody<TaskSourceCodeWriter>(&fast, "Task", "2004-01-02-03:04:05.006");
    TaskSourceCodeReader taskReader(&fast);
    taskReader.ReadAndParse();
    ASSERT_TRUE(taskReader.HasDocument());
    EXPECT_EQ(taskReader.GetRootElement().Name(), "Task");
    EXPECT_EQ(fast.status, kSourceCodeStatusGood);
    StandInHWType hwType(hwLibrary, "PM/IO:X");
    WriteBody<HWTypeSourceCodeWriter>(&hwType, "HardwareType", "2004-01-02-03:04:05.006");
    HWTypeSourceCodeReader hwTypeReader(&hwType);
    hwTypeReader.ReadAndParse();
    EXPECT_TRUE(hwTypeReader.HasDocument());
}

TEST_F(UnitDocuments, AnInsertReadsTheTypeFromTheGivenLocation) {
    ApplicationUnit* other = new ApplicationUnit("App1", (folder.path() + "/Elsewhere").c_str());
    other->CreateContents();
    auto* source = new FBType(engine_testing::Id("Motor"));
    other->GetTypeDefs()->InsertFBType(source);
    WriteBody<ObjTypeSourceCodeWriter>(source, "FunctionBlockType", "2003-11-03-15:03:15.416");

    auto* motor = new FBType(engine_testing::Id("Motor"));
    motor->SetGUID(source->GUIDRef());
    application->GetTypeDefs()->InsertFBType(motor);
    ObjTypeSourceCodeReader regular(motor);
    testing::internal::CaptureStdout();
    EXPECT_THROW(regular.ReadAndParse(), SourceError) << "not in the application's own folder";
    testing::internal::GetCapturedStdout();
    InsertObjTypeSourceCodeReader insert(motor, other->GetSourceCodePath());
    insert.ReadAndParse();
    ASSERT_TRUE(insert.HasDocument());
    EXPECT_EQ(insert.GetRootElement().Name(), "FunctionBlockType");
    delete other;
}

TEST_F(UnitDocuments, ABadTypeIsNotOverwrittenUnlessForced) {
    auto* motor = new FBType(engine_testing::Id("Motor"));
    application->GetTypeDefs()->InsertFBType(motor);
    motor->SetSourceCodeStatus(kSourceCodeStatusBad);
    testing::internal::CaptureStdout();
    WriteBody<ObjTypeSourceCodeWriter>(motor, "FunctionBlockType", "");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(motor->GetSourceCodeStatus(), kSourceCodeStatusBad);
    ObjTypeSourceCodeReader reader(motor);
    testing::internal::CaptureStdout();
    EXPECT_THROW(reader.ReadAndParse(), SourceError) << "nothing was stored";
    testing::internal::GetCapturedStdout();
}

// Whatever a type's stored text holds: a document or an error with the type's status bad.
TEST_F(UnitDocuments, FuzzTheTypeDocumentReader) {
    auto* motor = new FBType(engine_testing::Id("Motor"));
    application->GetTypeDefs()->InsertFBType(motor);
    XMLTextWriter seed;
    seed.SetIndent(true);
    seed.EnableCheckSum();
    WriteUnitBody(seed, "FunctionBlockType", "2003-11-03-15:03:15.416");
    std::vector<std::string> seeds = {seed.GetText(),
                                      R"(<Task xmlns="TavSourceCodeSchema3_0" Name="T" CodePage="1252"/>)"};
    std::vector<std::string> words = {"<",   ">", "/>", "\"", "<CheckSum Value=\"1\"/>", "BuildVersion",
                                      "&#0;"};
    const CString folderPath = application->GetSourceCodePath();
    testing::internal::CaptureStdout();
    platform::os::testing::MutationFuzzer(seeds, words).Run([&](std::string_view input) {
        CString error;
        FileUtility::writeTextFile(folderPath, "Motor.fbt", std::string(input), nullptr, error);
        motor->SetSourceCodeStatus(0);
        ObjTypeSourceCodeReader reader(motor);
        try {
            reader.ReadAndParse();
            EXPECT_NE(motor->GetSourceCodeStatus(), kSourceCodeStatusBad);
        } catch (const SourceError&) {
            EXPECT_EQ(motor->GetSourceCodeStatus(), kSourceCodeStatusBad);
            EXPECT_FALSE(reader.HasDocument());
        }
    });
    testing::internal::GetCapturedStdout();
}

} // namespace
} // namespace TavSourceCodeStorage
