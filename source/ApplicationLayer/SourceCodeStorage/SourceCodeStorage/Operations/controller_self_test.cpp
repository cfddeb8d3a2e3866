#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Operations/controller_self_test.h"

#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/vmt_test.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

namespace TavSourceCodeStorage {

ApplicationUnit* AddControllerSelfTest(ControlSystem& controller) {
    const CVMTTest test(&controller);
    ApplicationUnit* before = test.FindApplication();
    controller.AddVMTTest();
    ApplicationUnit* after = test.FindApplication();
    return after != before ? after : nullptr;
}

} // namespace TavSourceCodeStorage
