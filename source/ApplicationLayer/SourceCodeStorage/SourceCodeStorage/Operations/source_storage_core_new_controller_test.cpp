// New controllers on a SQLite central storage of the test's own: made from the template of their
// hardware type, fitted to the chosen processor (and, for a high-integrity controller, its safety
// module and network interface), stored and found again in the storage; refusals leave the project
// and the hardware control-system list as they were.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_parts_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/fou_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/vmt_test.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

constexpr int32_t kStandardType = 0x0F400000;
constexpr int32_t kHighIntegrityType = 0x0F500000;
constexpr int32_t kLoopCheckType = 0x0F800000;

// The hardware side of a new controller: type ids by type, the configuration and the units the top
// unit takes recorded, and the control-system list's entries as names.
class NewControllerHardware final : public controller_testing::RecordedControllerParts,
                                    public IHardwareServices {
public:
    NewControllerHardware() { SetHardwareServices(this); }
    ~NewControllerHardware() override { SetHardwareServices(nullptr); }

    int32_t GetHWTypeId(HWType& type) override { return ids.count(&type) != 0 ? ids[&type] : 0; }
    // A configuration with a top unit of its own, as a real controller type makes.
    bool CreateHWConfiguration(ControlSystem& c, HWType& type) override {
        configuredId = GetHWTypeId(type);
        CCO_HWConfiguration::CreateEmptyHWConfiguration(&c);
        return Of(c).hwConfiguration = true;
    }
    bool InsertHWUnitOfType(ControlSystem&, uint16_t position, HWType& type) override {
        if (ids.count(&type) == 0)
            return false;
        inserted.push_back(std::to_string(position) + ":" + type.GetName().str());
        return true;
    }
    void* DetachControlSysEntry(const CString& name) override {
        if (entries.erase(name.str()) == 0)
            return nullptr;
        detached = name.str();
        return &detached;
    }
    void AttachControlSysEntry(void* entry) override { entries.insert(*static_cast<std::string*>(entry)); }
    void RenameControlSysEntry(const CString& oldName, const CString& newName) override {
        renamedEntry = oldName.str() + ">" + newName.str();
    }
    int32_t RenameAccessVariableTable(ControlSystem&, const CString&) override { return accessVariables; }

    // The model's view: every controller has the configured type.
    void* GetHWConfiguration(CCO_ControllerConfig*) override { return configuredId != 0 ? this : nullptr; }
    int32_t GetConfigurationHWTypeId(void*) override { return configuredId; }

    std::map<HWType*, int32_t> ids;
    int32_t configuredId = 0;
    std::vector<std::string> inserted;
    std::set<std::string> entries;
    std::string detached;
    std::string renamedEntry;
    int32_t accessVariables = 0;
};

// The task lists the build keeps, and the storage calls of the project model's self-test software,
// each noted with whether the engine held its writes back at the time (" WRITTEN" when it did not).
// A new application goes to the engine, which makes it from its template.
class SelfTestModel final : public IControllerTaskServices, public IUnitStorageServices {
public:
    struct FakeTask {
        CString name;
        int32_t kind = 1;
        int32_t interval = 1000;
        int32_t priority = 1;
    };

    explicit SelfTestModel(SourceStorageCore& core) : core_(core) {
        SetControllerTaskServices(this);
        SetUnitStorageServices(this);
    }
    ~SelfTestModel() override {
        SetControllerTaskServices(nullptr);
        SetUnitStorageServices(nullptr);
    }

