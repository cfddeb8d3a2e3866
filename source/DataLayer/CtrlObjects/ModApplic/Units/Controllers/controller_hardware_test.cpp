#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"

#include "runtime/base/crc_ccitt.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using project_test::ProjectFixture;

namespace {

// A hardware unit of the fake model: its place in the tree and what its type says.
struct FakeHWUnit {
    explicit FakeHWUnit(const char* text) : address(text) {}
    const char* address;
    int32_t typeId = 1;
    int32_t comparedTypeId = 0;
    bool asks = true;
    bool passes = true;
    bool hasType = true;
    uint32_t value = 0;
    int32_t result = 0;
    std::vector<FakeHWUnit*> children;
    FakeHWUnit* parent = nullptr;
    uint32_t stored = 0;
    int queries = 0;
};

// The hardware model as the tests set it up; registered for the life of the object.
class FakeHardware final : public IHardwareServices {
public:
    FakeHardware() { SetHardwareServices(this); }
    ~FakeHardware() override { SetHardwareServices(nullptr); }

    void* GetHWConfiguration(CCO_ControllerConfig*) override { return configuration; }
    void* GetTopHWUnit(CCO_ControllerConfig*) override { return top; }
    int32_t GetConfigurationHWTypeId(void*) override { return configurationTypeId; }
    int32_t GetRuntimeElementHWTypeId(void* element) override {
        return element != nullptr ? runtimeTypeId : 0;
    }
    void RegisterControllerWithElement(void* element, ControlSystem& controller) override {
        registered[element] = &controller;
    }
    bool MoveSettingsBuffer(void*) override { return settingsBytes <= kSettingsBufferBytes; }

    GUID GetHWTypeGUID(const void* type) override { return guids[type]; }
    CString GetElementName(const void* element) override {
        auto* text = static_cast<const CountedString*>(element);
        return CString(StringTextPtr(text), StringLength(text));
    }
    bool IsHWTypeUsedIn(const void* type, void* configuration) override {
        return configuration != nullptr && used.count(type) != 0;
    }

    void* FirstChildUnit(void* unit) override {
        auto* u = static_cast<FakeHWUnit*>(unit);
        return u->children.empty() ? nullptr : u->children.front();
    }
    void* NextSiblingUnit(void* unit) override {
        auto* u = static_cast<FakeHWUnit*>(unit);
        const auto& siblings = u->parent->children;
        for (size_t i = 0; i + 1 < siblings.size(); ++i)
            if (siblings[i] == u)
                return siblings[i + 1];
        return nullptr;
    }
    bool PassesConfigurationTest(void* unit) override { return static_cast<FakeHWUnit*>(unit)->passes; }
    bool HasHWTypeObject(void* unit) override { return static_cast<FakeHWUnit*>(unit)->hasType; }
    bool AsksForExtConfigData(void* unit) override { return static_cast<FakeHWUnit*>(unit)->asks; }
    int32_t GetUnitTypeId(void* unit) override { return static_cast<FakeHWUnit*>(unit)->typeId; }
    int32_t GetComparedUnitTypeId(void* unit) override {
        return static_cast<FakeHWUnit*>(unit)->comparedTypeId;
    }
    int32_t QueryExtConfigData(void* unit, uint32_t* value) override {
        auto* u = static_cast<FakeHWUnit*>(unit);
        ++u->queries;
        *value = u->value;
        return u->result;
    }
    void StoreExtConfigData(void* unit, uint32_t value) override {
        static_cast<FakeHWUnit*>(unit)->stored = value;
    }
    CString GetUnitAddressText(void* unit) override { return static_cast<FakeHWUnit*>(unit)->address; }

