#include "source/DataLayer/AppObjects/POU/Traversal/object_type_collector.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

UnitIsApplication gUnitIsApplication = nullptr;

} // namespace

void SetUnitIsApplication(UnitIsApplication test) {
    NoteHookSlot("SetUnitIsApplication", test != nullptr);
    gUnitIsApplication = test;
}

ObjectTypeCollector& ObjectTypeCollector::Instance() {
    static ObjectTypeCollector collector;
    return collector;
}

void ObjectTypeCollector::Collect(const std::vector<ObjInst*>& applicationRoots, bool skipApplicationTypes,
                                  bool reusableOnly, std::vector<ObjType*>& result) {
    NewVisitStamp();
    seen_.clear();
    result_ = &result;
    skipApplicationTypes_ = skipApplicationTypes;
    reusableOnly_ = reusableOnly;
    for (ObjInst* root : applicationRoots)
        if (root != nullptr)
            TraverseApplication(root, this, kMask, 0);
    result_ = nullptr;
}

void ObjectTypeCollector::Update(uint32_t eventLow, uint32_t eventHigh) {
    const uint32_t collected = 0x1 | 0x4 | 0xFF0;
    Assertion(eventHigh == 0 &&
                  (eventLow == kRTLeaveRoot || eventLow == kRTErrorRecovery || (eventLow & ~collected) == 0),
              "Unexpected event recieved from traverser.");
    Assertion(eventLow != kRTErrorRecovery, "Error recovery not implemented.");
    if (eventLow == kRTLeaveRoot)
        return;
    const ApplicationRTContext& context = SharedTraversalEngine(RTEngineGroup::Model).GetContext();
    Assertion(context.instance != nullptr, "ObjectTypeCollector: no current instance");
    ObjType* type = context.instance->GetType();
    Assertion(type != nullptr, "ObjectTypeCollector: instance without type");
    if (!seen_.insert(type).second)
        return;
    SourceCodeUnit* unit = type->GetOwningUnit();
    if (unit == nullptr || ModelUnitServices().IsSystemLibrary(unit))
        return;
    if (skipApplicationTypes_ && gUnitIsApplication != nullptr && gUnitIsApplication(unit))
        return;
    if (reusableOnly_ && !type->IsReusable())
        return;
    if (result_ != nullptr)
        result_->push_back(type);
}