    std::vector<void*> GetTasks(ControlSystem& controller) override {
        std::vector<void*> list;
        for (FakeTask* task : lists[&controller])
            list.push_back(task);
        return list;
    }
    CString GetTaskName(void* task) override { return At(task).name; }
    int32_t GetTaskKind(void* task) override { return At(task).kind; }
    int32_t GetTaskInterval(void* task) override { return At(task).interval; }
    int32_t GetTaskPriority(void* task) override { return At(task).priority; }
    void* CreateTask(ControlSystem& controller, const CString& name) override {
        FakeTask* task = &owned.emplace_back();
        task->name = name;
        lists[&controller].push_back(task);
        return task;
    }
    void SetTaskName(ControlSystem&, void* task, const CString& name) override { At(task).name = name; }
    void SetTaskKind(void* task, int32_t kind) override { At(task).kind = kind; }
    void SetTaskTiming(ControlSystem&, void* task, int32_t interval, int32_t priority, bool) override {
        At(task).interval = interval;
        At(task).priority = priority;
    }
    std::vector<std::string> TaskNames(ControlSystem& controller) {
        std::vector<std::string> names;
        for (FakeTask* task : lists[&controller])
            names.push_back(task->name.str() + (task->kind == 2 ? "*" : "") + " " +
                            std::to_string(task->interval));
        return names;
    }

    HRESULT StoreController(ControlSystem& controller) override {
        Note("store " + controller.GetName().str());
        core_.Write(&controller, false);
        return S_OK;
    }
    HRESULT WriteApplication(ApplicationUnit& application) override {
        Note("write " + application.GetName().str());
        core_.Write(&application, true);
        return S_OK;
    }
    HRESULT StoreTask(void*) override {
        Note("store task");
        return S_OK;
    }
    HRESULT NewApplicationWithIdentity(const CString& name, const GUID& guid,
                                       const std::vector<std::pair<CString, GUID>>& programs,
                                       const CString& templateFolder) override {
        Note("new " + name.str());
        core_.NewApplicationWithProgramGUIDs(name, guid, ProgramGuidList(programs.begin(), programs.end()),
                                             templateFolder);
        return S_OK;
    }

    std::list<FakeTask> owned;
    std::map<ControlSystem*, std::vector<FakeTask*>> lists;
    std::vector<std::string> calls;

private:
    void Note(const std::string& what) {
        calls.push_back(what + (core_.IsWriteSuppressed() ? "" : " WRITTEN"));
    }
    static FakeTask& At(void* task) { return *static_cast<FakeTask*>(task); }

    SourceStorageCore& core_;
};

// While it lives, an inserted controller's document is read by the plain controller reader.
class PlainControllerReader {
public:
    PlainControllerReader() : kept_(FindContainerReader(ContainerKind::Controller)) {
        RegisterContainerReader(ContainerKind::Controller, [](FileOrganizationUnit* unit) {
            return std::unique_ptr<FOUReader>(new ControllerReader(static_cast<ControlSystem*>(unit)));
        });
    }
    ~PlainControllerReader() { RegisterContainerReader(ContainerKind::Controller, kept_); }

private:
    ContainerReaderMaker kept_;
};

// The standard output written while f runs; an exception passes on after the capture ended.
std::string Quietly(const std::function<void()>& f) {
    testing::internal::CaptureStdout();
    try {
        f();
    } catch (...) {
        std::cerr << testing::internal::GetCapturedStdout();
        throw;
    }
    return testing::internal::GetCapturedStdout();
}

class NewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        SCEntityTracker::SetInstance(&tracker);
        RegisterLibraryReadersAndWriters();
        templates = CString((folder.path() + "/templates").c_str());
        templatesSetting = std::make_unique<engine_testing::TemplatesSetting>(templates.str());
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/central.db");
        project.reset(new Project("Plant", (folder.path() + "/Plant").c_str()));
        project->SetIdentityGUID(backend_testing::Id(1));
        CurrentProject = project.get();
        basic = AddHWLibrary("BasicHwLib", 20, true);
        controllerType = AddType(basic, "VX 400", "1000", kStandardType);
        processor = AddType(basic, "CP 466", "35661572", 1);
        highIntegrityType = AddType(basic, "VX 400 HI", "1001", kHighIntegrityType);
        loopCheckType = AddType(basic, "Loop Check Controller", "1002", kLoopCheckType);
        AddType(basic, "SU 411", "37750801", 2);
        AddType(basic, "SU 412", "37750802", 3);
        profinet = AddHWLibrary("QC620PROFINETHwLib", 21, false);
        AddType(profinet, "QC620", "4000", 4);
        Quietly([&] { core.Write(project.get(), true); });
    }
    void TearDown() override {
        for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
             unit = unit->NextInList())
            delete static_cast<ControlSystem*>(unit)->GetHWConfiguration();
        CurrentProject = nullptr;
        project.reset();
        central.reset();
        SCEntityTracker::SetInstance(nullptr);
        templatesSetting.reset();
    }

    HWLibraryUnit* AddHWLibrary(const char* name, uint32_t id, bool isBasic) {
        auto* library = new HWLibraryUnit(name, project->GetDirectory().GetString());
        library->SetVersion(CVersion(1, 0, 0));
        library->SetIdentityGUID(backend_testing::Id(id));
        library->SetBasicLibrary(isBasic);
        project->InsertHWLibrary(library);
        return library;
    }
    HWType* AddType(HWLibraryUnit* library, const char* name, const char* identifier, int32_t id) {
        auto* type = new HWType(name, identifier);
        HWLibraryContents::InsertHWType(*library, type);
        hardware.ids[type] = id;
        return type;
    }

    // A controller template in its folder below the templates folder: a controller of the template's
    // name with a hardware description, a stale reference to another basic library, the references
    // given and an address.
    void MakeTemplate(int32_t typeId, const std::vector<HWLibraryUnit*>& connected = {}) {
        const CString path = ControllerTemplatePath(typeId);
        const int slash = path.Find('\\');
        const CString target = FileUtility::mergePaths(templates, path.Left(slash));
        FileUtility::createDirectoryPath(target);
        std::unique_ptr<Project> holder(new Project("Templates", target.GetString()));
        CurrentProject = holder.get();
        auto* controller = new ControlSystem(path.Mid(slash + 1).GetString(), target.GetString());
        controller->SetIdentityGUID(backend_testing::Id(80));
        controller->SetSystemIdentity("172.16.9.9");
        auto* stale = new HWLibraryRef();
        stale->SetName("LoopCheckHwLib");
        stale->SetVersion(CVersion(1, 0, 0), true);
        controller->InsertHWLibraryRef(stale);
        for (HWLibraryUnit* library : connected) {
            auto* reference = new HWLibraryRef();
            reference->SetName(library->GetName());
            reference->SetVersion(library->GetVersion(), true);
            reference->SetGUID(library->GetIdentityGUID());
            controller->InsertHWLibraryRef(reference);
        }
        hardware.Of(*controller).hwConfiguration = true;
        hardware.Of(*controller).hwDescription = backend_testing::Id(81);
        holder->InsertControlSystem(controller);
        Quietly([&] { core.Export(controller, target); });
        CurrentProject = project.get();
    }

    // The stored controller document of the project, as text; empty when the storage has none.
    std::string StoredDocument(const CString& name, const GUID& guid) {
        std::unique_ptr<Project> other(new Project("Plant", project->GetDirectory().GetString()));
        other->SetIdentityGUID(project->GetIdentityGUID());
        ControlSystem* controller = new ControlSystem(name.GetString(), other->GetDirectory().GetString());
        controller->SetIdentityGUID(guid);
        other->InsertControlSystem(controller);
        CurrentProject = other.get();
        std::u16string text;
        bool unchanged = false;
        try {
            FOUSourceCodeReader reader(controller);
            reader.ReadFromStorage(0, text, unchanged);
        } catch (const SourceError&) {
            text.clear();
        }
        CurrentProject = project.get();
        return std::string(text.begin(), text.end());
    }

    // The virtual-machine test's application template: an application of type 2.
    void MakeTestApplicationTemplate() {
        const CString target = FileUtility::mergePaths(templates, "VexonM_HighIntegrity_TestApplications");
        FileUtility::createDirectoryPath(target);
        std::unique_ptr<Project> holder(new Project("Templates", target.GetString()));
        CurrentProject = holder.get();
        auto* application = new ApplicationUnit("VirtualMachineTest", target.GetString());
        application->CreateContents();
        application->SetIdentityGUID(backend_testing::Id(82));
        application->SetAppType(kAppTypeVMTest);
        holder->AppendApplication(application);
        Quietly([&] { core.Export(application, target); });
        CurrentProject = project.get();
    }

    // An ordinary controller stored with its hardware tree's top unit (which the storage lists beside
    // it), then taken out of the model; its identity.
    GUID StoreOrdinaryControllerOutsideTheModel(const char* name) {
        core.NewController(name, "", GUID{}, "", controllerType, nullptr);
        ControlSystem* stored = project->GetControlSystem(name);
        const GUID guid = stored->GetIdentityGUID();
        CStorageInterface& storage = CStorageInterface::Instance();
        EXPECT_EQ(storage.CreateTransaction(), S_OK);
        HWUnitDocument top;
        top.parent = top.controller = guid;
        top.unit = backend_testing::Id(83);
        top.fileName = "HW.hwu";
        CString text = "<?xml version=\"1.0\"?><HWUnit xmlns=\"TavSourceCodeSchema3_0\"/>";
        storage.WriteHWUnit(top, text, 0);
        EXPECT_EQ(storage.CommitTransaction(), S_OK);
        TakeOut(stored);
        delete stored->GetHWConfiguration();
        delete stored;
        return guid;
    }

    // The applications the storage lists for the project, by name.
    std::vector<std::string> StoredApplications() {
        std::list<StoredUnitRecord> applications;
        CStorageInterface::Instance().ListApplications(project->GetIdentityGUID(), applications);
        std::vector<std::string> names;
        for (const StoredUnitRecord& record : applications)
            names.push_back(record.name.str());
        return names;
    }

    std::vector<std::string> HWLibraryNames(ControlSystem* controller) {
        std::vector<std::string> names;
        for (HWLibraryRef* ref = controller->FirstHWLibraryRef(); ref != nullptr;
             ref = static_cast<HWLibraryRef*>(SuccElem(ref)))
            names.push_back(ref->GetName().str());
        return names;
    }

    size_t ControllerCount() {
        size_t count = 0;
        for (FileOrganizationUnit* unit = project->FirstControlSystem(); unit != nullptr;
             unit = unit->NextInList())
            ++count;
        return count;
    }

    platform::os::testing::TempDir folder{"engine_new_controller"};
    CString templates;
    std::unique_ptr<engine_testing::TemplatesSetting> templatesSetting;
    engine_testing::StubEntityTracker tracker;
    std::unique_ptr<engine_testing::CentralStorageInPlace> central;
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn bodies;
    NewControllerHardware hardware;
    SourceStorageCore& core = SourceStorageCore::Instance();
    std::unique_ptr<Project> project;
    HWLibraryUnit* basic = nullptr;
    HWType* controllerType = nullptr;
    HWType* processor = nullptr;
    HWType* highIntegrityType = nullptr;
    HWType* loopCheckType = nullptr;
    HWLibraryUnit* profinet = nullptr;
};

