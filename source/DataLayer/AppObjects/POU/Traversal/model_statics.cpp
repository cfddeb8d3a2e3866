#include "source/DataLayer/AppObjects/POU/Traversal/model_statics.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/Traversal/application_traversal.h"

namespace {

AlarmCollectorFactory gCreateCollector = nullptr;
IRichApplicationRTObserver* gCollectors[2] = {nullptr, nullptr};

} // namespace

ModelStatics::ModelStatics()
    : traversers_{&SharedTraversalEngine(RTEngineGroup::Compile), &SharedTraversalEngine(RTEngineGroup::Build)} {}

DAGDepthFirstTraversal& ModelStatics::Traverser(int32_t index) const {
    Assertion(index == 0 || index == 1, "ModelStatics, no such traverser");
    return *traversers_[index == 1 ? 1 : 0];
}

ModelStatics& GetModelStatics() {
    static ModelStatics statics;
    return statics;
}

void SetAlarmCollectorFactory(AlarmCollectorFactory create) {
    NoteHookSlot("SetAlarmCollectorFactory", create != nullptr);
    gCreateCollector = create;
}

void CreateAlarmCollectors() {
    DeleteAlarmCollectors();
    if (gCreateCollector == nullptr)
        return;
    ModelStatics& statics = GetModelStatics();
    for (int32_t i = 0; i < 2; ++i)
        gCollectors[i] = gCreateCollector(statics.Traverser(i));
}

void DeleteAlarmCollectors() {
    ModelStatics& statics = GetModelStatics();
    for (int32_t i = 0; i < 2; ++i) {
        IRichApplicationRTObserver* collector = gCollectors[i];
        if (collector == nullptr)
            continue;
        gCollectors[i] = nullptr;
        // A deleted observer left on a traverser would be called by the next walk.
        if (statics.Traverser(i).IsAttached(collector))
            statics.Traverser(i).Detach(collector);
        delete collector;
    }
}

IRichApplicationRTObserver* AlarmCollector(int32_t index) {
    return index == 0 || index == 1 ? gCollectors[index] : nullptr;
}
