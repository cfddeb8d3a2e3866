#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/vmt_test.h"

#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/test_applications.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operations_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_unit_message.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vmt_test_cases {

// The 40 names the channels of the fake test I/O unit are typed by.
const char* const kTableA[] = {"dintSteps", "dint1",     "dint2",     "realio1",    "realio2",   "real1",
                               "real2",     "bool1",     "bool2",     "dword1",     "dword2",    "dintRes1",
                               "dintRes2",  "dintRes3",  "dintRes4",  "dintRes5",   "dintRes6",  "dintRes7",
                               "dintRes8",  "dintRes9",  "dintRes10", "dintRes11",  "dintRes12", "realioRes1",
                               "realRes1",  "realRes2",  "boolRes1",  "boolRes2",   "boolRes3",  "boolRes4",
                               "boolRes5",  "boolRes6",  "dwordRes1", "dwordRes2",  "dwordRes3", "dwordRes4",
                               "dwordRes5", "dwordRes6", "dwordRes7", "dwordRes8"};

struct FakeTask {
    CString name;
    int32_t kind = 1;
    int32_t interval = 1000;
    int32_t priority = 1;
    bool copyFlag = false;
};

// Task lists per controller; a list keeps its order as the build's rules would for equal priorities.
class FakeTasks final : public IControllerTaskServices {
public:
    FakeTasks() { SetControllerTaskServices(this); }
    ~FakeTasks() override { SetControllerTaskServices(nullptr); }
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
    bool GetTaskCopyIOOutBeforeExec(void* task) override { return At(task).copyFlag; }
    void* CreateTask(ControlSystem& controller, const CString& name) override {
        FakeTask* task = &owned.emplace_back();
        task->name = name;
        lists[&controller].push_back(task);
        return task;
    }
    void SetTaskName(ControlSystem&, void* task, const CString& name) override { At(task).name = name; }
    void SetTaskKind(void* task, int32_t kind) override { At(task).kind = kind; }
    void SetTaskTiming(ControlSystem&, void* task, int32_t interval, int32_t priority, bool copy) override {
        At(task).interval = interval;
        At(task).priority = priority;
        At(task).copyFlag = copy;
    }
    void DisposeTask(ControlSystem& controller, void* task) override {
        std::erase(lists[&controller], static_cast<FakeTask*>(task));
        ++disposed;
    }
    FakeTask* Add(ControlSystem& controller, const char* name, int32_t kind) {
        auto* task = static_cast<FakeTask*>(CreateTask(controller, name));
        task->kind = kind;
        return task;
    }
    std::vector<std::string> Names(ControlSystem& controller) {
        std::vector<std::string> names;
        for (FakeTask* task : lists[&controller])
            names.push_back(task->name.str() + (task->kind == 2 ? "*" : ""));
        return names;
    }

    std::list<FakeTask> owned;
    std::map<ControlSystem*, std::vector<FakeTask*>> lists;
    int disposed = 0;

private:
    static FakeTask& At(void* task) { return *static_cast<FakeTask*>(task); }
};

// One controller configuration whose top unit has children of chosen hardware types; the test I/O
// unit's channels and the controller's variable connections keyed by channel address.
class FakeHardware final : public IHardwareServices {
public:
    FakeHardware() { SetHardwareServices(this); }
    ~FakeHardware() override { SetHardwareServices(nullptr); }
    void* GetHWConfiguration(CCO_ControllerConfig* config) override { return config; }
    int32_t GetConfigurationHWTypeId(void* configuration) override {
        return highIntegrity.count(configuration) ? 0x0F700000 : 0;
    }
    void* GetTopHWUnit(CCO_ControllerConfig* config) override { return config != nullptr ? &top : nullptr; }
    void* FirstChildUnit(void* unit) override { return unit == &top && !children.empty() ? children[0] : nullptr; }
    void* NextSiblingUnit(void* unit) override {
        for (size_t i = 0; i + 1 < children.size(); ++i)
            if (children[i] == unit)
                return children[i + 1];
        return nullptr;
    }
    int32_t GetUnitTypeId(void* unit) override { return typeIds[unit]; }
    bool GetUnitTypeLibraryVersion(void* unit, CVersion& version) override {
        if (unit != &top || !hasLibrary)
            return false;
        version = libraryVersion;
        return true;
    }
    std::vector<Channel> GetChannels(void* unit) override { return unit == ioUnit ? channels : std::vector<Channel>{}; }
    std::vector<VarConnection> FindVarConnections(ControlSystem&, const CString& address) override {
        return connections[address.str()];
    }
    void DeleteVarConnections(ControlSystem&, const CString& logical) override {
        for (const Channel& channel : channels)
            if (channel.logicalAddress == logical)
                connections.erase(channel.address.str());
    }
    void AddVarConnection(ControlSystem&, const CString& address, const VarConnection& connection) override {
        connections[address.str()].push_back(connection);
    }
    void SetChannelRange(void*, int32_t channel, double high, double low, const CString&) override {
        ranges[channel] = {high, low};
    }
    bool IsChannelInverted(void*, int32_t channel) override { return inverted.count(channel) != 0; }
    int32_t SetChannelInverted(void*, int32_t channel, bool on) override {
        if (on)
            inverted.insert(channel);
        else
            inverted.erase(channel);
        return 0;
    }

