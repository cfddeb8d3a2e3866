#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using project_test::NamedVersions;
using project_test::ProjectFixture;
using Names = std::vector<std::string>;

namespace {

class ProjectInMemory : public ProjectFixture {};

TEST_F(ProjectInMemory, UnitListsStayInNaturalNameOrderWithEqualNamesByVersion) {
    // Inserted in this order; a new unit goes before an equal one.
    const struct {
        const char* name;
        CVersion version;
    } inserted[] = {{"lib10", {1, 0, 0}}, {"Lib2", {1, 0, 0}},  {"LIB2", {2, 0, 0}},
                    {"lib2", {1, 0, 1}},  {"Alpha", {1, 0, 0}}, {"lib02x", {1, 0, 0}},
                    {"Lib9", {1, 0, 0}},  {"zeta", {1, 0, 0}},  {"Lib", {1, 0, 0}}};
    std::vector<LibraryUnit*> units;
    for (const auto& u : inserted)
        units.push_back(AddLibrary(u.name, u.version));
    EXPECT_EQ(NamedVersions(project->GetLibraryList()),
              (Names{"Alpha 1.0-0", "Lib 1.0-0", "lib02x 1.0-0", "Lib2 1.0-0", "lib2 1.0-1", "LIB2 2.0-0",
                     "Lib9 1.0-0", "lib10 1.0-0", "zeta 1.0-0"}))
        << "digit runs by value, a leading zero first, case ignored";

    // An equal name and version goes in front of the one already there.
    LibraryUnit* twin = AddLibrary("lib2", CVersion(1, 0, 1));
    EXPECT_EQ(SuccElem(twin), units[3]);

    // Controllers and hardware libraries follow the same rule.
    AddController("PM10");
    AddController("pm9");
    AddController("PM9", CVersion(0, 5, 0));
    EXPECT_EQ(NamedVersions(project->GetControlSystemList()),
              (Names{"PM9 0.5-0", "pm9 1.0-0", "PM10 1.0-0"}));
    AddHWLibrary("IO", CVersion(2, 0, 0));
    AddHWLibrary("IO", CVersion(1, 0, 1));
    AddHWLibrary("io", CVersion(1, 0, 0));
    EXPECT_EQ(NamedVersions(project->GetHWLibraryList()), (Names{"io 1.0-0", "IO 1.0-1", "IO 2.0-0"}));
}

TEST_F(ProjectInMemory, ApplicationsStandInThreeGroups) {
    AddApplication("B");
    AddApplication("a10");
    ApplicationUnit* vmTest = AddApplication("VMT", CVersion());
    vmTest->SetAppType(kAppTypeVMTest);
    project->InsertApplication(vmTest);
    ApplicationUnit* compilerTest = AddApplication("CT1");
    compilerTest->SetAppType(kAppTypeCompilerTestAlt);
    project->InsertApplication(compilerTest);
    AddApplication("a9");
    AddApplication("a9", CVersion(0, 9, 0));
    ApplicationUnit* vmTest2 = new ApplicationUnit("AVMT", "Apps");
    vmTest2->CreateContents();
    vmTest2->SetAppType(kAppTypeVMTest);
    project->InsertApplication(vmTest2);
    ApplicationUnit* compilerTest2 = new ApplicationUnit("A0", "Apps");
    compilerTest2->SetAppType(kAppTypeCompilerTest);
    project->InsertApplication(compilerTest2);
    EXPECT_EQ(NamedVersions(project->GetApplicationList()),
              (Names{"a9 0.9-0", "a9 1.0-0", "a10 1.0-0", "B 1.0-0", "AVMT 1.0-0", "VMT 1.0-0", "CT1 1.0-0",
                     "A0 1.0-0"}));

    // A compiler-test application whose root module is marked counts as an ordinary one.
    compilerTest->GetRootModule()->SetInstWord(1);
    EXPECT_EQ(compilerTest->GetAppType(), kAppTypeOrdinary);
    project->InsertApplication(compilerTest);
    EXPECT_EQ(NamedVersions(project->GetApplicationList()),
              (Names{"a9 0.9-0", "a9 1.0-0", "a10 1.0-0", "B 1.0-0", "CT1 1.0-0", "AVMT 1.0-0", "VMT 1.0-0",
                     "A0 1.0-0"}));
}

TEST_F(ProjectInMemory, AChangeReachesARegisteredListenerOnceAndMarksTheApplication) {
    AddLibrary("Base");
    ApplicationUnit* application = AddApplication("Tank");
    AddController("PM1")->ConnectApplication(application);
    char ident[kIdentLength];
    TextToIdent(ident, "Level");
    auto* type = new SimpleType(ident);
    application->GetTypeDefs()->Insert(type);
    EXPECT_EQ(type->GetOwningUnit(), application);

    struct Listener : IChangeReportListener {
        void TypeChanged(SourceCodeUnit* unit, ObjType* changed, int32_t code) override {
            heard.push_back({unit, changed, code});
        }
        struct Report {
            SourceCodeUnit* unit;
            ObjType* type;
            int32_t code;
        };
        std::vector<Report> heard;
    } listener;
    AddChangeReportListener(&listener);
    application->GetChangeStamp() = ChangeStamp();
    ReportChange(type, kChangeEdit);
    RemoveChangeReportListener(&listener);

    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].unit, application);
    EXPECT_EQ(listener.heard[0].type, type);
    EXPECT_EQ(listener.heard[0].code, kChangeEdit);
    EXPECT_TRUE(application->GetChangeStamp().IsValid()) << "the unit's own stamp was set";
    EXPECT_EQ(application->GetChangeStamp().ModelVersion(), static_cast<int32_t>(GetTypeChangeCount()));
}

