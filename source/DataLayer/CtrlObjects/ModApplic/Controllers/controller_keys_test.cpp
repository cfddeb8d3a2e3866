#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/controller_keys.h"

#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Controllers/controller_address.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using project_test::ProjectFixture;

namespace {

// A unit of a controller's hardware tree with what the tests and the handler walk ask of it.
struct TreeUnit {
    explicit TreeUnit(const char* text) : address(text) {}
    std::string address;
    std::vector<TreeUnit*> children;
    TreeUnit* parent = nullptr;
    bool reservedByOther = false;
    bool marked = false;
    bool linked = true;
    bool updates = true;
    int32_t handlerAnswer = 0;
    int asked = 0;

    TreeUnit* Add(TreeUnit& child) {
        child.parent = this;
        children.push_back(&child);
        return &child;
    }
};

class TreeHardware final : public IHardwareServices {
public:
    TreeHardware() { SetHardwareServices(this); }
    ~TreeHardware() override { SetHardwareServices(nullptr); }
    void* GetHWConfiguration(CCO_ControllerConfig*) override { return configuration; }
    void* GetTopHWUnit(CCO_ControllerConfig*) override { return top; }
    int32_t GetConfigurationHWTypeId(void*) override { return typeId; }
    int32_t GetConfigurationStateFlag(void*) override { return stateFlag; }
    void SetConfigurationAddress(void*, const CString& address) override { given = address.str(); }
    void* FirstChildUnit(void* unit) override {
        auto* u = static_cast<TreeUnit*>(unit);
        return u->children.empty() ? nullptr : u->children.front();
    }
    void* NextSiblingUnit(void* unit) override {
        auto* u = static_cast<TreeUnit*>(unit);
        if (u->parent == nullptr)
            return nullptr;
        const auto& siblings = u->parent->children;
        for (size_t i = 0; i + 1 < siblings.size(); ++i)
            if (siblings[i] == u)
                return siblings[i + 1];
        return nullptr;
    }
    bool HasHWTypeObject(void*) override { return true; }
    bool IsUnitReservedByOtherUser(void* unit) override {
        return static_cast<TreeUnit*>(unit)->reservedByOther;
    }
    bool HasTypeMarker(void* unit) override { return static_cast<TreeUnit*>(unit)->marked; }
    bool IsLinkedToHWType(void* unit) override { return static_cast<TreeUnit*>(unit)->linked; }
    bool MarksForSettingsUpdate(void* unit) override { return static_cast<TreeUnit*>(unit)->updates; }
    int32_t UpdateHandlerSettings(void* unit) override {
        auto* u = static_cast<TreeUnit*>(unit);
        ++u->asked;
        return u->handlerAnswer;
    }
    CString GetUnitAddressText(void* unit) override { return static_cast<TreeUnit*>(unit)->address.c_str(); }

