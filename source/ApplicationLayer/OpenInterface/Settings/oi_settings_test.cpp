#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_commands.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/system_variables.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_task_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_setting_queries.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_texts.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_source_code_status.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_variant.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operations_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_module.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using oisettings::ModeProjectServices;
using oisettings::RecordingSettingsServices;

TEST(OIVariantTest, ValuesConvertByTheAutomationRulesOrThrow) {
    const struct {
        OIVariant value;
        const char* asBool; // "1", "0" or "x" for a value that does not convert
        const char* asInt;  // the number, or "x"
        const char* asText;
    } cases[] = {
        {OIVariant(), "0", "0", ""},
        {OIVariant::FromBool(true), "1", "-1", "-1"},
        {OIVariant::FromInt32(0), "0", "0", "0"},
        {OIVariant::FromInt32(5820374), "1", "5820374", "5820374"},
        {OIVariant::FromText(" TRUE "), "1", "x", " TRUE "},
        {OIVariant::FromText("false"), "0", "x", "false"},
        {OIVariant::FromText(" -12 "), "1", "-12", " -12 "},
        {OIVariant::FromText("2147483648"), "x", "x", "2147483648"},
        {OIVariant::FromText("1 2"), "x", "x", "1 2"},
        {OIVariant::FromText(""), "x", "x", ""},
        {OIVariant::FromText("+"), "x", "x", "+"},
    };
    for (const auto& c : cases) {
        const std::string label = c.value.text.str() + "/" + std::to_string(static_cast<int>(c.value.kind));
        if (std::string(c.asBool) == "x")
            EXPECT_THROW(VariantToBool(c.value), OIVariantError) << label;
        else
            EXPECT_EQ(VariantToBool(c.value), std::string(c.asBool) == "1") << label;
        if (std::string(c.asInt) == "x")
            EXPECT_THROW(VariantToInt32(c.value), OIVariantError) << label;
        else
            EXPECT_EQ(VariantToInt32(c.value), std::atoi(c.asInt)) << label;
        EXPECT_EQ(VariantToText(c.value), c.asText) << label;
    }
}

TEST(OIVariantTest, FuzzedTextValuesConvertOrThrowTheirOwnError) {
    platform::os::testing::MutationFuzzer fuzzer({"true", " -12 ", "5820374", "FALSE", "2147483647"},
                                                 {"-", "+", " ", "0", "9", "true"});
    fuzzer.MaxSize(40).Run([](std::string_view input) {
        const OIVariant value = OIVariant::FromText(CString(std::string(input).c_str()));
        int32_t number = 0;
        bool isNumber = true;
        try {
            number = VariantToInt32(value);
        } catch (const OIVariantError&) {
            isNumber = false;
        }
        try {
            const bool flag = VariantToBool(value);
            if (isNumber) {
                EXPECT_EQ(flag, number != 0);
            }
        } catch (const OIVariantError&) {
            EXPECT_FALSE(isNumber) << "a number is always a boolean";
        }
        EXPECT_EQ(VariantToText(value), value.text);
    });
}

class OISettingsTest : public oiunits::UnitsTest {
protected:
    CString Get(const char* name) {
        OIVariant value;
        EXPECT_EQ(GetSetting(&scope, name, &value), S_OK) << name;
        return VariantToText(value);
    }
    HRESULT Set(const char* command, const OIVariant& value) { return SetSetting(&scope, command, value); }

    RecordingSettingsServices services;
    ModeProjectServices modes;
    OpenIF scope{false};
};

