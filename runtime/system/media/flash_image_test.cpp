#include "runtime/system/media/flash_image.h"

#include "runtime/base/hw_address.h"
#include "runtime/base/pstring.h"
#include "runtime/system/clock/clock_test_support.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/media/card_image.h"
#include "runtime/system/media/card_image_test_util.h"
#include "runtime/system/media/controller_image.h"
#include "runtime/system/media/controller_image_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace card_test;

namespace {

struct Message {
    int32_t code;
    std::string unitName;
    std::string address;
    HWMessageValues values;
};

// The layers above: a controller named "AC1", a drive dialog with a scripted answer, and a
// distribution that writes a complete configuration unless told to leave out the subnet mask.
class FakeServices : public ControllerImageServices {
public:
    bool dialogConfirms = true;
    CString choice = "E: removable";
    bool option = false;
    int32_t libraryVersion = 0;
    bool writeSubnetMask = true;
    int dialogs = 0;
    int shown = 0;
    std::vector<Message> messages;
    std::string domainSource;

    bool SelectImageDrive(CString& text) override {
        ++dialogs;
        text = choice;
        return dialogConfirms;
    }
    bool GetDriveSelectionOption() override { return option; }
    CString LoadUiString(uint32_t id) override {
        return id == kImageDriveRefusedText ? "No image on this drive" : "";
    }
    CString GetName(ControlSystem*) override { return "AC1"; }
    int32_t GetBasicHWLibraryVersionField(ControlSystem*) override { return libraryVersion; }

    void WriteControllerImageFiles(ControlSystem*) override {
        if (FILE* f = OpenImageFile(kImageAppend, kImageProjectDescription, 0, 0)) {
            std::fputs("IP 10.0.0.1 ID 7 PRG PRGDEF MASK CTRCFG APPID1 APP1\n", f);
            std::fclose(f);
            CountImageFile(kImageProjectDescription, true, kImageItemIpAddress);
            CountImageFile(kImageProjectDescription, true, kImageItemProductId);
            if (writeSubnetMask)
                CountImageFile(kImageProjectDescription, true, kImageItemSubnetMask);
        }
        WriteKind(kImageProgramDefinition, 0, "program definition");
        WriteKind(kImageControllerConfig, 0, "controller configuration");
        WriteKind(kImageApplication, 1, "application");
        const char* kinds[] = {"APP1.RRS", "APP1.CDO", "AC1.CTD"};
        for (int32_t i = 0; i < 3; ++i)
            CountImageFile(
                kImageAppDomainRrs + i,
                CopyFileToRunImage(domainSource.c_str(), kinds[i], static_cast<int32_t>(domainSource.size())),
                kImageItemNone);
    }

    bool AddMessageHW(ControlSystem*, int32_t code, CountedString* unitName, const CHWAddress& address,
                      const HWMessageValues& values) override {
        messages.push_back({code, unitName ? StringCharacters(unitName) : "", address.ToString(), values});
        return true;
    }
    void ShowMessagesInOutputWindow(ControlSystem*) override { ++shown; }

private:
    static void WriteKind(int32_t kind, int32_t application, const char* text) {
        FILE* f = OpenImageFile(kImageWrite, kind, 0, application);
        if (f) {
            std::fputs(text, f);
            std::fclose(f);
        }
        CountImageFile(kind, f != nullptr, kImageItemNone);
    }
};

std::string gBoxText;
std::string gBoxCaption;
int gBoxes = 0;

void RecordBox(const char* text, const char* caption, MessageBoxIcon icon, bool) {
    ++gBoxes;
    gBoxText = text;
    gBoxCaption = caption;
    EXPECT_EQ(icon, MessageBoxIcon::Error);
}

ControlSystem* const kImageController = reinterpret_cast<ControlSystem*>(0x1000);

class FlashImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        services_.domainSource = temp_ / "domain.bin";
        WriteFileBytes(services_.domainSource, "domain");
        SetControllerImageServices(&services_);
    }
    void TearDown() override {
        SetControllerImageServices(nullptr);
        ReleaseAllCardDrives();
    }

    // The image is built with the clock service, which lives in a process of its own.
    template <class Checks> void Checked(Checks checks) {
        InFreshProcess([&] {
            setenv("TZ", "Europe/Berlin", 1);
            checks();
            SetControllerImageServices(nullptr);
            fs::remove_all(temp_.Path()); // the child ends without unwinding
        });
    }

    CardTempFolder temp_;
    FakeServices services_;
};

const HWMessageValues kValues = {0, 1, -1, -1, -1, 0, 0, 0};

} // namespace

