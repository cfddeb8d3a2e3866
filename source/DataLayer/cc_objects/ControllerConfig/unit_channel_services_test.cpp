#include "source/DataLayer/cc_objects/ControllerConfig/unit_channel_services.h"

#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operations_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/vmt_test.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"
#include "source/DataLayer/cc_objects/Connections/var_connection_operations.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace hw_model_testing;
using CC_Objects::IHWUnit;

constexpr uint32_t kTopCode = 0x0F500000;
constexpr uint32_t kModuleCode = 0x0A000501;
constexpr uint32_t kNearMissCode = 0x02400806;
constexpr uint32_t kTestIOCodes[] = {0x02400805, 0x02400810, 0x02400811, 0x02400812};
// The test I/O unit sits at position 2, so channel n has the address "2.n".
constexpr uint16_t kIOPosition = 2;
// A hidden channel within the table: never connected, never checked.
constexpr uint16_t kHiddenChannel = 3;
// Channels after the table's last name.
constexpr uint16_t kExtraChannels = 6;

// The channel layouts of two test I/O types: the 40 names of older libraries and the 45 of newer ones.
const std::vector<std::string> kLayoutA = {
    "dintSteps", "dint1",     "dint2",     "realio1",   "realio2",   "real1",     "real2",     "bool1",
    "bool2",     "dword1",    "dword2",    "dintRes1",  "dintRes2",  "dintRes3",  "dintRes4",  "dintRes5",
    "dintRes6",  "dintRes7",  "dintRes8",  "dintRes9",  "dintRes10", "dintRes11", "dintRes12", "realioRes1",
    "realRes1",  "realRes2",  "boolRes1",  "boolRes2",  "boolRes3",  "boolRes4",  "boolRes5",  "boolRes6",
    "dwordRes1", "dwordRes2", "dwordRes3", "dwordRes4", "dwordRes5", "dwordRes6", "dwordRes7", "dwordRes8"};
const std::vector<std::string> kLayoutB = {
    "dintSteps", "dint1",      "dint2",     "realio1",   "realio2",  "real1",     "real2",     "real3",
    "bool1",     "bool2",      "bool3",     "dword1",    "dword2",   "dintRes1",  "dintRes2",  "dintRes3",
    "dintRes4",  "dintRes5",   "dintRes6",  "dintRes7",  "dintRes8", "dintRes9",  "dintRes10", "dintRes11",
    "dintRes12", "realioRes1", "realRes1",  "realRes2",  "realRes3", "boolRes1",  "boolRes2",  "boolRes3",
    "boolRes4",  "boolRes5",   "boolRes6",  "boolRes7",  "boolRes8", "dwordRes1", "dwordRes2", "dwordRes3",
    "dwordRes4", "dwordRes5",  "dwordRes6", "dwordRes7", "dwordRes8"};

// Results are outputs, the rest inputs; channel 0 and the channels after the table are integers.
int32_t KindOf(const std::string& entry) {
    const bool out = entry.find("Res") != std::string::npos;
    if (entry.starts_with("bool"))
        return out ? kChannelBoolOut : kChannelBoolIn;
    if (entry.starts_with("real"))
        return out ? kChannelRealOut : kChannelRealIn;
    if (entry.starts_with("dword"))
        return out ? kChannelDWordOut : kChannelDWordIn;
    return out ? kChannelIntOut : kChannelIntIn;
}

bool IsBool(int32_t kind) {
    return kind == kChannelBoolIn || kind == kChannelBoolOut;
}

bool IsReal(int32_t kind) {
    return kind == kChannelRealIn || kind == kChannelRealOut;
}

bool IsInvertedName(const std::string& entry) {
    return entry == "bool2" || entry == "boolRes6" || entry == "boolRes8";
}

std::string ChannelAddress(int n) {
    return std::to_string(kIOPosition) + "." + std::to_string(n);
}

