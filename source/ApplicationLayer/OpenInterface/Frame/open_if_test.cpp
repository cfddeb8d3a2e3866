#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using oitest::OITest;

class OpenIFTest : public OITest {};

TEST_F(OpenIFTest, InternalScopesHaveTheSixModeSwitchesOn) {
    for (bool internal : {false, true}) {
        OpenIF scope(internal);
        EXPECT_EQ(scope.IsUseGuids(), internal);
        EXPECT_EQ(scope.IsProtectionOverride(), internal);
        EXPECT_EQ(scope.IsVersionInfo(), internal);
        EXPECT_EQ(scope.IsUnitStateOverride(), internal);
        EXPECT_EQ(scope.IsSourceCodeForm(), internal);
        EXPECT_EQ(scope.IsGeneratedVariables(), internal);
        EXPECT_TRUE(scope.IsDocumentMode());
        EXPECT_FALSE(scope.IsCompactForm());
        EXPECT_EQ(scope.GetNestingLevel(), 0);
    }
}

TEST_F(OpenIFTest, NestedOperationsShareOneTransactionOfTheOutermost) {
    OpenIF scope(false);
    EXPECT_EQ(scope.BeginOperation(true), S_OK);
    EXPECT_EQ(scope.BeginOperation(true), S_OK);
    EXPECT_EQ(storage.transactionsCreated, 1);
    EXPECT_TRUE(storage.operationActive);
    EXPECT_EQ(scope.GetNestingLevel(), 2);

    EXPECT_EQ(scope.EndOperation(), S_OK);
    EXPECT_EQ(storage.commits, 0);
    EXPECT_TRUE(storage.operationActive);
    EXPECT_EQ(scope.EndOperation(), S_OK);
    EXPECT_EQ(storage.commits, 1);
    EXPECT_FALSE(storage.operationActive);
    EXPECT_EQ(storage.operationActiveChanges, 2);
    EXPECT_FALSE(scope.HasTransaction());

    // At level 0 an end does nothing.
    EXPECT_EQ(scope.EndOperation(), S_OK);
    EXPECT_EQ(scope.GetNestingLevel(), 0);
    EXPECT_EQ(storage.commits, 1);
}

TEST_F(OpenIFTest, OperationsWithoutTransactionCommitNothing) {
    OpenIF scope(false);
    EXPECT_EQ(scope.BeginOperation(false), S_OK);
    EXPECT_EQ(scope.EndOperation(), S_OK);
    EXPECT_EQ(storage.transactionsCreated, 0);
    EXPECT_EQ(storage.commits, 0);
    EXPECT_EQ(storage.operationActiveChanges, 2);
}

TEST_F(OpenIFTest, DestroyingAScopeEndsAllItsOperationsWithOneCommit) {
    auto scope = std::make_unique<OpenIF>(false);
    scope->BeginOperation(true);
    scope->BeginOperation(false);
    scope->BeginOperation(true);
    scope.reset();
    EXPECT_EQ(storage.transactionsCreated, 1);
    EXPECT_EQ(storage.commits, 1);
    EXPECT_FALSE(storage.operationActive);
}

TEST_F(OpenIFTest, StoragesOfDifferentEnvironmentsRefuseTheOutermostBegin) {
    OpenIF scope(false);
    storage.environmentOk = false;
    EXPECT_EQ(scope.BeginOperation(true), E_UNEXPECTED);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgStorageContext));
    EXPECT_EQ(scope.GetNestingLevel(), 0);
    EXPECT_EQ(storage.operationActiveChanges, 0);
    EXPECT_EQ(storage.transactionsCreated, 0);

    // Nothing was left open: the next call starts cleanly.
    storage.environmentOk = true;
    EXPECT_EQ(scope.BeginOperation(true), S_OK);
    EXPECT_EQ(scope.EndOperation(), S_OK);
    EXPECT_EQ(storage.commits, 1);
}

TEST_F(OpenIFTest, ATransactionThatCannotStartLeavesNoOperationOpen) {
    auto scope = std::make_unique<OpenIF>(false);
    storage.createResult = E_FAIL;
    EXPECT_EQ(scope->BeginOperation(true), E_FAIL);
    EXPECT_EQ(scope->GetNestingLevel(), 0);
    EXPECT_FALSE(scope->HasTransaction());
    EXPECT_FALSE(storage.operationActive);
    scope.reset();
    EXPECT_EQ(storage.commits, 0);
}

TEST_F(OpenIFTest, AFailedCommitBecomesTheResultWithTheStorageText) {
    OpenIF scope(false);
    scope.SetMessage("earlier failure");
    storage.commitResult = static_cast<HRESULT>(0x8004ABB2u);
    scope.BeginOperation(true);
    EXPECT_EQ(scope.EndOperation(), static_cast<HRESULT>(0x8004ABB2u));
    EXPECT_EQ(scope.GetMessage(), "Failed to commit transaction");
    EXPECT_FALSE(scope.HasTransaction());
    EXPECT_FALSE(storage.operationActive);
}

struct UIRecord {
    int disables = 0;
    int enables = 0;
    int modalBegins = 0;
    int modalEnds = 0;
};
UIRecord gUI;

TEST_F(OpenIFTest, TheUserInterfaceComesBackWhenTheLastDisablingScopeLetsGo) {
    gUI = {};
    OIUserInterfaceHooks hooks;
    hooks.enableModelessDialogBoxes = [](bool enable) { ++(enable ? gUI.enables : gUI.disables); };
    hooks.beginModalDialogState = [] { ++gUI.modalBegins; };
    hooks.endModalDialogState = [] { ++gUI.modalEnds; };
    SetOIUserInterfaceHooks(hooks);

    OpenIF first(false);
    auto second = std::make_unique<OpenIF>(false);
    first.SetUIDisabled(true);
    first.SetUIDisabled(true); // a scope counts once
    second->SetUIDisabled(true);
    EXPECT_EQ(GetUIDisabledCount(), 2);
    EXPECT_EQ(gUI.disables, 1);
    EXPECT_EQ(gUI.modalBegins, 1);

    first.SetUIDisabled(false);
    EXPECT_EQ(gUI.enables, 0);
    second.reset();
    EXPECT_EQ(GetUIDisabledCount(), 0);
    EXPECT_EQ(gUI.enables, 1);
    EXPECT_EQ(gUI.modalEnds, 1);
    SetOIUserInterfaceHooks({});
}

TEST_F(OpenIFTest, ComponentOperationsNeedAScope) {
    OIComponent without(nullptr);
    EXPECT_EQ(without.BeginOperation(true), E_POINTER);
    EXPECT_EQ(without.EndOperation(), E_POINTER);
    EXPECT_EQ(storage.transactionsCreated, 0);

    OpenIF scope(false);
    OIComponent with(&scope);
    EXPECT_EQ(with.BeginOperation(true), S_OK);
    EXPECT_EQ(scope.GetNestingLevel(), 1);
    EXPECT_EQ(with.EndOperation(), S_OK);
    EXPECT_EQ(storage.commits, 1);
}

} // namespace