    // A test I/O unit after an ordinary unit; channels 0 to 46, each of the type its table entry
    // names (integer beyond the table), channel 5 carrying the skip flag.
    void PlaceTestIOUnit() {
        children = {&ordinary, &io};
        typeIds[&ordinary] = 0x02400001;
        typeIds[&io] = 0x02400811;
        ioUnit = &io;
        for (int32_t n = 0; n <= 46; ++n) {
            Channel channel;
            channel.number = n;
            const std::string entry = n >= 1 && n <= 40 ? kTableA[n - 1] : "";
            channel.ioType = entry.starts_with("bool") ? 0 : entry.starts_with("real") ? 4 : 2;
            channel.skip = n == 5;
            channel.logicalAddress.Format("L%d", n);
            channel.address.Format("A%d", n);
            channels.push_back(channel);
        }
    }

    int top = 0, ordinary = 0, io = 0;
    void* ioUnit = nullptr;
    std::vector<void*> children;
    std::map<void*, int32_t> typeIds;
    std::set<void*> highIntegrity;
    bool hasLibrary = false;
    CVersion libraryVersion;
    std::vector<Channel> channels;
    std::map<std::string, std::vector<VarConnection>> connections;
    std::map<int32_t, std::pair<double, double>> ranges;
    std::set<int32_t> inverted;
};

class VMTTest : public unit_ops_test::UnitOperationsFixture {
protected:
    VMTTest() {
        // The template makes an application of type 2 with "Program1", whose task is the template's.
        storage.onNewApplicationWithIdentity = [this](const CString& name, const GUID& guid,
                                                      const CVMTTest::ProgramList& programs) {
            ApplicationUnit* application = AddApplication(name);
            application->SetAppType(kAppTypeVMTest);
            application->SetIdentityGUID(guid == GUID{} ? GUID{0x1000u + ++made, 1, 2, {}} : guid);
            madeWith.push_back(programs);
            auto* type = new SingleProgType(pou_test::Id("Program1"));
            type->SetGUID(programs.empty() ? GUID{0x77, 0, 0, {}} : programs.front().second);
            auto* program = new ProgInst(pou_test::Id("Program1"));
            program->SetSingleType(type);
            application->GetRootModType()->AppendProgram(program);
        };
    }

    ControlSystem* HighIntegrity(const char* name) {
        ControlSystem* controller = AddController(name);
        hardware.highIntegrity.insert(controller->GetControllerConfig());
        return controller;
    }
    std::vector<int32_t> Messages(ControlSystem& controller) {
        std::vector<int32_t> ids;
        MessageBucket& bucket = controller.GetMessages(0);
        for (MessageBase* message = bucket.First(); message != nullptr; message = bucket.Next())
            ids.push_back(message->GetKind());
        bucket.Clear();
        return ids;
    }
    int ConnectedTestApplications(ControlSystem& controller) {
        int count = 0;
        for (ApplicationUnit* a = controller.FirstApplication(); a != nullptr; a = controller.NextApplication(a))
            count += a->GetAppType() == kAppTypeVMTest;
        return count;
    }

    FakeTasks tasks;
    FakeHardware hardware;
    int made = 0;
    std::vector<CVMTTest::ProgramList> madeWith;
};