// The task lists of the controllers, kept in creation order.
class Tasks final : public IControllerTaskServices {
public:
    struct Task {
        CString name;
        int32_t kind = 1;
        int32_t interval = 0;
        int32_t priority = 0;
        bool copy = false;
    };
    Tasks() { SetControllerTaskServices(this); }
    ~Tasks() override { SetControllerTaskServices(nullptr); }
    std::vector<void*> GetTasks(ControlSystem& controller) override { return lists[&controller]; }
    CString GetTaskName(void* task) override { return At(task).name; }
    int32_t GetTaskKind(void* task) override { return At(task).kind; }
    int32_t GetTaskInterval(void* task) override { return At(task).interval; }
    int32_t GetTaskPriority(void* task) override { return At(task).priority; }
    bool GetTaskCopyIOOutBeforeExec(void* task) override { return At(task).copy; }
    void* CreateTask(ControlSystem& controller, const CString& name) override {
        Task& task = owned.emplace_back();
        task.name = name;
        lists[&controller].push_back(&task);
        return &task;
    }
    void SetTaskName(ControlSystem&, void* task, const CString& name) override { At(task).name = name; }
    void SetTaskKind(void* task, int32_t kind) override { At(task).kind = kind; }
    void SetTaskTiming(ControlSystem&, void* task, int32_t interval, int32_t priority, bool copy) override {
        At(task).interval = interval;
        At(task).priority = priority;
        At(task).copy = copy;
    }
    void DisposeTask(ControlSystem& controller, void* task) override { std::erase(lists[&controller], task); }

    std::list<Task> owned;
    std::map<ControlSystem*, std::vector<void*>> lists;

private:
    static Task& At(void* task) { return *static_cast<Task*>(task); }
};

// Controllers get real configuration objects, which own their hardware configurations.
class RealControllerConfigs final : public IControllerServices {
public:
    RealControllerConfigs() { SetControllerServices(this); }
    ~RealControllerConfigs() override { SetControllerServices(nullptr); }
    CCO_ControllerConfig* CreateControllerConfig(ControlSystem& controller, const CString&,
                                                 const CString&) override {
        return ::CreateControllerConfig(nullptr, nullptr, &controller);
    }
    void DeleteControllerConfig(CCO_ControllerConfig* config) override { delete config; }
    bool IsControllerConfigLoaded(const CCO_ControllerConfig*) override { return true; }
    void ReleaseControllerObjects(ControlSystem&) override {}
    void AddApplicationToController(const CString&, const CString&) override {}
    void RemoveApplication(const CString&) override {}
};

