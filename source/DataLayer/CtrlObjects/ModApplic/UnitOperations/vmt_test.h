#pragma once
// The virtual-machine test of a high-integrity controller: an application made from its template and
// connected to the controller, a task of kind 2 that runs the application's first program, and the
// channels of the test I/O unit connected to the program's variables by a fixed table. The test object
// holds nothing but its controller: every answer comes from the project.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <utility>
#include <vector>

class ApplicationUnit;
class ControlSystem;
class LibraryUnit;

inline constexpr int32_t kTaskKindVMTest = 2;
inline constexpr int32_t kVMTTaskInterval = 900;
inline constexpr int32_t kVMTTaskPriority = 1;

class CVMTTest {
public:
    using ProgramList = std::vector<std::pair<CString, GUID>>;

    explicit CVMTTest(ControlSystem* controller = nullptr) : controller_(controller) {}
    virtual ~CVMTTest() = default;

    // The first connected application of type 2; exactly one is connected.
    ApplicationUnit* FindApplication() const;
    bool HasExactlyOneApplication() const;
    // The first task of the controller's list of kind 2; exactly one has it.
    void* FindTask() const;
    bool HasExactlyOneTask() const;
    LibraryUnit* FindLibrary() const;
    // The first child of the controller's top unit that is a test I/O unit; null when none.
    void* FindIOUnit() const;
    // Channel n belongs to entry n-1: 40 names below hardware library version 6.1-0, 45 from it on.
    const std::vector<const char*>& GetVariableTable() const;
    CString MakeUniqueApplicationName() const;
    // Each program's name and its type's GUID.
    static ProgramList CollectPrograms(const ApplicationUnit& application);

    // Makes or sets back the task, the application, the binding, the connection to the controller and
    // the channel connections; an empty name and the zero GUID let the application take new ones.
    void Add(const CString& name, const GUID& guid, const ProgramList& programs);
    // Retires surplus test applications (with keepIdentity the one test application leaves the model
    // only, to be made again under its name, identity and programs), deletes surplus test tasks and adds
    // afresh.
    void Renew(bool keepIdentity);
    void ConnectIOChannels();
    bool CheckIOChannels() const;
    // Every test task leaves the list and the storage.
    void DeleteTestTasks();

private:
    ControlSystem* controller_;
};

// The hardware types of the test I/O units.
bool IsTestIOUnitType(int32_t hwTypeId);
// The names of the longer channel table, which hold the shorter one's: the variables the test
// application's program has to declare.
const std::vector<const char*>& VMTTestVariableNames();
// The Boolean channels of "bool2", "boolRes6" and "boolRes8" are inverted.
bool IsInvertedTestEntry(const char* entry);
