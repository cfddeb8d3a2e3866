#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/unit_paths.h"

#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using project_test::ProjectFixture;

// Sets environment settings for one test and puts the old values back.
class ScopedSettings {
public:
    void Set(const char* name, const char* value) {
        const char* old = getenv(name);
        saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedSettings() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST(UnitPaths, RelativeFoldersBetweenProjectAndUnit) {
    const struct {
        const char* base;
        const char* target;
        const char* expected;
    } cases[] = {
        {"E:\\Projects\\P1\\", "E:\\Libs\\L1\\", "..\\..\\Libs\\L1\\"},
        {"E:\\P\\", "F:\\L\\", "F:\\L\\"},
        {"E:\\Projects\\P1", "e:\\projects\\P1\\Sub", "Sub\\"},
        {"E:\\Projects\\P1\\", "\\\\server\\share\\Lib", "\\\\server\\share\\Lib"},
        {"\\\\server\\share\\P1\\", "\\\\SERVER\\share\\Lib\\", "..\\Lib\\"},
        {"/home/p/projects/P1", "/home/p/libs/L1", "..\\..\\libs/L1\\"},
    };
    for (const auto& c : cases) {
        CString result;
        AbsoluteToRelativePath(c.base, c.target, result);
        EXPECT_EQ(result.str(), c.expected) << c.base << " -> " << c.target;
    }
}

class ReferencePaths : public ProjectFixture {
protected:
    ScopedSettings settings;
};

TEST_F(ReferencePaths, LibraryReferencesGiveSymbolicOrRelativeFolders) {
    settings.Set("ProjectFolder", "E:\\Work\\");
    settings.Set("HWLibraries", "E:\\Inst\\HW");
    ApplicationUnit* application = AddApplication("Plant");
    application->SetDirectory("Plant");
    LibraryUnit* library = AddLibrary("Base");
    library->SetDirectory("Libs\\Base");
    LibraryRef* reference = application->AddLibraryReference(library);
    ASSERT_NE(reference, nullptr);

    EXPECT_EQ(reference->GetPathText(application).str(), "..\\Libs\\Base\\");
    EXPECT_EQ(reference->GetPathText(nullptr), reference->GetSecondText());
    library->SetDirectory("Plant");
    EXPECT_EQ(reference->GetPathText(application).str(), "");
    library->SetDirectory("F:\\Elsewhere");
    EXPECT_EQ(reference->GetPathText(application).str(), "F:\\Elsewhere\\");
    library->SetDirectory("Libraries:\\");
    EXPECT_EQ(reference->GetPathText(application).str(), "Libraries:");
    library->SetDirectory("Libs");
    library->SetSystemLibrary(true);
    EXPECT_EQ(reference->GetPathText(application).str(), "Libraries:");
    library->SetSystemLibrary(false);

    ControlSystem* controller = AddController("PLC");
    controller->SetDirectory("Plant");
    HWLibraryUnit* hw = AddHWLibrary("IO");
    hw->SetDirectory("E:\\Inst\\HW\\IO");
    HWLibraryRef* hwReference = controller->AddHWLibraryReference(hw);
    ASSERT_NE(hwReference, nullptr);
    // What the controller's document stores for the library.
    EXPECT_EQ(hwReference->GetStoredFilePath(controller).str(), "HWLibraries:");
    hw->SetDirectory("HW\\IO");
    EXPECT_EQ(hwReference->GetStoredFilePath(controller).str(), "..\\HW\\IO\\");
    EXPECT_EQ(hwReference->GetStoredFilePath(nullptr), hwReference->GetSecondText());
    hw->SetInstallationLibrary(true);
    EXPECT_EQ(hwReference->GetStoredFilePath(controller).str(), "HWLibraries:");
    EXPECT_TRUE(hwReference->EnsureResolved());
}

TEST_F(ReferencePaths, GuidTextsAndUnitPathTexts) {
    settings.Set("ProjectFolder", "E:\\Work");
    settings.Set("Libraries", "E:\\Inst\\Libs");
    project->SetDirectory("P1");
    LibraryUnit* library = AddLibrary("Base", CVersion(2, 1, 0));
    library->SetDirectory("Libs");
    auto* owned = new LibraryRef;
    LibraryRef& reference = *owned;
    EXPECT_EQ(GetRefGUIDText(reference).str(), "");
    GUID guid{};
    ASSERT_TRUE(GuidFromString("0a1b2c3d-0000-1111-2222-333344445555", &guid));
    reference.SetGUID(guid);
    EXPECT_EQ(GetRefGUIDText(reference).str(), "0a1b2c3d-0000-1111-2222-333344445555");
    reference.SetName("Missing");
    EXPECT_FALSE(reference.EnsureResolved());
    delete owned;

    CString text;
    library->GetFullFileName(text);
    EXPECT_EQ(text.str(), "Libs\\Base.lbr");
    EXPECT_EQ(GetUnitPathBuffer(*library).str(), "Libs\\Base");
    EXPECT_EQ(GetUnitPathInProjectFolder(*library).str(), "E:\\Work\\P1\\Base");
    EXPECT_EQ(library->GetDirectoryBelowProjectsFolder(text).str(), "P1\\Libs");
    EXPECT_EQ(library->GetRelativeDirectory().str(), "..\\Libs\\");
    library->SetDirectory("F:\\Other");
    EXPECT_EQ(library->GetDirectoryBelowProjectsFolder(text).str(), "F:\\Other");
    library->SetDirectory("E:\\inst\\libs\\Base");
    EXPECT_EQ(library->GetRelativeDirectory().str(), "Libraries:\\Base");
}

TEST(UnitPaths, TheCurrentFolderEndsWithASeparator) {
    CString text;
    GetCurrentDirectoryString(text);
    ASSERT_FALSE(text.IsEmpty());
    const char last = text[text.GetLength() - 1];
    EXPECT_TRUE(last == '\\' || last == '/');
}

class HWLibraryList : public ProjectFixture {};

TEST_F(HWLibraryList, AddingByGuidReusesAndRemovingUnbindsControllers) {
    const CString guidText = "{0a1b2c3d-0000-1111-2222-333344445555} ";
    HWLibraryUnit* first = project->AddHWLibrary("HW", "IO", CVersion(1, 0, 0), guidText);
    EXPECT_EQ(project->AddHWLibrary("HW", "IO", CVersion(1, 0, 0), guidText), first);
    HWLibraryUnit* second = project->AddHWLibrary("HW", "IO", CVersion(1, 0, 0), "");
    EXPECT_NE(second, first);
    EXPECT_NE(project->AddHWLibrary("HW", "IO", CVersion(1, 0, 0), "not a guid"), first);
    EXPECT_EQ(first->GetDirectory().str(), "HW");

    ControlSystem* controller = AddController("PLC");
    HWLibraryRef* reference = controller->AddHWLibraryReference(first);
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(first->IsReferenced());
    first->SetProtectionOverridden(1);
    HWLibraryUnit* removed = first;
    project->RemoveHWLibrary(removed, true);
    EXPECT_EQ(removed, nullptr);
    EXPECT_FALSE(first->IsReferenced());
    EXPECT_EQ(reference->GetTarget(), nullptr);
    EXPECT_EQ(first->GetOverriddenState(), 0);
    EXPECT_EQ(project->FindHWLibraryByGUID(first->GetIdentityGUID()), nullptr);

    // Taken out with keep, it comes back for its GUID.
    EXPECT_EQ(project->AddHWLibrary("HW2", "IO", CVersion(1, 0, 0), guidText), first);
    EXPECT_EQ(first->GetDirectory().str(), "HW2");
    EXPECT_TRUE(Empty(project->HWLibrariesOutOfUse()));
}

} // namespace