    void* configuration = nullptr;
    int32_t configurationTypeId = 0;
    int32_t runtimeTypeId = 0;
    FakeHWUnit* top = nullptr;
    size_t settingsBytes = 0;
    std::map<void*, ControlSystem*> registered;
    std::map<const void*, GUID> guids;
    std::set<const void*> used;
};

void AdoptUnits(FakeHWUnit& parent, std::vector<FakeHWUnit*> children) {
    parent.children = children;
    for (FakeHWUnit* child : children)
        child->parent = &parent;
}

uint16_t ExtConfigCrcOf(std::initializer_list<uint32_t> values) {
    uint16_t crc = kCrcCcittStart;
    for (uint32_t v : values) {
        const unsigned char bytes[4] = {static_cast<unsigned char>(v >> 24),
                                        static_cast<unsigned char>(v >> 16),
                                        static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        crc = CrcCcittUpdate(crc, bytes, 4);
    }
    return crc;
}

class ControllerHardware : public ProjectFixture {
protected:
    FakeHardware hardware;
    int configuration = 0;
};

TEST_F(ControllerHardware, ExternalConfigurationChecksumWalksChildrenFirst) {
    ControlSystem* c = AddController("C");
    FakeHWUnit top("0");
    top.asks = false;
    FakeHWUnit a("0.1"), b("0.2"), aa("0.1.1"), same("0.3");
    a.value = 0x11223344;
    aa.value = 0xAABBCCDD;
    b.value = 0x55667788;
    same.typeId = 7;
    same.comparedTypeId = 7; // the same type as the unit it is compared with: nothing asked
    AdoptUnits(top, {&a, &b, &same});
    AdoptUnits(a, {&aa});
    hardware.top = &top;

    MessageBucket bucket;
    ASSERT_TRUE(CollectExtConfigDataCRC(*c, bucket));
    EXPECT_TRUE(bucket.IsEmpty());
    EXPECT_EQ(GetExtConfigDataCRC(*c), ExtConfigCrcOf({0xAABBCCDD, 0x11223344, 0x55667788}));
    EXPECT_EQ(a.stored, 0x11223344u);
    EXPECT_EQ(same.queries, 0);
    EXPECT_EQ(top.queries, 0);

    // A failing unit stops the walk, reports itself and leaves the stored checksum alone.
    const uint16_t before = GetExtConfigDataCRC(*c);
    struct Case {
        const char* name;
        void (*spoil)(FakeHWUnit&);
    } cases[] = {
        {"query fails", [](FakeHWUnit& u) { u.result = 5; }},
        {"configuration test fails", [](FakeHWUnit& u) { u.passes = false; }},
        {"no type object", [](FakeHWUnit& u) { u.hasType = false; }},
    };
    for (const Case& k : cases) {
        FakeHWUnit spoilt = a;
        FakeHWUnit later = b;
        AdoptUnits(top, {&spoilt, &later});
        spoilt.children.clear();
        k.spoil(spoilt);
        later.queries = 0;
        MessageBucket failures;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(CollectExtConfigDataCRC(*c, failures)) << k.name;
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("Ph GetExtConfigData failure at address: 0.1"), std::string::npos)
            << k.name << log;
        ASSERT_EQ(failures.Count(), 1u) << k.name;
        EXPECT_EQ(failures.First()->GetKind(), kMessageExtConfigDataFailure);
        EXPECT_EQ(later.queries, 0) << k.name << ": the walk ended at the failing unit";
        EXPECT_EQ(GetExtConfigDataCRC(*c), before) << k.name;
    }
}

TEST_F(ControllerHardware, ControllerTypeFromTheConfigurationElseTheRuntimeElement) {
    ControlSystem* c = AddController("C");
    int element = 0;
    c->SetRuntimeHWControlSysElement(&element);
    struct Case {
        bool configured;
        int32_t configurationId;
        int32_t runtimeId;
        int32_t expected;
        bool loopCheck;
        bool highIntegrity;
    } cases[] = {
        {true, 0x0F800000, 1, 0x0F800000, true, true},
        {true, 0x0F500000, 0x0F800000, 0x0F500000, false, true},
        {false, 0x0F500000, 0x0F700000, 0x0F700000, false, true},
        {false, 0, 0x01000000, 0x01000000, false, false},
    };
    for (const Case& k : cases) {
        hardware.configuration = k.configured ? &configuration : nullptr;
        hardware.configurationTypeId = k.configurationId;
        hardware.runtimeTypeId = k.runtimeId;
        EXPECT_EQ(GetControllerHWTypeId(*c), k.expected);
        EXPECT_EQ(IsLoopCheckController(*c), k.loopCheck) << k.expected;
        EXPECT_EQ(IsHighIntegrityController(*c), k.highIntegrity) << k.expected;
    }
    c->SetRuntimeHWControlSysElement(nullptr);
    EXPECT_TRUE(GetSystemVersion(*c) == CVersion(1, 0, 0)) << "without a hardware type";
}

TEST_F(ControllerHardware, RuntimeDataIsTakenOverOnlyWhenTheSettingsFit) {
    ControlSystem* c = AddController("C");
    int record = 0, element = 0, settings = 0;
    hardware.settingsBytes = kSettingsBufferBytes + 1;
    EXPECT_FALSE(SetRuntimeHWData(*c, &record, &element, &settings));
    EXPECT_EQ(c->GetRuntimeHWControlSysElement(), nullptr);
    EXPECT_TRUE(hardware.registered.empty());
    hardware.settingsBytes = kSettingsBufferBytes;
    EXPECT_TRUE(SetRuntimeHWData(*c, &record, &element, &settings));
    EXPECT_EQ(GetRuntimeHWRecord(*c), &record);
    EXPECT_EQ(c->GetRuntimeHWControlSysElement(), &element);
    EXPECT_EQ(c->GetCommonControllerSettings(), &settings);
    EXPECT_EQ(hardware.registered[&element], c);
    c->SetRuntimeHWControlSysElement(nullptr);
    c->SetCommonControllerSettings(nullptr);
}

TEST_F(ControllerHardware, LibraryTypesByGUIDAndNameAndTheirUseInAController) {
    HWLibraryUnit* io = AddHWLibrary("Io");
    HWLibraryUnit* basic = AddHWLibrary("Basic");
    auto addType = [this](HWLibraryUnit* library, const char* name, const char* guid) {
        pString type = __CreateString(0, name);
        AppendToList(&library->HWTypeList(), type);
        GuidFromString(guid, &hardware.guids[type]);
        return static_cast<void*>(type);
    };
    void* ai = addType(io, "AI810", "11111111-2222-3333-4444-555555555555");
    void* di = addType(io, "DI810", "66666666-2222-3333-4444-555555555555");
    void* cpu = addType(basic, "CPU", "77777777-2222-3333-4444-555555555555");
    AppendToList(&io->IconFileList(), __CreateString(0, "ai810.ico"));

    EXPECT_EQ(FindHWTypeByGUID(*io, "66666666-2222-3333-4444-555555555555"), di);
    EXPECT_EQ(FindHWTypeByGUID(*io, "{66666666-2222-3333-4444-555555555555}"), di);
    EXPECT_EQ(FindHWTypeByGUID(*io, "66666666-2222-3333-4444"), nullptr);
    EXPECT_EQ(FindHWTypeByGUID(*io, "77777777-2222-3333-4444-555555555555"), nullptr);
    EXPECT_EQ(FindHWTypeByName(*io, "ai810"), ai);
    EXPECT_EQ(FindIconFile(*io, "AI810.ICO"), First(io->IconFileList()));
    EXPECT_EQ(FindDeviceImportFile(*io, "AI810"), nullptr);

    ControlSystem* c = AddController("C");
    c->AddHWLibraryReference(io);
    c->AddHWLibraryReference(basic);
    GUID guid;
    GuidFromString("77777777-2222-3333-4444-555555555555", &guid);
    EXPECT_EQ(FindHWTypeInControllerLibraries(*c, guid), cpu);

    hardware.used.insert(di);
    EXPECT_FALSE(IsUsedInController(*io, *c)) << "a controller without configuration uses nothing";
    hardware.configuration = &configuration;
    EXPECT_TRUE(IsUsedInController(*io, *c));
    EXPECT_FALSE(IsUsedInController(*basic, *c));
}

} // namespace
