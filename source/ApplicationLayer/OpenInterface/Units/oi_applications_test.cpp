#include "source/ApplicationLayer/OpenInterface/Units/oi_applications.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_pou_collections.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_tree.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using oitest::Id;

// Applications Boiler 1.2-3 (in Area1.Sub, with a data type and a program) and Alpha (in the root
// folder, two versions), the folders Area1 and Area1.Sub, "Use Guids" on.
class OIApplicationsTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        RegisterScannersWithModel();
        RegisterApplicationWriters();
        RegisterOIPOUCollectionWriters();
        root = new ApplicationFolder("Applications");
        project->SetRootFolder(root);
        area = static_cast<ApplicationFolder*>(
            root->AddSubFolderWithGUID("Area1", Guid("a0000000-0000-0000-0000-00000000000a")));
        sub = static_cast<ApplicationFolder*>(
            area->AddSubFolderWithGUID("Sub", Guid("b0000000-0000-0000-0000-00000000000b")));
        boiler = AddApplication("Boiler", CVersion(1, 2, 3));
        boiler->SetIdentityGUID(Guid("c0000000-0000-0000-0000-00000000000c"));
        sub->AddItem(boiler);
        auto* recipe = new StructType(Id("Recipe"));
        recipe->SetGUID(Guid("d0000000-0000-0000-0000-00000000000d"));
        boiler->InsertDataType(recipe);
        OIResult result;
        ProgInst* main = OICreateApplicationProgram(boiler->GetRootModType(), "Main", result);
        main->SetInstGUID(Guid("f0000000-0000-0000-0000-0000000000f1"));
        main->GetType()->SetGUID(Guid("f0000000-0000-0000-0000-0000000000f2"));
        boiler->GetRootModType()->SetSILLevel(2);
        boiler->GetRootModType()->SetSimulationFlag(true);
        alpha = AddApplication("Alpha", CVersion(1, 0, 0));
        alpha->SetIdentityGUID(Guid("e0000000-0000-0000-0000-00000000000e"));
        root->AddItem(alpha);
        alpha2 = AddApplication("Alpha", CVersion(2, 0, 0));
        alpha2->SetIdentityGUID(Guid("e0000000-0000-0000-0000-0000000000e2"));
        root->AddItem(alpha2);
        scope.SetUseGuids(true);
    }
    void TearDown() override {
        SetOICollectionWriter("Applications", nullptr);
        for (const char* collection :
             {"ControlModules", "Functions", "FunctionBlockTypes", "ControlModuleTypes", "DiagramTypes"})
            SetOICollectionWriter(collection, nullptr);
        project->SetRootFolder(nullptr);
        UnitsTest::TearDown();
    }

    std::string Tree(const char* path, int32_t depth, HRESULT expected = S_OK) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetProjectTree(&scope, path, depth, false, writer), expected)
            << path << ": " << scope.GetMessage().str();
        return writer.GetText();
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    OpenIF scope{false};
    ApplicationFolder* root = nullptr;
    ApplicationFolder* area = nullptr;
    ApplicationFolder* sub = nullptr;
    ApplicationUnit* boiler = nullptr;
    ApplicationUnit* alpha = nullptr;
    ApplicationUnit* alpha2 = nullptr;
};

TEST_F(OIApplicationsTest, TheApplicationsBranchIsTheGoldenDocument) {
    EXPECT_EQ(Tree("Applications", -1), oitest::ReadTestData("applications.xml"));
}

TEST_F(OIApplicationsTest, DepthDecidesWhetherTheListsFollow) {
    const std::string alone = Tree("Applications", 0);
    EXPECT_EQ(Count(alone, "<Application "), 3u) << alone;
    EXPECT_EQ(Count(alone, "<Folder "), 2u);
    EXPECT_EQ(alone.find("<DataTypes"), std::string::npos);

    const std::string one = Tree("Applications", 1);
    EXPECT_EQ(Count(one, "<DataTypes"), 3u);
    EXPECT_NE(one.find("<Program "), std::string::npos);
    EXPECT_NE(one.find("Name=\"Recipe\""), std::string::npos);
    // The lists write their elements' headers only.
    EXPECT_EQ(one.find("<Components"), std::string::npos);

    // Without "Use Guids" the folders and applications carry no GUIDs, their paths stay.
    scope.SetUseGuids(false);
    const std::string plain = Tree("Applications", 0);
    EXPECT_EQ(plain.find("Guid="), std::string::npos);
    EXPECT_EQ(plain.find("Folder=\""), std::string::npos);
    EXPECT_NE(plain.find("<Folder Name=\"Sub\" ParentPath=\"Area1\"/>"), std::string::npos) << plain;
    EXPECT_NE(plain.find("FolderPath=\"Area1.Sub\""), std::string::npos);
}