TEST_F(NewControllerTest, TheHardwareTypeIdChoosesTheTemplate) {
    const std::map<int32_t, std::string> cases = {
        {0x0F100000, "VexonC\\Controller_1"},
        {0x0F400011, "VexonDulvo\\Controller_1"},
        {0x0F400012, "VexonDulvo\\Controller_1"},
        {0x0F500000, "VexonM_HighIntegrity_QT541\\Controller_1"},
        {0x0F800000, "LoopCheckController\\LoopCheck_1"},
        {0x0F400001, ""},
        {0, ""},
    };
    for (const auto& [id, path] : cases)
        EXPECT_EQ(ControllerTemplatePath(id).str(), path) << std::hex << id;
}

TEST_F(NewControllerTest, ANewControllerIsMadeFromItsTemplateStoredAndFoundAgain) {
    MakeTemplate(kStandardType);
    hardware.entries = {"Controller_1"};
    const std::string log = Quietly(
        [&] { core.NewController("C7", "/elsewhere", GUID{}, "172.16.5.1", controllerType, processor); });
    ControlSystem* made = project->GetControlSystem("C7");
    ASSERT_NE(made, nullptr) << log;
    EXPECT_EQ(made->GetName(), CString("C7"));
    EXPECT_EQ(made->GetDirectory(), project->GetDirectory()) << "the directory argument is not used";
    EXPECT_NE(made->GetIdentityGUID(), GUID{});
    EXPECT_EQ(made->GetSystemIdentity(), CString("172.16.5.1"));
    // The stale basic library of the template gives way to the type's library.
    EXPECT_EQ(HWLibraryNames(made), std::vector<std::string>{"BasicHwLib"});
    EXPECT_EQ(made->GetBasicHWLibrary(), basic);
    // A standard controller takes its processor only, whatever the processor is.
    EXPECT_EQ(hardware.inserted, std::vector<std::string>{"0:CP 466"});
    // The template's entry was out of the list while the controller was made, and is back.
    EXPECT_EQ(hardware.detached, "Controller_1");
    EXPECT_EQ(hardware.entries.count("Controller_1"), 1u);
    EXPECT_EQ(hardware.renamedEntry, "Controller_1>C7");
    EXPECT_EQ(hardware.Of(*made).hwDescription, GUID{}) << "the hardware made for the type stays";

    const std::string stored = StoredDocument("C7", made->GetIdentityGUID());
    ASSERT_FALSE(stored.empty()) << log;
    EXPECT_NE(stored.find("Name=\"C7\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("ConnectedHardwareLibrary Name=\"BasicHwLib\""), std::string::npos) << stored;
    EXPECT_EQ(stored.find("LoopCheckHwLib"), std::string::npos) << stored;
    std::list<StoredUnitRecord> controllers;
    CStorageInterface::Instance().ListControllers(project->GetIdentityGUID(), controllers);
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers.front().guid, made->GetIdentityGUID());
}

