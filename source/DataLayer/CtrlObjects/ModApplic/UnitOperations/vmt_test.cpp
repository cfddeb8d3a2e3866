#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/vmt_test.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/var_con_application_times.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/test_applications.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <cstring>

namespace {

constexpr int32_t kMessageLibraryMissingOnAdd = 9204;
constexpr int32_t kMessageNotOneApplication = 9205;
constexpr int32_t kMessageLibraryMissing = 9206;
constexpr int32_t kMessageNotOneTask = 9207;
constexpr int32_t kMessageProgramNotBound = 9208;
constexpr int32_t kMessageWrongInterval = 9209;
constexpr int32_t kMessageWrongPriority = 9210;
constexpr int32_t kMessageChannelsWrong = 9213;
constexpr int32_t kMessageCopyFlagSet = 9216;

constexpr const char* kTaskNameBase = "VMT";
constexpr const char* kProgramName = "Program1";
constexpr double kRealRangeHigh = 32767.0;
constexpr double kRealRangeLow = 0.0;

std::vector<const char*> MakeTable(std::initializer_list<const char*> head, int32_t reals, int32_t bools) {
    std::vector<const char*> table(head);
    static const char* const kDintResults[] = {"dintRes1", "dintRes2", "dintRes3",  "dintRes4",
                                               "dintRes5", "dintRes6", "dintRes7",  "dintRes8",
                                               "dintRes9", "dintRes10", "dintRes11", "dintRes12"};
    static const char* const kRealResults[] = {"realRes1", "realRes2", "realRes3"};
    static const char* const kBoolResults[] = {"boolRes1", "boolRes2", "boolRes3", "boolRes4",
                                               "boolRes5", "boolRes6", "boolRes7", "boolRes8"};
    static const char* const kDwordResults[] = {"dwordRes1", "dwordRes2", "dwordRes3", "dwordRes4",
                                                "dwordRes5", "dwordRes6", "dwordRes7", "dwordRes8"};
    table.insert(table.end(), std::begin(kDintResults), std::end(kDintResults));
    table.push_back("realioRes1");
    table.insert(table.end(), kRealResults, kRealResults + reals);
    table.insert(table.end(), kBoolResults, kBoolResults + bools);
    table.insert(table.end(), std::begin(kDwordResults), std::end(kDwordResults));
    return table;
}

const std::vector<const char*>& TestTableA() {
    static const std::vector<const char*> table =
        MakeTable({"dintSteps", "dint1", "dint2", "realio1", "realio2", "real1", "real2", "bool1", "bool2",
                   "dword1", "dword2"},
                  2, 6);
    return table;
}

const std::vector<const char*>& TestTableB() {
    static const std::vector<const char*> table =
        MakeTable({"dintSteps", "dint1", "dint2", "realio1", "realio2", "real1", "real2", "real3", "bool1",
                   "bool2", "bool3", "dword1", "dword2"},
                  3, 8);
    return table;
}

bool IsRealChannel(int32_t ioType) {
    return ioType == 4 || ioType == 5;
}

bool IsBoolChannel(int32_t ioType) {
    return ioType == 0 || ioType == 1;
}

CString TestVariable(const char* entry) {
    return CString(kProgramName) + "." + entry;
}

// The channels the connection walk treats: not flagged, numbered, and within the table.
bool IsTreated(const IHardwareServices::Channel& channel, size_t tableLength) {
    return !channel.skip && channel.number > 0 && static_cast<size_t>(channel.number) <= tableLength;
}

void* FindTaskByName(ControlSystem& controller, const CString& name) {
    IControllerTaskServices& tasks = ControllerTaskServices();
    for (void* task : tasks.GetTasks(controller))
        if (tasks.GetTaskName(task).CompareNoCase(name.GetString()) == 0)
            return task;
    return nullptr;
}

CString UniqueTaskName(ControlSystem& controller) {
    CString candidate = kTaskNameBase;
    for (int32_t k = 1; FindTaskByName(controller, candidate) != nullptr; ++k)
        candidate.Format("%s%d", kTaskNameBase, k);
    return candidate;
}

CString ProgramTaskName(const ProgInst& program) {
    CString name;
    if (program.GetTaskName() != nullptr)
        IdentToCString(program.GetTaskName(), name);
    return name;
}

} // namespace

bool IsTestIOUnitType(int32_t hwTypeId) {
    return hwTypeId == 0x02400805 || hwTypeId == 0x02400810 || hwTypeId == 0x02400811 ||
           hwTypeId == 0x02400812;
}