TEST_F(OIApplicationsTest, ARestPathWritesOneApplicationOrOneListOfIt) {
    auto* filter = new FBType(Id("Filter"));
    boiler->InsertFBType(filter);
    auto* inner = new FBInst(Id("Inner"));
    inner->SetType(filter);
    inner->SetTypeNameIdent(filter->OwnIdent());
    static_cast<POUType*>(boiler->FindProgram(Id("Main"))->GetType())->AppendFBInst(inner);
    OIResult created;
    ASSERT_NE(OICreateApplicationControlModule(boiler->GetRootModType(), "Tank", created), nullptr);
    struct Case {
        const char* path;
        HRESULT result;
        const char* element; // the first element written, or the failure text
        const char* contains;
    } cases[] = {
        {"Applications.Boiler", S_OK, "<Application ", "Name=\"Boiler\""},
        {"Applications.ALPHA", S_OK, "<Application ", "Guid=\"e0000000-0000-0000-0000-0000000000e2\""},
        {"Applications.Alpha 1.0-0", S_OK, "<Application ", "Guid=\"e0000000-0000-0000-0000-00000000000e\""},
        {"Applications.Boiler.Programs", S_OK, "<Programs", "<Program Name=\"Main\""},
        {"Applications.Boiler.Programs.Main", S_OK, "<Program ", "Name=\"Main\""},
        {"Applications.Boiler.DataTypes.Recipe", S_OK, "<DataType ", "Name=\"Recipe\""},
        {"Applications.Boiler.Diagrams", S_OK, "<Diagrams", "/>"},
        {"Applications.Boiler.ControlModuleTypes", S_OK, "<ControlModuleTypes", "/>"},
        {"Applications.Boiler.diagrams", OI_E_PATH, "The path is not valid.", nullptr},
        {"Applications.Boiler.Tasks", OI_E_PATH, "The path is not valid.", nullptr},
        {"Applications.Boiler.FunctionBlockTypes", S_OK, "<FunctionBlockTypes", "<FunctionBlockType Name=\"Filter\""},
        {"Applications.Boiler.FunctionBlockTypes.Filter", S_OK, "<FunctionBlockType ", "Name=\"Filter\""},
        {"Applications.Boiler.FunctionBlockTypes.Ghost", OI_E_DOESNTEXIST, "Type Ghost does not exist.", nullptr},
        {"Applications.Boiler.ControlModules", S_OK, "<ControlModules", "<SingleControlModule Name=\"Tank\""},
        {"Applications.Boiler.ControlModules.Tank", S_OK, "<SingleControlModule ", "Name=\"Tank\""},
        {"Applications.Boiler.ControlModules.Ghost", OI_E_DOESNTEXIST, "Instance Ghost does not exist.", nullptr},
        // Below a program the rest path walks to one of its instances.
        {"Applications.Boiler.Programs.Main.Inner", S_OK, "<FunctionBlock ", "Name=\"Inner\""},
        {"Applications.Boiler.Programs.Main.Ghost", OI_E_DOESNTEXIST, "Instance Ghost does not exist.", nullptr},
        {"Applications.Boiler.Programs.Ghost", OI_E_DOESNTEXIST, "Program Ghost does not exist.", nullptr},
        {"Applications.Boiler.Diagrams.Ghost", OI_E_DOESNTEXIST, "Diagram Ghost does not exist.", nullptr},
        {"Applications.Ghost", OI_E_DOESNTEXIST, "Application Ghost does not exist.", nullptr},
        {"Applications.Alpha 3.0-0", OI_E_DOESNTEXIST, "Application Alpha 3.0-0 does not exist.", nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = Tree(c.path, -1, c.result);
        if (c.result == S_OK) {
            const size_t body = text.find('\n') + 1;
            EXPECT_EQ(text.compare(body, std::string(c.element).size(), c.element), 0) << c.path << "\n"
                                                                                       << text;
            EXPECT_NE(text.find(c.contains), std::string::npos) << c.path << "\n" << text;
        } else {
            EXPECT_EQ(scope.GetMessage(), c.element) << c.path;
        }
    }
    // A list alone has no "Application" around it.
    EXPECT_EQ(Tree("Applications.Boiler.Programs", -1).find("<Application"), std::string::npos);
    // The depth reaches through the programs to their instances.
    EXPECT_EQ(Tree("Applications.Boiler", 1).find("<FunctionBlock "), std::string::npos);
    EXPECT_NE(Tree("Applications.Boiler", 2).find("<FunctionBlock Name=\"Inner\""), std::string::npos);
}

TEST_F(OIApplicationsTest, ApplicationsAreFoundByVersionedNameOrHighestVersionOrGuid) {
    EXPECT_EQ(FindApplicationByName("Alpha 1.0-0"), alpha);
    EXPECT_EQ(FindApplicationByName("Alpha 1.0/0"), alpha);
    EXPECT_EQ(FindApplicationByName("alpha"), alpha2);
    EXPECT_EQ(FindApplicationByName("Alpha 1.1-0"), nullptr);
    EXPECT_EQ(FindApplicationByName("Ghost"), nullptr);
    EXPECT_EQ(FindApplicationByGuidOrName("{C0000000-0000-0000-0000-00000000000C}"), boiler);
    EXPECT_EQ(FindApplicationByGuidOrName("c0000000-0000-0000-0000-0000000000ff"), nullptr);
    EXPECT_EQ(FindApplicationByGuidOrName("BOILER"), boiler);
}

TEST_F(OIApplicationsTest, FoldersAreFoundByGuidOrPath) {
    struct Case {
        int32_t kind;
        const char* path;
        SimpleFolder* folder;
    } cases[] = {
        {OI_APPLICATIONFOLDER, "", root},
        {OI_APPLICATIONFOLDER, "area1.SUB", sub},
        {OI_APPLICATIONFOLDER, "Area1.Nope", nullptr},
        {OI_APPLICATIONFOLDER, "Nope.Sub", nullptr},
        {OI_APPLICATIONFOLDER, " {B0000000-0000-0000-0000-00000000000B} ", sub},
        {OI_APPLICATIONFOLDER, "a0000000-0000-0000-0000-00000000000a", area},
        {OI_APPLICATIONFOLDER, "f0000000-0000-0000-0000-00000000000f", nullptr},
        {OI_APPLICATIONFOLDER + 1, "Area1", nullptr},
    };
    for (const Case& c : cases) {
        FileOrganizationUnit* unit = nullptr;
        SimpleFolder* folder = nullptr;
        ResolveFolderPath(c.kind, c.path, unit, folder);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(unit, c.kind == OI_APPLICATIONFOLDER ? project : nullptr) << c.path;
    }
    EXPECT_EQ(FindFolderByPath(area, "sub"), sub);
    EXPECT_EQ(FindFolderByPath(area, "Area1"), nullptr);
}

TEST_F(OIApplicationsTest, PropertiesGiveTypeSimulationAndSIL) {
    struct Case {
        int32_t code;
        const char* type;
    } cases[] = {{1, "Normal"}, {2, "VMT"}, {3, "CTA"}, {4, "Normal"}, {5, "CTA"}, {0, "Normal"}};
    for (const Case& c : cases) {
        boiler->SetAppType(c.code);
        XMLTextWriter writer;
        ASSERT_EQ(GetApplicationProperties(&scope, "Boiler", writer), S_OK);
        EXPECT_EQ(writer.GetText(), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                    "<ApplicationProperties xmlns=\"TavOpenIFSchema3_0\" Type=\"" +
                                        std::string(c.type) + "\" SimulationMark=\"1\" SILLevel=\"SIL3\"/>")
            << c.code;
    }
    boiler->GetRootModType()->SetSILLevel(7);
    boiler->GetRootModType()->SetSimulationFlag(false);
    XMLTextWriter writer;
    scope.SetDocumentMode(false);
    ASSERT_EQ(GetApplicationProperties(&scope, "Boiler 1.2-3", writer), S_OK);
    EXPECT_EQ(writer.GetText(),
              "<ApplicationProperties Type=\"Normal\" SimulationMark=\"0\" SILLevel=\"NonSIL\"/>");

    XMLTextWriter none;
    EXPECT_EQ(GetApplicationProperties(&scope, "Boiler 9.0-0", none), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoApplication));
    EXPECT_EQ(none.GetText(), "");
}

