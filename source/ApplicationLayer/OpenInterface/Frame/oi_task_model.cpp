#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"

#include "platform/os/hook_ledger.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_registered.h"

namespace {

class NoTasks final : public OITaskModel {
public:
    std::vector<Task*> GetTasks(ControlSystem*) override { return {}; }
    Task* FindTaskByName(ControlSystem*, const CString&) override { return nullptr; }
    CString GetTaskName(Task*) override { return CString(); }
    OITaskValues GetTaskValues(Task*) override { return {}; }
    bool CreateTask(ControlSystem*, const CString&) override { return false; }
    void DeleteTask(ControlSystem*, const CString&) override {}
    bool SetTaskAttributes(ControlSystem*, const CString&, const OITaskValues&, const CString&, bool,
                           bool) override {
        return false;
    }
    void RenameTask(ControlSystem*, Task*, const CString&) override {}
    void SetTaskSourceCodeStatus(Task*, int32_t) override {}
};

NoTasks gNoTasks;
OIRegistered<OITaskModel> gTaskModel(gNoTasks);
OITaskStorageRenamer gTaskRenamer = nullptr;

} // namespace

OITaskModel::~OITaskModel() = default;

void SetOITaskModel(OITaskModel* model) {
    NoteHookSlot("SetOITaskModel", model != nullptr);
    gTaskModel.Set(model);
}

OITaskModel& GetOITaskModel() {
    return gTaskModel.Get();
}

void SetOITaskStorageRenamer(OITaskStorageRenamer renamer) {
    NoteHookSlot("SetOITaskStorageRenamer", renamer != nullptr);
    gTaskRenamer = renamer;
}

OITaskStorageRenamer GetOITaskStorageRenamer() {
    return gTaskRenamer;
}
