#include "source/ApplicationLayer/OpenInterface/Units/oi_project_tree.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_hw_library_documents.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using oitest::Id;

class OIProjectTreeTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        system = new LibraryUnit("System", "Libraries:");
        system->SetSystemLibrary(true);
        system->SetIdentityGUID(Guid("00000000-0000-0000-0000-0000000000aa"));
        SetSystemLib(system);
        project->SetIdentityGUID(Guid("11111111-2222-3333-4444-555555555555"));
        project->SetProjectIdentity(0, "Engineering", Guid("0a0b0c0d-0000-1111-2222-333344445555"), 0);
        libA = AddLibrary("LibA");
        libA->SetIdentityGUID(Guid("aaaaaaaa-0000-0000-0000-000000000001"));
        libB = AddLibrary("LibB", CVersion(2, 1, 3));
        libB->SetIdentityGUID(Guid("bbbbbbbb-0000-0000-0000-000000000002"));
        libB->SetState(kUnitReleased);
        recipe = new StructType(Id("Recipe"));
        recipe->SetGUID(Guid("cccccccc-0000-0000-0000-000000000003"));
        libB->InsertDataType(recipe);
        hw = AddHWLibrary("HwLib");
        hw->SetIdentityGUID(Guid("dddddddd-0000-0000-0000-000000000004"));
        HWType* io = HWLibraryContents::AddHWType(*hw, "IO8", "0x1234");
        io->SetGuidValue(Guid("eeeeeeee-0000-0000-0000-000000000005"));
        io->SetIcon("io8.ico");
        io->SetTreeDisplayMode(kTreeDisplayUpperLower);
        io->SetUnitAsEntity(true);
        scope.SetUseGuids(true);
    }
    void TearDown() override {
        SetSystemLib(nullptr);
        delete system;
        SetOICollectionWriter("Applications", nullptr);
        UnitsTest::TearDown();
    }

    std::string Tree(const char* path, int32_t depth, HRESULT expected = S_OK) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetProjectTree(&scope, path, depth, false, writer), expected)
            << path << ": " << scope.GetMessage().str();
        return writer.GetText();
    }

    OpenIF scope{false};
    LibraryUnit* system = nullptr;
    LibraryUnit* libA = nullptr;
    LibraryUnit* libB = nullptr;
    StructType* recipe = nullptr;
    HWLibraryUnit* hw = nullptr;
};

TEST_F(OIProjectTreeTest, TheWholeTreeIsTheGoldenDocument) {
    EXPECT_EQ(Tree("", -1), oitest::ReadTestData("project_tree.xml"));
}

TEST_F(OIProjectTreeTest, DepthLimitsTheLevelsBelowTheNamedObject) {
    const std::string alone = Tree("", 0);
    EXPECT_NE(alone.find("<Project "), std::string::npos);
    EXPECT_EQ(alone.find("<Libraries"), std::string::npos);

    const std::string one = Tree("", 1);
    for (const char* collection : {"<Libraries>", "<HardwareLibraries>", "<Applications/>", "<Controllers/>"})
        EXPECT_NE(one.find(collection), std::string::npos) << collection;
    EXPECT_NE(one.find("Name=\"System\""), std::string::npos);
    EXPECT_LT(one.find("Name=\"System\""), one.find("Name=\"LibA\""));
    EXPECT_EQ(one.find("<DataTypes"), std::string::npos);
    EXPECT_EQ(one.find("<HardwareTypes"), std::string::npos);

    Tree("", -2, E_FAIL);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgBadDepth));
}

