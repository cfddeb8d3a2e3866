#include "runtime/system/media/controller_image.h"

#include "runtime/base/clock_calendar.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/system/clock/clock_test_support.h"
#include "runtime/system/media/card_image.h"
#include "runtime/system/media/card_image_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace card_test;

namespace {

// A project description naming the program definition (word 8), the controller configuration
// (word 10) and the applications (words 12, 14, ...).
std::string Description(int applications) {
    std::string text = "0 1\nIP 10.0.0.1 ID 7 PRG PRGDEF MASK CTRCFG";
    for (int n = 1; n <= applications; ++n)
        text += " APPID" + std::to_string(n) + " APP" + std::to_string(n);
    return text + "\n";
}

class ControllerImageTest : public ::testing::Test {
public:
    void SetUp() override {
        ResetImageStatistics();
        root_ = temp_.Path() / "flash";
        fs::create_directories(root_);
        ASSERT_TRUE(SetImageRootFolder(root_.string().c_str()));
    }
    void TearDown() override {
        ResetImageStatistics();
        SetImageRootFolder("");
        ReleaseAllCardDrives();
    }

    fs::path Conf(const std::string& name = "") const { return root_ / "CONF_IMG" / name; }
    fs::path RunImg(const std::string& name = "") const { return root_ / "RUN_IMG" / name; }

    void Put(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        WriteFileBytes(path.string(), bytes);
    }

    // The files of a complete configuration, counted as the distribution counts them.
    void WriteConfiguration(int applications) {
        Put(Conf("PROJDESC.BPF"), Description(applications));
        Put(Conf("PRGDEF.BPD"), std::string(1200, 'p'));
        Put(Conf("CTRCFG.BTD"), "controller configuration");
        for (int n = 1; n <= applications; ++n)
            Put(Conf("APP" + std::to_string(n) + ".BDO"), "application " + std::to_string(n));
        CountImageFile(kImageProjectDescription, true, kImageItemNone);
        CountImageFile(kImageProjectDescription, true, kImageItemIpAddress);
        CountImageFile(kImageProjectDescription, true, kImageItemProductId);
        CountImageFile(kImageProjectDescription, true, kImageItemSubnetMask);
        CountImageFile(kImageProgramDefinition, true, kImageItemNone);
        CountImageFile(kImageControllerConfig, true, kImageItemNone);
        CountImageFile(kImageControllerDomain, true, kImageItemNone);
    }

    CardTempFolder temp_;
    fs::path root_;
};

TimeZoneRecord WesternEuropeZone() {
    TimeZoneRecord zone;
    zone.bias = -60;
    std::strcpy(zone.standardName, "W. Europe Standard Time");
    zone.standardDate.month = 10;
    zone.standardDate.day = 5;
    zone.standardDate.hour = 3;
    zone.standardDate.dayOfWeek = 7;
    zone.standardBias = 0;
    std::strcpy(zone.daylightName, "W. Europe Daylight Time");
    zone.daylightDate.month = 3;
    zone.daylightDate.day = 5;
    zone.daylightDate.hour = 2;
    zone.daylightDate.dayOfWeek = 7;
    zone.daylightBias = -60;
    return zone;
}

} // namespace