// A project whose high-integrity controllers have real hardware trees: a module at 1 and a unit of a
// chosen type at 2, in configurations the hardware model's registered services answer for.
class UnitChannelServicesTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        previous_ = &HardwareServices();
        RegisterControllerConfigServices();
        configs_ = std::make_unique<RealControllerConfigs>();
        project_ = new Project("Plant", "Plant");
        CurrentProject = project_;

        TypeSpec module;
        module.code = kModuleCode;
        module.channels = {{1, kChannelRealIn}, {2, kChannelBoolIn}};
        moduleType_ = Type(module);
        std::vector<SubUnitSpec> children = {SubUnitSpec(kModuleCode, {1}), SubUnitSpec(kNearMissCode, {2})};
        for (uint32_t code : kTestIOCodes)
            children.emplace_back(code, std::set<uint16_t>{kIOPosition});
        for (int library : {0, -1}) {
            TypeSpec top;
            top.code = kTopCode;
            top.subUnits = children;
            top.library = library;
            topTypes_[library] = Type(top);
        }
        storage_.onNewApplicationWithIdentity = [this](const CString& name, const GUID& guid,
                                                       const CVMTTest::ProgramList&) {
            auto* application = new ApplicationUnit(name.GetString(), "Apps");
            application->SetLoadState(1);
            application->CreateContents();
            project_->InsertApplication(application);
            application->SetAppType(kAppTypeVMTest);
            application->SetIdentityGUID(guid == GUID{} ? TestGuid(0x5100 + ++made_) : guid);
            auto* type = new SingleProgType(pou_test::Id("Program1"));
            auto* program = new ProgInst(pou_test::Id("Program1"));
            program->SetSingleType(type);
            application->GetRootModType()->AppendProgram(program);
        };
    }
    void TearDown() override {
        CurrentProject = nullptr;
        delete project_;
        configs_.reset();
        SetHardwareServices(previous_);
        HWModelTest::TearDown();
    }

    // The test I/O type of the code with the channels of the layout: channel 0, one per name (the
    // hidden one among them) and the extra ones after the table.
    IHWTypeInfo* IOType(uint32_t code, const std::vector<std::string>& layout) {
        TypeSpec io;
        io.code = code;
        io.channels.emplace_back(0, kChannelIntIn);
        for (size_t i = 0; i < layout.size(); ++i) {
            const auto n = static_cast<uint16_t>(i + 1);
            io.channels.emplace_back(n, KindOf(layout[i]), 0, n == kHiddenChannel);
        }
        for (uint16_t k = 1; k <= kExtraChannels; ++k)
            io.channels.emplace_back(static_cast<uint16_t>(layout.size() + k), kChannelBoolIn);
        return Type(io);
    }

    // A controller named for the test (and the suffix) with the module and a unit of the type at 2.
    ControlSystem* MakeController(IHWTypeInfo* unitType, const std::string& suffix = "", int library = 0) {
        const std::string name =
            "K_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix;
        auto* controller = new ControlSystem(name.c_str(), "");
        controller->SetLoadState(1);
        project_->InsertControlSystem(controller);
        CCO_HWConfiguration* configuration =
            CCO_HWConfiguration::CreateHWConfiguration(topTypes_[library], controller);
        controller->GetControllerConfig()->SetHWConfiguration(configuration);
        IHWUnit* top = configuration->GetTopHWUnit();
        EXPECT_TRUE(top->AddHWUnit(1, moduleType_, 1));
        EXPECT_TRUE(top->AddHWUnit(kIOPosition, unitType, kIOPosition));
        return controller;
    }

    static IHWUnit* UnitAt(ControlSystem& controller, uint16_t position) {
        return controller.GetHWConfiguration()->GetTopHWUnit()->FindChildAtPosition(position);
    }

    void AddTestLibrary() {
        auto* library = new LibraryUnit("VMTLib", "Libs");
        library->SetLoadState(1);
        library->CreateContents();
        project_->InsertLibrary(library);
        library->SetLibraryFlags(2);
    }

    static std::vector<int32_t> TakeMessages(ControlSystem& controller) {
        std::vector<int32_t> ids;
        MessageBucket& bucket = controller.GetMessages(0);
        for (MessageBase* message = bucket.First(); message != nullptr; message = bucket.Next())
            ids.push_back(message->GetKind());
        bucket.Clear();
        return ids;
    }

    static std::vector<IHardwareServices::VarConnection> At(ControlSystem& controller, int n) {
        return HardwareServices().FindVarConnections(controller, ChannelAddress(n).c_str());
    }

    // Every channel as the table asks: treated channels carry exactly one connection of the test
    // application's variable, real ones with the test range on connection and unit, Boolean ones
    // inverted for the three names; the others carry nothing but the kept channel's foreign connection.
    void ExpectConnectedAsTheTableSays(ControlSystem& controller, const std::vector<std::string>& layout,
                                       int keptChannel = -1) {
        ApplicationUnit* application = CVMTTest(&controller).FindApplication();
        ASSERT_NE(application, nullptr);
        auto* io = CCO_HWUnit::From(UnitAt(controller, kIOPosition));
        const int last = static_cast<int>(layout.size()) + kExtraChannels;
        for (int n = 0; n <= last; ++n) {
            const std::vector<IHardwareServices::VarConnection> found = At(controller, n);
            if (n == keptChannel) {
                ASSERT_EQ(found.size(), 1u);
                EXPECT_EQ(found[0].variable, CString("kept"))
                    << "a foreign connection beyond the table stays";
                continue;
            }
            if (n == 0 || n == kHiddenChannel || n > static_cast<int>(layout.size())) {
                EXPECT_TRUE(found.empty()) << "channel " << n;
                continue;
            }
            const std::string& entry = layout[n - 1];
            ASSERT_EQ(found.size(), 1u) << "channel " << n;
            EXPECT_EQ(found[0].application, application->GetName()) << n;
            EXPECT_EQ(found[0].variable.str(), "Program1." + entry) << n;
            const int32_t kind = KindOf(entry);
            if (IsReal(kind)) {
                EXPECT_FALSE(found[0].rangeFlag) << n;
                EXPECT_EQ(found[0].first, 32767.0) << n;
                EXPECT_EQ(found[0].second, 0.0) << n;
                EXPECT_EQ(found[0].integer, 1) << n;
                EXPECT_TRUE(found[0].unitText.IsEmpty()) << n;
                float max = 0, min = 0;
                CString unitText;
                int32_t fraction = 0;
                bool reversed = true;
                EXPECT_TRUE(
                    io->GetRangeValues(static_cast<uint16_t>(n), max, min, unitText, fraction, reversed));
                EXPECT_EQ(max, 32767.0F) << n;
                EXPECT_EQ(min, 0.0F) << n;
                EXPECT_FALSE(reversed) << "the unit's scale keeps its direction";
            } else {
                EXPECT_EQ(found[0].integer, 0) << "no range on channel " << n;
            }
            if (IsBool(kind)) {
                EXPECT_EQ(io->IsChannelInverted(static_cast<uint32_t>(n)), IsInvertedName(entry)) << n;
            }
        }
    }

    Project* project_ = nullptr;
    IHWTypeInfo* moduleType_ = nullptr;
    std::map<int, IHWTypeInfo*> topTypes_;
    unit_ops_test::FakeStorage storage_;
    Tasks tasks_;
    int made_ = 0;