TEST_F(ProjectInMemory, LibraryReferencesResolveByGuidNameAndVersion) {
    LibraryUnit* v1 = AddLibrary("Lib", CVersion(1, 0, 0));
    LibraryUnit* v2 = AddLibrary("Lib", CVersion(2, 0, 0));
    ApplicationUnit* application = AddApplication("Tank");

    LibraryRef* open = application->AddLibraryReference("lib", CVersion(1, 0, 0));
    EXPECT_EQ(open->GetTarget(), v1);
    open->SetVersion(CVersion(1, 0, 0), false);
    open->SetGUID(GUID_NULL);
    EXPECT_EQ(open->Resolve(), v2) << "without a fixed version the highest wins";
    EXPECT_EQ(open->GetName(), "Lib");
    EXPECT_TRUE(open->IsVersionFixed()) << "binding fixes the version";
    EXPECT_EQ(open->GetGUID(), v2->GetIdentityGUID());

    open->SetVersion(CVersion(1, 0, 0), true);
    open->SetGUID(GUID_NULL);
    EXPECT_EQ(open->Resolve(), v1);
    EXPECT_EQ(v1->GetReferenceCount(), 1);
    EXPECT_EQ(v2->GetReferenceCount(), 0) << "rebinding takes the old count back";

    open->SetVersion(CVersion(3, 0, 0), true);
    open->SetGUID(GUID_NULL);
    EXPECT_EQ(open->Resolve(), nullptr);
    EXPECT_EQ(v1->GetReferenceCount(), 0);

    // A library made anew under a new GUID is still found by name and version.
    open->SetVersion(CVersion(2, 0, 0), true);
    GUID stale = v2->GetIdentityGUID();
    stale.Data1 ^= 1;
    open->SetGUID(stale);
    EXPECT_EQ(open->Resolve(), v2);

    EXPECT_TRUE(application->DeleteLibraryReference("LIB"));
    EXPECT_EQ(v2->GetReferenceCount(), 0) << "deleting a bound reference lowers the count";
    EXPECT_EQ(application->FirstLibraryReference(), nullptr);
}