    int configurationObject = 0;
    void* configuration = &configurationObject;
    TreeUnit* top = nullptr;
    int32_t typeId = 0;
    int32_t stateFlag = 0;
    std::string given;
};

class FakeNetwork final : public IControllerNetworkServices {
public:
    FakeNetwork() { SetControllerNetworkServices(this); }
    ~FakeNetwork() override { SetControllerNetworkServices(nullptr); }
    CString GetLocalSystemName() override { return name; }
    bool IsHostAddress(uint32_t address) override { return address != refused; }
    CString name;
    uint32_t refused = 0xFFFFFFFFu;
};

class ControllerKeys : public ProjectFixture {
protected:
    ControllerKeys() { controller = AddController("PLC1"); }
    TreeHardware hardware;
    FakeNetwork network;
    ControlSystem* controller;
};

TEST_F(ControllerKeys, TheAddressCodeKeepsTheAddressBitsTheSuffixAndTheStateFlagAllow) {
    struct Case {
        const char* address;
        int32_t stateFlag;
        uint32_t code;
    };
    const Case cases[] = {
        {"10.0.0.1", 0, 0x0A000001u}, {"192.168.1.5", 0, 0x00A80105u}, {"192.168.1.5:3", 1, 0x80A80105u},
        {"192.168.1.5:0", 0, 0},      {"192.168.1.5:51", 0, 0},        {"192.168.1.5:3x", 0, 0},
        {"192.168.1", 0, 0},          {"192.168.1.256", 0, 0},         {"host.example.com.x", 0, 0},
        {"255.255.255.255", 0, 0}, // refused by the host-address test
    };
    for (const Case& c : cases) {
        controller->SetSystemIdentity(c.address);
        hardware.stateFlag = c.stateFlag;
        EXPECT_EQ(controller->GetAddressCode(), c.code) << c.address;
    }
}

TEST_F(ControllerKeys, AnEmptyAddressTakesTheDefaultOfTheControllersType) {
    struct Case {
        int32_t typeId;
        const char* systemName;
        const char* address;
    };
    const Case cases[] = {
        {0x0F200000, "NODE7:3", "NODE7:2"}, {0x0F200000, "NODE7", "NODE7:2"},
        {0x0F700000, "WS", "WS:2"},         {0x0F800000, "NODE7", "127.0.0.1:50"},
        {0x0F800000, "", "172.16.0.0"},     {0x0F500000, "NODE7", "172.16.0.0"},
    };
    for (const Case& c : cases) {
        hardware.typeId = c.typeId;
        network.name = c.systemName;
        controller->SetSystemAddress("");
        EXPECT_EQ(controller->GetSystemIdentity(), c.address) << c.typeId << " " << c.systemName;
        EXPECT_EQ(hardware.given, c.address);
    }
    controller->SetSystemAddress("10.1.1.1");
    EXPECT_EQ(controller->GetSystemIdentity(), "10.1.1.1");
}

TEST_F(ControllerKeys, TheAddressSyntaxIsFourFieldsAndAnOptionalSuffix) {
    for (const char* good : {"10.0.0.1", "a.b.c.d", "10.0.0.1:2"})
        EXPECT_TRUE(IsSystemAddressSyntax(good)) << good;
    for (const char* bad : {"", "10.0.0", "10..0.1", "10.0.0.1:", "10.0.0.1:2:3", "10.0.0.1.5"})
        EXPECT_FALSE(IsSystemAddressSyntax(bad)) << bad;
    EXPECT_FALSE(controller->SetSystemAddressChecked("nonsense", true));
    EXPECT_NE(controller->GetSystemIdentity(), "nonsense");
    EXPECT_TRUE(controller->SetSystemAddressChecked("nonsense", false));
    EXPECT_FALSE(SetSystemAddressAndReport(*controller, "10.0"));
    EXPECT_TRUE(SetSystemAddressAndReport(*controller, "10.0.0.9"));
    EXPECT_EQ(view.changed.back(), controller);
}

TEST_F(ControllerKeys, AUnitDeepInTheTreeReservedByAnotherUserReservesTheController) {
    TreeUnit top{"1"}, rack{"1.1"}, card{"1.1.4"};
    top.Add(rack);
    rack.Add(card);
    hardware.top = &top;
    EXPECT_FALSE(controller->IsReservedByOtherUser());
    EXPECT_FALSE(controller->HasMarkedHWType());
    card.reservedByOther = true;
    card.marked = true;
    EXPECT_TRUE(controller->IsReservedByOtherUser());
    EXPECT_TRUE(controller->HasMarkedHWType());
}

TEST_F(ControllerKeys, AFailingHandlerEndsTheWalkBeforeItsParentWithOneMessage) {
    TreeUnit top{"1"}, rack{"1.1"}, card{"1.1.4"}, second{"1.2"};
    top.Add(rack);
    top.Add(second);
    rack.Add(card);
    hardware.top = &top;
    card.handlerAnswer = static_cast<int32_t>(0x80004001u); // not implemented counts as success
    MessageBucket bucket;
    EXPECT_EQ(controller->UpdateProtocolHandlerSettings(bucket), 0);
    EXPECT_EQ(top.asked, 0); // the top unit is never asked
    EXPECT_EQ(rack.asked, 1);

    card.handlerAnswer = -5;
    EXPECT_EQ(controller->UpdateProtocolHandlerSettings(bucket), 2);
    EXPECT_EQ(rack.asked, 1);
    EXPECT_EQ(second.asked, 1);
    ASSERT_EQ(bucket.Count(), 1u);
}

TEST_F(ControllerKeys, TheApplicationsKeyMixesTheResolvedApplications) {
    EXPECT_EQ(controller->GetApplicationsKey(), 0u);
    controller->AddApplicationByName("Ghost"); // unresolved
    EXPECT_EQ(controller->GetApplicationsKey(), 0u);
    ApplicationUnit* tank = AddApplication("Tank");
    controller->ConnectApplication(tank);
    const GUID& g = tank->GetIdentityGUID();
    uint32_t h = g.Data1 ^ (static_cast<uint32_t>(g.Data2) | static_cast<uint32_t>(g.Data3) << 16);
    h ^= static_cast<uint32_t>(g.Data4[0]) | g.Data4[1] << 8 | g.Data4[2] << 16 |
         static_cast<uint32_t>(g.Data4[3]) << 24;
    h ^= static_cast<uint32_t>(g.Data4[4]) | g.Data4[5] << 8 | g.Data4[6] << 16 |
         static_cast<uint32_t>(g.Data4[7]) << 24;
    h ^= ElfHash("Tank") % 0x7FFFFFFFu + 1u;
    h = (h << 1) | (h >> 31);
    EXPECT_EQ(controller->GetApplicationsKey(), h);
    ChangeStamp record(5, 6, true);
    controller->GetApplicationsHash(record);
    EXPECT_EQ(record.DateCode(), ChangeStamp(static_cast<int32_t>(h)).DateCode());
    EXPECT_EQ(record.GetChangeTime().Date, 0);
    EXPECT_EQ(record.GetChangeTime().Time, 0);
    EXPECT_FALSE(record.IsValid());
    // The ELF hash of a text whose top bits overflow.
    EXPECT_EQ(ElfHash(""), 0u);
    EXPECT_EQ(ElfHash("Tank"), ((((('T' << 4) + 'a') << 4) + 'n') << 4) + 'k');
    EXPECT_EQ(ElfHash("ABCDEFGHIJ"), 0x089EEAAAu);
}

TEST_F(ControllerKeys, TheCompilerTestApplicationIsFoundFromTheEndOfTheList) {
    ApplicationUnit* plain = AddApplication("Plain");
    ApplicationUnit* cta = AddApplication("CTA");
    cta->SetAppType(kAppTypeCompilerTestAlt);
    project->InsertApplication(cta);
    hardware.typeId = 0x0F700000;
    EXPECT_EQ(controller->FindCTAApplication(), nullptr); // no top unit
    TreeUnit top{"1"};
    hardware.top = &top;
    EXPECT_EQ(controller->FindCTAApplication(), cta);
    hardware.typeId = 0x0F300000;
    EXPECT_EQ(controller->FindCTAApplication(), nullptr);
    EXPECT_EQ(FindNamedItemInList(*plain, project->GetApplicationList()), plain);
}

// The target-system walk goes from controller to controller in reference order and ends at the last
// one or at a controller the application does not name; the project's small look-ups.
TEST_F(ControllerKeys, TargetSystemsDirectoryAndLoadedLibraries) {
    ApplicationUnit* tank = AddApplication("Tank");
    ControlSystem* second = AddController("C2");
    controller->ConnectApplication(tank);
    second->ConnectApplication(tank);
    ControlSystem* first = tank->FirstTargetSystem();
    ASSERT_NE(first, nullptr);
    ControlSystem* next = tank->NextTargetSystem(first);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(tank->NextTargetSystem(next), nullptr);
    EXPECT_EQ(tank->NextTargetSystem(nullptr), nullptr);
    EXPECT_EQ(AddApplication("Idle")->NextTargetSystem(first), nullptr);

    CString directory;
    GUID guid{1, 2, 3, {}};
    project->GetDirectoryAndGUID(directory, guid);
    EXPECT_EQ(directory, project->GetDirectory());
    EXPECT_EQ(guid, project->GetIdentityGUID());

    LibraryUnit* library = AddLibrary("Std");
    EXPECT_TRUE(project->IsSourceCodeUnitLoaded(library));
    EXPECT_FALSE(project->IsSourceCodeUnitLoaded(tank)) << "applications are not in the library list";
    EXPECT_FALSE(project->IsSourceCodeUnitLoaded(nullptr));
    EXPECT_EQ(library->GetTypeContainerList(0), library->GetTypeDefs()->GetList(0));
    EXPECT_EQ(tank->GetTypeContainerList(5), tank->GetTypeDefs()->GetList(5));
}

} // namespace
