#include "source/DataLayer/CtrlObjects/ModApplic/Services/application_check.h"

#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/silent_check.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_reports.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"

void ResolveAndCheckApplication(ApplicationUnit* application, int32_t contextFlag, bool& ok,
                                int32_t& second) {
    ok = false;
    second = 0;
    if (application == nullptr || application->GetRootModType() == nullptr)
        return;
    RootModType* root = application->GetRootModType();
    ActiveProgramUnitScope active(application);
    PlaceTypeMembers(root, contextFlag);

    // A build pass of mode 0: no resolve dialog, the application's counters from zero.
    BeginResolvePass(0);
    BeginBuildPass(0);
    ResetResolveCounters();
    if (IModelCheckServices* compiler = ModelCheckServices())
        ok = compiler->CompileForCheckResult(root);
    EndBuildPass();
    EndResolvePass();
}