TEST_F(ProjectInMemory, TheSystemLibraryStandsInWhenTheProjectHasNoneOfItsName) {
    auto* system = new LibraryUnit("System", "");
    system->SetSystemLibrary(true);
    SetSystemLib(system);
    ApplicationUnit* application = AddApplication("Tank");
    LibraryRef* reference = application->AddLibraryReference("SYSTEM", CVersion(1, 0, 0));
    EXPECT_EQ(reference->GetTarget(), system);
    EXPECT_EQ(project->FindLibrary("system"), system);

    LibraryUnit* own = AddLibrary("System", CVersion(1, 0, 0));
    EXPECT_EQ(reference->Resolve(), own) << "the project's own library comes first";
    delete application;
    EXPECT_EQ(own->GetReferenceCount(), 0);
    EXPECT_EQ(system->GetReferenceCount(), 0);
    delete system;
    EXPECT_EQ(GetSystemLib(), nullptr);
}

TEST_F(ProjectInMemory, LibraryReferencesStayInNameOrderAndAreReusedWhenEqual) {
    AddLibrary("Lib10");
    AddLibrary("lib9");
    AddLibrary("Base");
    ApplicationUnit* application = AddApplication("Tank");
    for (const char* name : {"Lib10", "lib9", "Base", "Zed"})
        application->AddLibraryReference(name, CVersion(1, 0, 0));
    LibraryRef* again = application->AddLibraryReference("BASE", CVersion(1, 0, 0));
    Names names;
    for (LibraryRef* r = application->FirstLibraryReference(); r != nullptr;
         r = static_cast<LibraryRef*>(SuccElem(r)))
        names.push_back(r->GetName().str() + (r->GetTarget() != nullptr ? "" : " (unbound)"));
    EXPECT_EQ(names, (Names{"Base", "lib9", "Lib10", "Zed (unbound)"}));
    EXPECT_EQ(again, application->FirstLibraryReference());
    EXPECT_EQ(application->FindLibraryRefByNameAndVersion("lib10", CVersion(1, 0, 0))->GetTarget(),
              project->FindLibrary("Lib10"));
    EXPECT_EQ(application->FindLibraryRefByNameAndVersion("lib10", CVersion(1, 0, 1)), nullptr);
}

TEST_F(ProjectInMemory, ControllersConnectApplicationsBothWays) {
    ApplicationUnit* tank = AddApplication("Tank");
    ApplicationUnit* mixer = AddApplication("Mixer");
    ControlSystem* controller = AddController("PM1");

    controller->ConnectApplication(tank);
    controller->ConnectApplication(mixer);
    controller->ConnectApplication(tank);
    Names names;
    for (FOURef* r = controller->FirstApplicationRef(); r != nullptr; r = static_cast<FOURef*>(SuccElem(r)))
        names.push_back(r->GetName().str());
    EXPECT_EQ(names, (Names{"Mixer", "Tank"}));
    ASSERT_NE(tank->FirstTargetSystemRef(), nullptr);
    EXPECT_EQ(tank->FirstTargetSystemRef()->GetTarget(), controller);
    EXPECT_EQ(SuccElem(tank->FirstTargetSystemRef()), nullptr) << "one back reference";
    EXPECT_EQ(controllers.events[0], "add Tank to PM1");

    FOURef* unknown = controller->AddApplicationByName("Pump");
    EXPECT_EQ(unknown->GetTarget(), nullptr);
    EXPECT_TRUE(unknown->IsVersionFixed());
    EXPECT_EQ(unknown->GetVersion(), CVersion(1, 0, 0));

    // The application appears later and connects itself.
    ApplicationUnit* pump = AddApplication("Pump");
    pump->ConnectTargetSystems();
    EXPECT_EQ(unknown->GetTarget(), pump);
    ASSERT_NE(pump->FirstTargetSystemRef(), nullptr);
    EXPECT_EQ(pump->FirstTargetSystemRef()->GetTarget(), controller);

    controller->DisconnectApplication(tank);
    EXPECT_EQ(controller->FindApplicationRef(tank), nullptr);
    EXPECT_EQ(tank->FirstTargetSystemRef(), nullptr);

    controllers.events.clear();
    controller->RemoveAllApplicationRefs();
    EXPECT_EQ(controller->FirstApplicationRef(), nullptr);
    EXPECT_EQ(mixer->FirstTargetSystemRef(), nullptr);
    EXPECT_EQ(pump->FirstTargetSystemRef(), nullptr);
    EXPECT_EQ(controllers.events, (Names{"remove Mixer", "remove Pump"}));
}