TEST_F(OISettingsTest, SettingNamesMatchWithCaseOnlyForTheTwoSwitches) {
    scope.SetReducedCheck(true);
    const struct {
        const char* name;
        HRESULT result;
    } cases[] = {
        {"Reduced Check", S_OK},   {"reduced check", E_FAIL}, {"Use Guids", S_OK},
        {"use guids", E_FAIL},     {"workingfolder", S_OK},   {"TAVRINMODE", S_OK},
        {"gethwunitstatus", S_OK}, {"Nothing", E_FAIL},       {"", E_FAIL},
    };
    for (const auto& c : cases) {
        OIVariant value = OIVariant::FromInt32(7);
        scope.SetMessage("");
        EXPECT_EQ(GetSetting(&scope, c.name, &value), c.result) << c.name;
        if (FAILED(c.result)) {
            EXPECT_EQ(value.intValue, 7) << "the caller's value stays: " << c.name;
            EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgUnknownSetting));
        }
    }
    OIVariant value;
    ASSERT_EQ(GetSetting(&scope, "Reduced Check", &value), S_OK);
    EXPECT_EQ(value.kind, OIVariant::Kind::Bool);
    EXPECT_TRUE(value.boolValue);
    EXPECT_EQ(GetSetting(&scope, "Use Guids", nullptr), E_INVALIDARG);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoMessagesArgument));
}

TEST_F(OISettingsTest, FoldersAndVersionTexts) {
    CString folder = FileUtility::getDefaultDirectory();
    if (!folder.IsEmpty() &&
        (folder[folder.GetLength() - 1] == '/' || folder[folder.GetLength() - 1] == '\\'))
        folder = folder.Left(folder.GetLength() - 1);
    EXPECT_EQ(Get("WorkingFolder"), folder) << "without its closing separator";
    EXPECT_EQ(Get("ProjectsFolder"), FileUtility::mergePaths(FileUtility::getProjectDirectory(), "Projects"));
    const CString hw = Get("HWLibrariesFolder");
    EXPECT_TRUE(hw.IsEmpty() || (hw[hw.GetLength() - 1] != '/' && hw[hw.GetLength() - 1] != '\\'));
    EXPECT_FALSE(Get("TavrinVersion").IsEmpty());
    EXPECT_FALSE(Get("TavrinBuildVersion").IsEmpty());
}

TEST_F(OISettingsTest, TheModeIsTestModeWheneverApplicationsRunInTestMode) {
    const struct {
        bool online;
        bool simulate;
        const char* mode;
    } cases[] = {{false, false, "Offline"},
                 {true, false, "Online"},
                 {false, true, "TestMode"},
                 {true, true, "TestMode"}};
    for (const auto& c : cases) {
        modes.online = c.online;
        modes.simulate = c.simulate;
        EXPECT_EQ(Get("TavrinMode"), c.mode);
        EXPECT_EQ(IsInOfflineMode(), !c.online && !c.simulate);
    }
}

TEST_F(OISettingsTest, TheHardwareStatusListsEveryControllerInProjectOrder) {
    ControlSystem* b = AddController("B1");
    AddController("A1")->SetSystemIdentity("10.0.0.9");
    b->SetSystemIdentity("10.0.0.7");
    const std::string document = Get("GetHWUnitStatus").str();
    EXPECT_EQ(document.find("<?xml"), std::string::npos) << "no document header";
    const size_t a = document.find("<Controller Name=\"A1\" SystemIdentity=\"10.0.0.9\"");
    const size_t bAt = document.find("<Controller Name=\"B1\" SystemIdentity=\"10.0.0.7\"");
    ASSERT_NE(a, std::string::npos) << document;
    ASSERT_NE(bAt, std::string::npos) << document;
    EXPECT_LT(a, bAt);
    EXPECT_EQ(document.find("HWUnit"), std::string::npos) << "controllers without hardware configuration";

    Project* loaded = CurrentProject;
    CurrentProject = nullptr;
    const std::string none = GetHWUnitStatusDocument().str();
    CurrentProject = loaded;
    EXPECT_NE(none.find("Controllers"), std::string::npos);
    EXPECT_EQ(none.find("<Controller "), std::string::npos) << none;
}