TEST_F(NewControllerTest, TheTemplatesOwnNameRenamesNothingAndAGivenIdentityIsKept) {
    MakeTemplate(kStandardType);
    hardware.accessVariables = 5010;
    const std::string log = Quietly([&] {
        core.NewController("Controller_1", "", backend_testing::Id(44), "", controllerType, nullptr);
    });
    ControlSystem* made = project->GetControlSystem("Controller_1");
    ASSERT_NE(made, nullptr) << log;
    EXPECT_EQ(made->GetIdentityGUID(), backend_testing::Id(44));
    EXPECT_EQ(hardware.renamedEntry, "");
    EXPECT_EQ(log.find("Failed to set final access variables name"), std::string::npos);
    EXPECT_TRUE(hardware.inserted.empty()) << "no processor, no unit";
    EXPECT_EQ(made->GetSystemIdentity(), CString("172.16.9.9")) << "the template's address stays";

    // Another name with a failing access-variable table is still made, with the warning.
    const std::string warned =
        Quietly([&] { core.NewController("C8", "", GUID{}, "", controllerType, nullptr); });
    EXPECT_NE(project->GetControlSystem("C8"), nullptr);
    EXPECT_NE(warned.find("Failed to set final access variables name in new controller C8."),
              std::string::npos)
        << warned;
}

