#include "source/DataLayer/cc_objects/ControllerConfig/controller_config.h"

#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/cc_objects/ControllerConfig/controller_config_services.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <string>
#include <vector>

namespace {

using OwnedHWConfiguration = std::unique_ptr<CCO_HWConfiguration>;
std::vector<std::string> g_releasedControllerRecords;

class ControllerConfigTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        g_releasedControllerRecords.clear();
        ControllerRecordReleasers releasers;
        releasers.freeAccessVariables = [](void*) { g_releasedControllerRecords.push_back("access"); };
        releasers.freeTaskConfiguration = [](void*) { g_releasedControllerRecords.push_back("tasks"); };
        releasers.freeTextPairList = [](void*) { g_releasedControllerRecords.push_back("texts"); };
        releasers.freeCommonControllerSettings = [](void*) {
            g_releasedControllerRecords.push_back("common");
        };
        SetControllerRecordReleasers(releasers);
    }
    void TearDown() override {
        SetControllerRecordReleasers({});
        HWModelTest::TearDown();
    }
};

std::string TextOf(const CountedString* s) {
    return s != nullptr ? std::string(reinterpret_cast<const char*>(s + 1), s->length) : "<nil>";
}

TEST_F(ControllerConfigTest, KeepsCopiesOfItsTextsAndTheSettingsRecord) {
    pString name = __CreateString(0, "Plant1");
    pString second = __CreateString(0, "HW");
    CCO_ControllerConfig* config = CreateControllerConfig(name, second, nullptr);
    DeleteString(&name);
    DeleteString(&second);
    EXPECT_EQ(TextOf(config->GetControllerName()), "Plant1");
    EXPECT_EQ(TextOf(config->GetSecondText()), "HW");
    config->SetControllerName(nullptr);
    EXPECT_EQ(config->GetControllerName(), nullptr);

    uint8_t record[CC_Objects::kControllerSettingsRecordSize];
    for (uint32_t i = 0; i < sizeof record; ++i)
        record[i] = static_cast<uint8_t>(i * 7);
    config->SetSettingsRecord(record);
    uint8_t back[CC_Objects::kControllerSettingsRecordSize] = {};
    config->GetSettingsRecord(back);
    EXPECT_EQ(std::memcmp(record, back, sizeof record), 0);
    delete config;
    EXPECT_TRUE(g_releasedControllerRecords.empty());
}

// A configuration with a unit tree that tells when it goes.
class TrackedHWConfiguration : public CCO_HWConfiguration {
public:
    ~TrackedHWConfiguration() override { g_releasedControllerRecords.push_back("hardware"); }
};

TEST_F(ControllerConfigTest, ReleasesTheRecordsItOwnsInOrder) {
    int access = 0, tasks = 0, texts = 0, common = 0;
    auto* config = new CCO_ControllerConfig();
    auto* hardware = new TrackedHWConfiguration();
    hardware->SetTopHWUnit(hardware->CreateTopHWUnit(Undefined()));
    config->SetHWConfiguration(hardware);
    // A replaced configuration stays with whoever replaced it.
    TrackedHWConfiguration replaced;
    config->SetHWConfiguration(&replaced);
    EXPECT_EQ(config->GetHWConfiguration(), &replaced);
    config->SetHWConfiguration(hardware);
    config->SetCommonControllerSettings(&common);
    config->SetTextPairList(&texts);
    config->SetTaskConfiguration(&tasks);
    config->SetAccessVariables(&access);
    EXPECT_EQ(config->GetTaskConfiguration(), &tasks);
    delete config;
    EXPECT_EQ(g_releasedControllerRecords,
              (std::vector<std::string>{"hardware", "access", "tasks", "texts", "common"}));
    g_releasedControllerRecords.clear();
}

TEST_F(ControllerConfigTest, TheProjectModelReachesTheConfigurationsParts) {
    RegisterControllerConfigServices();
    int access = 0, tasks = 0;
    auto* config = new CCO_ControllerConfig();
    auto* hardware = new TrackedHWConfiguration();
    hardware->SetTopHWUnit(hardware->CreateTopHWUnit(Undefined()));
    config->SetHWConfiguration(hardware);
    config->SetTaskConfiguration(&tasks);
    config->SetAccessVariables(&access);
    IHardwareServices& services = HardwareServices();
    EXPECT_EQ(services.GetTaskConf(config), &tasks);
    EXPECT_EQ(services.GetAccessVariables(config), &access);
    EXPECT_EQ(services.GetTaskConf(nullptr), nullptr);

    // Only the hardware configuration goes; the other records stay with the configuration object.
    services.DeleteHWConfiguration(config);
    EXPECT_EQ(config->GetHWConfiguration(), nullptr);
    EXPECT_EQ(g_releasedControllerRecords, std::vector<std::string>{"hardware"});
    services.DeleteHWConfiguration(config); // nothing left to delete
    EXPECT_EQ(g_releasedControllerRecords.size(), 1u);
    config->SetTaskConfiguration(nullptr);
    config->SetAccessVariables(nullptr);
    delete config;
    SetHardwareServices(nullptr);
    g_releasedControllerRecords.clear();
}

TEST_F(ControllerConfigTest, AnObjectOfTheTreeStandsForItsUnit) {
    OwnedHWConfiguration configuration(new CCO_HWConfiguration());
    CC_Objects::IHWUnit* top = configuration->CreateTopHWUnit(Undefined());
    configuration->SetTopHWUnit(top);
    EXPECT_EQ(AsHWUnit(configuration.get()), top);
    EXPECT_EQ(AsHWUnit(top), top);
    EXPECT_EQ(AsHWUnit(nullptr), nullptr);
    pString text = __CreateString(0, "not a unit");
    EXPECT_EQ(AsHWUnit(text), nullptr);
    DeleteString(&text);
    OwnedHWConfiguration empty(new CCO_HWConfiguration());
    EXPECT_EQ(AsHWUnit(empty.get()), nullptr);
}

} // namespace