TEST_F(VMTTest, TheHardwareLibraryVersionChoosesTheTable) {
    struct Case {
        bool hasLibrary;
        CVersion version;
        size_t length;
    };
    const Case cases[] = {{false, CVersion(), 40},
                          {true, CVersion(6, 0, 9), 40},
                          {true, CVersion(6, 1, 0), 45},
                          {true, CVersion(7, 0, 0), 45}};
    ControlSystem* controller = AddController("K");
    int row = 0;
    for (const Case& c : cases) {
        hardware.hasLibrary = c.hasLibrary;
        hardware.libraryVersion = c.version;
        const std::vector<const char*>& table = CVMTTest(controller).GetVariableTable();
        ASSERT_EQ(table.size(), c.length) << "row " << row++;
        EXPECT_STREQ(table.front(), "dintSteps");
        EXPECT_STREQ(table.back(), "dwordRes8");
    }
    hardware.hasLibrary = false;
    const std::vector<const char*>& a0 = CVMTTest(controller).GetVariableTable();
    for (size_t i = 0; i < std::size(kTableA); ++i)
        EXPECT_STREQ(a0[i], kTableA[i]) << i;
    const std::vector<const char*>& a = CVMTTest(controller).GetVariableTable();
    hardware.hasLibrary = true;
    const std::vector<const char*>& b = CVMTTest(controller).GetVariableTable();
    // Where the two tables part: a third real and Boolean, two more Boolean results.
    EXPECT_STREQ(a[7], "bool1");
    EXPECT_STREQ(b[7], "real3");
    EXPECT_STREQ(a[11], "dintRes1");
    EXPECT_STREQ(b[13], "dintRes1");
    EXPECT_STREQ(a[26], "boolRes1");
    EXPECT_STREQ(b[29], "boolRes1");
    EXPECT_STREQ(a[32], "dwordRes1");
    EXPECT_STREQ(b[37], "dwordRes1");
    int invertedA = 0, invertedB = 0;
    for (const char* entry : a)
        invertedA += IsInvertedTestEntry(entry);
    for (const char* entry : b)
        invertedB += IsInvertedTestEntry(entry);
    EXPECT_EQ(invertedA, 2) << "bool2 and boolRes6";
    EXPECT_EQ(invertedB, 3);
}