TEST_F(OIProjectTreeTest, APathNamesOneBranch) {
    struct Case {
        const char* path;
        HRESULT result;
        const char* contains;
    } cases[] = {
        {"Libraries.LibB 2.1-3", S_OK, "Name=\"LibB\""},
        {"Libraries.LibB.DataTypes.Recipe", S_OK, "Name=\"Recipe\""},
        {"Libraries.LibA.Programs", OI_E_PATH, nullptr},
        {"libraries", OI_E_PATH, nullptr},
        {"Libraries.Nope", OI_E_DOESNTEXIST, nullptr},
        {"HardwareLibraries.HwLib.HardwareTypes.IO8", S_OK, "Name=\"IO8\""},
        {"HardwareLibraries.HwLib.HardwareTypes.IO9", OI_E_DOESNTEXIST, nullptr},
        {"HardwareLibraries.HwLib.Types", OI_E_PATH, nullptr},
        {"Controllers", S_OK, "<Controllers"},
        {"Controllers.C1", OI_E_DOESNTEXIST, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = Tree(c.path, -1, c.result);
        if (c.contains != nullptr) {
            EXPECT_NE(text.find(c.contains), std::string::npos) << c.path << "\n" << text;
        }
    }
    Tree("Libraries.Nope", -1, OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), "Library Nope does not exist.");
}

TEST_F(OIProjectTreeTest, ARegisteredCollectionWriterGetsTheRestAndTheDepth) {
    static std::string seen;
    SetOICollectionWriter("Applications", [](XMLTextWriter& writer, OIComponent&, FileOrganizationUnit* owner,
                                             const CString& rest, int32_t depth) {
        seen = owner->GetName().str() + "|" + rest.str() + "|" + std::to_string(depth);
        writer.StartElement("Applications");
        writer.EndElement();
    });
    Tree("Applications.App1.Programs", 3);
    EXPECT_EQ(seen, "Plant|App1.Programs|3");
    Tree("", 2);
    EXPECT_EQ(seen, "Plant||1");
}

TEST_F(OIProjectTreeTest, WithoutProjectNothingIsWritten) {
    project->SetName("");
    EXPECT_EQ(Tree("", -1, OI_E_DOESNTEXIST), "");
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoProject));
}

TEST_F(OIProjectTreeTest, GuidsOnlyWithTheSwitchButHardwareTypesAlways) {
    scope.SetUseGuids(false);
    const std::string text = Tree("", -1);
    EXPECT_EQ(text.find("Guid=\"aaaaaaaa"), std::string::npos);
    EXPECT_EQ(text.find("EnvironmentGuid"), std::string::npos);
    EXPECT_NE(text.find("Guid=\"EEEEEEEE-0000-0000-0000-000000000005\""), std::string::npos);
}

TEST_F(OIProjectTreeTest, LibraryStateIsThePlainText) {
    XMLTextWriter writer;
    writer.AppendString("left over");
    EXPECT_EQ(GetLibraryState(&scope, libB, writer), S_OK);
    EXPECT_EQ(writer.GetText(), "Released");
    EXPECT_EQ(GetLibraryState(&scope, nullptr, writer), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoLibrary));
}

TEST_F(OIProjectTreeTest, AvailableLibrariesOfTheCentralStorage) {
    OIStoredLibrary stored;
    stored.name = "Remote";
    stored.major = 3;
    stored.guid = Guid("abcdef01-0000-0000-0000-000000000009");
    OIStoredLibrary hardware;
    hardware.name = "RemoteIO";
    hardware.minor = 2;
    hardware.revision = 7;
    units.listing = {stored};
    units.hwListing = {hardware};
    const struct {
        HRESULT (*list)(OpenIF*, XMLTextWriter&);
        const char* entry;
        uint32_t failure;
    } cases[] = {
        {&ListAvailableLibraries,
         "<Library Name=\"Remote\" MajorVersion=\"3\" MinorVersion=\"0\" Revision=\"0\" "
         "Guid=\"ABCDEF01-0000-0000-0000-000000000009\"/>",
         kOIMsgLibraryListing},
        // Each listing keeps to its own kind of library.
        {&ListAvailableHardwareLibraries,
         "<HardwareLibraries xmlns=\"TavOpenIFSchema3_0\"><HardwareLibrary Name=\"RemoteIO\" "
         "MajorVersion=\"1\" "
         "MinorVersion=\"2\" Revision=\"7\" "
         "Guid=\"00000000-0000-0000-0000-000000000000\"/></HardwareLibraries>",
         kOIMsgHWLibraryListing},
    };
    for (const auto& c : cases) {
        units.listingResult = S_OK;
        // Not in document mode: the listing is still a document of its own.
        XMLTextWriter writer;
        ASSERT_EQ(c.list(&scope, writer), S_OK);
        EXPECT_EQ(writer.GetText().rfind("<?xml", 0), 0u) << writer.GetText();
        EXPECT_NE(writer.GetText().find(c.entry), std::string::npos) << writer.GetText();
        units.listingResult = static_cast<HRESULT>(0x8004ABC0);
        XMLTextWriter failed;
        EXPECT_EQ(c.list(&scope, failed), static_cast<HRESULT>(0x8004ABC0));
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.failure));
        EXPECT_EQ(failed.GetText(), "");
    }
}