TEST_F(OISettingsTest, SwitchesTakeTheirValueAndExactNamesOnly) {
    const struct {
        const char* command;
        bool (OpenIF::*flag)() const;
    } cases[] = {
        {"Reduced Check", &OpenIF::IsReducedCheck},
        {"Use Guids", &OpenIF::IsUseGuids},
        {"Allow Update of Hardware Type Files 58", &OpenIF::IsHWTypeFileUpdateAllowed},
        {"IEC61850Conf", &OpenIF::IsIEC61850Conf},
        {"Optimize Refresh", &OpenIF::IsOptimizeRefresh},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Set(c.command, OIVariant::FromText("true")), S_OK) << c.command;
        EXPECT_TRUE((scope.*c.flag)()) << c.command;
        scope.SetMessage("");
        EXPECT_EQ(Set(c.command, OIVariant::FromText("perhaps")), E_FAIL) << c.command;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgSettingFailed));
        EXPECT_TRUE((scope.*c.flag)()) << "a value that does not convert changes nothing: " << c.command;
        ASSERT_EQ(Set(c.command, OIVariant::FromInt32(0)), S_OK);
        EXPECT_FALSE((scope.*c.flag)()) << c.command;
    }
    ASSERT_EQ(Set("Optimize Refresh", OIVariant::FromBool(true)), S_OK);
    EXPECT_TRUE(IsOptimizeRefresh()) << "the process-wide switch follows";
    ASSERT_EQ(Set("Optimize Refresh", OIVariant::FromBool(false)), S_OK);
    EXPECT_FALSE(IsOptimizeRefresh());

    for (const char* unknown :
         {"use guids", "Use Guids ", "Allow Update of Hardware Type Files", "Export Internal Libraries 74"}) {
        scope.SetMessage("");
        EXPECT_EQ(Set(unknown, OIVariant::FromBool(true)), E_FAIL) << unknown;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgUnknownSetting));
    }
    EXPECT_FALSE(scope.IsUseGuids());
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(OISettingsTest, CodedSwitchesGoOnOnlyForTheirValue) {
    const struct {
        const char* command;
        int32_t on;
        bool (OpenIF::*flag)() const;
    } cases[] = {
        {"Use Vorl Copy", 5820374, &OpenIF::IsCopyMode},
        {"Ignore Name Length 64738251", 3950482, &OpenIF::IsIgnoreNameLength},
        {"SetHiddenHWUnitParameters 209378", 4102736, &OpenIF::IsHiddenHWUnitParameters},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Set(c.command, OIVariant::FromText(std::to_string(c.on).c_str())), S_OK) << c.command;
        EXPECT_TRUE((scope.*c.flag)()) << c.command;
        ASSERT_EQ(Set(c.command, OIVariant::FromInt32(c.on + 1)), S_OK);
        EXPECT_FALSE((scope.*c.flag)()) << "any other value switches it off: " << c.command;
        ASSERT_EQ(Set(c.command, OIVariant::FromBool(true)), S_OK);
        EXPECT_FALSE((scope.*c.flag)()) << c.command;
    }
}

TEST_F(OISettingsTest, ZIDCommandIsRefused) {
    EXPECT_EQ(Set("ZIDCmd", OIVariant()), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), "Tav is not a ZID Tav!");
}

TEST_F(OISettingsTest, DownloadPermissionIsAuditedOncePerChange) {
    const char* command = "Download Allowed 71946358";
    ASSERT_EQ(Set(command, OIVariant::FromBool(true)), S_OK);
    uint32_t day = 0, ms = 0;
    scope.GetDownloadAllowedTime(day, ms);
    ASSERT_TRUE(day != 0 || ms != 0);
    ASSERT_EQ(Set(command, OIVariant::FromBool(true)), S_OK);
    uint32_t day2 = 0, ms2 = 0;
    scope.GetDownloadAllowedTime(day2, ms2);
    EXPECT_EQ(day2, day);
    EXPECT_EQ(ms2, ms) << "switching on twice keeps the first time";
    ASSERT_EQ(Set(command, OIVariant::FromBool(false)), S_OK);
    ASSERT_EQ(Set(command, OIVariant::FromBool(false)), S_OK);
    scope.GetDownloadAllowedTime(day, ms);
    EXPECT_EQ(day + ms, 0u);
    const std::string parameters = "<Parameters><Parameter Name=\"EnabledDisabled\" Value=\"";
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"audit 26 " + parameters + "enabled\"/></Parameters>",
                                        "audit 26 " + parameters + "disabled\"/></Parameters>"}));
}

