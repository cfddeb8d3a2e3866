#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/online_selection.h"

#include "runtime/base/pstring.h"
#include "runtime/system/logs/system_variables.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_settings.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/type_lookup_anywhere.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

using project_test::ProjectFixture;

namespace {

class OnlineSelection : public ProjectFixture {
protected:
    ~OnlineSelection() override {
        SetFilter(true);
        SetStartValuesOnlineQuery(nullptr);
    }
    static void SetFilter(bool on) {
        int32_t status = 0;
        SetSysVarBool("EnableSelectiveOnline", on, &status);
    }
    static std::vector<std::string> Names(const std::vector<ApplicationUnit*>& units) {
        std::vector<std::string> names;
        for (const ApplicationUnit* unit : units)
            names.push_back(unit->GetName().str());
        return names;
    }
};

TEST_F(OnlineSelection, ApplicationsFollowTheirControllersUnlessTheFilterIsOff) {
    ApplicationUnit* lonely = AddApplication("Lonely");
    ApplicationUnit* a = AddApplication("A");
    ApplicationUnit* b = AddApplication("B");
    ControlSystem* c1 = AddController("C1");
    ControlSystem* c2 = AddController("C2");
    c1->ConnectApplication(a);
    c1->ConnectApplication(b);
    c2->ConnectApplication(b);
    EXPECT_TRUE(EnableSelectiveOnline()) << "on without a setup entry";

    EXPECT_FALSE(IsOnlineSelected(*lonely)) << "no controller";
    EXPECT_TRUE(IsOnlineSelected(*a));
    c1->SetOnlineSelected(false);
    EXPECT_FALSE(IsOnlineSelected(*a));
    EXPECT_TRUE(IsOnlineSelected(*b)) << "its second controller is selected";
    std::vector<ApplicationUnit*> applications{lonely};
    GetApplications(*project, applications);
    EXPECT_EQ(Names(applications), std::vector<std::string>{"B"});
    std::vector<ControlSystem*> controllers;
    GetControlSystems(*project, controllers);
    EXPECT_EQ(controllers, std::vector<ControlSystem*>{c2});

    SetFilter(false);
    EXPECT_TRUE(IsOnlineSelected(*lonely));
    GetApplications(*project, applications);
    EXPECT_EQ(applications.size(), 3u);
    GetControlSystems(*project, controllers);
    EXPECT_EQ(controllers, (std::vector<ControlSystem*>{c1, c2}));
}

TEST_F(OnlineSelection, TheStartValuesControlDecidesWhenThereIsOne) {
    ApplicationUnit* a = AddApplication("A");
    ControlSystem* c1 = AddController("C1");
    c1->ConnectApplication(a);
    a->SetStartValuesControlObject(__CreateString(0, "control"));
    static bool answer;
    answer = false;
    SetStartValuesOnlineQuery([](const void*) { return answer; });
    EXPECT_FALSE(IsOnlineSelected(*a)) << "although the controller is selected";
    answer = true;
    c1->SetOnlineSelected(false);
    EXPECT_TRUE(IsOnlineSelected(*a));
    a->SetStartValuesControlObject(nullptr);
}

TEST_F(OnlineSelection, TypesAnywhereFollowTheActiveApplication) {
    LibraryUnit* saved = GetSystemLib();
    auto* system = new LibraryUnit("System", "");
    system->CreateContents();
    SetSystemLib(system);
    ApplicationUnit* app = AddApplication("App");
    LibraryUnit* unreferenced = AddLibrary("Other");
    char ident[kIdentLength];
    TextToIdent(ident, "Fan");
    auto* fan = new FBType(ident);
    unreferenced->GetTypeDefs()->Insert(fan);
    TextToIdent(ident, "Pump");
    auto* systemPump = new FBType(ident);
    system->GetTypeDefs()->Insert(systemPump);

    SetActiveProgramUnit(nullptr);
    TextToIdent(ident, "Fan");
    EXPECT_EQ(FindObjTypeAnywhere(ident), nullptr) << "only the system library without application";
    TextToIdent(ident, "Pump");
    EXPECT_EQ(FindObjTypeAnywhere(ident), systemPump);
    SetActiveProgramUnit(app);
    TextToIdent(ident, "Fan");
    EXPECT_EQ(FindObjTypeAnywhere(ident), fan) << "a library the application does not reference";
    TextToIdent(ident, "Nothing");
    EXPECT_EQ(FindObjTypeAnywhere(ident), nullptr);
    SetActiveProgramUnit(nullptr);
    SetSystemLib(saved);
    delete system;
}

} // namespace