private:
    IHardwareServices* previous_ = nullptr;
    std::unique_ptr<RealControllerConfigs> configs_;
};

TEST_F(UnitChannelServicesTest, TheTestIOUnitIsFoundAmongRealUnitsByItsTypeNumber) {
    struct Case {
        uint32_t code;
        bool found;
    };
    std::vector<Case> cases = {{kNearMissCode, false}};
    for (uint32_t code : kTestIOCodes)
        cases.push_back({code, true});
    for (const Case& c : cases) {
        ControlSystem* controller = MakeController(IOType(c.code, kLayoutA), "_" + std::to_string(c.code));
        IHardwareServices& hardware = HardwareServices();
        void* top = GetTopHWUnit(*controller);
        ASSERT_EQ(top,
                  static_cast<void*>(CCO_HWUnit::From(controller->GetHWConfiguration()->GetTopHWUnit())));
        // The walk below the top unit in child order, each unit with its type's number.
        std::vector<int32_t> walked;
        for (void* unit = hardware.FirstChildUnit(top); unit != nullptr;
             unit = hardware.NextSiblingUnit(unit))
            walked.push_back(hardware.GetUnitTypeId(unit));
        EXPECT_EQ(walked,
                  (std::vector<int32_t>{static_cast<int32_t>(kModuleCode), static_cast<int32_t>(c.code)}));
        void* io = CVMTTest(controller).FindIOUnit();
        EXPECT_EQ(io != nullptr, c.found) << std::hex << c.code;
        if (c.found) {
            EXPECT_EQ(io, static_cast<void*>(CCO_HWUnit::From(UnitAt(*controller, kIOPosition))));
            EXPECT_TRUE(CCO_HWUnit::From(UnitAt(*controller, kIOPosition))->HasListedTypeIdentifier());
        }
        EXPECT_TRUE(hardware.IsLinkedToHWType(top));
        EXPECT_TRUE(hardware.HasHWTypeObject(top));
    }
    EXPECT_EQ(HardwareServices().FirstChildUnit(nullptr), nullptr);
    EXPECT_EQ(HardwareServices().GetUnitTypeId(nullptr), 0);
}

