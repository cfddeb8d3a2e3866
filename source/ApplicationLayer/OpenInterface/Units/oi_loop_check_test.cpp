#include "source/ApplicationLayer/OpenInterface/Units/oi_loop_check.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/hardware_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Controllers whose runtime element is one of the marked ones are loop-check controllers.
class LoopCheckHardware final : public IHardwareServices {
public:
    int32_t GetRuntimeElementHWTypeId(void* element) override {
        return loopCheck.count(element) != 0 ? kLoopCheckControllerTypeId : 0x01000000;
    }
    std::set<void*> loopCheck;
};

class OILoopCheckTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        SetHardwareServices(&hardware);
        services.goesOnline = &modes.online;
    }
    void TearDown() override {
        SetHardwareServices(&previous);
        UnitsTest::TearDown();
    }
    ControlSystem* AddLoopCheckController(const char* name, int* element) {
        ControlSystem* controller = AddController(name);
        controller->SetRuntimeHWControlSysElement(element);
        hardware.loopCheck.insert(element);
        return controller;
    }

    IHardwareServices& previous = HardwareServices();
    LoopCheckHardware hardware;
    oisettings::RecordingSettingsServices services;
    oisettings::ModeProjectServices modes;
    OpenIF scope{false};
    int elementA = 0;
    int elementB = 0;
};

TEST_F(OILoopCheckTest, TheLastLoopCheckControllerIsDownloadedAndTakenOnline) {
    AddController("Plain");
    AddLoopCheckController("LC1", &elementA);
    AddLoopCheckController("LC2", &elementB);
    bool online = false;
    std::u16string messages;
    ASSERT_EQ(LoopCheckDownloadAndGoOnline(&scope, &online, &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_TRUE(online);
    EXPECT_EQ(services.calls, std::vector<std::string>{"download loop check"});
    EXPECT_EQ(modes.titleUpdates, 1);
    EXPECT_NE(messages.find(u"Messages"), std::u16string::npos);
}

TEST_F(OILoopCheckTest, WithoutLoopCheckControllerOrDistributionNothingIsDownloaded) {
    AddController("Plain");
    bool online = true;
    std::u16string messages = u"old";
    EXPECT_EQ(LoopCheckDownloadAndGoOnline(&scope, &online, &messages), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoLoopCheckController));
    EXPECT_FALSE(online);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(LoopCheckDownloadAndGoOnline(&scope, &online, nullptr), E_INVALIDARG);

    AddLoopCheckController("LC", &elementA);
    services.failing = {"download"};
    services.failure = E_NOTIMPL;
    EXPECT_EQ(LoopCheckDownloadAndGoOnline(&scope, &online, &messages), E_NOTIMPL);
    EXPECT_EQ(scope.GetMessage(), "The storage refused");
    EXPECT_FALSE(online);
}

TEST(OIDeclarationQueryTest, DeclarationsAreSearchedInTheFourLists) {
    auto owned = std::make_unique<FBType>(oitest::Id("T"));
    FBType& type = *owned;
    type.AppendParameter(new Parameter(oitest::Id("In1")));
    type.AppendVariable(new UserDefVar(oitest::Id("Local")));
    type.AppendExternalVariable(new UserDefVar(oitest::Id("Outside")));
    for (const char* name : {"In1", "in1", "Local", "OUTSIDE"})
        EXPECT_TRUE(HasDeclarationNamed(type, name)) << name;
    for (const char* name : {"T", "Other", ""})
        EXPECT_FALSE(HasDeclarationNamed(type, name)) << name;
    EXPECT_FALSE(IsPlatformStorageAttached()) << "the built-in stand-in holds no platform storage";
}

} // namespace