TEST_F(OIApplicationsTest, ControlModulesOfTheApplicationComeFromTheirCollection) {
    static std::string seen;
    SetOICollectionWriter("ControlModules",
                          [](XMLTextWriter& writer, OIComponent& component, FileOrganizationUnit* owner,
                             const CString& rest, int32_t depth) {
                              seen = owner->GetName().str() + "|" + rest.str() + "|" + std::to_string(depth) +
                                     "|" + (component.IsFullContent() ? "full" : "headers");
                              writer.StartElement("ControlModules");
                              writer.EndElement();
                          });
    XMLTextWriter writer;
    ASSERT_EQ(GetApplicationControlModules(&scope, "Boiler", writer), S_OK);
    EXPECT_EQ(seen, "Boiler||-1|full");
    EXPECT_EQ(writer.GetText(), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                "<ControlModules xmlns=\"TavOpenIFSchema3_0\"/>");
    // Inside the tree the list writes headers and takes the depth that is left.
    Tree("Applications.Boiler", 3);
    EXPECT_EQ(seen, "Boiler||2|headers");
    Tree("Applications.Boiler.ControlModules.M1.M2", 3);
    EXPECT_EQ(seen, "Boiler|M1.M2|3|headers");

    XMLTextWriter none;
    EXPECT_EQ(GetApplicationControlModules(&scope, "Ghost", none), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoApplication));
}

} // namespace
