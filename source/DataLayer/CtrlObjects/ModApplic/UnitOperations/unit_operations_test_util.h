#pragma once
// Stand-ins for the storage, the neighbouring views and the runtime that record what the unit
// operations asked of them, and a project fixture that registers them.

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace unit_ops_test {

// What a written copy looked like at the moment it was written.
struct WrittenUnit {
    std::string name;
    std::string folder;
    GUID guid;
    CVersion version;
    std::vector<std::string> libraryRefs; // name and whether bound ("Std 1.0-0 bound")
    bool hasRoot = false;
};

class FakeStorage : public IUnitStorageServices {
public:
    FakeStorage() { SetUnitStorageServices(this); }
    ~FakeStorage() override { SetUnitStorageServices(nullptr); }
    HRESULT CreateTransaction() override {
        ++transactions;
        return 0;
    }
    HRESULT CommitOrCancelTransaction(HRESULT result) override {
        (result < 0 ? cancels : commits)++;
        return result;
    }
    HRESULT StoreController(ControlSystem& controller) override {
        stored.push_back(controller.GetName().str());
        return storeResult;
    }
    HRESULT DeleteApplication(ApplicationUnit& application) override {
        deleted.push_back(application.GetName().str());
        return deleteResult;
    }
    HRESULT DeleteController(ControlSystem& controller) override {
        deleted.push_back(controller.GetName().str());
        return deleteResult;
    }
    HRESULT RemoveLibrary(LibraryUnit& library) override {
        deleted.push_back(library.GetName().str());
        return deleteResult;
    }
    HRESULT WriteApplication(ApplicationUnit& application) override {
        Record(application);
        written.back().hasRoot = application.GetRootModule() != nullptr;
        return writeResult;
    }
    HRESULT WriteLibrary(LibraryUnit& library) override {
        Record(library);
        return writeResult;
    }
    HRESULT WriteController(ControlSystem& controller) override {
        Record(controller);
        return writeResult;
    }
    HRESULT WriteHWLibrary(HWLibraryUnit& library) override {
        Record(library);
        return writeResult;
    }
    bool ClearDestroysLibraries() override { return clearDestroysLibraries; }
    HRESULT NewApplicationFromTemplate(const CString& name, const CString& folder) override {
        created.push_back(name.str() + " from " + folder.str());
        if (onNewApplication)
            onNewApplication(name, folder);
        return 0;
    }

    HRESULT NewApplicationWithIdentity(const CString& name, const GUID& guid,
                                       const std::vector<std::pair<CString, GUID>>& programs,
                                       const CString& folder) override {
        created.push_back(name.str() + " from " + folder.str());
        if (onNewApplicationWithIdentity)
            onNewApplicationWithIdentity(name, guid, programs);
        return 0;
    }
    HRESULT StoreTask(void*) override {
        ++tasksStored;
        return 0;
    }
    HRESULT DeleteTask(void*) override {
        ++tasksDeleted;
        return 0;
    }

    std::function<void(const CString&, const GUID&, const std::vector<std::pair<CString, GUID>>&)>
        onNewApplicationWithIdentity;
    int tasksStored = 0;
    int tasksDeleted = 0;
    HRESULT storeResult = 0;
    HRESULT deleteResult = 0;
    HRESULT writeResult = 0;
    HRESULT RenameApplication(ApplicationUnit& unit, const CString& oldName, const CVersion&) override {
        return RecordRename(unit, oldName);
    }
    HRESULT RenameController(ControlSystem& unit, const CString& oldName, const CVersion&) override {
        return RecordRename(unit, oldName);
    }
    HRESULT RenameLibrary(LibraryUnit& unit, const CString& oldName, const CVersion&) override {
        return RecordRename(unit, oldName);
    }
    HRESULT RenameHWLibrary(HWLibraryUnit& unit, const CString& oldName, const CVersion&) override {
        return RecordRename(unit, oldName);
    }

    bool clearDestroysLibraries = true;
    HRESULT renameResult = 0;
    std::function<void(const CString&, const CString&)> onNewApplication;
    std::vector<std::string> created;
    std::vector<std::string> renamed;
    int transactions = 0;
    int commits = 0;
    int cancels = 0;
    std::vector<std::string> stored;
    std::vector<std::string> deleted;
    std::vector<WrittenUnit> written;

private:
    HRESULT RecordRename(FileOrganizationUnit& unit, const CString& oldName) {
        renamed.push_back(oldName.str() + "->" + unit.GetName().str());
        return renameResult;
    }
    void Record(FileOrganizationUnit& unit) {
        WrittenUnit copy{unit.GetName().str(),
                         unit.GetDirectory().str(),
                         unit.GetIdentityGUID(),
                         unit.GetVersion(),
                         {},
                         false};
        if (unit.IsSourceCodeUnit())
            for (LibraryRef* reference = static_cast<SourceCodeUnit&>(unit).FirstLibraryReference();
                 reference != nullptr; reference = static_cast<LibraryRef*>(SuccElem(reference)))
                copy.libraryRefs.push_back(reference->GetName().str() +
                                           (reference->GetTarget() ? " bound" : ""));
        written.push_back(copy);
    }
};

class FakeNeighbours : public IUnitNeighbourServices {
public:
    FakeNeighbours() { SetUnitNeighbourServices(this); }
    ~FakeNeighbours() override { SetUnitNeighbourServices(nullptr); }
    void RenameApplicationInTasks(const CString& oldName, const CString& newName) override {
        events.push_back("tasks " + oldName.str() + "->" + newName.str());
    }
    void DropApplicationBindings(ControlSystem& controller, const CString& application) override {
        events.push_back("unbind " + application.str() + " in " + controller.GetName().str());
    }
    bool RenameInAccessList(ControlSystem& controller, const CString& oldName,
                            const CString& newName) override {
        events.push_back("access " + controller.GetName().str() + ": " + oldName.str() + "->" +
                         newName.str());
        return true;
    }
    void RemoveApplicationFromTasks(const CString& application) override {
        events.push_back("out of tasks " + application.str());
    }
    bool PromptSaveAllWindows(FileOrganizationUnit&) override { return promptCancelled; }
    void GiveNewTaskAndUnitGuids(ControlSystem& controller) override {
        events.push_back("new guids " + controller.GetName().str());
    }
    void RestoreTaskAndUnitGuids(ControlSystem& controller) override {
        events.push_back("old guids " + controller.GetName().str());
    }
    void DropSearchEntries(FileOrganizationUnit& unit) override { dropped.push_back(unit.GetName().str()); }

    bool promptCancelled = false;
    std::vector<std::string> events;
    std::vector<std::string> dropped;
};

class FakeRuntime : public IUnitRuntimeServices {
public:
    FakeRuntime() { SetUnitRuntimeServices(this); }
    ~FakeRuntime() override { SetUnitRuntimeServices(nullptr); }
    void ClearProgramChangeMark(ApplicationUnit& application) override {
        cleared.push_back(application.GetName().str());
    }
    void SaveProgramChangeMark(ApplicationUnit& application) override {
        saved.push_back(application.GetName().str());
    }
    bool OpenDomainWriter(const CString& path, int32_t units, int32_t mode, const CString& name) override {
        domain.push_back("open " + path.str() + " " + std::to_string(units) + " " + std::to_string(mode) +
                         " " + name.str());
        return true;
    }
    bool WriteDomainUnit(const CString& name) override {
        domain.push_back(name.str());
        return name != failingUnit;
    }
    void CloseDomainWriter(bool succeeded) override {
        domain.push_back(succeeded ? "close ok" : "close failed");
    }

    CString failingUnit;
    std::vector<std::string> cleared;
    std::vector<std::string> saved;
    std::vector<std::string> domain;
};

// Answers and records the questions of an interactive rename.
class FakeRenameDialogs : public IUnitRenameDialogs {
public:
    FakeRenameDialogs() { SetUnitRenameDialogs(this); }
    ~FakeRenameDialogs() override { SetUnitRenameDialogs(nullptr); }
    bool AskRename(int32_t question) override {
        events.push_back("ask " + std::to_string(question));
        return answerYes;
    }
    bool ShowRenameDialog(const CString&, const CString&,
                          const std::vector<FileOrganizationUnit*>& units) override {
        events.push_back("dialog " + std::to_string(units.size()));
        return dialogOk;
    }
    bool ReserveUnits(const std::vector<FileOrganizationUnit*>& units, bool interactive) override {
        events.push_back("reserve " + std::to_string(units.size()) + (interactive ? " asking" : ""));
        return reserved;
    }
    bool IsApplicationNameKnownToHardware(const CString& name) override { return name == knownName; }
    bool ConfirmWarning(const char* key) override {
        events.push_back(std::string("warn ") + key);
        return confirm;
    }

    bool answerYes = true;
    bool dialogOk = true;
    bool reserved = true;
    bool confirm = false;
    CString knownName;
    std::vector<std::string> events;
};

// A project with the stand-ins registered.
class UnitOperationsFixture : public project_test::ProjectFixture {
protected:
    // A function-block instance of the type name in the holder.
    static FBInst* AddFB(POUType* holder, const char* name, const char* typeName) {
        auto* instance = new FBInst(pou_test::Id(name));
        instance->SetTypeNameIdent(pou_test::Id(typeName));
        holder->AppendFBInst(instance);
        return instance;
    }

    FakeStorage storage;
    FakeNeighbours neighbours;
    FakeRuntime runtime;
};

} // namespace unit_ops_test
