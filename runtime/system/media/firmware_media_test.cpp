#include "runtime/system/media/firmware_media.h"

#include "runtime/system/media/card_image.h"
#include "runtime/system/media/card_image_test_util.h"
#include "runtime/system/media/controller_image_services.h"
#include "runtime/system/media/fat_volume.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace card_test;

namespace {

struct Unit {
    bool cpu = false;
    bool hasType = true;
    uint16_t code = 0;
    const char* name = "";
};

// A controller whose hardware configuration is a root unit with the given children.
class FakeHardware : public ControllerImageServices {
public:
    bool hasConfiguration = true;
    bool hasRoot = true;
    std::vector<Unit> children;
    bool highIntegrity = false;
    bool dialogConfirms = true;
    CString choice = "E";

    bool SelectImageDrive(CString& text) override {
        text = choice;
        return dialogConfirms;
    }
    bool IsHighIntegrityController(ControlSystem*) override { return highIntegrity; }
    HWConfiguration* GetHWConfiguration(ControlSystem*) override {
        return hasConfiguration ? reinterpret_cast<HWConfiguration*>(this) : nullptr;
    }
    CCO_HWUnit* GetHWRootUnit(HWConfiguration*) override {
        return hasRoot ? reinterpret_cast<CCO_HWUnit*>(&m_root) : nullptr;
    }
    int32_t GetChildCount(CCO_HWUnit*) override { return static_cast<int32_t>(children.size()); }
    CCO_HWUnit* GetChild(CCO_HWUnit*, int32_t index) override {
        return reinterpret_cast<CCO_HWUnit*>(&children[static_cast<size_t>(index)]);
    }
    bool IsCPU(CCO_HWUnit* unit) override { return reinterpret_cast<Unit*>(unit)->cpu; }
    HWTypeInfo* GetHWTypeInfo(CCO_HWUnit* unit) override {
        auto* u = reinterpret_cast<Unit*>(unit);
        return u->hasType ? reinterpret_cast<HWTypeInfo*>(u) : nullptr;
    }
    uint16_t GetModuleTypeCode(HWTypeInfo* type) override { return reinterpret_cast<Unit*>(type)->code; }
    CString GetHWTypeName(HWTypeInfo* type) override { return reinterpret_cast<Unit*>(type)->name; }

    void SetCpu(uint16_t code) {
        children = {Unit{false, true, 0x1111, "PSU"}, Unit{true, true, code, "CPU 2061"}};
    }

private:
    int m_root = 0;
};

ControlSystem* const kController = reinterpret_cast<ControlSystem*>(0x1000);

const char* const kIndex = "# firmware of the CPUs\r\n"
                           "CPU 0x2061 File=FW_2061_v3.bin\r\n"
                           "CPU 0x2061 HI File=FW_2061_HI_v3.bin\r\n"
                           "CPU 0x2100 File=FW_2100.bin\r\n";

class FirmwareMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"WorkingFolder", "DefaultFWRoot"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        work_ = temp_.Path() / "work";
        firmware_ = temp_.Path() / "firmware";
        fs::create_directories(work_);
        fs::create_directories(firmware_);
        setenv("WorkingFolder", work_.c_str(), 1);
        setenv("DefaultFWRoot", firmware_.c_str(), 1);
        for (const char* name : {"Boot860.exe", "cfup860.bin", "Boot44x.exe", "cfup44x.bin", "FW_2061_v3.bin",
                                 "FW_2061_HI_v3.bin", "FW_2100.bin"})
            WriteFileBytes((firmware_ / name).string(), std::string("contents of ") + name);
        WriteFileBytes((firmware_ / "content.txt").string(), kIndex);
        hardware_.SetCpu(0x2061);
        SetControllerImageServices(&hardware_);
    }
    void TearDown() override {
        SetControllerImageServices(nullptr);
        ReleaseAllCardDrives();
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // A card image whose first partition holds a FAT volume made by the FAT tools.
    std::string Card(uint64_t bytes, const char* mkfsOptions = "-F 32") {
        std::string image = temp_ / "card.img";
        MakeSparseFile(image, bytes);
        Partition(image, 2048, bytes / 512 - 2048);
        std::string out;
        EXPECT_EQ(RunTool(std::string("mkfs.fat ") + mkfsOptions + " --offset=2048 " + Quote(image) + " " +
                              std::to_string((bytes - kMiB) / 1024),
                          &out),
                  0)
            << out;
        return image;
    }

    // A card whose first partition has the sectors given and a FAT16 volume of our own.
    std::string Fat16Card(uint32_t sectors) {
        std::string image = temp_ / "card.img";
        MakeSparseFile(image, (2048ull + sectors) * 512);
        Partition(image, 2048, sectors);
        int fd = ::open(image.c_str(), O_RDWR);
        uint8_t type = 0;
        EXPECT_EQ(FormatFat16(fd, kMiB, sectors, 2048, "CARD", 1, type), 0u);
        ::close(fd);
        return image;
    }

    template <class F> std::string Logged(F f) {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }

    CardTempFolder temp_;
    fs::path work_;
    fs::path firmware_;
    FakeHardware hardware_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

#define EXPECT_LOGGED(log, text) EXPECT_NE((log).find(text), std::string::npos) << (log)

} // namespace