TEST_F(OIProjectTreeTest, TypePathFromGuid) {
    struct Case {
        const char* unit;
        const char* guid;
        HRESULT result;
        const char* text;
    } cases[] = {
        {"", "cccccccc-0000-0000-0000-000000000003", S_OK, "LibB 2.1-3.Recipe"},
        {"LibB", "CCCCCCCC-0000-0000-0000-000000000003", S_OK, "LibB 2.1-3.Recipe"},
        {"LibA", "cccccccc-0000-0000-0000-000000000003", OI_E_DOESNTEXIST, ""},
        {"", "cccccccc-0000", OI_E_GUID, ""},
        {"Nope", "cccccccc-0000-0000-0000-000000000003", OI_E_DOESNTEXIST, ""},
    };
    for (const Case& c : cases) {
        XMLTextWriter writer;
        EXPECT_EQ(GetTypePathFromGuid(&scope, c.unit, c.guid, writer), c.result) << c.unit << " " << c.guid;
        EXPECT_EQ(writer.GetText(), c.text);
    }
}

TEST_F(OIProjectTreeTest, UnitLookups) {
    AddHWLibrary("MyHw");
    EXPECT_EQ(FindLibraryByName("LibB 2.1-3"), libB);
    EXPECT_EQ(FindLibraryByName("libb"), libB);
    EXPECT_EQ(FindLibraryByName("LibB 2.1-4"), nullptr);
    EXPECT_EQ(FindLibraryByName("System"), system);
    // A well-formed GUID of no library still finds the library by name and version.
    EXPECT_EQ(FindLibraryByGuidOrName("LibA", CVersion(), "{99999999-0000-0000-0000-000000000000}"), libA);
    EXPECT_EQ(FindLibraryByGuidOrName("Other", CVersion(), "bbbbbbbb-0000-0000-0000-000000000002"), libB);

    EXPECT_EQ(FindUnitByPath("Libraries.LibA"), libA);
    EXPECT_EQ(FindUnitByPath("hardwarelibraries.HwLib"), hw);
    EXPECT_EQ(FindUnitByPath("Things.LibA"), nullptr);
    EXPECT_EQ(FindUnitByPath("LibB 2.1-3"), libB);
    EXPECT_EQ(FindUnitByPath("plant"), project);
    EXPECT_EQ(FindUnitByPath("Nothing"), nullptr);

    // A new hardware library of another version beside one of its name; a library name is taken.
    EXPECT_TRUE(IsHWLibraryNameFree("MyHw 2.0-0"));
    EXPECT_FALSE(IsHWLibraryNameFree("MyHw 1.0-0"));
    EXPECT_FALSE(IsHWLibraryNameFree("LibA 2.0-0"));
    EXPECT_FALSE(IsHWLibraryNameFree("MyHw"));
    EXPECT_TRUE(IsLibraryNameFree("LibA 2.0-0"));
    EXPECT_FALSE(IsLibraryNameFree("MyHw 2.0-0"));
    EXPECT_FALSE(IsLibraryNameFree("System 2.0-0"));
    EXPECT_FALSE(IsLibraryNameFree("liba"));
    EXPECT_TRUE(IsUnitNameFree("LibA 3.0-0"));
    EXPECT_FALSE(IsUnitNameFree("LibA 1.0-0"));
}

} // namespace