TEST_F(UnitChannelServicesTest, TheTopTypesLibraryVersionChoosesTheTable) {
    struct Case {
        int library; // -1: the top type's object has no library
        int32_t major, minor, build;
        size_t length;
    };
    const Case cases[] = {
        {-1, 0, 0, 0, 40}, {0, 6, 0, 9, 40}, {0, 6, 1, 0, 45}, {0, 7, 0, 0, 45}, {0, 5, 9, 99, 40}};
    int row = 0;
    for (const Case& c : cases) {
        ControlSystem* controller =
            MakeController(IOType(kTestIOCodes[0], kLayoutA), "_" + std::to_string(row), c.library);
        if (c.library >= 0)
            SetLibraryVersion(c.library, c.major, c.minor, c.build);
        CVersion version;
        EXPECT_EQ(HardwareServices().GetUnitTypeLibraryVersion(GetTopHWUnit(*controller), version),
                  c.library >= 0);
        if (c.library >= 0) {
            EXPECT_EQ(version, CVersion(c.major, c.minor, c.build)) << "row " << row;
        }
        EXPECT_EQ(CVMTTest(controller).GetVariableTable().size(), c.length) << "row " << row;
        ++row;
    }
}

// The channels of a unit's type in list order with their kinds, the hidden flag and the address the
// connections are kept under.
TEST_F(UnitChannelServicesTest, ChannelsComeFromTheUnitsType) {
    ControlSystem* controller = MakeController(IOType(kTestIOCodes[2], kLayoutA));
    const std::vector<IHardwareServices::Channel> channels =
        HardwareServices().GetChannels(CCO_HWUnit::From(UnitAt(*controller, kIOPosition)));
    ASSERT_EQ(channels.size(), 1 + kLayoutA.size() + kExtraChannels);
    for (size_t i = 0; i < channels.size(); ++i) {
        EXPECT_EQ(channels[i].number, static_cast<int32_t>(i));
        EXPECT_EQ(channels[i].skip, i == kHiddenChannel) << i;
        EXPECT_EQ(channels[i].address.str(), ChannelAddress(static_cast<int>(i)));
        EXPECT_EQ(channels[i].logicalAddress, channels[i].address);
    }
    EXPECT_EQ(channels[4].ioType, kChannelRealIn);
    EXPECT_EQ(channels[32].ioType, kChannelBoolOut);
    const std::vector<IHardwareServices::Channel> module =
        HardwareServices().GetChannels(CCO_HWUnit::From(UnitAt(*controller, 1)));
    ASSERT_EQ(module.size(), 2u);
    EXPECT_EQ(module[1].address.str(), "1.2");
    EXPECT_TRUE(HardwareServices().GetChannels(nullptr).empty());
}

// The range of a real channel takes the new limits and unit text and keeps the fraction and the
// direction; anything but a real channel of the type is left alone. Inversion answers with status 0.
TEST_F(UnitChannelServicesTest, RangeAndInversionOnTheUnit) {
    ControlSystem* controller = MakeController(IOType(kTestIOCodes[2], kLayoutA));
    auto* io = CCO_HWUnit::From(UnitAt(*controller, kIOPosition));
    IHardwareServices& hardware = HardwareServices();
    io->SetChannelRange(4, 10.0F, -10.0F, "bar", 3, true);
    hardware.SetChannelRange(io, 4, 32767.0, 0.0, CString());
    float max = 0, min = 0;
    CString unitText = "x";
    int32_t fraction = 0;
    bool reversed = false;
    ASSERT_TRUE(io->GetRangeValues(4, max, min, unitText, fraction, reversed));
    EXPECT_EQ(max, 32767.0F);
    EXPECT_EQ(min, 0.0F);
    EXPECT_TRUE(unitText.IsEmpty());
    EXPECT_EQ(fraction, 3);
    EXPECT_TRUE(reversed);
    // A Boolean channel and a number the type does not have.
    hardware.SetChannelRange(io, 8, 32767.0, 0.0, CString());
    hardware.SetChannelRange(io, 999, 32767.0, 0.0, CString());
    EXPECT_FALSE(io->GetRangeValues(8, max, min, unitText, fraction, reversed));
    EXPECT_FALSE(io->GetRangeValues(999, max, min, unitText, fraction, reversed));

    struct Step {
        int32_t channel;
        bool inverted;
    };
    const Step steps[] = {{9, true}, {9, true}, {8, false}, {9, false}, {9, false}};
    for (const Step& step : steps) {
        EXPECT_EQ(hardware.SetChannelInverted(io, step.channel, step.inverted), 0);
        EXPECT_EQ(hardware.IsChannelInverted(io, step.channel), step.inverted);
    }
    EXPECT_NE(hardware.SetChannelInverted(nullptr, 9, true), 0);
    EXPECT_FALSE(hardware.IsChannelInverted(nullptr, 9));
}

