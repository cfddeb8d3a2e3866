// The delete visitor in the project folder: which type documents go, that a failure counts only for a
// type that was read, and that the local working file goes in every case.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/delete_source_code_visitor.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace TavSourceCodeStorage {
namespace {

class DeleteVisitor : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        application = new ApplicationUnit("Mixer", project->GetDirectory().GetString());
        application->CreateContents();
        project->AppendApplication(application);
        FileUtility::createDirectoryPath(application->GetSourceCodePath());
    }
    StructType* AddStruct(const char* name) {
        auto* type = new StructType(engine_testing::Id(name));
        application->GetTypeDefs()->InsertDataType(type);
        return type;
    }
    bool Exists(ObjType* type, const CString& name) {
        return FileUtility::existsIn(DescribeType(*type).unitFolder, name);
    }
    // A local file of the type's folder, made where the test can write it and copied over.
    void Touch(ObjType* type, const CString& name) {
        std::ofstream(folder.path() + "/" + name.str()) << "x";
        ASSERT_EQ(FileUtility::copyFile(CString(folder.path().c_str()), DescribeType(*type).unitFolder, name),
                  S_OK);
    }

    platform::os::testing::TempDir folder{"delete_visitor"};
    engine_testing::LocalFileProject project{folder.path() + "/Plant"};
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn translation;
    ApplicationUnit* application = nullptr;
};

TEST_F(DeleteVisitor, AStoredTypeGoesWithItsWorkingFile) {
    StructType* recipe = AddStruct("Recipe");
    WriteSourceCodeVisitor writer;
    recipe->Accept(writer);
    ASSERT_TRUE(Exists(recipe, TypeFileName(*recipe)));
    Touch(recipe, "Recipe.ews");
    DeleteSourceCodeVisitor visitor;
    recipe->Accept(visitor);
    EXPECT_FALSE(Exists(recipe, TypeFileName(*recipe)));
    EXPECT_FALSE(Exists(recipe, "Recipe.ews"));
}

TEST_F(DeleteVisitor, AFailureCountsOnlyForATypeThatWasRead) {
    StructType* never = AddStruct("Never");
    Touch(never, "Never.ews");
    DeleteSourceCodeVisitor visitor;
    EXPECT_NO_THROW(never->Accept(visitor)) << "a type never read may have no document";
    EXPECT_FALSE(Exists(never, "Never.ews")) << "its working file goes all the same";

    StructType* read = AddStruct("Read");
    read->SetSourceCodeStatus(1);
    Touch(read, "Read.ews");
    try {
        read->Accept(visitor);
        ADD_FAILURE() << "a read type whose document could not be deleted";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetMessageId(), kIdsSourceDelete);
        EXPECT_EQ(error.GetSourceBlock(), read->GetQualifiedName());
    }
    EXPECT_FALSE(Exists(read, "Read.ews"));
}

} // namespace
} // namespace TavSourceCodeStorage