TEST_F(ControllerImageTest, PathsOfFolderAndDriveRoots) {
    std::string folder = root_.string();
    EXPECT_EQ(ImagePath("CONF_IMG", "TIMEZONEINFO.TXT"), folder + "\\CONF_IMG\\TIMEZONEINFO.TXT");
    SetImageRootDrive('E');
    EXPECT_EQ(ImageRoot(), "E:\\");
    EXPECT_EQ(ImagePath("CONF_IMG", "TIMEZONEINFO.TXT"), "E:\\CONF_IMG\\TIMEZONEINFO.TXT");

    // The drive is the folder of that removable drive.
    fs::path card = temp_.Path() / "card";
    fs::create_directories(card);
    EXPECT_EQ(OpenImageFile(kImageWrite, kImageTimeZoneFile, 0, 0), nullptr); // E is no drive yet
    ASSERT_EQ(AssignCardDrive('E', card.string()), 0u);
    RotateImageFolders();
    WriteTimeZoneFileOf(WesternEuropeZone());
    EXPECT_TRUE(fs::is_regular_file(card / "CONF_IMG" / "TIMEZONEINFO.TXT"));
    EXPECT_TRUE(fs::is_directory(card / "RUN_IMG"));
    EXPECT_EQ(ImageFilesWritten(kImageTimeZoneFile), 1);

    // A folder longer than the root allows is refused, not cut.
    EXPECT_FALSE(SetImageRootFolder(std::string(255, 'f').c_str()));
    EXPECT_EQ(ImageRoot(), "");
    EXPECT_EQ(OpenImageFile(kImageWrite, kImageProjectDescription, 0, 0), nullptr);
    EXPECT_TRUE(SetImageRootFolder(std::string(254, 'f').c_str()));
}

TEST_F(ControllerImageTest, RotationKeepsThePreviousImageUntilTheBuildIsDecided) {
    Put(Conf("OLDCONF.TXT"), "conf 1");
    Put(RunImg("OLDRUN.TXT"), "run 1");
    Put(root_ / "CONF_OLD" / "STALE.TXT", "stale");
    fs::create_directories(root_ / "RUN_OLD");

    RotateImageFolders();
    EXPECT_EQ(ReadFileBytes((root_ / "CONF_OLD" / "OLDCONF.TXT").string()), "conf 1");
    EXPECT_EQ(ReadFileBytes((root_ / "RUN_OLD" / "OLDRUN.TXT").string()), "run 1");
    EXPECT_FALSE(fs::exists(root_ / "CONF_OLD" / "STALE.TXT"));
    EXPECT_TRUE(fs::is_empty(Conf()));
    EXPECT_TRUE(fs::is_empty(RunImg()));

    // A failed build: the new files go and the previous image is back.
    Put(Conf("NEW.TXT"), "conf 2");
    RestoreImageFolders();
    EXPECT_EQ(ReadFileBytes(Conf("OLDCONF.TXT").string()), "conf 1");
    EXPECT_EQ(ReadFileBytes(RunImg("OLDRUN.TXT").string()), "run 1");
    EXPECT_FALSE(fs::exists(Conf("NEW.TXT")));
    EXPECT_FALSE(fs::exists(root_ / "CONF_OLD"));

    // A successful one: the previous image goes.
    RotateImageFolders();
    DeleteImageFolders(true);
    EXPECT_FALSE(fs::exists(root_ / "CONF_OLD"));
    EXPECT_FALSE(fs::exists(root_ / "RUN_OLD"));
    EXPECT_TRUE(fs::is_directory(Conf()));

    // Folders inside are not descended into: their parent stays.
    fs::create_directories(Conf("SUB"));
    Put(Conf("FILE.TXT"), "x");
    DeleteImageFolders(false);
    EXPECT_TRUE(fs::is_directory(Conf("SUB")));
    EXPECT_FALSE(fs::exists(Conf("FILE.TXT")));
    EXPECT_FALSE(fs::exists(RunImg()));
}