TEST_F(ProjectInMemory, ApplicationReferencesResolveByGuidThenNameAndVersion) {
    ApplicationUnit* v1 = AddApplication("Tank", CVersion(1, 0, 0));
    ApplicationUnit* v2 = AddApplication("Tank", CVersion(2, 0, 0));
    ControlSystem* controller = AddController("PM1");
    auto* reference = new FOURef;
    reference->SetName("TANK");
    controller->AddApplicationRef(reference);
    EXPECT_EQ(reference->GetTarget(), v2);
    EXPECT_EQ(controller->FindApplicationRefByGUID(v2->GetIdentityGUID()), reference);

    reference->SetGUID(v1->GetIdentityGUID());
    reference->SetVersion(CVersion(2, 0, 0), true);
    EXPECT_EQ(reference->ResolveApplication(), v1) << "the GUID decides first";
    reference->SetGUID(GUID_NULL);
    reference->SetVersion(CVersion(1, 0, 0), true);
    EXPECT_EQ(reference->ResolveApplication(), v1);
}

TEST_F(ProjectInMemory, HardwareLibraryReferencesCountTheirUse) {
    HWLibraryUnit* io1 = AddHWLibrary("IO", CVersion(1, 0, 0));
    HWLibraryUnit* io2 = AddHWLibrary("IO", CVersion(2, 0, 0));
    HWLibraryUnit* basic = AddHWLibrary("Basic");
    ControlSystem* controller = AddController("PM1");
    controller->AddHWLibraryReference(io2);
    controller->AddHWLibraryReference(basic);
    controller->AddHWLibraryReference(io1);
    controller->AddHWLibraryReference(io1);
    Names names;
    for (HWLibraryRef* r = controller->FirstHWLibraryRef(); r != nullptr;
         r = static_cast<HWLibraryRef*>(SuccElem(r)))
        names.push_back(r->GetName().str() + " " + r->GetVersion().ToString().str());
    EXPECT_EQ(names, (Names{"Basic 1.0-0", "IO 1.0-0", "IO 2.0-0"}));
    EXPECT_EQ(io1->GetUseCount(), 1);
    EXPECT_TRUE(io1->IsReferenced());

    EXPECT_TRUE(controller->DeleteHWLibraryRef(io1));
    EXPECT_FALSE(io1->IsReferenced());
    EXPECT_TRUE(controller->DeleteHWLibraryRef("io"));
    EXPECT_EQ(io2->GetUseCount(), 0);
    EXPECT_FALSE(controller->DeleteHWLibraryRef("io"));

    auto* unresolved = new HWLibraryRef;
    unresolved->SetName("Basic");
    controller->InsertHWLibraryRef(unresolved);
    EXPECT_EQ(unresolved->GetTarget(), basic) << "inserting resolves";
    EXPECT_EQ(basic->GetUseCount(), 2);
}

TEST_F(ProjectInMemory, ReferencedLibrariesAreLinkedToEachOther) {
    LibraryUnit* a = AddLibrary("A");
    LibraryUnit* b = AddLibrary("B");
    ApplicationUnit* application = AddApplication("Tank");
    application->AddLibraryReference(a);
    application->AddLibraryReference(b);
    application->AddLibraryReference("Missing", CVersion(1, 0, 0));
    EXPECT_TRUE(application->LinkReferencedLibraries());
    ASSERT_NE(a->FindLibraryReference("B"), nullptr);
    EXPECT_EQ(a->FindLibraryReference("B")->GetTarget(), b);
    EXPECT_EQ(b->FindLibraryReference("A")->GetTarget(), a);
    EXPECT_EQ(a->FindLibraryReference("A"), nullptr);
    EXPECT_EQ(a->GetReferenceCount(), 2);
    application->LinkReferencedLibraries();
    EXPECT_EQ(a->GetReferenceCount(), 2) << "nothing is linked twice";
}

