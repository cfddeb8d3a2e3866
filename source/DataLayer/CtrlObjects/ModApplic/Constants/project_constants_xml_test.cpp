#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_reader.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_xml.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ConstantsTestData(const char* name) {
    std::ifstream in(std::string(TAVRIN_TESTDATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A tree with a library's defaults (Lib 1.2.3) and the project's overrides, all times fixed.
class ConstantDocuments : public project_constants_test::ConstantTreeFixture {
protected:
    ConstantDocuments() {
        lib = AddLibrary("Lib", CVersion(1, 2, 3));
        other = AddLibrary("Other");
        GuidFromString("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", &header.guid);
        header.saveDate = kTime;
        header.hasSaveDate = true;
    }

    // Plant.Speed (lib 10, override 12), Plant.Empty (lib only), Limit (lib 5), Own (project only).
    void FillTree() {
        IProjectConstant* plant = root->CreateChild(CString("Plant"));
        IProjectConstant* speed = plant->CreateChild(CString("Speed"));
        Default(speed, lib, "10", "int", &kTime);
        Override(speed, "12", "int", &kTime);
        Default(plant->CreateChild(CString("Empty")), lib, "'a<b'", "string", &kTime);
        Default(root->CreateChild(CString("Limit")), lib, "5", "dint", &kTime);
        Override(root->CreateChild(CString("Own")), "true", "bool", &kTime);
    }
    std::string Document(const LibraryUnit* library, bool versionInfo = true) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        writer.StartDocument();
        WriteProjectConstantsXML(root, library, writer, &header, versionInfo);
        return writer.GetText();
    }

    static constexpr TimeValue kTime{20000, 3723004};
    LibraryUnit* lib;
    LibraryUnit* other;
    ProjConstDocumentHeader header;
};

TEST_F(ConstantDocuments, OverridesAndDefaultsWriteTheirGoldenDocuments) {
    FillTree();
    EXPECT_EQ(Document(nullptr), ConstantsTestData("project_constants_project.xml"));
    EXPECT_EQ(Document(lib), ConstantsTestData("project_constants_library.xml"));
    XMLTextWriter report;
    report.SetIndent(true);
    WriteDiffReportProjectConstants(root, report);
    EXPECT_EQ(report.GetText(), ConstantsTestData("project_constants_report.xml"));
}

TEST_F(ConstantDocuments, ADocumentReadBackRebuildsTheSameTree) {
    FillTree();
    const std::string project = Document(nullptr);
    const std::string library = Document(lib);
    ProjectConstantRoot* copy = new ProjectConstantRoot();
    std::swap(copy, root);
    ProjConstDocumentHeader read;
    std::string error;
    ASSERT_TRUE(LoadProjectConstantsXML(root, lib, library, read, error)) << error;
    ASSERT_TRUE(LoadProjectConstantsXML(root, nullptr, project, read, error)) << error;
    EXPECT_EQ(read.guid, header.guid);
    EXPECT_EQ(read.saveDate, kTime);
    EXPECT_EQ(Document(nullptr), project);
    EXPECT_EQ(Document(lib), library);
    delete copy;
}

TEST_F(ConstantDocuments, AProjectWithoutOverridesWritesOnlyTheHeader) {
    Default(root->CreateChild(CString("G"))->CreateChild(CString("A")), lib, "1", "int", &kTime);
    const std::string text = Document(nullptr, false);
    EXPECT_EQ(text.find("<ProjectConstant "), std::string::npos) << text;
    EXPECT_NE(text.find("Guid=\"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0\""), std::string::npos) << text;
    EXPECT_EQ(text.find("BuildVersion"), std::string::npos) << text;
}

TEST_F(ConstantDocuments, ApplyingALibraryLeavesOverridesAndOtherLibrariesAlone) {
    FillTree();
    Default(root->FindChild(Id("Limit")), other, "7", "dint", &kTime);
    ProjConstEditNode first;
    first.SetLeaf(CString("Limit"), CString("dint"), CString("6"), CString(""));
    first.AppendNext();
    ApplyProjConstEditTree(root, lib, &first);
    IProjectConstant* limit = root->FindChild(Id("Limit"));
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(std::string(StringTextPtr(limit->GetLibraryValueText(lib))), "6");
    EXPECT_EQ(std::string(StringTextPtr(limit->GetLibraryValueText(other))), "7");
    IProjectConstant* speed = root->FindChild(Id("Plant"));
    ASSERT_NE(speed, nullptr);
    speed = speed->FindChild(Id("Speed"));
    ASSERT_NE(speed, nullptr); // kept by its override though the library no longer supplies it
    EXPECT_EQ(std::string(StringTextPtr(speed->GetOverrideValue())), "12");
    EXPECT_EQ(speed->GetLibraryValueCount(), 0);
}

TEST_F(ConstantDocuments, TheCheckNamesEveryFault) {
    // Four nested groups of 26 characters take 108 characters of the path with their full stops.
    const std::string group(26, 'g');
    const std::string name31(31, 'a');
    struct Case {
        const char* label;
        int groups;
        std::string name;
        const char* type;
        const char* value;
        std::vector<std::string> errors;
    } const cases[] = {
        {"sound", 0, "A", "int", "1", {}},
        {"33 characters",
         0,
         std::string(33, 'a'),
         "int",
         "1",
         {std::string(33, 'a') + " is an invalid name for a Project Constant"}},
        {"not an identifier", 0, "1a", "int", "1", {"1a is an invalid name for a Project Constant"}},
        {"value of another type",
         0,
         "A",
         "int",
         "'x'",
         {"A has an invalid type: int or an invalid value: 'x'"}},
        {"unknown type", 0, "A", "nosuch", "1", {"A has an invalid type: nosuch or an invalid value: 1"}},
        {"duration with its long prefix", 0, "A", "time", "TIME#5s", {}},
        {"date and time with its long prefix",
         0,
         "A",
         "date_and_time",
         "DATE_AND_TIME#2026-01-02-03:04:05.006",
         {}},
        {"typed integer literal",
         0,
         "A",
         "dint",
         "DINT#5",
         {"A has an invalid type: dint or an invalid value: DINT#5"}},
        {"unsigned for a double word", 0, "A", "dword", "4294967295", {}},
        {"unsigned for a double integer",
         0,
         "A",
         "dint",
         "4294967295",
         {"A has an invalid type: dint or an invalid value: 4294967295"}},
        {"139 long", 4, name31, "int", "1", {}},
        {"140 long",
         4,
         name31 + "b",
         "int",
         "1",
         {"Adding " + name31 + "b will exceed the max length of a Project Constant"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProjConstEditNode first;
        ProjConstEditNode* leaf = &first;
        for (int i = 0; i < c.groups; ++i) {
            leaf->MakeGroup(CString(group.c_str()));
            leaf->AppendNext();
            leaf = leaf->FirstChild();
        }
        leaf->SetLeaf(CString(c.name.c_str()), CString(c.type), CString(c.value), CString(""));
        leaf->AppendNext();
        std::vector<std::string> errors;
        EXPECT_EQ(ValidateProjConstEditTree(&first, errors), c.errors.empty());
        std::sort(errors.begin(), errors.end());
        std::vector<std::string> expected = c.errors;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(errors, expected);
    }
}

// A second constant or group of the same name in one list, whatever the case, would merge into the
// first: it is a fault. The same name in two groups is none.
TEST_F(ConstantDocuments, ANameGivenTwiceInOneListIsAFault) {
    ProjConstEditNode first;
    ProjConstEditNode* node = &first;
    node->MakeGroup(CString("Area"));
    node->FirstChild()->SetLeaf(CString("K"), CString("int"), CString("1"), CString(""));
    node->FirstChild()->AppendNext();
    node = node->AppendNext();
    node->MakeGroup(CString("Line"));
    node->FirstChild()->SetLeaf(CString("K"), CString("int"), CString("2"), CString(""));
    node->FirstChild()->AppendNext();
    node = node->AppendNext();
    std::vector<std::string> errors;
    EXPECT_TRUE(ValidateProjConstEditTree(&first, errors));
    EXPECT_TRUE(errors.empty());

    node->SetLeaf(CString("AREA"), CString("int"), CString("3"), CString(""));
    node = node->AppendNext();
    node->SetLeaf(CString("Limit"), CString("int"), CString("4"), CString(""));
    node = node->AppendNext();
    node->SetLeaf(CString("limit"), CString("int"), CString("5"), CString(""));
    node->AppendNext();
    EXPECT_FALSE(ValidateProjConstEditTree(&first, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"AREA is a duplicate name for a Project Constant",
                                                "limit is a duplicate name for a Project Constant"}));
}

TEST_F(ConstantDocuments, ADamagedDocumentIsRefusedAndChangesNothing) {
    FillTree();
    const std::string before = Document(nullptr);
    const std::string libraryBefore = Document(lib);
    struct Case {
        const char* text;
        const char* names;
    } const cases[] = {
        {"<ProjectConstants><ProjectConstant Name=\"A\"><Type>int</Type>", "not a readable XML"},
        {"<Constants/>", "root element is \"Constants\""},
        {"<ProjectConstants><ProjectConstant><Type>int</Type><Value>1</Value></ProjectConstant></"
         "ProjectConstants>",
         "ProjectConstant: attribute \"Name\""},
        {"<ProjectConstants><ProjectConstant "
         "Name=\"A\"><Value>1</Value></ProjectConstant></ProjectConstants>",
         "ProjectConstant \"A\": elements \"Type\" and \"Value\""},
        {"<ProjectConstants><ProjectConstant Name=\"A\"><Type>int</Type><Value>x</Value></ProjectConstant>"
         "</ProjectConstants>",
         "A has an invalid type: int or an invalid value: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        ProjConstDocumentHeader read = header;
        EXPECT_FALSE(LoadProjectConstantsXML(root, nullptr, c.text, read, error));
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
        EXPECT_EQ(Document(nullptr), before);
        EXPECT_EQ(Document(lib), libraryBefore);
    }
}

TEST_F(ConstantDocuments, FuzzedDocumentsReadOrAreRefused) {
    FillTree();
    platform::os::testing::MutationFuzzer fuzzer(
        {Document(nullptr), Document(lib)}, {"<ProjectConstant Name=\"X\">", "<ProjectConstants>",
                                             "</ProjectConstants>", "<Type>int</Type>", "<Value>1</Value>"});
    fuzzer.MaxSize(4096).Run([&](std::string_view input) {
        ProjConstDocumentHeader read;
        std::string error;
        std::unique_ptr<ProjConstEditNode> tree = ReadProjectConstantsXML(input, read, error);
        EXPECT_EQ(tree == nullptr, !error.empty());
        if (tree != nullptr) {
            std::vector<std::string> errors;
            ValidateProjConstEditTree(tree.get(), errors);
        }
    });
}

} // namespace
