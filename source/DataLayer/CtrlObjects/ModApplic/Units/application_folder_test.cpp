#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"

#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using project_test::ProjectFixture;

std::vector<std::string> ChildNames(const SimpleFolder& folder) {
    std::vector<std::string> names;
    for (const SimpleFolder* child : folder.GetChildren())
        names.push_back(child->GetName().str());
    return names;
}

std::vector<std::string> ItemNames(const ApplicationFolder& folder) {
    std::vector<std::string> names;
    for (const ApplicationUnit* item : folder.GetItems())
        names.push_back(item->GetNamedVersion().str());
    return names;
}

TEST(ApplicationFolders, NamesAreUniqueWithoutRegardToCaseAndKeptInNaturalOrder) {
    ApplicationFolder root("");
    ASSERT_NE(root.AddSubFolder("F10"), nullptr);
    ASSERT_NE(root.AddSubFolder("f2"), nullptr);
    SimpleFolder* a = root.AddSubFolder("A");
    ASSERT_NE(root.AddSubFolder("F1"), nullptr);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"A", "F1", "f2", "F10"}));

    EXPECT_EQ(root.AddSubFolder("a"), nullptr);
    EXPECT_EQ(root.AddSubFolder(""), nullptr);
    EXPECT_EQ(root.AddSubFolderWithGUID("Other", a->GetGUID()), nullptr);
    EXPECT_EQ(root.GetChildren().size(), 4u);

    // A change of case alone is accepted and stored; a sibling's name is refused.
    EXPECT_TRUE(a->Rename("ZETA"));
    EXPECT_FALSE(a->Rename("f1"));
    EXPECT_TRUE(a->Rename("zeta"));
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"F1", "f2", "F10", "zeta"}));
}

TEST(ApplicationFolders, AdoptionRefusesCyclesAndClashes) {
    ApplicationFolder root("");
    SimpleFolder* a = root.AddSubFolder("A");
    SimpleFolder* b = a->AddSubFolder("B");
    SimpleFolder* c = b->AddSubFolder("C");

    EXPECT_FALSE(c->AdoptSubFolder(a));
    EXPECT_FALSE(b->AdoptSubFolder(b));
    EXPECT_TRUE(a->AdoptSubFolder(b)); // already a child: nothing moves
    EXPECT_EQ(ChildNames(*a), (std::vector<std::string>{"B"}));

    SimpleFolder* otherB = root.AddSubFolder("b");
    EXPECT_FALSE(a->AdoptSubFolder(otherB));
    EXPECT_TRUE(root.AdoptSubFolder(c));
    EXPECT_EQ(c->GetParent(), &root);
    EXPECT_TRUE(b->GetChildren().empty());
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"A", "b", "C"}));
}

TEST(ApplicationFolders, PathsAndSearchesRunFromTheTopDown) {
    ApplicationFolder root("");
    SimpleFolder* a = root.AddSubFolder("A");
    SimpleFolder* b = a->AddSubFolder("B");
    SimpleFolder* deep = b->AddSubFolder("X");
    SimpleFolder* shallow = root.AddSubFolder("Y")->AddSubFolder("x");
    EXPECT_EQ(b->GetPath(false).str(), "A.B");
    EXPECT_EQ(b->GetPath(true).str(), ".A.B");
    EXPECT_EQ(root.GetPath(false).str(), "");
    // Depth first: the X below A.B is met before the x below Y.
    EXPECT_EQ(root.FindFolderByName("x"), deep);
    EXPECT_EQ(root.FindFolderByGUID(shallow->GetGUID()), shallow);
    EXPECT_EQ(root.FindFolderByGUID(root.GetGUID()), nullptr);

    root.RemoveSubFolder(a);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(root.FindFolderByName("B"), nullptr);
    root.AppendSubFolder(a); // stored order, no sorting
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Y", "A"}));
    SimpleFolder* gone = a;
    root.DeleteSubFolder(&gone);
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Y"}));
}

class ApplicationFolderItems : public ProjectFixture {};

TEST_F(ApplicationFolderItems, ItemsSortTestApplicationsLastAndBlockFolderNames) {
    ApplicationFolder root("");
    ApplicationUnit* compilerTest = AddApplication("Aaa");
    compilerTest->SetAppType(kAppTypeCompilerTest);
    ApplicationUnit* vmTest = AddApplication("Abc");
    vmTest->SetAppType(kAppTypeVMTest);
    ApplicationUnit* x2 = AddApplication("X", CVersion(2, 0, 0));
    ApplicationUnit* x1 = AddApplication("X", CVersion(1, 0, 0));
    ApplicationUnit* app10 = AddApplication("App10");
    ApplicationUnit* app9 = AddApplication("App9");
    for (ApplicationUnit* application : {compilerTest, vmTest, x2, x1, app10, app9})
        root.AddItem(application);
    EXPECT_EQ(ItemNames(root), (std::vector<std::string>{"App9 1.0-0", "App10 1.0-0", "X 1.0-0", "X 2.0-0",
                                                         "Abc 1.0-0", "Aaa 1.0-0"}));
    EXPECT_EQ(x1->GetFolder(), &root);

    EXPECT_EQ(root.AddSubFolder("x"), nullptr);
    SimpleFolder* sub = root.AddSubFolder("Sub");
    EXPECT_FALSE(sub->Rename("app9"));
    EXPECT_TRUE(root.HasEntry("APP10"));
    EXPECT_FALSE(root.IsEmpty());

    root.RemoveItem(x1);
    EXPECT_EQ(x1->GetFolder(), nullptr);
    EXPECT_EQ(root.FindItem("x"), x2);
}

TEST_F(ApplicationFolderItems, AFolderAndItsApplicationsLetGoOfEachOther) {
    ApplicationUnit* kept = AddApplication("Kept");
    {
        ApplicationFolder folder("F");
        folder.AddItem(kept);
    }
    EXPECT_EQ(kept->GetFolder(), nullptr);

    ApplicationFolder folder("G");
    auto* leaving = new ApplicationUnit("Leaving", "");
    folder.AddItem(leaving);
    delete leaving;
    EXPECT_TRUE(folder.GetItems().empty());
}

} // namespace
