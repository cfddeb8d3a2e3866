#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_interface.h"

#include "runtime/base/guid.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/logs/system_variables.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_file_handler.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace hwd_test;

std::vector<std::string> gBoxes;

std::string ReadAllBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A unit block with the block CRC, described by its identifier and description.
std::string BlockText(uint32_t id, const std::string& description, const std::string& body = "") {
    return WithBlockCRC(
        UnitBlock(body, "HWUNITID " + std::to_string(id) + "\nDESCRIPTION \"" + description + "\"\n"));
}

class HWDParserInterfaceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitModules(); }
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_hwdp_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        front = HWDParserInterface::GetInstance();
        registry = HWTypeInfoHandler::GetInstance();
        library = model.AddLibrary("IO", MakeGuid(0xA));
        gBoxes.clear();
        SetSystemMessageBox([](const char* text, const char* caption, MessageBoxIcon, bool) {
            gBoxes.push_back(std::string(caption) + ": " + text);
        });
    }
    void TearDown() override {
        SetSystemMessageBox(nullptr);
        while (!registry->HWTypeInfos().empty()) {
            IHWTypeInfo* type = registry->HWTypeInfos().front();
            registry->RemoveHWTypeInfo(type);
        }
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    // One group around one file.
    HRESULT Load(const std::string& text, uint8_t mode = kHWDLoad, FakeLibrary* in = nullptr,
                 bool silent = false) {
        front->Notify_HWDGroupParsingStart(silent);
        HRESULT result =
            front->ParseHWDFile(Write("units.hwd", text).c_str(), AsLibrary(in ? in : library), mode);
        front->Notify_HWDGroupParsingEnd();
        return result;
    }
    HRESULT Update(const std::string& text, MessageBucket* bucket = nullptr) {
        front->Notify_HWDGroupParsingStart();
        HRESULT result =
            front->ParseAndUpdateHWDFile(Write("units.hwd", text).c_str(), AsLibrary(library), bucket);
        front->Notify_HWDGroupParsingEnd();
        return result;
    }
    std::vector<std::string> Registered() const {
        std::vector<std::string> names;
        for (CHWTypeInfo* type : registry->HWTypeInfos()) {
            CString name;
            pStringToCString(type->GetHWUnitInfoReference()->Description, name);
            names.push_back(name.str());
        }
        return names;
    }
    IHWTypeInfo* Find(uint32_t id) { return registry->FindHWTypeInfo(HWTypeIdentifier(id), MakeGuid(0xA)); }

    std::string dir;
    FakeModel model;
    FakeLibrary* library = nullptr;
    HWDParserInterface* front = nullptr;
    HWTypeInfoHandler* registry = nullptr;
};

TEST_F(HWDParserInterfaceTest, BlocksAreParsedFromTheLastAndTheFirstFailureEndsTheFile) {
    std::string text =
        FileHeaderText() + BlockText(1, "X") + BlockText(2, "Y", "MODULETYPE x\n") + BlockText(3, "Z");
    BucketCapture bucket;
    LogCapture log;
    HRESULT result = Load(text);
    EXPECT_LT(result, 0);
    EXPECT_EQ(Registered(), std::vector<std::string>{"Z"});
    EXPECT_EQ(front->LoadedUnitCount(), 1);
    EXPECT_EQ(gBoxes, std::vector<std::string>{"Error: Error when parsing hardware definition."});
    EXPECT_EQ(log.Count("Unable to parse \"units.hwd\""), 1);
    EXPECT_EQ(log.Count("A total of 1 HWD files were successfully loaded."), 1);

    // The accepted type is in the registry and parsed twice to the same CRC.
    IHWTypeInfo* z = Find(3);
    ASSERT_NE(z, nullptr);
    HWUnitInfo* record = GetHWUnitInfo(z);
    EXPECT_NE(record->UnitInfoCRC, 0u);
    EXPECT_EQ(record->HWDCRC, HWUnitInfoBlockCRC(BlockText(3, "Z")));
    EXPECT_EQ(FirstParsedHWUnitInfo(), record);
}

