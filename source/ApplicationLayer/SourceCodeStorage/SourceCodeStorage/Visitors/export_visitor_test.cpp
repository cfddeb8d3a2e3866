// The export visitor: documents land in the export folder, types in their unit's own order and without
// generated variables, internal libraries only when asked for, and the model keeps its directories,
// save dates and marks.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/export_source_code_visitor.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/version_text.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

// The type translation's options and order, by type name.
class RecordedTypes final : public WriteModelServices {
public:
    RecordedTypes() { SetWriteModelServices(this); }
    ~RecordedTypes() { SetWriteModelServices(nullptr); }
    HRESULT WriteType(ObjType& type, const char* writerName, const WriteTranslationOptions& options,
                      XMLTextWriter& writer, CString& errorText) override {
        names.push_back(type.GetName().str());
        generatedVariables.push_back(options.generatedVariables);
        return WriteModelServices::WriteType(type, writerName, options, writer, errorText);
    }
    std::vector<std::string> names;
    std::vector<bool> generatedVariables;
};

class ExportVisitor : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        exportFolder = CString((folder.path() + "/Export").c_str());
        FileUtility::createDirectoryPath(exportFolder);
        library = new LibraryUnit("Valves", project->GetDirectory().GetString());
        library->CreateContents();
        library->SetState(kUnitClosed);
        library->SetSaveDate(0x1234);
        project->InsertLibrary(library);
        auto* first = new StructType(engine_testing::Id("A"));
        auto* second = new StructType(engine_testing::Id("B"));
        library->GetTypeDefs()->InsertDataType(first);
        library->GetTypeDefs()->InsertDataType(second);
        auto* component = new StructComponent(engine_testing::Id("b"));
        first->AppendComponent(component);
        component->SetType(second);
        first->SetSaveDate(0x99);
    }

    platform::os::testing::TempDir folder{"export_visitor"};
    engine_testing::LocalFileProject project{folder.path() + "/Plant"};
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn translation;
    // The library's document in the export folder, laid out as the project folder lays it out.
    bool Exported() const {
        return FileUtility::existsIn(FileUtility::mergePaths(exportFolder, library->GetPrefixedFileName()),
                                     library->GetFileNameWithExtension());
    }

    CString exportFolder;
    LibraryUnit* library = nullptr;
};

TEST_F(ExportVisitor, WritesTheUnitAndItsTypesIntoTheFolderAndLeavesTheModelAsItWas) {
    RecordedTypes types;
    const CString directory = library->GetDirectory();
    ExportSourceCodeVisitor visitor(exportFolder);
    library->Accept(visitor);
    EXPECT_TRUE(Exported()) << "a library the storage may hold closed is exported all the same";
    EXPECT_EQ(types.names, (std::vector<std::string>{"A", "B"})) << "the unit's own order";
    EXPECT_EQ(types.generatedVariables, (std::vector<bool>{false, false}));
    EXPECT_EQ(library->GetDirectory(), directory);
    EXPECT_EQ(library->GetSaveDate(), 0x1234u);
    EXPECT_EQ(library->FirstDataType()->GetSaveDate(), 0x99u);
    EXPECT_EQ(library->GetBuildVersionText(), CString(GetBuildVersionref()));
}

TEST_F(ExportVisitor, AnInternalLibraryIsExportedOnlyWhenAskedFor) {
    library->SetInternalLibrary(true);
    {
        ExportSourceCodeVisitor visitor(exportFolder);
        library->Accept(visitor);
    }
    EXPECT_FALSE(Exported());
    ExportSourceCodeVisitor visitor(exportFolder);
    visitor.m_bIncludeInternal = true;
    library->Accept(visitor);
    EXPECT_TRUE(Exported());
}

TEST_F(ExportVisitor, AFailedExportGivesTheUnitItsDirectoryBack) {
    const CString directory = library->GetDirectory();
    translation.failType = "B";
    ExportSourceCodeVisitor visitor(exportFolder);
    EXPECT_THROW(library->Accept(visitor), SourceError);
    EXPECT_EQ(library->GetDirectory(), directory);
}

} // namespace
} // namespace TavSourceCodeStorage
