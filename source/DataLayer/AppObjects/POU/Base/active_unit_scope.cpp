#include "source/DataLayer/AppObjects/POU/Base/active_unit_scope.h"

#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"

ActiveUnitScope::ActiveUnitScope(const ObjType* type) {
    Enter(FindLookupUnit(type));
}

ActiveUnitScope::ActiveUnitScope(SourceCodeUnit* unit, bool) {
    Enter(unit);
}

void ActiveUnitScope::Enter(SourceCodeUnit* unit) {
    unit_ = unit;
    if (IModelResolveServices* services = ModelResolveServices()) {
        previous_ = services->SetActiveProgramUnit(unit);
        entered_ = true;
    }
}

ActiveUnitScope::~ActiveUnitScope() {
    if (entered_)
        if (IModelResolveServices* services = ModelResolveServices())
            services->SetActiveProgramUnit(previous_);
}

ActiveObjectScope::ActiveObjectScope(void* object) : previous_(GetActiveObject()) {
    SetActiveObject(object);
}

ActiveObjectScope::~ActiveObjectScope() {
    SetActiveObject(previous_);
}