TEST_F(ControllerImageTest, ImageFilesOpenByKindAndMode) {
    fs::create_directories(Conf());
    Put(Conf("PROJDESC.BPF"), Description(2));
    Put(Conf("PRGDEF.BPD"), "p");
    Put(Conf("CTRCFG.BTD"), "c");
    Put(Conf("APP1.BDO"), "a1");
    Put(Conf("APP2.BDO"), "a2");
    Put(Conf("TIMEZONEINFO.TXT"), "t");
    struct Case {
        int32_t mode;
        int32_t kind;
        int32_t application;
        bool opens;
    } cases[] = {
        {kImageRead, kImageProjectDescription, 0, true},
        {kImageAppend, kImageProjectDescription, 0, true},
        {kImageUpdate, kImageProjectDescription, 0, true},
        {kImageRead, kImageProgramDefinition, 0, true},
        {kImageRead, kImageControllerConfig, 0, true},
        {kImageRead, kImageApplication, 2, true},
        {kImageRead, kImageApplication, 3, false},
        {kImageRead, kImageApplication, 0, false},
        {kImageAppend, kImageProgramDefinition, 0, false},
        {kImageUpdate, kImageApplication, 1, false},
        {kImageRead, kImageCrcFile, 0, false},
        {kImageAppend, kImageCrcFile, 0, false},
        {kImageRead, kImageTimeZoneFile, 0, true},
        {kImageUpdate, kImageTimeZoneFile, 0, false},
        {kImageRead, kImageAppDomainRrs, 0, false},
        {kImageWrite, kImageControllerDomain, 0, false},
        {kImageWrite, 9, 0, false},
        {4, kImageProjectDescription, 0, false},
        {kImageWrite, kImageApplication, 3, true},
        {kImageWrite, kImageCrcFile, 0, true},
    };
    for (const Case& c : cases) {
        FILE* f = OpenImageFile(c.mode, c.kind, 0, c.application);
        EXPECT_EQ(f != nullptr, c.opens) << c.mode << " " << c.kind << " " << c.application;
        if (f)
            std::fclose(f);
    }
    EXPECT_TRUE(fs::exists(Conf("APP3.BDO")));
    EXPECT_TRUE(fs::exists(Conf("CRC.TXT")));

    // Read through the names of the description.
    Put(Conf("PROJDESC.BPF"), "0 1 w w w w w MYPRG w MYCFG w FIRST w SECOND\n");
    Put(Conf("SECOND.BDO"), "second");
    FILE* f = OpenImageFile(kImageRead, kImageApplication, 0, 2);
    ASSERT_NE(f, nullptr);
    char text[16] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 6u);
    std::fclose(f);
    EXPECT_STREQ(text, "second");
    EXPECT_EQ(OpenImageFile(kImageRead, kImageProgramDefinition, 0, 0), nullptr); // no MYPRG.BPD

    // Thirteen words give no valid application count; a name with a path stays out.
    Put(Conf("PROJDESC.BPF"), "0 1 w w w w w PRGDEF w CTRCFG w APP1 w\n");
    EXPECT_EQ(OpenImageFile(kImageRead, kImageProgramDefinition, 0, 0), nullptr);
    Put(Conf("PROJDESC.BPF"), "0 1 w w w w w ../PRGDEF w CTRCFG\n");
    Put(root_ / "PRGDEF.BPD", "outside");
    EXPECT_EQ(OpenImageFile(kImageRead, kImageProgramDefinition, 0, 0), nullptr);
}

TEST_F(ControllerImageTest, TokensOfTheProjectDescription) {
    std::string token;
    EXPECT_FALSE(ReadImageToken(1, token)); // no description
    Put(Conf("PROJDESC.BPF"), "12 1\n  first\tsecond\r\n\nthird");
    EXPECT_TRUE(ReadImageToken(1, token));
    EXPECT_EQ(token, "12");
    EXPECT_TRUE(ReadImageToken(4, token));
    EXPECT_EQ(token, "second");
    EXPECT_TRUE(ReadImageToken(5, token));
    EXPECT_EQ(token, "third");
    EXPECT_FALSE(ReadImageToken(6, token));
    EXPECT_FALSE(ReadImageToken(0, token));
    Put(Conf("PROJDESC.BPF"), "0 1 " + std::string(254, 'w') + "\n");
    EXPECT_TRUE(ReadImageToken(3, token));
    EXPECT_EQ(token.size(), 254u);
    Put(Conf("PROJDESC.BPF"), "0 1 " + std::string(255, 'w') + "\n");
    EXPECT_FALSE(ReadImageToken(1, token));
}