// The records of a stored file and their CRCs, which registered types keep and builds check, are fixed.
TEST_F(HWDParserInterfaceTest, AStoredFileGivesItsTypesWithTheirCRCs) {
    std::optional<LogCapture> log(std::in_place);
    front->Notify_HWDGroupParsingStart();
    ASSERT_EQ(front->ParseHWDFile((std::string(TAVRIN_TESTDATA_DIR) + "/parser_units.hwd").c_str(),
                                  AsLibrary(library), kHWDLoad),
              S_OK);
    front->Notify_HWDGroupParsingEnd();
    const std::string logged = log->Text();
    log.reset();
    EXPECT_EQ(Registered(), (std::vector<std::string>{"Serial port", "CI8 communication interface"}));
    HWUnitInfo* ci = GetHWUnitInfo(Find(0x0AB20001));
    ASSERT_NE(ci, nullptr);
    EXPECT_EQ(ci->Attributes, 0x810u);
    EXPECT_EQ(ci->ModuleType, 12);
    EXPECT_EQ(ci->DownloadNamesForSubUnits, 1);
    EXPECT_EQ(ci->NrOfSubUnits, 8);
    ASSERT_NE(ci->puAllowedSiblingPositions, nullptr);
    EXPECT_EQ(ci->puAllowedSiblingPositions->NrOfPositions, 5);
    ASSERT_NE(ci->pAutoAttachInfo, nullptr);
    EXPECT_EQ(ci->pAutoAttachInfo->AutoAttachEntries.size(), 2u);
    EXPECT_EQ(ci->HWDCRC, 0x440Du);
    EXPECT_EQ(ci->UnitInfoCRC, 49416u);
    GUID portId{};
    ASSERT_TRUE(GuidFromString("5a1e0000-0000-4000-8000-0000000000a1", &portId));
    IHWTypeInfo* port = registry->FindHWTypeInfo(HWTypeIdentifier(portId), MakeGuid(0xA));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(GetHWUnitInfo(port)->IconType, 17);
    EXPECT_EQ(GetHWUnitInfo(port)->HWDCRC, 0x2643u);
    EXPECT_EQ(GetHWUnitInfo(port)->UnitInfoCRC, 54087u);
    EXPECT_NE(logged.find("Information on line 13: 'Icons' is obsolete. Icons are now set on hardware type."),
              std::string::npos);
}

TEST_F(HWDParserInterfaceTest, ParseResultsAreShownUnlessTheGroupIsSilent) {
    struct Case {
        std::string text;
        std::string box;
    };
    const Case cases[] = {
        {BlockText(1, "a.b") + "", ""},
        {BlockText(1, "U", "MAXNROFHARDWAREUNITS 3\n"), "Error: Error in hardware definition file."},
        {BlockText(1, "U", "ICONS x\n"), "Error: Error when parsing hardware definition."},
        {FileHeaderText("3.24") + BlockText(1, "U"),
         "Error: Syntax version in hardware definition is not supported."},
        {"", "HWD CRC Error: Invalid HWUnitInfoCRC, the hardware definitions file is corrupt or empty."},
        {UnitBlock(),
         "HWD CRC Error: Invalid HWUnitInfoCRC, the hardware definitions file is corrupt or empty."},
    };
    LogCapture log;
    for (const Case& c : cases) {
        for (bool silent : {false, true}) {
            gBoxes.clear();
            HRESULT result = Load(c.text, kHWDLoad, nullptr, silent);
            EXPECT_EQ(result < 0, !c.box.empty()) << c.text;
            std::vector<std::string> boxes;
            if (!c.box.empty() && !silent)
                boxes.push_back(c.box);
            EXPECT_EQ(gBoxes, boxes) << c.text;
            TearDown();
            SetUp();
        }
    }
    EXPECT_EQ(log.Count("No HWD files were loaded."), 10);
}

TEST_F(HWDParserInterfaceTest, OneIdentifierOncePerLibrary) {
    FakeLibrary* other = model.AddLibrary("IO old", MakeGuid(0xB));
    LogCapture log;
    ASSERT_EQ(Load(BlockText(1, "first")), S_OK);
    ASSERT_EQ(Load(BlockText(1, "elsewhere"), kHWDLoad, other), S_OK);
    EXPECT_EQ(Registered(), (std::vector<std::string>{"first", "elsewhere"}));

    // The same identifier again in the library is refused; the first type stays.
    EXPECT_LT(Load(BlockText(1, "second")), 0);
    EXPECT_EQ(Registered(), (std::vector<std::string>{"first", "elsewhere"}));
    EXPECT_EQ(log.Count("HWUnitID conflict. Old type: \"first\", New type: \"second\"."), 1);
    EXPECT_EQ(gBoxes, std::vector<std::string>{"Error: Hardware type identifier conflict detected."});
}

