#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/instance_path_in_unit.h"

#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Paths/instance_paths.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_lock.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <map>

using project_test::ProjectFixture;

namespace {

// Handles as a compiled application would lay them out: the root spans 10, the module 2 from 4 on.
class LaidOutHandles : public IOnlineHandleServices {
public:
    LaidOutHandles() { SetOnlineHandleServices(this); }
    ~LaidOutHandles() override { SetOnlineHandleServices(nullptr); }
    bool IsOnline() override { return false; }
    uint16_t GetCurrentInstanceHandle() override { return 0; }
    void SetCurrentInstanceHandle(uint16_t, const char*, int32_t) override {}
    uint16_t GetBaseHandle(ObjInst&) override { return 0; }
    uint16_t GetInstanceHandle(ObjInst& instance) override { return first[&instance]; }
    int32_t GetHandleCount(ObjType& type) override { return counts[&type]; }
    int32_t GetLayoutWord(ObjInst&, int32_t) override { return 0; }
    void RequestOnlineRefresh(SourceCodeUnit*) override {}

    std::map<ObjInst*, uint16_t> first;
    std::map<ObjType*, int32_t> counts;
};

class InstancePathInUnit : public ProjectFixture {};

TEST_F(InstancePathInUnit, TheKeyIsResolvedWithTheUnitActiveAndTheActiveUnitComesBack) {
    ApplicationUnit* tank = AddApplication("Tank");
    ApplicationUnit* other = AddApplication("Other");
    tank->CreateContents();
    other->CreateContents();
    char ident[kIdentLength];
    TextToIdent(ident, "Valve");
    auto* valve = new CMInst(ident);
    valve->SetSingleType(new SingleModType(ident));
    tank->GetRootModType()->AppendCMInst(valve);
    LaidOutHandles handles;
    handles.counts[tank->GetRootModType()] = 10;
    handles.first[valve] = 4;
    handles.counts[valve->GetType()] = 2;
    SetActiveProgramUnit(other);

    CString text;
    bool found = false;
    EXPECT_EQ(FindInstanceByPathInUnit(tank, 5u << 16, 1, text, &found), valve);
    EXPECT_TRUE(found);
    EXPECT_EQ(text.str(), "Tank.Valve");
    EXPECT_EQ(GetActiveProgramUnit(), other);

    found = false;
    EXPECT_EQ(FindInstanceByPathInUnit(tank, 12u << 16, 0, text, &found), nullptr);
    EXPECT_TRUE(found);
    EXPECT_TRUE(text.IsEmpty());
    SetActiveProgramUnit(nullptr);
}

TEST_F(InstancePathInUnit, TheProjectModelAnswersTheModelsUnitQuestions) {
    ApplicationUnit* tank = AddApplication("Tank");
    LibraryUnit* library = AddLibrary("Lib");
    tank->CreateContents();
    IModelUnitContext* context = ModelUnitContext();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->IsApplication(tank));
    EXPECT_FALSE(context->IsApplication(library));
    EXPECT_EQ(context->GetRootModule(tank), tank->GetRootModule());
    EXPECT_EQ(context->GetRootModule(library), nullptr);
    EXPECT_EQ(context->FindUnitByName("Tank"), tank);

    // A type of a released unit is locked; of an open one, locked only while not edit-permitted.
    char ident[kIdentLength];
    TextToIdent(ident, "Valve");
    auto* type = new ReusableModType(ident);
    tank->InsertType(type);
    type->SetEditPermitted(true);
    tank->SetState(kUnitReleased);
    EXPECT_TRUE(IsLockedForEditing(*type, kLockIgnoreReservation));
    tank->SetState(kUnitOpen);
    EXPECT_EQ(IsLockedForEditing(*type, kLockIgnoreReservation), !tank->UserAllowed(0));
}

} // namespace