// Connections at a channel address: a range only on real channels, deletion of every one the address
// holds (a duplicate too), and none for an unknown controller.
TEST_F(UnitChannelServicesTest, VariableConnectionsAtAChannelAddress) {
    ControlSystem* controller = MakeController(IOType(kTestIOCodes[2], kLayoutA));
    IHardwareServices& hardware = HardwareServices();
    IHardwareServices::VarConnection connection;
    connection.application = "App";
    connection.variable = "Program1.realio1";
    connection.first = 32767.0;
    connection.integer = 1;
    hardware.AddVarConnection(*controller, ChannelAddress(4).c_str(), connection);
    connection.variable = "Program1.bool1";
    hardware.AddVarConnection(*controller, ChannelAddress(8).c_str(), connection);

    std::vector<IHardwareServices::VarConnection> real = At(*controller, 4);
    ASSERT_EQ(real.size(), 1u);
    EXPECT_EQ(real[0].application, CString("App"));
    EXPECT_EQ(real[0].variable, CString("Program1.realio1"));
    EXPECT_EQ(real[0].first, 32767.0);
    EXPECT_EQ(real[0].integer, 1);
    std::vector<IHardwareServices::VarConnection> boolean = At(*controller, 8);
    ASSERT_EQ(boolean.size(), 1u);
    EXPECT_EQ(boolean[0].integer, 0) << "a Boolean connection has no range";
    EXPECT_EQ(boolean[0].first, 0.0);

    // The connection is in the controller's list the rest of the hardware model reads.
    int32_t status = -1;
    CHWAddress address(ChannelAddress(4));
    EXPECT_NE(CC_Objects::CCO_HWControlSysList::Instance()->GetVarConnection(controller->GetName().str(),
                                                                             &address, status),
              nullptr);
    EXPECT_EQ(CC_Objects::CollectConnectionsOfUnitOnly(UnitAt(*controller, kIOPosition)).size(), 2u);

    hardware.AddVarConnection(*controller, ChannelAddress(4).c_str(), connection);
    EXPECT_EQ(At(*controller, 4).size(), 2u) << "a second connection at one address is seen";
    hardware.DeleteVarConnections(*controller, ChannelAddress(4).c_str());
    EXPECT_TRUE(At(*controller, 4).empty());
    EXPECT_EQ(At(*controller, 8).size(), 1u) << "other channels keep theirs";

    // A controller without hardware configuration has no connection table.
    auto* stranger = new ControlSystem("NoSuchController", "");
    project_->InsertControlSystem(stranger);
    EXPECT_TRUE(hardware.FindVarConnections(*stranger, ChannelAddress(8).c_str()).empty());
    hardware.DeleteVarConnections(*stranger, ChannelAddress(8).c_str());
    EXPECT_EQ(At(*controller, 8).size(), 1u);
}