TEST_F(HWDParserInterfaceTest, ReplaceModeReplacesOrAdds) {
    LogCapture log;
    ASSERT_EQ(Load(BlockText(1, "new"), kHWDReplace), S_OK);
    EXPECT_EQ(log.Count("Type to replace not found in replace operation. New type: \"new\""), 1);
    FakeUnit* unit = model.AddUnit(Find(1));
    ASSERT_EQ(Load(BlockText(1, "newer"), kHWDReplace), S_OK);
    EXPECT_EQ(Registered(), std::vector<std::string>{"newer"});
    EXPECT_EQ(unit->type, Find(1));
    EXPECT_EQ(library->types.size(), 1u);
    EXPECT_EQ(library->types[0]->name, "newer");
}

TEST_F(HWDParserInterfaceTest, UpdateModeStoresChangedTextsOnly) {
    FakeType* stored = model.AddType(library, "1", MakeGuid(0x77));
    stored->folder = dir.c_str();
    stored->hwdFileName = "unit_1";
    std::string text = FileHeaderText() + BlockText(1, "first");
    BucketCapture bucket;
    {
        LogCapture log;
        ASSERT_EQ(Update(text, BucketCapture::Bucket()), S_OK);
        EXPECT_EQ(log.Count("Hardware type \"first\" is new."), 1);
    }
    EXPECT_EQ(ReadAllBytes(Path("unit_1.hwd")), [&] {
        std::string crlf;
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return crlf;
    }());
    EXPECT_EQ(stored->refreshes, 1);
    IHWTypeInfo* first = Find(1);
    ASSERT_NE(first, nullptr);

    // The same text again: nothing changes.
    {
        LogCapture log;
        ASSERT_EQ(Update(text), S_OK);
        EXPECT_EQ(log.Count("Hardware type \"first\" is unchanged."), 1);
    }
    EXPECT_EQ(Find(1), first);
    EXPECT_EQ(stored->refreshes, 1);
    EXPECT_EQ(stored->files[HWTypeFile::HWDFile]->extractions, 1);

    // One byte more in the leading lines is a change: stored again, and the new type replaces the old.
    LogCapture log;
    ASSERT_EQ(Update("\n" + text), S_OK);
    EXPECT_EQ(stored->refreshes, 2);
    EXPECT_NE(Find(1), first);
    EXPECT_EQ(Registered(), std::vector<std::string>{"first"});
    EXPECT_EQ(ReadAllBytes(Path("unit_1.hwd")).substr(0, 2), "\r\n");

    // Update mode is strict: what only warns when loading fails the file.
    EXPECT_LT(Update(BlockText(2, "a.b"), BucketCapture::Bucket()), 0);
    EXPECT_EQ(Find(2), nullptr);
    EXPECT_NE(std::find(bucket.Texts().begin(), bucket.Texts().end(),
                        "Error in input file at line 3: Description contains illegal characters."),
              bucket.Texts().end());
}

TEST_F(HWDParserInterfaceTest, AFailedStoreTakesTheNewTypeBack) {
    // The type's folder is a file: the HWD file cannot be written there.
    FakeType* stored = model.AddType(library, "1", MakeGuid(0x77));
    stored->folder = Write("not_a_folder", "x").c_str();
    stored->hwdFileName = "unit_1";
    LogCapture log;
    EXPECT_LT(Update(BlockText(1, "new")), 0);
    EXPECT_TRUE(Registered().empty());
    EXPECT_EQ(library->deletedTypes, 1);

    // With an old type: it keeps its library type object and its name.
    FakeType* kept = model.AddType(library, "2", MakeGuid(0x78));
    kept->folder = dir.c_str();
    kept->hwdFileName = "unit_2";
    ASSERT_EQ(Update(BlockText(2, "old")), S_OK);
    IHWTypeInfo* old = Find(2);
    kept->folder = Path("not_a_folder").c_str();
    EXPECT_LT(Update(BlockText(2, "changed")), 0);
    EXPECT_EQ(Find(2), old);
    EXPECT_EQ(kept->typeInfo, old);
    EXPECT_EQ(kept->name, "old");
    EXPECT_EQ(Registered(), std::vector<std::string>{"old"});
}