const std::vector<const char*>& VMTTestVariableNames() {
    return TestTableB();
}

bool IsInvertedTestEntry(const char* entry) {
    return std::strcmp(entry, "bool2") == 0 || std::strcmp(entry, "boolRes6") == 0 ||
           std::strcmp(entry, "boolRes8") == 0;
}

ApplicationUnit* CVMTTest::FindApplication() const {
    return controller_ != nullptr ? FindVMTTestApplication(*controller_) : nullptr;
}

bool CVMTTest::HasExactlyOneApplication() const {
    if (controller_ == nullptr)
        return false;
    int32_t count = 0;
    for (ApplicationUnit* application = controller_->FirstApplication(); application != nullptr;
         application = controller_->NextApplication(application))
        if (application->GetAppType() == kAppTypeVMTest)
            ++count;
    return count == 1;
}

void* CVMTTest::FindTask() const {
    if (controller_ == nullptr)
        return nullptr;
    IControllerTaskServices& tasks = ControllerTaskServices();
    for (void* task : tasks.GetTasks(*controller_))
        if (tasks.GetTaskKind(task) == kTaskKindVMTest)
            return task;
    return nullptr;
}

bool CVMTTest::HasExactlyOneTask() const {
    if (controller_ == nullptr)
        return false;
    IControllerTaskServices& tasks = ControllerTaskServices();
    int32_t count = 0;
    for (void* task : tasks.GetTasks(*controller_))
        if (tasks.GetTaskKind(task) == kTaskKindVMTest)
            ++count;
    return count == 1;
}

LibraryUnit* CVMTTest::FindLibrary() const {
    return CurrentProject != nullptr ? FindTestLibrary(*CurrentProject) : nullptr;
}

void* CVMTTest::FindIOUnit() const {
    if (controller_ == nullptr)
        return nullptr;
    IHardwareServices& hardware = HardwareServices();
    void* top = GetTopHWUnit(*controller_);
    if (top == nullptr)
        return nullptr;
    for (void* unit = hardware.FirstChildUnit(top); unit != nullptr; unit = hardware.NextSiblingUnit(unit))
        if (IsTestIOUnitType(hardware.GetUnitTypeId(unit)))
            return unit;
    return nullptr;
}

const std::vector<const char*>& CVMTTest::GetVariableTable() const {
    CVersion version(1, 0, 0);
    if (controller_ != nullptr) {
        CVersion library;
        if (void* top = GetTopHWUnit(*controller_);
            top != nullptr && HardwareServices().GetUnitTypeLibraryVersion(top, library))
            version = library;
    }
    return version < CVersion(6, 1, 0) ? TestTableA() : TestTableB();
}

CString CVMTTest::MakeUniqueApplicationName() const {
    if (controller_ == nullptr || CurrentProject == nullptr)
        return CString();
    return MakeUniqueVMTTestName(*CurrentProject, *controller_);
}

CVMTTest::ProgramList CVMTTest::CollectPrograms(const ApplicationUnit& application) {
    ProgramList programs;
    for (void* element = application.FirstProgram(); element != nullptr; element = SuccElem(element)) {
        const auto* program = static_cast<const ProgInst*>(element);
        CString name;
        IdentToCString(program->OwnIdent(), name);
        const ObjType* type = program->GetSingleType();
        programs.emplace_back(name, type != nullptr ? type->GUIDRef() : GUID{});
    }
    return programs;
}