// The virtual-machine test of a high-integrity controller on real units: adding connects the channels
// by the table of the top type's library version, replacing a foreign connection and leaving channels
// beyond the table as they were; the check then finds nothing to repair.
TEST_F(UnitChannelServicesTest, AddingTheVMTestConnectsTheTestIOUnitByTheTable) {
    struct Case {
        const std::vector<std::string>* layout;
        int32_t major, minor;
    };
    const Case cases[] = {{&kLayoutA, 6, 0}, {&kLayoutB, 6, 1}};
    AddTestLibrary();
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row);
        ControlSystem* controller =
            MakeController(IOType(kTestIOCodes[3], *c.layout), "_" + std::to_string(row++));
        ASSERT_TRUE(controller->GetHWConfiguration()->IsHighIntegrity());
        SetLibraryVersion(0, c.major, c.minor, 0);
        IHWUnit* io = UnitAt(*controller, kIOPosition);
        HWChannelInfo* second = CHWDChannels::GetInstance()->GetChannelByNumber(io->GetHWTypeInfo(), 2);
        HWChannelInfo* beyond = CHWDChannels::GetInstance()->GetChannelByNumber(
            io->GetHWTypeInfo(), static_cast<uint16_t>(c.layout->size() + 1));
        const std::string name = controller->GetName().str();
        CC_Objects::ConnectChannel(name, io, second, false, "Other.foreign", "", "", "", "", "", false);
        CC_Objects::ConnectChannel(name, io, beyond, false, "Other.kept", "", "", "", "", "", false);

        controller->AddVMTTest();
        EXPECT_TRUE(TakeMessages(*controller).empty());
        ExpectConnectedAsTheTableSays(*controller, *c.layout, static_cast<int>(c.layout->size() + 1));
        EXPECT_TRUE(CVMTTest(controller).CheckIOChannels());
        bool repaired = false;
        controller->CheckVMTTest(repaired);
        EXPECT_FALSE(repaired);
        EXPECT_TRUE(TakeMessages(*controller).empty());
        // Adding again changes nothing that matches.
        controller->AddVMTTest();
        ExpectConnectedAsTheTableSays(*controller, *c.layout, static_cast<int>(c.layout->size() + 1));
        EXPECT_EQ(storage_.created.size(), static_cast<size_t>(row));
    }
}

// A manual change to a connected channel makes the check report 9213 and renew, after which every
// channel is connected as the table says again.
TEST_F(UnitChannelServicesTest, TheCheckRepairsAManualChangeOfTheChannels) {
    AddTestLibrary();
    SetLibraryVersion(0, 6, 0, 0);
    ControlSystem* controller = MakeController(IOType(kTestIOCodes[1], kLayoutA));
    controller->AddVMTTest();
    ASSERT_TRUE(CVMTTest(controller).CheckIOChannels());
    IHWUnit* io = UnitAt(*controller, kIOPosition);
    const std::string name = controller->GetName().str();
    auto channel = [&](uint16_t n) {
        return CHWDChannels::GetInstance()->GetChannelByNumber(io->GetHWTypeInfo(), n);
    };
    auto connection = [&](int n) {
        int32_t status = 0;
        CHWAddress address(ChannelAddress(n));
        return CC_Objects::CCO_HWControlSysList::Instance()->GetVarConnection(name, &address, status);
    };
    IHardwareServices& hardware = HardwareServices();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"another variable",
         [&] {
             CC_Objects::ConnectChannel(name, io, channel(2), false, "Other.x", "", "", "", "", "", false);
         }},
        {"another application",
         [&] {
             CC_Objects::ConnectChannel(name, io, channel(1), false, "Other.dintSteps", "", "", "", "", "",
                                        false);
         }},
        {"a disconnected channel",
         [&] { hardware.DeleteVarConnections(*controller, ChannelAddress(10).c_str()); }},
        {"a Boolean channel no longer inverted", [&] { hardware.SetChannelInverted(io, 9, false); }},
        {"a Boolean channel inverted", [&] { hardware.SetChannelInverted(io, 8, true); }},
        {"another range on the connection",
         [&] { connection(6)->SetAttributes(false, 100.0F, 0.0F, 1, ""); }},
        {"a unit text on the connection",
         [&] { connection(24)->SetAttributes(false, 32767.0F, 0.0F, 1, "mA"); }},
        {"a second connection at a channel",
         [&] {
             IHardwareServices::VarConnection twice = At(*controller, 12).front();
             hardware.AddVarConnection(*controller, ChannelAddress(12).c_str(), twice);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        TakeMessages(*controller);
        change.apply();
        EXPECT_FALSE(CVMTTest(controller).CheckIOChannels());
        bool repaired = false;
        controller->CheckVMTTest(repaired);
        EXPECT_TRUE(repaired);
        EXPECT_EQ(TakeMessages(*controller), (std::vector<int32_t>{9213}));
        ExpectConnectedAsTheTableSays(*controller, kLayoutA);
        EXPECT_TRUE(CVMTTest(controller).CheckIOChannels());
    }
    EXPECT_EQ(storage_.created.size(), 1u) << "the renewal keeps the one test application";
}

} // namespace