TEST_F(VMTTest, AddMakesTaskApplicationBindingAndChannelConnections) {
    hardware.PlaceTestIOUnit();
    AddLibrary("VMTLib")->SetLibraryFlags(2);
    ControlSystem* controller = HighIntegrity("ABCDEFGHIJKLMNOPQRST");
    tasks.Add(*controller, "vmt", 1); // an ordinary task of the name takes it
    controller->AddVMTTest();

    EXPECT_EQ(tasks.Names(*controller), (std::vector<std::string>{"vmt", "VMT1*"}));
    FakeTask* task = tasks.lists[controller].back();
    EXPECT_EQ(task->interval, 900);
    EXPECT_EQ(task->priority, 1);
    EXPECT_EQ(storage.created, (std::vector<std::string>{
                                   "VMT_ABCDEFGHIJKLMNOP from VexonM_HighIntegrity_TestApplications\\VirtualMachineTest"}));
    ApplicationUnit* application = CVMTTest(controller).FindApplication();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(ConnectedTestApplications(*controller), 1);
    ASSERT_NE(application->FirstProgram()->GetTaskName(), nullptr);
    EXPECT_TRUE(IdentEqual(application->FirstProgram()->GetTaskName(), pou_test::Id("VMT1")));
    EXPECT_TRUE(Messages(*controller).empty()) << "the test library is there";
    EXPECT_EQ(storage.stored.back(), controller->GetName().str());

    // Channel 0, the flagged channel 5 and those above the 40 names stay unconnected.
    for (const IHardwareServices::Channel& channel : hardware.channels) {
        const auto& found = hardware.connections[channel.address.str()];
        if (channel.number == 0 || channel.number == 5 || channel.number > 40) {
            EXPECT_TRUE(found.empty()) << channel.number;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << channel.number;
        EXPECT_EQ(found[0].application, application->GetName());
    }
    EXPECT_EQ(hardware.connections["A9"][0].variable, CString("Program1.bool2"));
    EXPECT_EQ(hardware.connections["A4"][0].first, 32767.0) << "a real channel's range";
    EXPECT_EQ(hardware.connections["A4"][0].integer, 1);
    EXPECT_EQ(hardware.ranges.at(4), std::make_pair(32767.0, 0.0));
    EXPECT_EQ(hardware.connections["A2"][0].integer, 0) << "no range on an integer channel";
    // Boolean channels: 9 ("bool2") and 32 ("boolRes6") inverted, the others not.
    EXPECT_EQ(hardware.inverted, (std::set<int32_t>{9, 32}));
    EXPECT_TRUE(CVMTTest(controller).CheckIOChannels());

    bool repaired = false;
    controller->CheckVMTTest(repaired);
    EXPECT_FALSE(repaired);
    EXPECT_TRUE(Messages(*controller).empty());
}

TEST_F(VMTTest, AddAgainSetsBackWhatDriftedAndMakesNothingTwice) {
    hardware.PlaceTestIOUnit();
    ControlSystem* controller = HighIntegrity("K1");
    controller->AddVMTTest();
    EXPECT_EQ(Messages(*controller), (std::vector<int32_t>{9204})) << "no test library";
    FakeTask* task = tasks.lists[controller].front();
    task->interval = 1000;
    task->copyFlag = true;
    hardware.inverted.insert(8);
    hardware.inverted.erase(9);
    hardware.connections["A2"][0].variable = "Program1.other";

    controller->AddVMTTest();
    EXPECT_EQ(storage.created.size(), 1u);
    EXPECT_EQ(tasks.Names(*controller), (std::vector<std::string>{"VMT*"}));
    EXPECT_EQ(task->interval, 900);
    EXPECT_FALSE(task->copyFlag);
    EXPECT_EQ(storage.tasksStored, 1) << "an existing test task is stored";
    EXPECT_EQ(ConnectedTestApplications(*controller), 1);
    EXPECT_TRUE(CVMTTest(controller).CheckIOChannels());
    EXPECT_EQ(hardware.connections["A2"].size(), 1u);
    EXPECT_EQ(hardware.inverted, (std::set<int32_t>{9, 32}));
}

// Each fault the check finds: its messages, and the state after the renewal.
TEST_F(VMTTest, TheCheckReportsEachFaultAndRenews) {
    struct Case {
        const char* fault;
        std::function<void(ControlSystem&, FakeTask&)> spoil;
        std::vector<int32_t> messages;
    };
    const std::vector<Case> cases = {
        {"interval", [](ControlSystem&, FakeTask& t) { t.interval = 1000; }, {9209}},
        {"priority and copy flag",
         [](ControlSystem&, FakeTask& t) {
             t.priority = 3;
             t.copyFlag = true;
         },
         {9210, 9216}},
        {"second test task", [this](ControlSystem& c, FakeTask&) { tasks.Add(c, "VMT7", 2); }, {9207}},
        {"no test task", [this](ControlSystem& c, FakeTask&) { tasks.lists[&c].clear(); }, {9207}},
        {"program bound elsewhere",
         [](ControlSystem& c, FakeTask&) {
             CVMTTest(&c).FindApplication()->FirstProgram()->SetWithTask(nullptr, pou_test::Id("Fast"));
         },
         {9208}},
        {"channel connection",
         [this](ControlSystem&, FakeTask&) { hardware.connections["A4"][0].application = "Other"; },
         {9213}},
        {"inverted channel", [this](ControlSystem&, FakeTask&) { hardware.inverted.erase(9); }, {9213}},
        {"second test application",
         [this](ControlSystem& c, FakeTask&) {
             ApplicationUnit* extra = AddApplication("VMT_extra");
             extra->SetAppType(kAppTypeVMTest);
             c.ConnectApplication(extra);
         },
         {9205}},
    };
    hardware.PlaceTestIOUnit();
    AddLibrary("VMTLib")->SetLibraryFlags(2);
    int n = 0;
    for (const Case& c : cases) {
        ControlSystem* controller = HighIntegrity(("K" + std::to_string(n++)).c_str());
        controller->AddVMTTest();
        Messages(*controller);
        c.spoil(*controller, *tasks.lists[controller].front());
        bool repaired = false;
        controller->CheckVMTTest(repaired);
        EXPECT_TRUE(repaired) << c.fault;
        EXPECT_EQ(Messages(*controller), c.messages) << c.fault;
        repaired = false;
        controller->CheckVMTTest(repaired);
        EXPECT_FALSE(repaired) << c.fault << ": the renewal left a fault";
        EXPECT_EQ(ConnectedTestApplications(*controller), 1) << c.fault;
        int testTasks = 0;
        for (FakeTask* task : tasks.lists[controller])
            testTasks += task->kind == 2;
        EXPECT_EQ(testTasks, 1) << c.fault;
    }
}

TEST_F(VMTTest, TheMessagesOfAnUnboundProgramNameApplicationAndTask) {
    ControlSystem* controller = HighIntegrity("K1");
    AddLibrary("VMTLib")->SetLibraryFlags(2);
    controller->AddVMTTest();
    CVMTTest(controller).FindApplication()->FirstProgram()->SetWithTask(nullptr, nullptr);
    Messages(*controller);
    bool repaired = false;
    controller->CheckVMTTest(repaired);
    MessageBucket& bucket = controller->GetMessages(0);
    auto* message = static_cast<HWUnitAddressMessage*>(bucket.First());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetKind(), 9208);
    EXPECT_EQ(message->GetParameters(), (std::vector<CString>{"VMT_K1", "VMT"}));
}