TEST_F(OISettingsTest, ReadOnlyInterfaceIsCountedAndRefusedInAForeignDialog) {
    const int32_t before = GetUIDisabledCount();
    ASSERT_EQ(Set("GUIReadOnly", OIVariant::FromBool(false)), S_OK);
    EXPECT_EQ(GetUIDisabledCount(), before) << "off on a scope that never switched it on";
    services.modal = true;
    EXPECT_EQ(Set("GUIReadOnly", OIVariant::FromBool(true)), OI_E_MODALDIALOG);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgModalDialog));
    EXPECT_EQ(GetUIDisabledCount(), before);
    services.modal = false;
    ASSERT_EQ(Set("GUIReadOnly", OIVariant::FromBool(true)), S_OK);
    ASSERT_EQ(Set("GUIReadOnly", OIVariant::FromBool(true)), S_OK);
    EXPECT_EQ(GetUIDisabledCount(), before + 1);
    {
        OpenIF other(false);
        services.modal = true; // the scopes' own modal state
        ASSERT_EQ(SetSetting(&other, "GUIReadOnly", OIVariant::FromBool(true)), S_OK);
        EXPECT_EQ(GetUIDisabledCount(), before + 2);
    }
    EXPECT_EQ(GetUIDisabledCount(), before + 1) << "a destroyed scope gives its share back";
    ASSERT_EQ(Set("GUIReadOnly", OIVariant::FromBool(false)), S_OK);
    EXPECT_EQ(GetUIDisabledCount(), before);
}

TEST_F(OISettingsTest, StorageCommandsReachTheStorageAndTranslateItsFailures) {
    const struct {
        const char* command;
        const char* value;
        std::vector<std::string> calls;
    } cases[] = {
        {"Export Internal Libraries 73", "/x", {"refresh", "export libraries internal /x"}},
        {"Export Libraries", "/x", {"refresh", "export libraries /x"}},
        {"Export Internal HWLibraries 73", "/x", {"refresh", "export hw internal /x"}},
        {"Export Internal HWLibraries 73HI", "/x", {"refresh", "export hw internal hi /x"}},
        {"Export HWLibraries", "/x", {"refresh", "export hw /x"}},
        {"DeleteVorlProject", "P", {"delete Project P"}},
        {"DeleteProject", "P", {"delete Project P"}},
        {"DeleteVorlLibrary", "L", {"delete Library L"}},
        {"DeleteLibrary", "L", {"delete Library L"}},
        {"DeleteVorlHWLibrary", "H", {"delete HWLibrary H"}},
        {"DeleteHWLibrary", "H", {"delete HWLibrary H"}},
        {"DumpDirtyTable", "t", {"dump t"}},
        {"Write Project", "", {"write project"}},
        {"Download Configuration", "<Config/>", {"download configuration <Config/>"}},
        {"MinimizeProjectExplorer", "", {"minimise"}},
    };
    for (const auto& c : cases) {
        services.calls.clear();
        EXPECT_EQ(Set(c.command, OIVariant::FromText(c.value)), S_OK) << c.command;
        EXPECT_EQ(services.calls, c.calls) << c.command;
    }
    // A code of the storage's own family arrives as the open interface's.
    services.failure = static_cast<HRESULT>(0x8004ABB7u);
    services.failing = {"export", "delete", "write"};
    EXPECT_EQ(Set("Export Libraries", OIVariant::FromText("/x")), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetMessage(), "The storage refused");
    EXPECT_EQ(Set("DeleteLibrary", OIVariant::FromText("L")), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgUnknownSetting));
    EXPECT_EQ(Set("Write Project", OIVariant()), OI_E_ALREADYEXIST);
    EXPECT_EQ(Set("Download Configuration", OIVariant::FromBool(true)), E_FAIL) << "only a text is read";
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgSettingFailed));
}