TEST_F(NewControllerTest, AHighIntegrityControllerTakesTheSafetyModuleOfItsProcessor) {
    struct Case {
        int32_t type;
        const char* processor;
        const char* name;
        std::vector<std::string> inserted;
    };
    auto* hiProcessor = AddType(basic, "CP 465", "37761798", 5);
    auto* otherProcessor = AddType(basic, "CP 467", "37761802", 6);
    const std::map<std::string, HWType*> processors = {
        {"37761798", hiProcessor}, {"37761802", otherProcessor}, {"35661572", processor}};
    const std::vector<Case> cases = {
        {kHighIntegrityType, "37761798", "H1", {"0:CP 465", "1:SU 411"}},
        {kHighIntegrityType, "37761802", "H2", {"0:CP 467", "1:SU 412"}},
        {kHighIntegrityType, "35661572", "H3", {"0:CP 466", "1:SU 412", "2:QC620"}},
        {kStandardType, "35661572", "S1", {"0:CP 466"}},
    };
    // Both templates connect the network interface's library.
    MakeTemplate(kHighIntegrityType, {profinet});
    MakeTemplate(kStandardType, {profinet});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hardware.inserted.clear();
        HWType* type = c.type == kStandardType ? controllerType : highIntegrityType;
        testing::internal::CaptureStdout();
        try {
            core.NewController(c.name, "", GUID{}, "", type, processors.at(c.processor));
        } catch (const SourceError& error) {
            ADD_FAILURE() << error.GetNativeMessage().str();
        }
        const std::string log = testing::internal::GetCapturedStdout();
        ControlSystem* made = project->GetControlSystem(c.name);
        ASSERT_NE(made, nullptr) << log;
        EXPECT_EQ(hardware.inserted, c.inserted) << log;
    }
}

TEST_F(NewControllerTest, ALoopCheckControllerWithoutAddressGetsTheDefaultUnchecked) {
    MakeTemplate(kLoopCheckType);
    const std::string log =
        Quietly([&] { core.NewController("LC", "", GUID{}, "", loopCheckType, processor); });
    ControlSystem* made = project->GetControlSystem("LC");
    ASSERT_NE(made, nullptr) << log;
    EXPECT_NE(made->GetSystemIdentity(), CString("172.16.9.9")) << "the template's address gives way";
}

