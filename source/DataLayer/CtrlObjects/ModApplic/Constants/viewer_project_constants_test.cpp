#include "source/DataLayer/CtrlObjects/ModApplic/Constants/viewer_project_constants.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ViewerConstants : public project_constants_test::ConstantTreeFixture {};

TEST_F(ViewerConstants, GroupsGiveWayToTheirConstantsWithTypeAndValue) {
    ProjectConstantRoot* tree = project->CreateProjectConstantRoot();
    LibraryUnit* lib = AddLibrary("Lib");
    IProjectConstant* plant = tree->CreateChild(CString("Plant"));
    Override(plant->CreateChild(CString("Speed")), "42", "dint");
    Default(plant->CreateChild(CString("Tag")), lib, "'P1'", "string");
    tree->CreateChild(CString("Bare"));
    IProjectConstant* deep = plant->CreateChild(CString("Line"))->CreateChild(CString("Gain"));
    Default(deep, lib, "", "real");

    XMLTextWriter writer;
    WriteViewerProjectConstantList(writer);
    EXPECT_EQ(writer.GetText(),
              "<ProjectConstant Name=\"Bare\" Type=\"\"/>"
              "<ProjectConstant Name=\"Plant.Line.Gain\" Type=\"real\" InitValue=\"\"/>"
              "<ProjectConstant Name=\"Plant.Speed\" Type=\"dint\" InitValue=\"42\"/>"
              "<ProjectConstant Name=\"Plant.Tag\" Type=\"string\" InitValue=\"&apos;P1&apos;\"/>");

    project->SetProjectConstantRoot(nullptr);
    XMLTextWriter none;
    WriteViewerProjectConstantList(none);
    EXPECT_TRUE(none.IsEmpty());
    project->SetProjectConstantRoot(tree);
}

} // namespace
