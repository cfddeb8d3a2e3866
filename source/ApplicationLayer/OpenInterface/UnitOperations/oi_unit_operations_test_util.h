#pragma once
// The fixture of the tests of inserting, deleting and connecting units: the units fixture with a
// storage engine that records its calls by object name and can be made to fail, a platform storage
// that is attached or not, and a task model of task names.

#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_calls.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace oiunitchange {

// What the recording storage returns for a call it was told to refuse.
inline constexpr HRESULT kStorageRefused = static_cast<HRESULT>(0x80004005);

// Every call as "what name"; a name in failures makes the calls on that object fail with its code.
class RecordingStorageCalls : public OIStorageCalls {
public:
    std::vector<std::string> calls;
    std::map<std::string, HRESULT> failures;
    std::vector<CString> names, guids;
    std::vector<CString> hwNames, hwGuids;
    HRESULT listResult = S_OK;
    bool hwTypeUsed = false; // a stored unit uses every hardware type

    HRESULT InsertApplication(const CString&, const GUID& guid, CString& error) override {
        return Record("insert application " + GuidToString(guid), "application", error);
    }
    HRESULT InsertController(const CString&, const GUID& guid, CString& error) override {
        return Record("insert controller " + GuidToString(guid), "controller", error);
    }
    HRESULT InsertLibrary(const CString& name, const CString& folder, const GUID& guid,
                          const CVersion& version, bool hardware, CString& error) override {
        return Record(std::string(hardware ? "insert hw library " : "insert library ") + name.str() + " " +
                          version.ToString().str() + " " + GuidToString(guid) + " in " + folder.str(),
                      name.str(), error);
    }
    HRESULT ReadType(ObjType* type, CString& error) override {
        const std::string name = type->GetName().str();
        return Record("read type " + name + " " + GuidToString(type->GUIDRef()), name, error);
    }
    HRESULT ReadHWType(HWType* type, CString& error) override {
        const std::string name = type->GetName().str();
        return Record("read hardware type " + name + " " + GuidToString(type->GetGuidValue()), name, error);
    }
    HRESULT ReadHWUnit(CCO_HWUnit* unit, CString& error) override {
        return readHWUnit ? readHWUnit(unit, error) : Record("read hardware unit", "hardware unit", error);
    }
    // Stands for the storage's read of a unit (the reader of its stored document).
    std::function<HRESULT(CCO_HWUnit*, CString&)> readHWUnit;
    HRESULT RefreshStoredInstances(ObjType* parent, CString& error) override {
        const std::string name = parent->GetName().str();
        return Record("refresh " + name, "refresh " + name, error);
    }
    HRESULT ListStoredLibraries(bool hardware, std::vector<CString>& outNames, std::vector<CString>& outGuids,
                                CString& error) override {
        outNames = hardware ? hwNames : names;
        outGuids = hardware ? hwGuids : guids;
        error = "The listing failed";
        return listResult;
    }
    HRESULT DeleteHWLibrary(HWLibraryUnit* library, CString& error) override {
        return Record("delete hw library " + library->GetName().str(), library->GetName().str(), error);
    }
    HRESULT DeleteHWType(HWType* type, CString& error) override {
        return Record("delete hw type " + type->GetName().str(), type->GetName().str(), error);
    }
    HRESULT DeleteFolder(SimpleFolder* folder, FileOrganizationUnit*, CString& error) override {
        return Record("delete folder " + folder->GetName().str(), folder->GetName().str(), error);
    }
    HRESULT IsHWTypeUsed(const GUID&, bool& used, CString&) override {
        used = hwTypeUsed;
        return S_OK;
    }
    HRESULT WriteController(ControlSystem* controller, CString& error) override {
        return Record("write controller " + controller->GetName().str(), controller->GetName().str(), error);
    }
    HRESULT WriteHWLibrary(HWLibraryUnit* library, CString& error) override {
        return Record("write hw library " + library->GetName().str(), library->GetName().str(), error);
    }
    HRESULT WriteHWType(HWType* type, CString& error) override {
        return Record("write hw type " + type->GetName().str(), type->GetName().str(), error);
    }
    HRESULT WriteHWTypes(HWLibraryUnit* library, CString& error) override {
        return Record("write hw types " + library->GetName().str(), library->GetName().str(), error);
    }
    HRESULT CopyHWLibrary(HWLibraryUnit* library, const CString& name, const GUID&, const CVersion& version,
                          CString& error) override {
        return Record("copy hw library " + library->GetName().str() + " to " + name.str() + " " +
                          version.ToString().str(),
                      name.str(), error);
    }

private:
    HRESULT Record(const std::string& what, const std::string& name, CString& error) {
        auto failing = failures.find(name);
        if (failing != failures.end()) {
            error = CString("The storage refused ") + what.c_str();
            return failing->second;
        }
        calls.push_back(what);
        return S_OK;
    }
};