TEST_F(HWDParserInterfaceTest, ReleasedInstalledLibrariesKeepTheirNotesToThemselves) {
    std::string text = BlockText(1, "U", "HELPPROJECT \"x\"\n");
    library->inHWLibrariesFolder = true;
    library->state = 2;
    {
        LogCapture log;
        ASSERT_EQ(Load(text), S_OK);
        EXPECT_EQ(log.Count("HelpProject is obsolete"), 0);
    }
    TearDown();
    SetUp();
    library->inHWLibrariesFolder = true;
    library->state = 0;
    LogCapture log;
    ASSERT_EQ(Load(text), S_OK);
    EXPECT_EQ(log.Count("HelpProject is obsolete"), 1);
    EXPECT_EQ(log.Count("1 parse message(s) for \"units.hwd\""), 1);
}

TEST_F(HWDParserInterfaceTest, CallsOutsideAGroupAreLoggedAndCarriedOut) {
    LogCapture log;
    EXPECT_EQ(
        front->ParseHWDFile(Write("units.hwd", BlockText(1, "U")).c_str(), AsLibrary(library), kHWDLoad),
        S_OK);
    front->Notify_HWDGroupParsingEnd();
    front->Notify_HWDGroupParsingStart();
    front->Notify_HWDGroupParsingStart();
    front->Notify_HWDGroupParsingEnd();
    EXPECT_EQ(log.Count("HWDParserInterface::ParseHWDFile() is not allowed to be called at this point."), 1);
    EXPECT_EQ(
        log.Count(
            "HWDParserInterface::Notify_HWDGroupParsingEnd() is not allowed to be called at this point."),
        1);
    EXPECT_EQ(
        log.Count(
            "HWDParserInterface::Notify_HWDGroupParsingStart() is not allowed to be called at this point."),
        1);
    EXPECT_EQ(Registered(), std::vector<std::string>{"U"});
}

TEST_F(HWDParserInterfaceTest, TheAlarmListingHasOneTablePerUnit) {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::mkdir(Path("LogFiles").c_str(), 0755), 0);
    // The file layer resolves the listing's relative name in its working folder.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    InitFiles();
    int32_t status = 0;
    SetSysVarBool("PrintHWDAlarmsAndEvents", true, &status);

    HWUnitInfo* unit = NewUnit(7, "AI8 input unit");
    const uint32_t statusBits[] = {0x1, 0x200000, 0x400000, 0};
    const int32_t indications[] = {0x10000, 0x20000, 0, 0};
    const int32_t triggers[] = {1, 2, 3, 0};
    const int32_t severities[] = {1, 4, 5, 0};
    const int32_t ne107[] = {0, 0, 0, 0};
    unit->puHWUnitStatusSeverity =
        NewHWUnitStatusSeverity(0, statusBits, indications, triggers, severities, ne107, 4);
    const uint32_t extTypes[] = {0x1, 0x200000};
    pString extTexts[] = {__CreateString(0, "Channel fault"), __CreateString(0, "Supply low")};
    const uint32_t types[] = {0x400000};
    pString texts[] = {__CreateString(0, "Module missing")};
    unit->puHWUnitStatusText = NewHWUnitStatusText(1, types, texts, 2, extTypes, extTexts);
    HWUnitInfo* plain = NewUnit(8, "No severities");

    LogCapture log;
    front->Notify_HWDGroupParsingStart();
    front->PrintAlarmsAndEvents(unit);
    front->PrintAlarmsAndEvents(plain);
    EXPECT_EQ(front->ListedUnitCount(), 2);
    front->Notify_HWDGroupParsingEnd();
    SetSysVarBool("PrintHWDAlarmsAndEvents", false, &status);
    ASSERT_EQ(::chdir(cwd), 0);
    InitFiles();
    ReleaseHWUnitInfo(&unit);
    ReleaseHWUnitInfo(&plain);

    EXPECT_EQ(ReadAllBytes(Path("LogFiles/DeviceSpecificAlarmsAndEvents.txt")),
              "//**AI8 input unit**//\r\n\r\n"
              "Bit\tStatusType       \tW/E    \tA/E         \tSeverity\tDescription\r\n"
              "  0\tExtendedStatus   \tError  \tEvent       \tLow     \tChannel fault\r\n"
              " 21\tExtendedStatus   \tWarning\tAlarm       \tCritical\tSupply low\r\n"
              " 22\tErrorsAndWarnings\t -     \tAlarmAutoAck\tFatal   \tModule missing\r\n"
              "  -1\tExtendedStatus   \t -     \t -          \t -      \t\r\n"
              "\r\n\r\n\r\n");
    EXPECT_EQ(log.Count(" Alarms from 2 HWDs printed"), 1);
}

} // namespace