TEST_F(ControllerImageTest, CheckSumFileCoversTheConfigurationHighByteFirst) {
    WriteConfiguration(2);
    WriteImageCrcFile();
    EXPECT_EQ(ImageFilesWritten(kImageCrcFile), 1);
    std::string all = Description(2) + std::string(1200, 'p') + "controller configuration" + "application 1" +
                      "application 2";
    uint16_t crc =
        CrcCcittUpdate(kCrcCcittStart, reinterpret_cast<const unsigned char*>(all.data()), all.size());
    std::string bytes = ReadFileBytes(Conf("CRC.TXT").string());
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), crc >> 8);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), crc & 0xFF);
}

TEST_F(ControllerImageTest, CheckSumFileNeedsACompleteConfiguration) {
    struct Case {
        const char* what;
        void (*spoil)(ControllerImageTest&);
    } cases[] = {
        {"a failed domain file", [](ControllerImageTest&) { CountImageFile(kImageAppDomainCdo, false, 0); }},
        {"a second program definition",
         [](ControllerImageTest&) { CountImageFile(kImageProgramDefinition, true, 0); }},
        {"no controller domain file",
         [](ControllerImageTest&) {
             ResetImageStatistics();
             CountImageFile(kImageProjectDescription, true, 0);
             CountImageFile(kImageProgramDefinition, true, 0);
         }},
        {"thirteen words",
         [](ControllerImageTest& t) {
             t.Put(t.Conf("PROJDESC.BPF"), "0 1 w w w w w PRGDEF w CTRCFG w APP1 w\n");
         }},
        {"a missing application", [](ControllerImageTest& t) { fs::remove(t.Conf("APP2.BDO")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetImageStatistics();
        fs::remove_all(Conf());
        WriteConfiguration(2);
        c.spoil(*this);
        WriteImageCrcFile();
        EXPECT_EQ(ImageFilesWritten(kImageCrcFile), 0);
        EXPECT_EQ(ImageFilesFailed(kImageCrcFile), 1);
        EXPECT_FALSE(fs::exists(Conf("CRC.TXT")));
        EXPECT_FALSE(ImageBuildSucceeded());
    }
}

TEST_F(ControllerImageTest, TimeZoneFileHasItsTwentySixLines) {
    RotateImageFolders();
    TimeZoneRecord zone = WesternEuropeZone();
    WriteTimeZoneFileOf(zone);
    EXPECT_EQ(ReadFileBytes(Conf("TIMEZONEINFO.TXT").string()),
              "Format Version         1\n"
              "TimeZoneDiff           60\n"
              "StandardName           W. Europe Standard Time\n"
              "StandardDT.Year        0\n"
              "StandardDT.Month       10\n"
              "StandardDT.Day         5\n"
              "StandardDT.Hour        3\n"
              "StandardDT.Minute      0\n"
              "StandardDT.Second      0\n"
              "StandardDT.MilliSecond 0\n"
              "StandardDT.WeekDayNo   7\n"
              "StandardDT.WeekNo      0\n"
              "StandardDT.IsLeapYear  false\n"
              "StandardDiff           0\n"
              "DaylightName           W. Europe Daylight Time\n"
              "DaylightDT.Year        0\n"
              "DaylightDT.Month       3\n"
              "DaylightDT.Day         5\n"
              "DaylightDT.Hour        2\n"
              "DaylightDT.Minute      0\n"
              "DaylightDT.Second      0\n"
              "DaylightDT.MilliSecond 0\n"
              "DaylightDT.WeekDayNo   7\n"
              "DaylightDT.WeekNo      0\n"
              "DaylightDT.IsLeapYear  false\n"
              "DaylightDiff           60\n");
    EXPECT_EQ(ImageFilesWritten(kImageTimeZoneFile), 1);

    // West of UTC with an absolute switch date; the names are cut at 31 characters.
    zone.bias = 300;
    zone.standardBias = 0;
    zone.daylightBias = -60;
    zone.daylightDate = {};
    zone.daylightDate.year = 2030;
    zone.daylightDate.month = 3;
    zone.daylightDate.day = 10;
    zone.daylightDate.millisecond = 500;
    std::memset(zone.standardName, 'S', sizeof zone.standardName);
    WriteTimeZoneFileOf(zone);
    std::string text = ReadFileBytes(Conf("TIMEZONEINFO.TXT").string());
    EXPECT_NE(text.find("TimeZoneDiff           -300\n"), std::string::npos) << text;
    EXPECT_NE(text.find("StandardName           " + std::string(31, 'S') + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("DaylightDT.Year        2030\nDaylightDT.Month       3\nDaylightDT.Day         10\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("DaylightDT.MilliSecond 500\nDaylightDT.WeekDayNo   7\n"), std::string::npos) << text;

    // Without its folder the file fails and is counted so.
    DeleteImageFolders(false);
    WriteTimeZoneFileOf(zone);
    EXPECT_EQ(ImageFilesFailed(kImageTimeZoneFile), 1);
}

TEST_F(ControllerImageTest, TimeZoneFileOfTheClockService) {
    InFreshProcess([this] {
        setenv("TZ", "Europe/Berlin", 1);
        RotateImageFolders();
        WriteTimeZoneFile();
        EXPECT_EQ(ImageFilesWritten(kImageTimeZoneFile), 1);
        std::string text = ReadFileBytes(Conf("TIMEZONEINFO.TXT").string());
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 26) << text;
        EXPECT_NE(text.find("TimeZoneDiff           60\n"), std::string::npos) << text;
        EXPECT_NE(text.find("StandardDiff           0\n"), std::string::npos) << text;
        EXPECT_NE(text.find("DaylightDiff           60\n"), std::string::npos) << text;
        EXPECT_NE(text.find("DaylightDT.Month       3\n"), std::string::npos) << text;
        EXPECT_NE(text.find("StandardDT.Month       10\n"), std::string::npos) << text;
        fs::remove_all(temp_.Path()); // the child ends without unwinding
    });
}

TEST_F(ControllerImageTest, CountersWrapAndOnlyProjectDescriptionItemsSetTheFlags) {
    for (int i = 0; i < 257; ++i)
        CountImageFile(kImageApplication, true, kImageItemNone);
    EXPECT_EQ(ImageFilesWritten(kImageApplication), 1);
    for (int32_t ignored : {0, 9, 11, -1})
        CountImageFile(ignored, false, kImageItemNone);
    for (int32_t kind = 1; kind <= 10; ++kind)
        EXPECT_EQ(ImageFilesFailed(kind), 0) << kind;

    // An item of another kind sets no flag; a failed write clears one.
    CountImageFile(kImageProgramDefinition, true, kImageItemIpAddress);
    CountImageFile(kImageProjectDescription, true, kImageItemProductId);
    CountImageFile(kImageProjectDescription, true, kImageItemSubnetMask);
    CountImageFile(kImageProjectDescription, true, kImageItemSubnetMask);
    CountImageFile(kImageProjectDescription, false, kImageItemProductId);
    testing::internal::CaptureStdout();
    LogImageStatistics();
    std::string log = testing::internal::GetCapturedStdout();
    const char* lines[] = {"PRGDEF_BPD: 1 success, 0 failed",
                           "CTRLCFG_BTD: 0 success, 0 failed",
                           "CTRL_CTD: 0 success, 0 failed",
                           "APP_BDO: 1 success, 0 failed",
                           "APP_RRS: 0 success, 0 failed",
                           "APP_CDO: 0 success, 0 failed",
                           "PROJDESC_BPF: 3 success, 1 failed",
                           "CRC_TXT: 0 success, 0 failed",
                           "TIMEZONEINFO: 0 success, 0 failed",
                           "Product Id : FALSE",
                           "IP-Address : FALSE",
                           "Subnet mask: TRUE"};
    size_t at = 0;
    for (const char* line : lines) {
        size_t found = log.find(std::string(line) + "\n", at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << log;
        at = found == std::string::npos ? at : found;
    }
    ResetImageStatistics();
    EXPECT_EQ(ImageFilesWritten(kImageApplication), 0);
    EXPECT_EQ(ImageFilesFailed(kImageProjectDescription), 0);
}

TEST_F(ControllerImageTest, BuildSucceedsOnlyWithEveryFileWrittenOnce) {
    auto complete = [] {
        ResetImageStatistics();
        CountImageFile(kImageProjectDescription, true, kImageItemIpAddress);
        CountImageFile(kImageProjectDescription, true, kImageItemProductId);
        CountImageFile(kImageProjectDescription, true, kImageItemSubnetMask);
        for (int32_t kind :
             {kImageProgramDefinition, kImageControllerDomain, kImageCrcFile, kImageTimeZoneFile})
            CountImageFile(kind, true, kImageItemNone);
    };
    complete();
    EXPECT_TRUE(ImageBuildSucceeded());
    // Any number of applications and controller configurations will do.
    CountImageFile(kImageApplication, true, kImageItemNone);
    CountImageFile(kImageControllerConfig, true, kImageItemNone);
    CountImageFile(kImageControllerConfig, true, kImageItemNone);
    EXPECT_TRUE(ImageBuildSucceeded());

    struct Case {
        int32_t kind;
        bool succeeded;
        int32_t item;
    } spoilers[] = {
        {kImageProgramDefinition, true, kImageItemNone},
        {kImageControllerDomain, true, kImageItemNone},
        {kImageCrcFile, true, kImageItemNone},
        {kImageTimeZoneFile, true, kImageItemNone},
        {kImageAppDomainRrs, false, kImageItemNone},
        {kImageApplication, false, kImageItemNone},
        {kImageProjectDescription, false, kImageItemNone},
        {kImageProjectDescription, true, 0}, // harmless: another description write
    };
    for (const Case& c : spoilers) {
        complete();
        CountImageFile(c.kind, c.succeeded, c.item);
        bool harmless = c.kind == kImageProjectDescription && c.succeeded;
        EXPECT_EQ(ImageBuildSucceeded(), harmless) << c.kind << " " << c.succeeded;
    }
    ResetImageStatistics();
    CountImageFile(kImageProjectDescription, true, kImageItemIpAddress);
    CountImageFile(kImageProjectDescription, true, kImageItemProductId);
    for (int32_t kind : {kImageProgramDefinition, kImageControllerDomain, kImageCrcFile, kImageTimeZoneFile})
        CountImageFile(kind, true, kImageItemNone);
    EXPECT_FALSE(ImageBuildSucceeded()); // no subnet mask
}

TEST_F(ControllerImageTest, CopyingIntoTheRunImage) {
    RotateImageFolders();
    std::string source = temp_ / "domain.cdo";
    std::string data(25000, 'd');
    data[9999] = 'x';
    data[10000] = 'y';
    WriteFileBytes(source, data);
    EXPECT_TRUE(CopyFileToRunImage(source.c_str(), "APP1.CDO", static_cast<int32_t>(source.size())));
    EXPECT_EQ(ReadFileBytes(RunImg("APP1.CDO").string()), data);

    std::string missing = temp_ / "missing.cdo";
    EXPECT_FALSE(CopyFileToRunImage(missing.c_str(), "X.CDO", static_cast<int32_t>(missing.size())));
    EXPECT_FALSE(fs::exists(RunImg("X.CDO")));
    // The separator must come after the first character of the length given.
    EXPECT_FALSE(CopyFileToRunImage("domain.cdo", "X.CDO", 10));
    EXPECT_FALSE(CopyFileToRunImage(source.c_str(), "X.CDO", 1));
    EXPECT_FALSE(CopyFileToRunImage(source.c_str(), "../X.CDO", static_cast<int32_t>(source.size())));
    // Without its folder the target cannot be created.
    DeleteImageFolders(false);
    EXPECT_FALSE(CopyFileToRunImage(source.c_str(), "APP1.CDO", static_cast<int32_t>(source.size())));
}
