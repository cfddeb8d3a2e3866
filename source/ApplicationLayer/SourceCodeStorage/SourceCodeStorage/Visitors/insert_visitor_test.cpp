// The insert visitor reads a type from another place and gives it an identity of its own.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/insert_read_visitor.h"

#include "platform/os/temp_dir_test_util.h"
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

#include <cstring>

namespace TavSourceCodeStorage {
namespace {

TEST(InsertVisitor, EachInsertGivesTheTypeANewIdentityAndAFailedReadKeepsIt) {
    engine_testing::InitEngineModel();
    project_testing::InitColorTableOnce();
    platform::os::testing::TempDir folder{"insert_visitor"};
    engine_testing::LocalFileProject project{folder.path() + "/Plant"};
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn translation;
    auto* application = new ApplicationUnit("Mixer", project->GetDirectory().GetString());
    application->CreateContents();
    project->AppendApplication(application);
    auto* recipe = new StructType(engine_testing::Id("Recipe"));
    application->GetTypeDefs()->InsertDataType(recipe);
    WriteSourceCodeVisitor writer;
    recipe->Accept(writer);
    const CString location = DescribeType(*recipe).unitFolder;

    const GUID stored = recipe->GUIDRef();
    InsertReadVisitor first(project.operator->(), location);
    recipe->Accept(first);
    const GUID once = recipe->GUIDRef();
    EXPECT_NE(std::memcmp(&once, &stored, sizeof(GUID)), 0);

    // The document is found by the identity it was stored under.
    recipe->SetGUID(stored);
    InsertReadVisitor second(project.operator->(), location);
    recipe->Accept(second);
    const GUID twice = recipe->GUIDRef();
    EXPECT_NE(std::memcmp(&twice, &stored, sizeof(GUID)), 0);
    EXPECT_NE(std::memcmp(&twice, &once, sizeof(GUID)), 0);

    InsertReadVisitor nowhere(project.operator->(), location + "\\Gone");
    EXPECT_THROW(recipe->Accept(nowhere), SourceError);
    const GUID kept = recipe->GUIDRef();
    EXPECT_EQ(std::memcmp(&kept, &twice, sizeof(GUID)), 0);
}

} // namespace
} // namespace TavSourceCodeStorage