TEST_F(FlashImageTest, RedirectedBuildKeepsOrRollsBackTheImage) {
    Checked([&] {
        fs::path folder = temp_.Path() / "flash";
        fs::create_directories(folder / "CONF_IMG");
        WriteFileBytes((folder / "CONF_IMG" / "PREVIOUS.TXT").string(), "previous");
        setenv("BL_REDIRECT_FLASH", folder.c_str(), 1);

        testing::internal::CaptureStdout();
        CreateControllerImage(kImageController);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(services_.dialogs, 0);
        ASSERT_EQ(services_.messages.size(), 1u);
        EXPECT_EQ(services_.messages[0].code, kImageBuiltMessage);
        EXPECT_EQ(services_.messages[0].unitName, "AC1");
        EXPECT_EQ(services_.messages[0].address, "");
        EXPECT_EQ(services_.messages[0].values, kValues);
        EXPECT_EQ(services_.shown, 1);
        EXPECT_FALSE(fs::exists(folder / "CONF_OLD"));
        EXPECT_FALSE(fs::exists(folder / "RUN_OLD"));
        EXPECT_FALSE(fs::exists(folder / "CONF_IMG" / "PREVIOUS.TXT"));
        // No basic hardware library: 0, a blank, 1 and a newline.
        EXPECT_EQ(ReadFileBytes((folder / "CONF_IMG" / "PROJDESC.BPF").string()).substr(0, 4), "0 1\n");
        EXPECT_EQ(ReadFileBytes((folder / "CONF_IMG" / "CRC.TXT").string()).size(), 2u);
        EXPECT_TRUE(fs::exists(folder / "CONF_IMG" / "TIMEZONEINFO.TXT"));
        EXPECT_EQ(ReadFileBytes((folder / "RUN_IMG" / "AC1.CTD").string()), "domain");
        EXPECT_NE(log.find("CRC_TXT: 1 success, 0 failed"), std::string::npos) << log;
        EXPECT_NE(log.find("Subnet mask: TRUE"), std::string::npos) << log;
        EXPECT_EQ(ImageFilesWritten(kImageCrcFile), 0); // reset after the log

        // A failed build puts the image just built back in place.
        services_.writeSubnetMask = false;
        services_.libraryVersion = -12;
        testing::internal::CaptureStdout();
        CreateControllerImage(kImageController);
        log = testing::internal::GetCapturedStdout();
        ASSERT_EQ(services_.messages.size(), 2u);
        EXPECT_EQ(services_.messages[1].code, kImageNotBuiltMessage);
        EXPECT_EQ(services_.messages[1].values, kValues);
        EXPECT_EQ(services_.shown, 2);
        EXPECT_EQ(ReadFileBytes((folder / "CONF_IMG" / "PROJDESC.BPF").string()).substr(0, 4), "0 1\n");
        EXPECT_TRUE(fs::exists(folder / "RUN_IMG" / "AC1.CTD"));
        EXPECT_FALSE(fs::exists(folder / "CONF_OLD"));
        EXPECT_NE(log.find("Subnet mask: FALSE"), std::string::npos) << log;

        // Once more with the library's number in the first line.
        services_.writeSubnetMask = true;
        testing::internal::CaptureStdout();
        CreateControllerImage(kImageController);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(services_.messages.back().code, kImageBuiltMessage);
        EXPECT_EQ(ReadFileBytes((folder / "CONF_IMG" / "PROJDESC.BPF").string()).substr(0, 6), "-12 1\n");

        // A redirection too long for the root is no other folder: the build fails.
        setenv("BL_REDIRECT_FLASH", (folder.string() + "/" + std::string(300, 'x')).c_str(), 1);
        testing::internal::CaptureStdout();
        CreateControllerImage(kImageController);
        log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("PROJDESC_BPF: 0 success, 1 failed"), std::string::npos) << log;
        EXPECT_EQ(services_.messages.back().code, kImageNotBuiltMessage);
        EXPECT_EQ(ReadFileBytes((folder / "CONF_IMG" / "PROJDESC.BPF").string()).substr(0, 6), "-12 1\n");
        unsetenv("BL_REDIRECT_FLASH");
    });
}

TEST_F(FlashImageTest, DriveSelection) {
    Checked([&] {
        unsetenv("BL_REDIRECT_FLASH");
        fs::path card = temp_.Path() / "card";
        fs::create_directories(card);
        ASSERT_EQ(AssignCardDrive('E', card.string()), 0u);
        SetSystemMessageBox(RecordBox);

        // Cancelled: nothing happens.
        services_.dialogConfirms = false;
        CreateControllerImage(kImageController);
        EXPECT_EQ(services_.dialogs, 1);
        EXPECT_TRUE(services_.messages.empty());
        EXPECT_TRUE(fs::is_empty(card));

        // Confirmed with nothing chosen: nothing happens either.
        services_.dialogConfirms = true;
        services_.choice = "";
        CreateControllerImage(kImageController);
        EXPECT_TRUE(services_.messages.empty());

        // The dialog's option refuses the build with an error box.
        services_.choice = "E: removable";
        services_.option = true;
        CreateControllerImage(kImageController);
        EXPECT_EQ(gBoxes, 1);
        EXPECT_EQ(gBoxText, "No image on this drive");
        EXPECT_EQ(gBoxCaption, "");
        EXPECT_TRUE(services_.messages.empty());
        EXPECT_TRUE(fs::is_empty(card));

        services_.option = false;
        testing::internal::CaptureStdout();
        CreateControllerImage(kImageController);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(services_.messages.size(), 1u);
        EXPECT_EQ(services_.messages[0].code, kImageBuiltMessage);
        EXPECT_TRUE(fs::exists(card / "CONF_IMG" / "CRC.TXT"));
        EXPECT_TRUE(fs::exists(card / "RUN_IMG" / "APP1.RRS"));
        SetSystemMessageBox(nullptr);
    });
}