void CVMTTest::Add(const CString& name, const GUID& guid, const ProgramList& programs) {
    Project* project = CurrentProject;
    if (controller_ == nullptr || project == nullptr)
        return;
    ControlSystem& controller = *controller_;
    IControllerTaskServices& tasks = ControllerTaskServices();
    IUnitStorageServices& storage = UnitStorageServices();

    void* task = FindTask();
    if (task != nullptr) {
        tasks.SetTaskTiming(controller, task, kVMTTaskInterval, kVMTTaskPriority, false);
        controller.MarkChanged();
        ProjectViewServices().ReportChange(task);
        storage.StoreTask(task);
    } else {
        task = tasks.CreateTask(controller, UniqueTaskName(controller));
        if (task != nullptr) {
            tasks.SetTaskKind(task, kTaskKindVMTest);
            tasks.SetTaskTiming(controller, task, kVMTTaskInterval, kVMTTaskPriority, false);
            controller.MarkChanged();
            tasks.StampTaskList(controller);
        }
    }

    ApplicationUnit* application = FindApplication();
    if (application == nullptr) {
        const CString applicationName = name.IsEmpty() ? MakeUniqueApplicationName() : name;
        IUnitRuntimeServices& runtime = UnitRuntimeServices();
        const int32_t mode = runtime.SwitchOffline();
        storage.NewApplicationWithIdentity(applicationName, guid, programs, VMTTestTemplateFolder());
        runtime.RestoreOnlineMode(mode);
        application = project->GetApplication(applicationName);
    }

    ProgInst* program = application != nullptr ? application->FirstProgram() : nullptr;
    if (application != nullptr && task != nullptr) {
        if (program != nullptr) {
            ident taskIdent;
            CStringToIdent(tasks.GetTaskName(task), taskIdent);
            program->SetWithTask(nullptr, taskIdent);
        }
        if (RootModType* root = application->GetRootModType()) {
            root->ReportChange(false);
            ProjectViewServices().ReportChange(root);
        }
        storage.WriteApplication(*application);
    }

    if (application != nullptr && FindLibrary() == nullptr)
        controller.AddTestMessage(kMessageLibraryMissingOnAdd);

    if (application != nullptr) {
        controller.DisconnectApplication(application);
        controller.ConnectApplication(application);
        SetVarConApplicationTimes(controller, *application, CString(), CString());
        controller.GetStamp(1).SetNow();
    }

    if (application != nullptr && task != nullptr && program != nullptr) {
        const CString programTask = ProgramTaskName(*program);
        if (!programTask.IsEmpty() && FindTaskByName(controller, programTask) == nullptr)
            tasks.SetTaskName(controller, task, programTask);
    }

    ConnectIOChannels();
    storage.StoreController(controller);
}

void CVMTTest::ConnectIOChannels() {
    void* unit = FindIOUnit();
    ApplicationUnit* application = FindApplication();
    if (unit == nullptr || application == nullptr)
        return;
    ControlSystem& controller = *controller_;
    IHardwareServices& hardware = HardwareServices();
    const std::vector<const char*>& table = GetVariableTable();
    for (const IHardwareServices::Channel& channel : hardware.GetChannels(unit)) {
        if (!IsTreated(channel, table.size()))
            continue;
        const char* entry = table[static_cast<size_t>(channel.number) - 1];
        hardware.DeleteVarConnections(controller, channel.logicalAddress);
        IHardwareServices::VarConnection connection;
        connection.application = application->GetName();
        connection.variable = TestVariable(entry);
        if (IsRealChannel(channel.ioType)) {
            connection.rangeFlag = false;
            connection.first = kRealRangeHigh;
            connection.second = kRealRangeLow;
            connection.integer = 1;
            hardware.SetChannelRange(unit, channel.number, kRealRangeHigh, kRealRangeLow, CString());
        } else if (IsBoolChannel(channel.ioType)) {
            // The hardware model's result says nothing the test could act on.
            (void)hardware.SetChannelInverted(unit, channel.number, IsInvertedTestEntry(entry));
        }
        hardware.AddVarConnection(controller, channel.address, connection);
    }
    controller.MarkChanged();
    ProjectViewServices().ReportChange(&controller);
}

bool CVMTTest::CheckIOChannels() const {
    void* unit = FindIOUnit();
    ApplicationUnit* application = FindApplication();
    if (unit == nullptr || application == nullptr)
        return true;
    IHardwareServices& hardware = HardwareServices();
    const std::vector<const char*>& table = GetVariableTable();
    for (const IHardwareServices::Channel& channel : hardware.GetChannels(unit)) {
        if (!IsTreated(channel, table.size()))
            continue;
        const char* entry = table[static_cast<size_t>(channel.number) - 1];
        const std::vector<IHardwareServices::VarConnection> found =
            hardware.FindVarConnections(*controller_, channel.address);
        if (found.size() != 1)
            return false;
        const IHardwareServices::VarConnection& connection = found.front();
        if (connection.application.IsEmpty() ||
            connection.application.CompareNoCase(application->GetName().GetString()) != 0 ||
            connection.variable.CompareNoCase(TestVariable(entry).GetString()) != 0)
            return false;
        if (IsRealChannel(channel.ioType) &&
            (connection.rangeFlag || connection.first != kRealRangeHigh || connection.second != kRealRangeLow ||
             connection.integer != 1 || !connection.unitText.IsEmpty()))
            return false;
        if (IsBoolChannel(channel.ioType) &&
            hardware.IsChannelInverted(unit, channel.number) != IsInvertedTestEntry(entry))
            return false;
    }
    return true;
}