TEST_F(OISettingsTest, HardwareLibrariesAreMarkedInternalAllOrByName) {
    AddHWLibrary("Io");
    AddHWLibrary("Bus");
    AddHWLibrary("Io", CVersion(2, 0, 0));
    const char* command = "Set As Internal Hardware Libraries 5820374";
    ASSERT_EQ(Set(command, OIVariant::FromText("")), S_OK);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"internal Bus", "internal Io", "internal Io"}));
    services.calls.clear();
    ASSERT_EQ(Set(command, OIVariant::FromText("io")), S_OK);
    EXPECT_EQ(services.calls, std::vector<std::string>{"internal Io"});
    EXPECT_EQ(Set(command, OIVariant::FromText("Nowhere")), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoHWLibrary));
    services.calls.clear();
    services.failing = {"internal Io"};
    EXPECT_EQ(Set(command, OIVariant::FromText("")), E_FAIL);
    EXPECT_EQ(services.calls, std::vector<std::string>{"internal Bus"})
        << "libraries before the failure stay marked";
}

TEST_F(OISettingsTest, DiagnosticsSwitchesSetTheirSystemVariables) {
    DefineSysVarBool("WriteDebug", false);
    DefineSysVarString("WriteDebugName", nullptr);
    ASSERT_EQ(Set("WriteDebug", OIVariant::FromBool(true)), S_OK);
    int32_t status = 0;
    EXPECT_TRUE(GetSysVarBool("WriteDebug", &status));
    ASSERT_EQ(Set("WriteDebugName", OIVariant::FromText("trace")), S_OK);
    ASSERT_EQ(Set("WriteDebug", OIVariant::FromBool(false)), S_OK);
    EXPECT_FALSE(GetSysVarBool("WriteDebug", &status));
    ASSERT_FALSE(SysVarExists("EnforceNavigationFile"));
    EXPECT_EQ(Set("EnforceNavigationFile", OIVariant::FromBool(true)), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), "Failed to set EnforceNavigationFile");
    EXPECT_EQ(Set("WriteDebugName", OIVariant::FromBool(true)), S_OK) << "a boolean converts to a text";
    EXPECT_EQ(Set("WriteDebug", OIVariant::FromText("x")), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgSettingFailed));
}

TEST_F(OISettingsTest, NavigationFileNeedsAKnownController) {
    AddController("C1");
    EXPECT_EQ(Set("CreateNavigationFile", OIVariant::FromText("c1")), S_OK);
    EXPECT_EQ(services.calls, std::vector<std::string>{"navigation"});
    EXPECT_EQ(Set("CreateNavigationFile", OIVariant::FromText("C2")), OI_E_DOESNTEXIST);
    EXPECT_EQ(services.calls.size(), 1u);
}