TEST_F(ProjectInMemory, ARenamedLibraryIsBoundAgainAndTheProjectViewHearsOnce) {
    LibraryUnit* library = AddLibrary("Base");
    ApplicationUnit* application = AddApplication("Tank");
    LibraryRef* reference = application->AddLibraryReference(library);
    application->RefreshLibraryReferences();
    EXPECT_TRUE(view.changed.empty());
    library->SetName("Core");
    application->RefreshLibraryReferences();
    EXPECT_EQ(reference->GetName(), "Core");
    EXPECT_EQ(library->GetReferenceCount(), 1);
    EXPECT_EQ(view.changed, (std::vector<void*>{application}));
}

TEST_F(ProjectInMemory, UnitsThatReferToEachOtherGoWithTheProjectInAnyOrder) {
    LibraryUnit* a = AddLibrary("A");
    LibraryUnit* b = AddLibrary("B");
    a->AddLibraryReference(b);
    b->AddLibraryReference(a);
    ApplicationUnit* application = AddApplication("Tank");
    application->AddLibraryReference(a);
    ControlSystem* controller = AddController("PM1");
    controller->ConnectApplication(application);
    controller->AddHWLibraryReference(AddHWLibrary("IO"));
    SetActiveProgramUnit(application);
    delete project;
    project = new Project("Plant", "Plant");
    CurrentProject = project;
    EXPECT_EQ(controllers.configs, 0);
    EXPECT_EQ(GetActiveRootModule(), nullptr);
}

TEST_F(ProjectInMemory, ProjectConstantLibraryEntriesFollowTheirLibraries) {
    LibraryUnit* b = AddLibrary("B");
    LibraryUnit* a2 = AddLibrary("A", CVersion(2, 0, 0));
    LibraryUnit* a1 = AddLibrary("A", CVersion(1, 0, 0));
    void* list = nullptr;
    InsertProjConstLibraryRef(&list, new ProjConstLibraryRef(b));
    ASSERT_NE(list, nullptr) << "the first entry makes the list";
    for (LibraryUnit* library : {a2, a1})
        InsertProjConstLibraryRef(list, new ProjConstLibraryRef(library));
    Names names;
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        names.push_back(static_cast<ProjConstLibraryRef*>(e)->GetLibrary()->GetNamedVersion().str());
    EXPECT_EQ(names, (Names{"A 1.0-0", "A 2.0-0", "B 1.0-0"}));
    auto* first = static_cast<ProjConstLibraryRef*>(First(list));
    EXPECT_EQ(std::string(first->GetIdent(), kIdentLength), std::string(kIdentLength, ' '));
    EXPECT_EQ(first->GetText(), nullptr);
    first->SetText("constants");
    DeleteObjectList(&list);
}

TEST(UnitReferenceVersions, DecimalTextsFromDocumentsReadAsNumbers) {
    const struct {
        const char* major;
        const char* minor;
        const char* build;
        CVersion expected;
    } cases[] = {
        {"2", "1", "7", {2, 1, 7}},
        {" 3", "+4", "-5", {3, 4, -5}},
        {"x", "", nullptr, {0, 0, 0}},
        {"12abc", "1.9", "99999999999", {12, 1, 2147483647}},
        {"-99999999999", "0", "0", {-2147483647 - 1, 0, 0}},
    };
    for (const auto& c : cases) {
        auto* reference = new LibraryRef;
        reference->SetVersion(c.major, c.minor, c.build, false);
        EXPECT_EQ(reference->GetVersion(), c.expected) << c.major << " " << c.minor;
        EXPECT_FALSE(reference->IsVersionFixed());
        delete reference;
    }
}

} // namespace
