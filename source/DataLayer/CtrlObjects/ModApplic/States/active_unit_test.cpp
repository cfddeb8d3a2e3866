#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"

#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

using project_test::ProjectFixture;

namespace {

class ActiveUnit : public ProjectFixture {};

TEST_F(ActiveUnit, AnApplicationBringsItsRootModuleALibraryNone) {
    ApplicationUnit* application = AddApplication("Tank");
    LibraryUnit* library = AddLibrary("Base");
    SetActiveProgramUnit(application);
    EXPECT_EQ(GetActiveProgramUnit(), application);
    EXPECT_EQ(GetActiveRootModule(), application->GetRootModule());
    {
        ActiveProgramUnitScope scope(library);
        EXPECT_EQ(GetActiveProgramUnit(), library);
        EXPECT_EQ(GetActiveRootModule(), nullptr);
    }
    EXPECT_EQ(GetActiveRootModule(), application->GetRootModule()) << "the scope puts the application back";

    delete application;
    EXPECT_EQ(GetActiveProgramUnit(), nullptr) << "a destroyed unit stops being active";
    EXPECT_EQ(GetActiveRootModule(), nullptr);
}

TEST_F(ActiveUnit, CountersGoToTheActiveUnitOnly) {
    ApplicationUnit* application = AddApplication("Tank");
    LibraryUnit* library = AddLibrary("Base");
    IncResolveErrorCount(true); // nothing active: logged, nothing counted
    EXPECT_EQ(GetCompileWarningCount(), 0);
    EXPECT_EQ(GetResolveMessageCount(), 0);

    SetActiveProgramUnit(application);
    IncResolveErrorCount(true);
    IncResolveErrorCount(false);
    IncResolveWarningCount(false);
    IncMismatchWarningCount();
    EXPECT_EQ(GetResolveErrorCount(), 2);
    EXPECT_EQ(application->GetCountedResolveErrors(), 1);
    EXPECT_EQ(GetCompileWarningCount(), 1);
    EXPECT_EQ(GetMismatchWarningCount(), 1);
    EXPECT_EQ(GetResolveMessageCount(), 3);
    EXPECT_EQ(library->GetResolveErrorCount(), 0);

    ResetResolveCounters();
    EXPECT_EQ(GetResolveMessageCount(), 0);
    EXPECT_EQ(GetMismatchWarningCount(), 0);
    EXPECT_EQ(application->GetCountedResolveErrors(), 1) << "the counted ones have their own reset";
    ResetCountedResolveErrors(application);
    EXPECT_EQ(application->GetCountedResolveErrors(), 0);

    SetPendingRevision();
    RecordTypeChangeCount();
    EXPECT_EQ(application->GetRecordedChangeCount(), GetTypeChangeCount());
    SetActiveProgramUnit(nullptr);
}

TEST_F(ActiveUnit, ApplicationStatesAreNormalisedInPairs) {
    ApplicationUnit* application = AddApplication("Tank");
    SetActiveProgramUnit(application);
    const int32_t normalised[] = {1, 1, 2, 2, 4, 4};
    for (int32_t state = 0; state < 6; ++state) {
        SetApplicState(state);
        NormaliseApplicState();
        EXPECT_EQ(GetApplicState(), normalised[state]) << state;
    }
    SetActiveProgramUnit(nullptr);
}

CMInst* gResolved = nullptr;
int gResolutions = 0;

TEST_F(ActiveUnit, IdentifiersAreResolvedOnceWithTheApplicationActive) {
    ApplicationUnit* application = AddApplication("Tank");
    LibraryUnit* library = AddLibrary("Base");
    SetActiveProgramUnit(library);
    gResolved = nullptr;
    gResolutions = 0;
    SetRootModuleResolver([](CMInst* root) {
        gResolved = root;
        ++gResolutions;
        EXPECT_EQ(GetActiveRootModule(), root);
    });
    EnsureIdentifiersResolved(application);
    EnsureIdentifiersResolved(application);
    EnsureIdentifiersResolved(nullptr);
    SetRootModuleResolver(nullptr);
    EXPECT_EQ(gResolutions, 1);
    EXPECT_EQ(gResolved, application->GetRootModule());
    EXPECT_EQ(application->GetApplicState(), 1);
    EXPECT_EQ(view.texts, (std::vector<std::string>{"RESOLVEIDENT"}));
    EXPECT_EQ(GetActiveProgramUnit(), library) << "the previous unit is active again";
    EXPECT_EQ(GetActiveRootModule(), nullptr);
    SetActiveProgramUnit(nullptr);
}

TEST_F(ActiveUnit, TheStartValuesControlIsCheckedByItsElementType) {
    ApplicationUnit* application = AddApplication("Tank");
    EXPECT_EQ(GetStartValuesControl(application), nullptr);
    void* control = NewElem(0, 16, 0, vStartValuesControl);
    application->SetStartValuesControlObject(control);
    EXPECT_EQ(GetStartValuesControl(application), control);
}

} // namespace