void CVMTTest::DeleteTestTasks() {
    if (controller_ == nullptr)
        return;
    ControlSystem& controller = *controller_;
    IControllerTaskServices& tasks = ControllerTaskServices();
    // Over a snapshot of the list: a task the build keeps cannot make the walk go round for ever.
    for (void* task : tasks.GetTasks(controller)) {
        if (tasks.GetTaskKind(task) != kTaskKindVMTest)
            continue;
        controller.MarkChanged();
        tasks.StampTaskList(controller);
        UnitStorageServices().DeleteTask(task);
        tasks.DisposeTask(controller, task);
    }
}

void CVMTTest::Renew(bool keepIdentity) {
    Project* project = CurrentProject;
    if (controller_ == nullptr || project == nullptr)
        return;
    CString name;
    GUID guid{};
    ProgramList programs;
    bool retireSurplus = true;
    if (HasExactlyOneApplication()) {
        ApplicationUnit* application = FindApplication();
        if (!keepIdentity) {
            retireSurplus = false;
        } else {
            name = application->GetName();
            guid = application->GetIdentityGUID();
            programs = CollectPrograms(*application);
        }
    }
    if (retireSurplus) {
        while (ApplicationUnit* application = FindApplication()) {
            if (application->GetIdentityGUID() == guid && guid != GUID{}) {
                // Its stored document stays for the new one of the same identity.
                project->DestroyApplication(application);
                continue;
            }
            // An application the storage keeps ends the walk rather than looping on it.
            if (!RetireTestApplication(*project, application))
                break;
        }
    }
    if (!HasExactlyOneTask())
        DeleteTestTasks();
    Add(name, guid, programs);
}

void ControlSystem::AddVMTTest() {
    CVMTTest(this).Add(CString(), GUID{}, {});
}

void ControlSystem::RenewVMTTest() {
    CVMTTest(this).Renew(true);
    UnitRuntimeServices().ShowControllerMessages(*this);
}

void ControlSystem::CheckVMTTest(bool& repaired) {
    CVMTTest test(this);
    IControllerTaskServices& tasks = ControllerTaskServices();
    const bool oneApplication = test.HasExactlyOneApplication();
    ApplicationUnit* application = test.FindApplication();
    const bool library = test.FindLibrary() != nullptr;
    const bool oneTask = test.HasExactlyOneTask();
    void* task = test.FindTask();
    const CString taskName = task != nullptr ? tasks.GetTaskName(task) : CString();
    bool bound = false;
    if (ProgInst* program = application != nullptr ? application->FirstProgram() : nullptr;
        program != nullptr && program->GetTaskName() != nullptr && task != nullptr) {
        ident taskIdent;
        CStringToIdent(taskName, taskIdent);
        bound = IdentEqual(program->GetTaskName(), taskIdent);
    }
    const bool interval = task != nullptr && tasks.GetTaskInterval(task) == kVMTTaskInterval;
    const bool priority = task != nullptr && tasks.GetTaskPriority(task) == kVMTTaskPriority;
    const bool copyCleared = task != nullptr && !tasks.GetTaskCopyIOOutBeforeExec(task);
    const bool channels = test.CheckIOChannels();

    if (!oneApplication)
        AddTestMessage(kMessageNotOneApplication);
    if (!library && application != nullptr)
        AddTestMessage(kMessageLibraryMissing);
    if (!oneTask)
        AddTestMessage(kMessageNotOneTask);
    if (oneApplication && oneTask && !bound)
        AddTestMessage(kMessageProgramNotBound, application->GetName(), taskName);
    if (oneTask && !interval)
        AddTestMessage(kMessageWrongInterval);
    if (oneTask && !priority)
        AddTestMessage(kMessageWrongPriority);
    if (oneTask && !copyCleared)
        AddTestMessage(kMessageCopyFlagSet);
    if (oneApplication && !channels)
        AddTestMessage(kMessageChannelsWrong, application->GetName());

    if (oneApplication && library && oneTask && bound && interval && priority && copyCleared && channels)
        return;
    test.Renew(false);
    UnitRuntimeServices().ShowControllerMessages(*this);
    repaired = true;
}