class SwitchedStoredUnits : public OIStoredUnits {
public:
    bool attached = false;
    bool IsAttached() override { return attached; }
    bool IsTypeInUse(ObjType*) override { return false; }
    HRESULT DeleteStoredType(ObjType*, CString&) override { return S_OK; }
    HRESULT DeleteStoredInstance(ObjInst*, int32_t, CString&) override { return S_OK; }
    HRESULT WriteStoredUnit(FileOrganizationUnit*, CString&) override { return S_OK; }
    HRESULT WriteDiagramOrder(FileOrganizationUnit*, CString&) override { return S_OK; }
    HRESULT IsTypeUsedElsewhere(ObjType*, bool& used, CString&) override {
        used = false;
        return S_OK;
    }
    HRESULT RenameStoredType(ObjType*, const CString&, CString&) override { return S_OK; }
    HRESULT WriteStoredType(ObjType*, CString&) override { return S_OK; }
    // The type tracker's steps as "start", "finish" and "cancel"; a finish fails when told.
    void StartTypeTracking() override { tracker.push_back("start"); }
    HRESULT FinishTypeTracking(CString& text) override {
        tracker.push_back("finish");
        text = trackerText;
        return trackerFailure;
    }
    void CancelTypeTracking() override { tracker.push_back("cancel"); }
    std::vector<std::string> tracker;
    HRESULT trackerFailure = S_OK;
    CString trackerText;
};

// Task names by controller; a task in inUse survives its delete.
class NamedTasks : public OITaskModel {
public:
    std::map<ControlSystem*, std::vector<std::string>> tasks;
    std::set<std::string> inUse;

    std::vector<Task*> GetTasks(ControlSystem*) override { return {}; }
    Task* FindTaskByName(ControlSystem* controller, const CString& name) override {
        std::vector<std::string>& names = tasks[controller];
        auto found = std::find_if(names.begin(), names.end(),
                                  [&](const std::string& n) { return name.CompareNoCase(n.c_str()) == 0; });
        // Only whether it exists matters: a pointer that is never followed.
        return found != names.end() ? reinterpret_cast<Task*>(&*found) : nullptr;
    }
    CString GetTaskName(Task*) override { return CString(); }
    OITaskValues GetTaskValues(Task*) override { return {}; }
    bool CreateTask(ControlSystem*, const CString&) override { return false; }
    void DeleteTask(ControlSystem* controller, const CString& name) override {
        std::vector<std::string>& names = tasks[controller];
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const std::string& n) {
                                       return name.CompareNoCase(n.c_str()) == 0 && inUse.count(n) == 0;
                                   }),
                    names.end());
    }
    bool SetTaskAttributes(ControlSystem*, const CString&, const OITaskValues&, const CString&, bool,
                           bool) override {
        return false;
    }
    void RenameTask(ControlSystem*, Task*, const CString&) override {}
    void SetTaskSourceCodeStatus(Task* task, int32_t status) override { statuses[task] = status; }
    std::map<Task*, int32_t> statuses;
};

class UnitChangeTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        SetOIStorageCalls(&engine);
        SetOIStoredUnits(&platform);
        SetOITaskModel(&taskModel);
        root = new ApplicationFolder("Applications");
        project->SetRootFolder(root);
    }
    void TearDown() override {
        SetOIStorageCalls(nullptr);
        SetOIStoredUnits(nullptr);
        SetOITaskModel(nullptr);
        UnitsTest::TearDown();
    }
    void ReserveByOther(Reservable* owner) { storage.states[owner] = OIReservationState::ReservedByOther; }

    OpenIF scope{false};
    RecordingStorageCalls engine;
    SwitchedStoredUnits platform;
    NamedTasks taskModel;
    ApplicationFolder* root = nullptr;
};

} // namespace oiunitchange
