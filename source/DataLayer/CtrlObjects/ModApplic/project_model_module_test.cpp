#include "source/DataLayer/CtrlObjects/ModApplic/project_model_module.h"

#include "runtime/base/codepage.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/text/simple_name.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types_test_util.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_settings.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/system_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using system_test::TestConfigFile;

namespace {

TEST(ProjectModelSetUp, SettingsHaveTheirDefaultsAndTraceLevelsStartAtZero) {
    int32_t status = 0;
    SetSysVarValue("OpenIFDebugPrintout", 5, &status);
    SetSysVarValue("SourceDebugPrintout", 3, &status);
    InitProjectModel();
    EXPECT_TRUE(EnableSelectiveOnline());
    EXPECT_TRUE(ReadOnlyIfNotReserved());
    EXPECT_FALSE(OpenIFReadOnlyIfNotReserved());
    EXPECT_TRUE(MigrateInSeparateTransactions());
    EXPECT_FALSE(EnableReservation());
    EXPECT_TRUE(LogFOUOpError());
    EXPECT_EQ(OpenIFDebugPrintout(), 0);
    EXPECT_EQ(GetSysVarInt("SourceDebugPrintout", &status), 0);
    pString paths = GetSysVarString("ProgramFilePath", &status);
    ASSERT_NE(paths, nullptr);
    EXPECT_EQ(std::string(StringTextPtr(paths), StringLength(paths)), "KW_template:,Examples:,Libraries:");
    for (const char* name :
         {"LibraryFilePath", "SearchAndNavigation", "FSDDebug", "SFCViewerTest", "RTSFileTransferDebug"})
        EXPECT_TRUE(SysVarExists(name)) << name;

    SetSysVarBool("EnableSelectiveOnline", false, &status);
    EXPECT_FALSE(EnableSelectiveOnline());
    SetSysVarBool("EnableSelectiveOnline", true, &status);
}

TEST(ProjectModelSetUp, VersionTextGivesThePairAndThePositionOfTheHash) {
    struct Case {
        const char* text;
        const char* product;
        ProjectVersionPair expected;
    } cases[] = {
        {"Released 5.2 #2019", "9.9", {5, 2, 13}},
        {"Version %1 #", "6.1.1", {6, 1, 14}},
        // The product version inserted first supplies the digits.
        {"%1 built from 3.4 #7", "7.8", {7, 8, 19}},
        {"no digits # here", "", {0, 0, -1}},
        {"Version 12.30", "", {12, 30, -1}},
        {"", "", {0, 0, -1}},
    };
    for (const Case& c : cases) {
        const ProjectVersionPair pair = ScanVersionTemplate(c.text, c.product);
        EXPECT_EQ(pair.major, c.expected.major) << c.text;
        EXPECT_EQ(pair.minor, c.expected.minor) << c.text;
        EXPECT_EQ(pair.hashPosition, c.expected.hashPosition) << c.text;
    }
}

TEST(ProjectModelSetUp, TextsAreReadFromTheConfigurationFile) {
    TestConfigFile config;
    config.AddSection("READSCUMSG", "flag\none\ntwo\nthree\n");
    config.AddSection("PASWDERRSHORT", "At least %1 characters\n");
    config.AddSection("RESOLVEIDENT", "Resolving\n");
    config.AddSection("PROCONTABNAM", "Constants\n");
    InitProjectModel();
    EXPECT_EQ(GetProjectText(ProjectText::ReadingMessage1), "one");
    EXPECT_EQ(GetProjectText(ProjectText::ReadingMessage3), "three");
    EXPECT_EQ(GetProjectText(ProjectText::PasswordTooShort), "At least 8 characters");
    EXPECT_EQ(GetProjectText(ProjectText::ResolveIdent), "Resolving");
    EXPECT_EQ(GetProjectText(ProjectText::ConstantTableTitle), "Constants");
    EXPECT_EQ(std::string(ProjectKeyword(17), 16), "POUEditorsOnline");
    EXPECT_EQ(ProjectKeyword(18), nullptr);
    EXPECT_STREQ(UnitFileExtension(UnitExtension::HWLibrary), "hwl");
    EXPECT_STREQ(ShortFileText(11), "lk");
    EXPECT_EQ(ProductVersionAndRevisionText().Find('-'), ProductVersionText().GetLength());
}

TEST(ProjectModelSetUp, TheSystemLibraryIsFilledFromTheProgramAndEndsInPhaseThree) {
    InitCodePage(1252);
    TestConfigFile config;
    config.AddSection("SIMPLENAMES", kTestSimpleNamesSection);
    config.AddSection("ISSTATUS", "s\n");
    config.AddSection("ISDATAPOUSTATUS", "s\ns\ns\ns\ns\n");
    config.AddSection("ISINITVALSTATUS", "s\ns\ns\ns\ns\ns\n");
    LoadSimpleNames();
    SystemLibraryShutdown(3);
    InitProjectModel();
    LibraryUnit* library = GetSystemLib();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetName(), "System");
    EXPECT_TRUE(library->IsSystemLibrary());
    EXPECT_EQ(library->GetDirectory(), "SystemPath");
    ASSERT_NE(library->GetTypeDefs(), nullptr);