TEST(OICompressFileTest, OutputNamesFollowTheThreeEndings) {
    const struct {
        const char* name;
        const char* output;
    } cases[] = {
        {"App1~.xml", "App1"},         {"APP1~.XML", "APP1"}, {"C1t_signals.xml", "C1signalst"},
        {"C1t_nav.xml", "C1nav"},      {"C1.xml", ""},        {"~.xml", ""},
        {"t_signals.xml", "signalst"}, {"a.txt", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompressedFileName(c.name), c.output) << c.name;
}

TEST_F(OISettingsTest, CompressFileWritesAGzipCopyBesideTheFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("oi_compress_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const CString dir(folder.string().c_str());
    ASSERT_EQ(FileUtility::writeTextFile(dir, "App1~.xml", "<Application/>", nullptr), S_OK);
    ASSERT_EQ(Set("CompressFileWithzwrite", OIVariant::FromText(dir + "/App1~.xml")), S_OK)
        << scope.GetMessage().GetString();
    std::string text;
    ASSERT_EQ(FileUtility::readFile(dir, "App1", text, 0), S_OK);
    EXPECT_EQ(text, "<Application/>");
    std::ifstream stored(folder / "App1", std::ios::binary);
    char magic[2] = {};
    stored.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "\x1f\x8b") << "written compressed";

    EXPECT_EQ(Set("CompressFileWithzwrite", OIVariant::FromText(dir + "/Missing~.xml")), S_OK);
    EXPECT_FALSE(FileUtility::existsIn(dir, "Missing"));
    ASSERT_EQ(FileUtility::writeTextFile(dir, "Plain.xml", "x", nullptr), S_OK);
    EXPECT_EQ(Set("CompressFileWithzwrite", OIVariant::FromText(dir + "/Plain.xml")), E_FAIL)
        << "no output name: nothing written";
    EXPECT_EQ(Set("CompressFileWithzwrite", OIVariant::FromInt32(1)), E_FAIL) << "only a text names a file";
    std::filesystem::remove_all(folder);
}

class OISourceCodeStatusTest : public OISettingsTest {
protected:
    void SetUp() override {
        OISettingsTest::SetUp();
        RegisterScannersWithModel();
        library = AddLibrary("L1");
        application = AddApplication("A1");
        controller = AddController("C1");
        OIResult result;
        RootModType* root = application->GetRootModType();
        ASSERT_NE(root, nullptr);
        module = OICreateApplicationControlModule(root, "CM1", result);
        program = OICreateApplicationProgram(root, "P1", result);
        ASSERT_NE(module, nullptr);
        ASSERT_NE(program, nullptr);
    }

    LibraryUnit* library = nullptr;
    ApplicationUnit* application = nullptr;
    ControlSystem* controller = nullptr;
    CMInst* module = nullptr;
    ProgInst* program = nullptr;
};

TEST_F(OISourceCodeStatusTest, ThePathNamesTheObjectThatTakesTheStatus) {
    const struct {
        const char* text;
        HRESULT result;
        std::function<int32_t()> status; // the object's status afterwards, or null
        int32_t expected;
    } cases[] = {
        {"SCSGood", S_OK, [this] { return project->GetSourceCodeStatus(); }, kSCSGood},
        {"Libraries.L1:SCSBad", S_OK, [this] { return library->GetSourceCodeStatus(); }, kSCSBad},
        {"Applications.A1:SCSBad", S_OK, [this] { return application->GetSourceCodeStatus(); }, kSCSBad},
        {"Applications.A1.ControlModules.CM1:SCSGood", S_OK,
         [this] { return module->GetType()->GetSourceCodeStatus(); }, kSCSGood},
        {"Applications.A1.Programs.p1:SCSBad", S_OK,
         [this] { return program->GetType()->GetSourceCodeStatus(); }, kSCSBad},
        {"Controllers.C1:SCSGood", S_OK, [this] { return controller->GetSourceCodeStatus(); }, kSCSGood},
        {"Libraries.L1:SCSOk", OI_E_NOTSUPPORTED, nullptr, 0},
        {":SCSGood", OI_E_NOTSUPPORTED, nullptr, 0},
        {"Applications.A1.Foo.X:SCSGood", OI_E_PATH, nullptr, 0},
        {"Applications.A1.ControlModules.CM9:SCSGood", OI_E_DOESNTEXIST, nullptr, 0},
        {"Applications.A9:SCSGood", OI_E_DOESNTEXIST, nullptr, 0},
        {"Libraries.L9:SCSGood", OI_E_DOESNTEXIST, nullptr, 0},
        {"Controllers.C9:SCSGood", OI_E_DOESNTEXIST, nullptr, 0},
        {"Controllers.C1.Other:SCSGood", OI_E_PATH, nullptr, 0},
        {"Controllers.C1.Tasks:SCSGood", OI_E_PATH, nullptr, 0},
        {"Things.X:SCSGood", OI_E_PATH, nullptr, 0},
        {"Libraries.L1.DataTypes:SCSGood", OI_E_PATH, nullptr, 0},
        {"Libraries.L1.DataTypes.Rec:SCSGood", OI_E_DOESNTEXIST, nullptr, 0},
        {"Libraries.L1.ProjectConstants:SCSGood", E_NOTIMPL, nullptr, 0},
        {"Controllers.C1.AccessVariables:SCSGood", E_NOTIMPL, nullptr, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Set("Source Code Status", OIVariant::FromText(c.text)), c.result)
            << c.text << ": " << scope.GetMessage().GetString();
        if (c.status) {
            EXPECT_EQ(c.status(), c.expected) << c.text;
        }
    }
    EXPECT_EQ(Set("Source Code Status", OIVariant::FromText("Applications.A9:SCSGood")), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21021) + "A9" + oitest::Text(kOIMsgNotFoundSuffix));
    EXPECT_EQ(Set("Source Code Status", OIVariant::FromText("Applications.A1:SCSOk")), OI_E_NOTSUPPORTED);
    EXPECT_EQ(application->GetSourceCodeStatus(), kSCSBad) << "an unknown status changes nothing";
}

