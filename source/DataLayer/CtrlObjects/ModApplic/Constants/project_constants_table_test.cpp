#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_table.h"

#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CString TableTexts(int32_t id) {
    return id == kConstantDefaultsText ? "Defaults: " : "No defaults";
}

class ConstantsTable : public project_constants_test::ConstantTreeFixture {
protected:
    ConstantsTable() {
        project->SetProjectConstantRoot(root);
        root = nullptr; // the project owns it now
        tree = project->GetProjectConstantRoot();
        SetConstantTableTextSource(TableTexts);
        lib1 = AddLibrary("L1");
        lib2 = AddLibrary("L2");
    }
    ~ConstantsTable() override { SetConstantTableTextSource(nullptr); }

    std::string Table(const LibraryUnit* library, int32_t& columns, int32_t& rows, CString& title) {
        CString text;
        GetProjectConstantsTable(*project, title, text, "|", columns, rows, library);
        return text.str();
    }

    ProjectConstantRoot* tree;
    LibraryUnit* lib1;
    LibraryUnit* lib2;
};

TEST_F(ConstantsTable, AProjectWithoutConstantsHasNoTable) {
    int32_t columns = -1;
    int32_t rows = -1;
    CString title = "unchanged";
    Table(nullptr, columns, rows, title);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(title, "unchanged");
}

TEST_F(ConstantsTable, RowsCarryTheDottedPathTheOverrideTheTypeAndEveryDefault) {
    IProjectConstant* top = tree->CreateChild(CString("Top"));
    IProjectConstant* sub = top->CreateChild(CString("Sub"));
    IProjectConstant* x = sub->CreateChild(CString("X"));
    Default(x, lib1, "5", "dint");
    Default(x, lib2, "6", "dint");
    Override(x, "7", "dint");
    IProjectConstant* own = tree->CreateChild(CString("Own"));
    Override(own, "TRUE", "bool");

    int32_t columns = 0;
    int32_t rows = 0;
    CString title;
    const std::string text = Table(nullptr, columns, rows, title);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(rows, 3);
    const std::string header = "|||"; // the headings are empty without the configuration's texts
    EXPECT_EQ(text, header + "|Own|TRUE|bool|No defaults" +
                        "|Top.Sub.X|7|dint|Defaults: L1 1.0-0 (dint): 5, L2 1.0-0 (dint): 6");
}

TEST_F(ConstantsTable, OneLibrarysViewListsOnlyItsValues) {
    IProjectConstant* group = tree->CreateChild(CString("G"));
    IProjectConstant* a = group->CreateChild(CString("A"));
    Default(a, lib1, "1", "int");
    IProjectConstant* b = group->CreateChild(CString("B"));
    Default(b, lib2, "2", "int");
    IProjectConstant* c = tree->CreateChild(CString("C"));
    Default(c, lib2, "3", "int");

    int32_t columns = 0;
    int32_t rows = 0;
    CString title;
    EXPECT_EQ(Table(lib1, columns, rows, title),
              "|||" + std::string("|G.A|1|int|Defaults: L1 1.0-0 (int): 1"));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 4);
}

} // namespace
