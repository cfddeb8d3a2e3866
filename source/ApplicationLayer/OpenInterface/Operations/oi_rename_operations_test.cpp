#include "source/ApplicationLayer/OpenInterface/Operations/oi_rename_operations.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operations_test_util.h"
#include "source/DataLayer/AppObjects/POU/InitValues/is_data_pou.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using OIRenameOperationsTest = oitest::OIOperationsTest;

TEST_F(OIRenameOperationsTest, ATypeTakesItsNewNameInTheModelAndTheStorage) {
    ASSERT_EQ(RenameFunctionBlockType(&scope, "Lib.PidLoop", "pidloop"), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(pid->GetName(), "pidloop") << "a change of case alone is no clash";
    ASSERT_EQ(RenameFunctionBlockType(&scope, "Lib.pidloop", "Controller"), S_OK);
    EXPECT_EQ(pid->GetName(), "Controller");
    EXPECT_EQ(stored.renames, (std::vector<std::string>{"PidLoop>pidloop", "pidloop>Controller"}));
}

TEST_F(OIRenameOperationsTest, ARefusedTypeRenameChangesNothing) {
    stored.usedElsewhere.push_back(pid);
    EXPECT_EQ(RenameFunctionBlockType(&scope, "Lib.PidLoop", "Other"), OI_E_INUSE);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgTypeUsedElsewhere));
    stored.usedElsewhere.clear();

    auto* other = new FBType(oitest::Id("Other"));
    other->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
    library.types.push_back(other);
    const struct {
        const char* name;
        HRESULT result;
    } cases[] = {
        {"", OI_E_NAME},
        {"abcdefghijabcdefghijabcdefghijabc", OI_E_NAME},
        {"1st", OI_E_NAME},
        {"OTHER", OI_E_ALREADYEXIST},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RenameFunctionBlockType(&scope, "Lib.PidLoop", c.name), c.result) << c.name;
        EXPECT_EQ(pid->GetName(), "PidLoop");
    }
    model.protectedTypes.insert(pid);
    EXPECT_EQ(RenameFunctionBlockType(&scope, "Lib.PidLoop", "Free"), E_ACCESSDENIED);
    EXPECT_EQ(stored.Calls(), 0u);
    EXPECT_EQ(pid->GetName(), "PidLoop");
}

TEST_F(OIRenameOperationsTest, AProgramMovesItsStoredDocumentAModuleRewritesItsOwner) {
    ASSERT_EQ(RenameProgram(&scope, "App1.Main", "Start"), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(root->FirstProgram()->GetName(), "Start");
    EXPECT_EQ(stored.renames, std::vector<std::string>{"Main>Start"});
    EXPECT_TRUE(stored.typeWrites.empty());

    ASSERT_EQ(RenameControlModule(&scope, "App1.Motor", "Pump"), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(root->FirstCMInst()->GetName(), "Pump");
    EXPECT_EQ(stored.typeWrites, (std::vector<std::string>{"Pump", root->GetName().str()}))
        << "the module's own single type, then the root module type that holds it";

    EXPECT_EQ(RenameControlModule(&scope, "App1.Pump", "Start"), OI_E_ALREADYEXIST) << "the program's name";
    EXPECT_EQ(RenameControlModule(&scope, "App1.Start", "Other"), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), CString("App1.Start") + oitest::Text(kOIMsgNotControlModule));
}

// The application's values of a module move with it; a longer name that only begins the same stays.
TEST_F(OIRenameOperationsTest, AModulesInitialValuesFollowItsNewName) {
    auto* values = new ISDataCollection(root);
    root->SetInitValues(values);
    for (const char* path : {"Motor", "Motor.Valve", "Motorx"})
        ASSERT_TRUE(values->Insert(new ISDataPOU(path)));
    ASSERT_EQ(RenameControlModule(&scope, "App1.Motor", "Pump"), S_OK) << scope.GetMessage().GetString();
    std::vector<std::string> paths;
    for (ISDataPOU* record : values->GetRecords())
        paths.push_back(record->GetPath().str());
    EXPECT_EQ(paths, (std::vector<std::string>{"Motorx", "Pump", "Pump.Valve"}));
    root->SetInitValues(nullptr);
}

TEST_F(OIRenameOperationsTest, AStorageFailureAfterTheModelChangeIsTranslated) {
    stored.failure = static_cast<HRESULT>(0x8004ABB7u);
    stored.failText = "exists in the storage";
    EXPECT_EQ(RenameProgram(&scope, "App1.Main", "Start"), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetMessage(), "exists in the storage");
    EXPECT_EQ(root->FirstProgram()->GetName(), "Start") << "the model was changed before the storage";
}

} // namespace