    InitPOUModel();
    project_test::EmptyTypeCreator creator;
    char ident[kIdentLength];
    TextToIdent(ident, "dint");
    EXPECT_NE(library->GetTypeDefs()->FindObjType(ident, kIdClassData), nullptr);
    OpenSystemLibrary();
    TextToIdent(ident, "SignalPar");
    ObjType* loaded = library->GetTypeDefs()->FindObjType(ident, kIdClassData);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetLoadState(), 1);
    EXPECT_EQ(library->GetState(), 2);
    EXPECT_EQ(library->GetLoadState(), 1);
    EXPECT_TRUE(library->HasPassword());
    EXPECT_FALSE(IsSystemLibraryFromFile());
    EXPECT_TRUE(IsSystemLibraryUnit(library));
    auto* namesake = new LibraryUnit("System", "");
    EXPECT_FALSE(IsSystemLibraryUnit(namesake));
    EXPECT_FALSE(IsSystemLib(namesake));
    delete namesake;

    SystemLibraryShutdown(1);
    EXPECT_EQ(GetSystemLib(), library);
    SystemLibraryShutdown(3);
    EXPECT_EQ(GetSystemLib(), nullptr);
    ClearBuiltInTypeTable();
    SetSystemLibraryTypesSource(nullptr);
    SetConfigFileReader(nullptr);
    LoadSimpleNames();
}

int gSystemFileReads = 0;
int32_t FailingSystemLibraryRead(LibraryUnit&) {
    ++gSystemFileReads;
    return -1;
}

TEST(ProjectModelSetUp, ASystemLibraryFileNamedByTheSettingIsReadThroughTheStorage) {
    char folder[] = "/tmp/tavrin_systemlib_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/System-1-0-0.lbr";
    FILE* stream = fopen(file.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    fclose(stream);
    SystemLibraryShutdown(3);
    setenv(kSystemLibraryFolderSetting, folder, 1);
    CreateSystemLibrary();
    LibraryUnit* library = GetSystemLib();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(IsSystemLibraryFromFile());
    EXPECT_EQ(library->GetDirectory(), folder);

    // A file the storage cannot read leaves the library empty and unprotected.
    gSystemFileReads = 0;
    SetSystemLibraryFileReader(&FailingSystemLibraryRead);
    OpenSystemLibrary();
    EXPECT_EQ(gSystemFileReads, 1);
    EXPECT_FALSE(library->HasPassword());
    EXPECT_EQ(library->GetState(), kUnitOpen);
    SetSystemLibraryFileReader(nullptr);
    SystemLibraryShutdown(3);

    // Without the file the program fills the library.
    remove(file.c_str());
    CreateSystemLibrary();
    EXPECT_FALSE(IsSystemLibraryFromFile());
    EXPECT_EQ(GetSystemLib()->GetDirectory(), "SystemPath");
    unsetenv(kSystemLibraryFolderSetting);
    rmdir(folder);
}

} // namespace
