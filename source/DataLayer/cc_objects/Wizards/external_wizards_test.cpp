#include "source/DataLayer/cc_objects/Wizards/external_wizards.h"

#include "runtime/base/codepage_convert.h"
#include "runtime/system/logs/settings.h"
#include "source/DataLayer/cc_objects/Wizards/wizard_components.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct WindowCalls {
    int modal = 0;       // modal levels entered minus left
    int modeless = 0;    // times disabled minus times enabled
    int refreshes = 0;
    bool forced = false;
};
WindowCalls gWindows;

struct StarterCall {
    int count = 0;
    std::string program, parameters, folder;
    bool succeed = true;
};
StarterCall gStarter;

bool FakeStarter(const std::string& program, const std::string& parameters, const std::string& folder,
                 int32_t& code) {
    ++gStarter.count;
    gStarter.program = program;
    gStarter.parameters = parameters;
    gStarter.folder = folder;
    code = gStarter.succeed ? 0 : 2;
    return gStarter.succeed;
}

class ComponentWizard : public CC_Objects::IIEC61850Wizard {
public:
    explicit ComponentWizard(std::vector<std::string>& texts, HRESULT result) : texts_(texts), result_(result) {}
    HRESULT Start(const std::u16string& text, const std::u16string& command) override {
        texts_ = {Utf16ToAnsi(text), Utf16ToAnsi(command)};
        return result_;
    }

private:
    std::vector<std::string>& texts_;
    HRESULT result_;
};

class EthernetWizard : public CC_Objects::IEthernetIOWizard {
public:
    explicit EthernetWizard(std::vector<std::string>& texts) : texts_(texts) {}
    HRESULT Start(int32_t languageId, const std::u16string& path, const std::u16string& userName,
                  const std::u16string& userId) override {
        texts_ = {std::to_string(languageId), Utf16ToAnsi(path), Utf16ToAnsi(userName), Utf16ToAnsi(userId)};
        return 0;
    }

private:
    std::vector<std::string>& texts_;
};

// The "bin" setting points into a temporary folder; the program file is there only when a test puts it.
class ExternalWizards : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_wizards_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        SetEnvVar("bin", folder_.c_str());
        gWindows = {};
        gStarter = {};
        WizardWindowHooks hooks;
        hooks.beginModalDialogState = [] { ++gWindows.modal; };
        hooks.endModalDialogState = [] { --gWindows.modal; };
        hooks.enableModelessDialogBoxes = [](bool enable) { gWindows.modeless += enable ? -1 : 1; };
        hooks.refreshProjectView = [](bool force) {
            ++gWindows.refreshes;
            gWindows.forced = force;
        };
        SetWizardWindowHooks(hooks);
        SetWizardProgramStarter(FakeStarter);
    }
    void TearDown() override {
        if (IsIEC61850WizardRunning()) {
            testing::internal::CaptureStdout();
            OnIEC61850WizardClosed();
            testing::internal::GetCapturedStdout();
        }
        CC_Objects::SetWizardClassFactories({});
        SetWizardWindowHooks({});
        SetWizardProgramStarter(nullptr);
        SetEnvVar("bin", "");
        [[maybe_unused]] int rc = std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    void InstallProgram() {
        const std::string wizardFolder = folder_ + "/IEC61850 Import Wizard";
        ASSERT_EQ(::mkdir(wizardFolder.c_str(), 0700), 0);
        std::ofstream(wizardFolder + "/Orvane.VexonM.IEC61850ET.GUI.exe") << "program";
    }
    // A component factory that counts its calls; result the creation's status.
    void RegisterComponent(int& created, std::vector<std::string>& texts, HRESULT creation, HRESULT start) {
        CC_Objects::WizardClassFactories factories;
        factories.iec61850 = [&created, &texts, creation, start](std::unique_ptr<CC_Objects::IIEC61850Wizard>& w) {
            ++created;
            if (creation < 0)
                return creation;
            w = std::make_unique<ComponentWizard>(texts, start);
            return 0;
        };
        CC_Objects::SetWizardClassFactories(std::move(factories));
    }

    std::string folder_;
};

TEST_F(ExternalWizards, AvailabilityByProgramFileOrComponent) {
    int created = 0;
    std::vector<std::string> texts;
    EXPECT_FALSE(IsIEC61850WizardAvailable()) << "neither program nor component";
    RegisterComponent(created, texts, static_cast<HRESULT>(0x80004005), 0);
    EXPECT_FALSE(IsIEC61850WizardAvailable());
    RegisterComponent(created, texts, 0, 0);
    EXPECT_TRUE(IsIEC61850WizardAvailable());
    EXPECT_EQ(created, 2);

    InstallProgram();
    RegisterComponent(created, texts, 0, 0);
    created = 0;
    EXPECT_TRUE(IsIEC61850WizardAvailable());
    EXPECT_EQ(created, 0) << "an installed program needs no component";
    EXPECT_EQ(IEC61850WizardProgram(), folder_ + "\\IEC61850 Import Wizard\\Orvane.VexonM.IEC61850ET.GUI.exe");
}