TEST_F(OISourceCodeStatusTest, AHardwareTypeKeepsItsStatusAsItsStorageState) {
    HWLibraryUnit* hw = AddHWLibrary("H1");
    auto* type = new HWType("AI810", "16");
    HWLibraryContents::InsertHWType(*hw, type);
    const struct {
        const char* text;
        HRESULT result;
        int32_t state;
    } cases[] = {
        {"HardwareLibraries.H1.HardwareTypes.ai810:SCSBad", S_OK, kSCSBad},
        {"HardwareLibraries.H1.HardwareTypes.AI810:SCSGood", S_OK, kSCSGood},
        {"HardwareLibraries.H1.Types.AI810:SCSBad", OI_E_PATH, kSCSGood},
        {"HardwareLibraries.H1.HardwareTypes:SCSBad", OI_E_PATH, kSCSGood},
        {"HardwareLibraries.H1.HardwareTypes.AI811:SCSBad", OI_E_DOESNTEXIST, kSCSGood},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Set("Source Code Status", OIVariant::FromText(c.text)), c.result)
            << c.text << ": " << scope.GetMessage().GetString();
        EXPECT_EQ(type->GetStorageState(), c.state) << c.text;
    }
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoType) + "AI811" + oitest::Text(kOIMsgNotFoundSuffix))
        << "the missing type's own message";
}

// The task takes its status through the task model, which the build registers.
TEST_F(OISourceCodeStatusTest, TasksTakeTheStatusThroughTheTaskModel) {
    oiunitchange::NamedTasks tasks;
    tasks.tasks[controller] = {"T"};
    SetOITaskModel(&tasks);
    EXPECT_EQ(Set("Source Code Status", OIVariant::FromText("Controllers.C1.Tasks.t:SCSBad")), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Set("Source Code Status", OIVariant::FromText("Controllers.C1.Tasks.X:SCSGood")),
              OI_E_DOESNTEXIST);
    SetOITaskModel(nullptr);
    ASSERT_EQ(tasks.statuses.size(), 1u);
    EXPECT_EQ(tasks.statuses.begin()->second, kSCSBad);
}

TEST_F(OISourceCodeStatusTest, FuzzedStatusTextsNeverCrashAndFailCleanly) {
    platform::os::testing::MutationFuzzer fuzzer(
        {"SCSGood", "Libraries.L1:SCSBad", "Applications.A1.ControlModules.CM1.CM1:SCSGood",
         "Applications.A1.Programs.P1:SCSInit", "Controllers.C1.HWUnits.1.2:SCSBad",
         "Controllers.C1.Tasks.T:SCSGood", "HardwareLibraries.H.HardwareTypes.X:SCSGood"},
        {"Libraries", "Applications", "Controllers", "HardwareLibraries", "ControlModuleTypes", "DataTypes",
         "Programs", "Diagrams", "HWUnits", "Tasks", ":", ".", "SCSGood", "SCSBad"});
    fuzzer.MaxSize(200).Run([&](std::string_view input) {
        const HRESULT result = SetSourceCodeStatus(&scope, CString(std::string(input).c_str()));
        EXPECT_TRUE(result == S_OK || FAILED(result)) << result;
    });
}

} // namespace