TEST_F(NewControllerTest, RefusalsLeaveTheProjectAndTheListAsTheyWere) {
    MakeTemplate(kStandardType);
    Quietly([&] { core.NewController("C7", "", backend_testing::Id(44), "", controllerType, nullptr); });
    auto* orphan = new HWType("Orphan", "9");
    hardware.ids[orphan] = kStandardType;
    std::unique_ptr<HWType> ownedOrphan(orphan);
    struct Case {
        const char* what;
        const char* name;
        GUID guid;
        HWType* type;
        HRESULT code;
    };
    const std::vector<Case> cases = {
        {"name in other letter case", "c7", GUID{}, controllerType, static_cast<HRESULT>(0x8004ABB7)},
        {"identity in use", "C9", backend_testing::Id(44), controllerType, static_cast<HRESULT>(0x8004ABB7)},
        {"type without library", "C9", GUID{}, orphan, static_cast<HRESULT>(0x8004ABB8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hardware.entries = {"Controller_1"};
        const size_t before = ControllerCount();
        HRESULT code = S_OK;
        testing::internal::CaptureStdout();
        try {
            core.NewController(c.name, "", c.guid, "", c.type, nullptr);
        } catch (const SourceError& error) {
            code = error.GetCode();
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(ControllerCount(), before);
        EXPECT_EQ(project->GetControlSystem("C9"), nullptr);
        EXPECT_EQ(hardware.entries.count("Controller_1"), 1u) << "the entry is back in the list";
    }
}

// A high-integrity controller, new or inserted, gets its virtual-machine test (task and connected
// application) while the engine holds its writes back; what the test made is stored once, with the
// controller. An ordinary controller gets nothing.
TEST_F(NewControllerTest, AHighIntegrityControllerGetsItsVirtualMachineTestStoredWithIt) {
    MakeTemplate(kHighIntegrityType);
    MakeTemplate(kStandardType);
    MakeTestApplicationTemplate();
    SelfTestModel model(core);
    PlainControllerReader reader;
    struct Case {
        const char* name;
        bool insert;
        bool highIntegrity;
    };
    const Case cases[] = {
        {"H1", false, true},
        {"S1", false, false},
        {"H2", true, true},
        {"S2", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.calls.clear();
        const int32_t applications = project->GetApplicationCount();
        const std::string log = Quietly([&] {
            if (!c.insert) {
                core.NewController(c.name, "", GUID{}, "",
                                   c.highIntegrity ? highIntegrityType : controllerType, nullptr);
                return;
            }
            // A stored ordinary controller, out of the model, comes back of the case's type.
            const GUID guid = StoreOrdinaryControllerOutsideTheModel(c.name);
            ASSERT_TRUE(model.calls.empty());
            hardware.configuredId = c.highIntegrity ? kHighIntegrityType : kStandardType;
            core.InsertController(c.name, "", guid);
        });
        ControlSystem* made = project->GetControlSystem(c.name);
        ASSERT_NE(made, nullptr) << log;
        ApplicationUnit* test = CVMTTest(made).FindApplication();
        const std::string testName = std::string("VMT_") + c.name;
        if (!c.highIntegrity) {
            EXPECT_TRUE(model.TaskNames(*made).empty());
            EXPECT_EQ(test, nullptr);
            EXPECT_EQ(project->GetApplicationCount(), applications);
            EXPECT_TRUE(model.calls.empty()) << model.calls.front();
            continue;
        }
        EXPECT_EQ(model.TaskNames(*made), std::vector<std::string>{"VMT* 900"});
        ASSERT_NE(test, nullptr) << log;
        EXPECT_EQ(test->GetName().str(), testName);
        EXPECT_EQ(test->GetAppType(), kAppTypeVMTest);
        // Every storage call of the test came while the engine held its writes back.
        EXPECT_NE(std::find(model.calls.begin(), model.calls.end(), "new " + testName), model.calls.end());
        EXPECT_NE(std::find(model.calls.begin(), model.calls.end(), std::string("store ") + c.name),
                  model.calls.end());
        for (const std::string& call : model.calls)
            EXPECT_EQ(call.find("WRITTEN"), std::string::npos) << call;
        // Then the application was stored once and the controller's document refers to it.
        const std::vector<std::string> stored = StoredApplications();
        EXPECT_EQ(std::count(stored.begin(), stored.end(), testName), 1);
        const std::string document = StoredDocument(c.name, made->GetIdentityGUID());
        EXPECT_NE(document.find(testName), std::string::npos) << document;
    }
}

// The task translation refuses every task document.
class RefusedTaskDocuments final : public WriteModelServices {
public:
    RefusedTaskDocuments() { SetWriteModelServices(this); }
    ~RefusedTaskDocuments() { SetWriteModelServices(nullptr); }
    HRESULT GetTask(void*, ControlSystem&, const WriteTranslationOptions&, XMLTextWriter&,
                    CString& errorText) override {
        errorText = "The task is refused";
        return E_FAIL;
    }
};

// When the controller's store fails, the virtual-machine test made for it leaves the project with the
// controller, and the storage keeps nothing of it.
TEST_F(NewControllerTest, AFailedStoreTakesTheVirtualMachineTestOutWithTheController) {
    MakeTemplate(kHighIntegrityType);
    MakeTemplate(kStandardType);
    MakeTestApplicationTemplate();
    SelfTestModel model(core);
    PlainControllerReader reader;
    struct Case {
        const char* name;
        bool insert;
    };
    const Case cases[] = {{"H1", false}, {"H2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hardware.configuredId = kStandardType;
        GUID guid{};
        if (c.insert)
            Quietly([&] { guid = StoreOrdinaryControllerOutsideTheModel(c.name); });
        const int32_t applications = project->GetApplicationCount();
        RefusedTaskDocuments refused;
        hardware.configuredId = kHighIntegrityType;
        testing::internal::CaptureStdout();
        EXPECT_THROW(c.insert ? core.InsertController(c.name, "", guid)
                              : core.NewController(c.name, "", GUID{}, "", highIntegrityType, nullptr),
                     SourceError);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(project->GetControlSystem(c.name), nullptr) << log;
        const std::string testName = std::string("VMT_") + c.name;
        EXPECT_EQ(project->GetApplication(testName.c_str()), nullptr);
        EXPECT_EQ(project->GetApplicationCount(), applications);
        const std::vector<std::string> stored = StoredApplications();
        EXPECT_EQ(std::count(stored.begin(), stored.end(), testName), 0);
    }
}

} // namespace
} // namespace TavSourceCodeStorage