TEST_F(VMTTest, TwoTestApplicationsAreRetiredAndOneIsMadeAfresh) {
    AddLibrary("VMTLib")->SetLibraryFlags(2);
    ControlSystem* controller = HighIntegrity("K1");
    controller->AddVMTTest();
    ApplicationUnit* extra = AddApplication("VMT_K1x");
    extra->SetAppType(kAppTypeVMTest);
    controller->ConnectApplication(extra);
    bool repaired = false;
    controller->CheckVMTTest(repaired);
    EXPECT_TRUE(repaired);
    EXPECT_EQ(storage.deleted, (std::vector<std::string>{"VMT_K1", "VMT_K1x"}));
    EXPECT_EQ(ConnectedTestApplications(*controller), 1);
    EXPECT_EQ(CVMTTest(controller).FindApplication()->GetName(), CString("VMT_K1"));
}

TEST_F(VMTTest, RenewKeepsTheApplicationsNameIdentityAndPrograms) {
    AddLibrary("VMTLib")->SetLibraryFlags(2);
    ControlSystem* controller = HighIntegrity("K1");
    controller->AddVMTTest();
    ApplicationUnit* before = CVMTTest(controller).FindApplication();
    const GUID identity = before->GetIdentityGUID();
    const GUID programType = before->FirstProgram()->GetSingleType()->GUIDRef();
    tasks.Add(*controller, "VMT2", 2);

    controller->RenewVMTTest();
    EXPECT_TRUE(storage.deleted.empty()) << "the stored document is kept for the same identity";
    ApplicationUnit* after = CVMTTest(controller).FindApplication();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetName(), CString("VMT_K1"));
    EXPECT_EQ(after->GetIdentityGUID(), identity);
    ASSERT_EQ(madeWith.size(), 2u);
    ASSERT_EQ(madeWith[1].size(), 1u);
    EXPECT_EQ(madeWith[1][0].first, CString("Program1"));
    EXPECT_EQ(madeWith[1][0].second, programType);
    EXPECT_EQ(tasks.Names(*controller), (std::vector<std::string>{"VMT*"})) << "both test tasks went, one came";
    EXPECT_EQ(storage.tasksDeleted, 2);
}

TEST_F(VMTTest, AControllerThatIsNoLongerHighIntegrityLosesItsTestTasks) {
    ControlSystem* controller = HighIntegrity("K1");
    AddLibrary("VMTLib")->SetLibraryFlags(2);
    controller->AddVMTTest();
    tasks.Add(*controller, "Fast", 1);
    hardware.highIntegrity.clear();
    controller->RemoveVMTTest(true);
    EXPECT_EQ(tasks.Names(*controller), (std::vector<std::string>{"Fast"}));
    EXPECT_EQ(ConnectedTestApplications(*controller), 0);
    EXPECT_EQ(FindTestLibrary(*project), nullptr) << "countSelf makes it the last one";
}

TEST_F(VMTTest, WithoutBuildOrHardwareNothingIsMadeAndNothingBreaks) {
    SetControllerTaskServices(nullptr);
    ControlSystem* controller = HighIntegrity("K1");
    controller->AddVMTTest();
    EXPECT_EQ(CVMTTest(controller).FindTask(), nullptr);
    EXPECT_NE(CVMTTest(controller).FindApplication(), nullptr) << "the application does not need the task";
    EXPECT_TRUE(CVMTTest(controller).CheckIOChannels()) << "no test I/O unit: nothing to check";
    bool repaired = false;
    controller->CheckVMTTest(repaired);
    EXPECT_TRUE(repaired);
    EXPECT_EQ(ConnectedTestApplications(*controller), 1);
    SetControllerTaskServices(&tasks);
}

} // namespace vmt_test_cases