TEST_F(ExternalWizards, ProgramStartHoldsTheWindowsUntilTheWizardCloses) {
    InstallProgram();
    ASSERT_TRUE(StartIEC61850Wizard("Plant.1.2", "", "Library", "guid"));
    EXPECT_EQ(gStarter.count, 1);
    EXPECT_EQ(gStarter.parameters, "Plant.1.2");
    EXPECT_EQ(gStarter.folder, folder_ + "\\IEC61850 Import Wizard");
    EXPECT_EQ(gWindows.modal, 1);
    EXPECT_EQ(gWindows.modeless, 1);
    EXPECT_TRUE(IsIEC61850WizardRunning());
    EXPECT_FALSE(StartIEC61850Wizard("Plant.1.3", "", "", "")) << "one wizard at a time";
    EXPECT_EQ(gWindows.modal, 1);

    testing::internal::CaptureStdout();
    OnIEC61850WizardClosed();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("IEC61850 Import Wizard is closed."), std::string::npos);
    EXPECT_EQ(gWindows.modal, 0);
    EXPECT_EQ(gWindows.modeless, 0);
    EXPECT_EQ(gWindows.refreshes, 1);
    EXPECT_TRUE(gWindows.forced);
    EXPECT_FALSE(IsIEC61850WizardRunning());

    testing::internal::CaptureStdout();
    OnIEC61850WizardClosed();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gWindows.modal, 0) << "a close without a start undoes nothing";
}

TEST_F(ExternalWizards, FailedStartsLeaveTheWindowsEnabled) {
    InstallProgram();
    gStarter.succeed = false;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(StartIEC61850Wizard("Plant.1", "", "", ""));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Launching IEC61850 wizard exe failed. Error code: 2"), std::string::npos) << log;
    EXPECT_EQ(gWindows.modal, 0);
    EXPECT_EQ(gWindows.modeless, 0);

    // Without the program file: the component.
    ASSERT_EQ(std::system(("rm -rf '" + folder_ + "/IEC61850 Import Wizard'").c_str()), 0);
    int created = 0;
    std::vector<std::string> texts;
    EXPECT_FALSE(StartIEC61850Wizard("Plant.1", "", "", "")) << "no component";
    RegisterComponent(created, texts, 0, static_cast<HRESULT>(0x80004005));
    EXPECT_THROW(StartIEC61850Wizard("Plant.1", "second", "", ""), CC_Objects::WizardError);
    EXPECT_EQ(gWindows.modal, 0);
    EXPECT_FALSE(IsIEC61850WizardRunning());

    RegisterComponent(created, texts, 0, 0);
    ASSERT_TRUE(StartIEC61850Wizard("Plant.1", "second", "", ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"second", "Plant.1"}));
    EXPECT_EQ(gStarter.count, 1) << "the program starter is not used without the program file";
    EXPECT_EQ(gWindows.modal, 1);
    testing::internal::CaptureStdout();
    OnIEC61850WizardClosed();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(StartIEC61850Wizard("Plant.1", "", "", ""));
    EXPECT_EQ(created, 3) << "the closed wizard's component is created again";
}

TEST_F(ExternalWizards, EthernetWizardLogsCreationAndStart) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(StartEthernetIOWizard(1033, "Controllers.Plant.1", "anna", "42"));
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to create interface to Ethernet IO Wizard. HRESULT: "), std::string::npos) << log;

    std::vector<std::string> texts;
    CC_Objects::WizardClassFactories factories;
    factories.ethernetIO = [&texts](std::unique_ptr<CC_Objects::IEthernetIOWizard>& w) {
        w = std::make_unique<EthernetWizard>(texts);
        return 0;
    };
    CC_Objects::SetWizardClassFactories(std::move(factories));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(StartEthernetIOWizard(1033, "Controllers.Plant.1", "anna", "42"));
    ASSERT_TRUE(StartEthernetIOWizard(1031, "Controllers.Plant.2", "anna", "42"));
    log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(texts, (std::vector<std::string>{"1031", "Controllers.Plant.2", "anna", "42"}));
    size_t created = 0;
    for (size_t at = log.find("Successfully created interface"); at != std::string::npos;
         at = log.find("Successfully created interface", at + 1))
        ++created;
    EXPECT_EQ(created, 1u) << "the creation is logged once: " << log;
    EXPECT_NE(log.find("Successfully started Ethernet IO Wizard. Path: Controllers.Plant.1, User name: anna, "
                       "User ID: 42 HRESULT: 0"),
              std::string::npos)
        << log;
}

} // namespace