TEST_F(FirmwareMediaTest, TheCpuIsTheFirstCpuAmongTheRootsChildren) {
    struct Case {
        const char* what;
        void (*arrange)(FakeHardware&);
        bool passController;
        uint16_t code;
        const char* error;
    } cases[] = {
        {"no controller", [](FakeHardware&) {}, false, 0, "no control system defined"},
        {"no configuration", [](FakeHardware& h) { h.hasConfiguration = false; }, true, 0,
         "no HW configuration defined"},
        {"no root", [](FakeHardware& h) { h.hasRoot = false; }, true, 0, "no HWUnit root object defined"},
        {"no CPU",
         [](FakeHardware& h) {
             h.children = {Unit{false, true, 1, "PSU"}};
         },
         true, 0, "no CPU found"},
        {"no children", [](FakeHardware& h) { h.children.clear(); }, true, 0, "no CPU found"},
        {"CPU without type", [](FakeHardware& h) { h.children[1].hasType = false; }, true, 0,
         "no HWTypeInfo defined for HWUnit"},
        {"the first CPU",
         [](FakeHardware& h) {
             h.children.push_back(Unit{true, true, 0x3000, "other"});
         },
         true, 0x2061, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hardware_ = FakeHardware();
        hardware_.SetCpu(0x2061);
        c.arrange(hardware_);
        ControlSystem* controller = c.passController ? kController : nullptr;
        uint16_t code = 1;
        std::string log = Logged([&] { code = GetCpuModuleType(controller); });
        EXPECT_EQ(code, c.code);
        CString name;
        bool named = false;
        std::string nameLog = Logged([&] { named = GetCpuModuleTypeName(controller, name); });
        EXPECT_EQ(named, c.error == nullptr);
        if (c.error) {
            EXPECT_LOGGED(log, std::string("Failed to determine FW type, ") + c.error);
            EXPECT_LOGGED(nameLog, std::string("Failed to determine module type, ") + c.error);
        } else {
            EXPECT_EQ(name, CString("CPU 2061"));
        }
    }
}

TEST_F(FirmwareMediaTest, CompactFlashCardsAreForOneRangeOfCpus) {
    struct Case {
        uint16_t code;
        bool cf;
    } cases[] = {{0x205F, false}, {0x2060, true},  {0x2061, true},
                 {0x20FF, true},  {0x2100, false}, {0, false}};
    for (const Case& c : cases) {
        hardware_.SetCpu(c.code);
        bool cf = !c.cf;
        std::string log = Logged([&] { cf = IsCFCard(kController); });
        EXPECT_EQ(cf, c.cf) << c.code;
        EXPECT_LOGGED(log, c.cf ? "This is a CF card\n" : "This is no CF card\n");
    }
}

TEST_F(FirmwareMediaTest, TheScriptFileHoldsTheScriptInFiveHundredTwelveBytes) {
    std::string small =
        "select volume F\nselect partition 1\nactive\nformat fs=FAT label=\"VexonM\" override\nexit\n";
    std::string large =
        "select volume F\nselect partition 1\ndelete partition\ncreate partition primary size=1950\n"
        "select partition 1\nactive\nformat fs=FAT label=\"VexonM\" override\nexit\n";
    for (bool isLarge : {false, true}) {
        const std::string& text = isLarge ? large : small;
        std::string log;
        log = Logged([&] { EXPECT_TRUE(CreateDiskPartScript('F', isLarge)); });
        std::string bytes = ReadFileBytes((work_ / "partscript.txt").string());
        ASSERT_EQ(bytes.size(), 512u);
        EXPECT_EQ(bytes, text + std::string(512 - text.size(), '\0'));
        EXPECT_LOGGED(log, "Creating file:\n");
        EXPECT_LOGGED(log, work_.string() + "\\partscript.txt\n");
        EXPECT_LOGGED(log, "Writing following text to partscript.txt: \n" + text);
    }
    // An existing script is replaced.
    WriteFileBytes((work_ / "partscript.txt").string(), std::string(2000, 'x'));
    Logged([] { EXPECT_TRUE(CreateDiskPartScript('G', false)); });
    EXPECT_EQ(ReadFileBytes((work_ / "partscript.txt").string()).substr(0, 16), "select volume G\n");
    EXPECT_EQ(ReadFileBytes((work_ / "partscript.txt").string()).size(), 512u);

    unsetenv("WorkingFolder");
    std::string log = Logged([&] { EXPECT_FALSE(CreateDiskPartScript('F', false)); });
    EXPECT_LOGGED(log, "CreateDiskPartScript failed: No working folder defined");
    log = Logged([&] { EXPECT_FALSE(ExecuteDiskPartScript()); });
    EXPECT_LOGGED(log, "Failed to run DiskPart script: No working folder defined");
    setenv("WorkingFolder", (work_ / "missing").c_str(), 1);
    log = Logged([&] { EXPECT_FALSE(CreateDiskPartScript('F', false)); });
    EXPECT_LOGGED(log, "CreateDiskPartScript failed: Create file failed");
}

TEST_F(FirmwareMediaTest, ACardOfExactlyTwoGibibytesIsNotLarge) {
    // 32768 clusters of 64 KiB, then one more.
    Fat16Card(4194595);
    ASSERT_EQ(AssignCardDrive('E', temp_ / "card.img"), 0u);
    MediaSizeCheck check;
    std::string log = Logged([&] { check = CheckMediaSize('E'); });
    EXPECT_TRUE(check.ok);
    EXPECT_FALSE(check.large);
    EXPECT_LOGGED(log, "Checking drive size for E://\n");
    EXPECT_LOGGED(log, "Total bytes is HighPart: 0, LowPart 2147483648\n");
    EXPECT_LOGGED(log, "Free bytes Bytes is HighPart: 0, LowPart 2147483648\n");
    EXPECT_LOGGED(log, "Bytes available is HighPart: 0, LowPart 2147483648\n");

    fs::remove(temp_ / "card.img");
    Fat16Card(4194595 + 128);
    check = CheckMediaSize('E');
    EXPECT_TRUE(check.ok);
    EXPECT_TRUE(check.large);

    log = Logged([&] { check = CheckMediaSize('Q'); });
    EXPECT_FALSE(check.ok);
    EXPECT_FALSE(check.large);
    EXPECT_LOGGED(log, "Failed to determine disk size: Q://\n");
}

TEST_F(FirmwareMediaTest, TheIndexRowOfTheCpuAndItsVariant) {
    struct Case {
        const char* what;
        uint16_t code;
        bool highIntegrity;
        const char* text;
        const char* row;   // the row found, or
        const char* error; // the reason there is none
    } cases[] = {
        {"plain variant", 0x2061, false, kIndex, "0x2061 File=FW_2061_v3.bin\r\n", nullptr},
        {"high integrity", 0x2061, true, kIndex, "0x2061 HI File=FW_2061_HI_v3.bin\r\n", nullptr},
        {"the last row", 0x2100, false, kIndex, "0x2100 File=FW_2100.bin\r\n", nullptr},
        {"only row, last, other variant", 0x2061, true, "0x2061 File=FW_1.bin", nullptr,
         "no CR in actual row"},
        {"only row, last, same variant", 0x2061, false, "0x2061 File=FW_1.bin", "0x2061 File=FW_1.bin",
         nullptr},
        {"line end kept with what follows", 0x2061, false, "0x2061 File=FW_1.bin\r\n\r\n\x01next",
         "0x2061 File=FW_1.bin\r\n\r\n\x01", nullptr},
        {"no row", 0x2062, false, kIndex, nullptr, "no matching row for CPU moduletype 0x2062"},
        {"no part of a longer code", 0x206, false, kIndex, nullptr,
         "no matching row for CPU moduletype 0x206"},
        {"empty index", 0x2061, false, "", nullptr, "content.txt is empty"},
        {"no type", 0, false, kIndex, nullptr, "no matching row for CPU moduletype 0"},
        {"row of 253", 0x2061, false, nullptr, "", nullptr},
        {"row of 254", 0x2061, false, nullptr, nullptr, "module target description row too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hardware_.SetCpu(c.code);
        hardware_.highIntegrity = c.highIntegrity;
        std::string text = c.text ? c.text : "";
        std::string expected = c.row ? c.row : "";
        if (!c.text) {
            size_t length = c.error ? 254 : 253;
            text = "0x2061 File=FW_1.bin " + std::string(length - 21, 'z') + "\n";
            expected = text;
        }
        std::string row;
        bool found = false;
        std::string log = Logged([&] { found = FindTargetRow(kController, text, row); });
        EXPECT_EQ(found, c.error == nullptr);
        if (c.error)
            EXPECT_LOGGED(log, std::string("Didn't find matching target in content.txt: ") + c.error + "\n");
        else
            EXPECT_EQ(row, expected);
    }
    std::string row;
    std::string log = Logged([&] { EXPECT_FALSE(FindTargetRow(nullptr, kIndex, row)); });
    EXPECT_LOGGED(log, "Didn't find matching target in content.txt: no control system\n");
}

TEST_F(FirmwareMediaTest, TheFirmwareFileNamedByARow) {
    struct Case {
        const char* row;
        const char* name;
        const char* error;
    } cases[] = {
        {"0x2061 File=FW_2061.bin\r\n", "FW_2061.bin", nullptr},
        {"0x2061 HI File=FW_X.bin HI\r\n", "FW_X.bin", nullptr},
        {"0x2061 File=v3/FW_X.bin", "FW_X.bin", nullptr},
        {"0x2061 File=boot.bin\r\n", nullptr, "firmware file expected to start with \"FW\""},
        {"0x2061 FW_X.bin\r\n", nullptr, "no \"File=\" tag"},
    };
    for (const Case& c : cases) {
        std::string name;
        bool ok = false;
        std::string log = Logged([&] { ok = GetFirmwareFileName(c.row, name); });
        EXPECT_EQ(ok, c.error == nullptr) << c.row;
        if (c.error) {
            EXPECT_LOGGED(log, std::string("Failed to read firmware name: ") + c.error + "\n");
        } else {
            EXPECT_EQ(name, c.name);
            EXPECT_LOGGED(log, std::string("Firmwarefile: ") + c.name + "\n");
        }
    }
    std::string name;
    Logged([&] { EXPECT_TRUE(GetFirmwareFileName("File=FW" + std::string(45, 'n') + " ", name)); });
    EXPECT_EQ(name.size(), 47u);
    std::string log =
        Logged([&] { EXPECT_FALSE(GetFirmwareFileName("File=FW" + std::string(46, 'n') + " ", name)); });
    EXPECT_LOGGED(log, "Failed to read firmware name: firmware file name longer than 47 characters\n");
}

TEST_F(FirmwareMediaTest, CompactFlashCardIsPartitionedFormattedAndFilled) {
    std::string image = Card(3ull << 30);
    ASSERT_EQ(AssignCardDrive('E', image), 0u);
    hardware_.highIntegrity = true;
    bool ok = false;
    std::string log = Logged([&] { ok = CreateFirmwareMedia(kController); });
    ASSERT_TRUE(ok) << log;
    EXPECT_LOGGED(log, "This is a CF card\n");
    EXPECT_LOGGED(log,
                  "Executing shell command: diskpart.exe /s \"" + work_.string() + "\\partscript.txt\"\n");
    EXPECT_LOGGED(log, "Adding file Boot860.exe\n");
    EXPECT_LOGGED(log, "Copying file: " + firmware_.string() + "\\cfup860.bin to E:\\cfup860.bin\n");
    EXPECT_LOGGED(log, "Opening file: E:\\content.txt\n");
    EXPECT_LOGGED(log, "Firmware file: FW_2061_HI_v3.bin\n");

    std::string dump;
    ASSERT_EQ(RunTool("sfdisk -d " + Quote(image), &dump), 0);
    EXPECT_LOGGED(dump, "start=        2048, size=     3993600, type=6, bootable");
    std::string listing = MtoolsList(image, kMiB);
    for (const char* name : {"Boot860.exe", "cfup860.bin", "content.txt", "FW_2061_HI_v3.bin"}) {
        EXPECT_LOGGED(listing, std::string("::/") + name + "\n");
    }
    EXPECT_EQ(listing.find("Boot44x"), std::string::npos) << listing;
    EXPECT_EQ(MtoolsRead(image, kMiB, "FW_2061_HI_v3.bin"), "contents of FW_2061_HI_v3.bin");
    // The row of this CPU over the start of the index; the rest as it was.
    std::string row = "0x2061 HI File=FW_2061_HI_v3.bin\r\n";
    EXPECT_EQ(MtoolsRead(image, kMiB, "content.txt"), row + std::string(kIndex).substr(row.size()));
    std::string label;
    RunTool("mlabel -s -i " + MtoolsImage(image, kMiB) + " ::", &label);
    EXPECT_LOGGED(label, "VEXONM");

    // A second run finds a card that is no longer large and formats it again.
    log = Logged([&] { ok = CreateFirmwareMedia(kController); });
    ASSERT_TRUE(ok) << log;
    EXPECT_EQ(ReadFileBytes((work_ / "partscript.txt").string()).find("delete"), std::string::npos);
    ASSERT_EQ(RunTool("sfdisk -d " + Quote(image), &dump), 0);
    EXPECT_LOGGED(dump, "start=        2048, size=     3993600, type=6, bootable");
}

TEST_F(FirmwareMediaTest, SecureDigitalCardIsFilledWithoutPartitioning) {
    std::string image = Card(64 * kMiB, "-F 32 -s 1");
    ASSERT_EQ(AssignCardDrive('E', image), 0u);
    hardware_.SetCpu(0x2100);
    std::string before;
    ASSERT_EQ(RunTool("sfdisk -d " + Quote(image), &before), 0);
    bool ok = false;
    std::string log = Logged([&] { ok = CreateFirmwareMedia(kController); });
    ASSERT_TRUE(ok) << log;
    EXPECT_LOGGED(log, "This is no CF card\n");
    EXPECT_EQ(log.find("diskpart"), std::string::npos) << log;
    std::string after;
    ASSERT_EQ(RunTool("sfdisk -d " + Quote(image), &after), 0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(MtoolsRead(image, kMiB, "Boot44x.exe"), "contents of Boot44x.exe");
    EXPECT_EQ(MtoolsRead(image, kMiB, "FW_2100.bin"), "contents of FW_2100.bin");
    std::string row = "0x2100 File=FW_2100.bin\r\n";
    EXPECT_EQ(MtoolsRead(image, kMiB, "content.txt"), row + std::string(kIndex).substr(row.size()));
    ExpectCleanFat(image, kMiB, 63 * kMiB);
}

TEST_F(FirmwareMediaTest, AMissingFileDoesNotStopTheOthers) {
    fs::path card = temp_.Path() / "card";
    fs::create_directories(card);
    ASSERT_EQ(AssignCardDrive('F', card.string()), 0u);
    fs::remove(firmware_ / "Boot860.exe");
    bool ok = true;
    std::string log = Logged([&] { ok = AddFilesToCF('F', kController); });
    EXPECT_FALSE(ok);
    EXPECT_LOGGED(log, "Failed to add Boot860.exe to removable media: copy file error, source: \"" +
                           firmware_.string() + "\\Boot860.exe\", dest: \"F:\\Boot860.exe\"\n");
    EXPECT_TRUE(fs::exists(card / "cfup860.bin"));
    EXPECT_TRUE(fs::exists(card / "FW_2061_v3.bin"));
    std::string row = "0x2061 File=FW_2061_v3.bin\r\n";
    EXPECT_EQ(ReadFileBytes((card / "content.txt").string()), row + std::string(kIndex).substr(row.size()));

    // The same on a card that takes a Secure Digital card, through the whole operation.
    hardware_.SetCpu(0x2100);
    hardware_.choice = "f: card";
    fs::remove(firmware_ / "cfup44x.bin");
    log = Logged([&] { ok = CreateFirmwareMedia(kController); });
    EXPECT_FALSE(ok);
    EXPECT_LOGGED(log, "Failed to to create firmware image: copy file to SD failure\n");
    EXPECT_TRUE(fs::exists(card / "Boot44x.exe"));
    EXPECT_TRUE(fs::exists(card / "FW_2100.bin"));
}

TEST_F(FirmwareMediaTest, FailuresOfTheWholeOperationAreLogged) {
    // Cancelled: nothing to do.
    hardware_.dialogConfirms = false;
    EXPECT_TRUE(CreateFirmwareMedia(kController));
    hardware_.dialogConfirms = true;

    hardware_.choice = "1";
    std::string log = Logged([&] { EXPECT_FALSE(CreateFirmwareMedia(kController)); });
    EXPECT_LOGGED(log, "Failed to to create firmware image: illegal drive character selected\n");

    // A drive that is no card cannot be sized.
    hardware_.choice = "Q";
    log = Logged([&] { EXPECT_FALSE(CreateFirmwareMedia(kController)); });
    EXPECT_LOGGED(log, "Failed to to create firmware image: disk size failure\n");

    // A folder cannot be partitioned.
    fs::path card = temp_.Path() / "card";
    fs::create_directories(card);
    ASSERT_EQ(AssignCardDrive('E', card.string()), 0u);
    hardware_.choice = "E";
    log = Logged([&] { EXPECT_FALSE(CreateFirmwareMedia(kController)); });
    EXPECT_LOGGED(log, "Failed to run DiskPart script: error appeared during format, error code: 0x32\n");
    EXPECT_LOGGED(log, "Failed to to create firmware image: execute script failure\n");
    EXPECT_TRUE(fs::is_empty(card));

    fs::remove(work_ / "partscript.txt");
    log = Logged([&] { EXPECT_FALSE(ExecuteDiskPartScript()); });
    EXPECT_LOGGED(log, "Failed to run DiskPart script: Shell execute failed, system error code: 0x2\n");

    // Settings of the firmware folder.
    setenv("DefaultFWRoot", std::string(513, 'r').c_str(), 1);
    log = Logged([&] { EXPECT_FALSE(AddFileToMedia("Boot860.exe", 'E')); });
    EXPECT_LOGGED(log, "Failed to add Boot860.exe to removable media: file path for \"DefaultFWRoot\" to "
                       "long, maxsize is 512\n");
    unsetenv("DefaultFWRoot");
    log = Logged([&] { EXPECT_FALSE(AddFileToMedia("Boot860.exe", 'E')); });
    EXPECT_LOGGED(log, "Failed to add Boot860.exe to removable media: no firmware directory defined\n");
    log = Logged([&] { EXPECT_FALSE(AddFirmwareToMedia('E', "FW_1.bin")); });
    EXPECT_LOGGED(log, "Failed to add firmware to CF-card: no firmware directory installed\n");

    // No index on the card.
    log = Logged([&] { EXPECT_FALSE(WriteContentTarget('E', kController)); });
    EXPECT_LOGGED(log, "Opening file: E:\\content.txt\n");
    EXPECT_LOGGED(log, "and now reading from it.\n");
    EXPECT_LOGGED(
        log, "Failed to add firmware file to CF-card: ReadFile content.txt failed, system error code: 0x2\n");

    // An index without this CPU's row leaves it as it was.
    WriteFileBytes((card / "content.txt").string(), "0x3000 File=FW_3.bin\r\n");
    log = Logged([&] { EXPECT_FALSE(WriteContentTarget('E', kController)); });
    EXPECT_LOGGED(log,
                  "Failed to add firmware file to CF-card: failed to find matching target in content.txt\n");
    EXPECT_EQ(ReadFileBytes((card / "content.txt").string()), "0x3000 File=FW_3.bin\r\n");
    WriteFileBytes((card / "content.txt").string(), "0x2061 File=FW_none.bin\r\n");
    setenv("DefaultFWRoot", firmware_.c_str(), 1);
    log = Logged([&] { EXPECT_FALSE(WriteContentTarget('E', kController)); });
    EXPECT_LOGGED(log, "Failed to add firmware file to CF-card: couldn't copy FW_none.bin to drive E\n");
}
