#include "source/ApplicationLayer/OpenInterface/Operations/oi_execution_order.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/ident.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operations_test_util.h"
#include "source/DataLayer/AppObjects/POU/Queries/small_operations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The application App1 runs with the task "Fast"; its diagrams D1, D2, D3 run with theirs.
class OIExecutionOrderTest : public oitest::OIOperationsTest {
protected:
    void SetUp() override {
        OIOperationsTest::SetUp();
        SetWithTaskText(*static_cast<POUInst*>(app.rootMod), "Fast");
        OIResult result;
        for (const char* name : {"D1", "D2", "D3"})
            ASSERT_NE(OICreateApplicationDiagram(root, name, result), nullptr) << name;
        SetWithTaskText(*root->FirstDiagramInst(), "Slow");
    }

    // Each diagram as name:task, in execution order.
    std::string Order() const {
        std::string text;
        for (DiagramInst* d = root->FirstDiagramInst(); d != nullptr;
             d = static_cast<DiagramInst*>(SuccElem(d))) {
            CString task;
            if (d->GetTaskName() != nullptr)
                IdentToCString(d->GetTaskName(), task);
            text += d->GetName().str() + ":" + task.str() + " ";
        }
        return text;
    }

    HRESULT Set(const std::string& groups, int32_t kind = OI_DIAGRAMS) {
        const std::string content =
            "<?xml version=\"1.0\"?><ExecutionOrder xmlns=\"" +
            std::string(scope.IsSourceCodeForm() ? "TavSourceCodeSchema3_0" : "TavOpenIFSchema3_0") + "\">" +
            groups + "</ExecutionOrder>";
        return SetExecutionOrder(&scope, kind, "App1", content.c_str(), &messages);
    }

    std::u16string messages;
};

TEST_F(OIExecutionOrderTest, NamedDiagramsComeFirstAndTakeTheirGroupsTask) {
    ASSERT_EQ(Order(), "D1:Slow D2: D3: ");
    ASSERT_EQ(Set(R"(<ExecutionGroup TaskName="Slow"><ExecutionInstance Name="D3"/>
<ExecutionInstance Name=" d1 "/></ExecutionGroup>)"),
              S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Order(), "D3:Slow D1:Slow D2: ");
    EXPECT_EQ(Utf16ToAnsi(messages).find("ignored"), std::string::npos) << "no warning";
    EXPECT_EQ(stored.unitWrites, 1) << "D1 kept its task";
    EXPECT_EQ(stored.orderWrites, 1);
}

TEST_F(OIExecutionOrderTest, UnknownAndRepeatedNamesAreSkippedWithAWarning) {
    ASSERT_EQ(Set(R"(<ExecutionGroup TaskName="Slow"><ExecutionInstance Name="D2"/></ExecutionGroup>
<ExecutionGroup TaskName="Medium"><ExecutionInstance Name="Nope"/><ExecutionInstance Name="D2"/>
</ExecutionGroup>)"),
              S_OK);
    EXPECT_EQ(Order(), "D2:Slow D1:Slow D3: ");
    const std::string text = Utf16ToAnsi(messages);
    EXPECT_NE(text.find("Nope was not found in application App1. This instance is ignored."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("execution order of D2 has already been defined"), std::string::npos) << text;

    EXPECT_EQ(Set(R"(<ExecutionGroup TaskName="Slow"><ExecutionInstance Name="D3"/></ExecutionGroup>)", 1),
              S_OK);
    EXPECT_EQ(Order(), "D2:Slow D1:Slow D3: ") << "only diagrams are looked up";
}

TEST_F(OIExecutionOrderTest, TheApplicationsTaskEmptiesTheDiagramsTask) {
    ASSERT_EQ(Set(R"(<ExecutionGroup TaskName="FAST"><ExecutionInstance Name="D1"/>
<ExecutionInstance Name="D2"/></ExecutionGroup>)"),
              S_OK);
    EXPECT_EQ(Order(), "D1: D2: D3: ");
    EXPECT_EQ(stored.unitWrites, 1) << "D2 already ran with the application's task";
}

TEST_F(OIExecutionOrderTest, ARefusedDocumentChangesNothing) {
    const struct {
        const char* what;
        std::string groups;
    } cases[] = {
        {"one task twice", R"(<ExecutionGroup TaskName="Slow"><ExecutionInstance Name="D3"/></ExecutionGroup>
<ExecutionGroup TaskName="SLOW"/>)"},
        {"empty and own task", R"(<ExecutionGroup TaskName=""><ExecutionInstance Name="D3"/></ExecutionGroup>
<ExecutionGroup TaskName="fast"/>)"},
        {"no task name", R"(<ExecutionGroup><ExecutionInstance Name="D3"/></ExecutionGroup>)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Set(c.groups), OI_E_XML) << c.what;
        EXPECT_FALSE(scope.GetMessage().IsEmpty()) << c.what;
    }
    EXPECT_EQ(SetExecutionOrder(&scope, OI_DIAGRAMS, "App1", "<Other/>", &messages), OI_E_XML);
    EXPECT_EQ(SetExecutionOrder(&scope, OI_DIAGRAMS, "App1", "", nullptr), E_INVALIDARG);
    EXPECT_EQ(SetExecutionOrder(&scope, OI_DIAGRAMS, "Nowhere", "", &messages), OI_E_DOESNTEXIST);
    reservations.typeState = OIReservationState::ReservedByOther;
    model.readOnlyIfNotReserved = true;
    EXPECT_EQ(Set(R"(<ExecutionGroup TaskName="Slow"><ExecutionInstance Name="D3"/></ExecutionGroup>)"),
              OI_E_RESERVATION);
    EXPECT_EQ(Order(), "D1:Slow D2: D3: ");
    EXPECT_EQ(stored.Calls(), 0u);
}

TEST_F(OIExecutionOrderTest, TheStoragesOwnPassWritesNothing) {
    scope.SetSourceCodeForm(true);
    ASSERT_EQ(Set(R"(<ExecutionGroup TaskName="Slow"><ExecutionInstance Name="D3"/></ExecutionGroup>)"), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Order(), "D3:Slow D1:Slow D2: ");
    EXPECT_EQ(stored.Calls(), 0u);
}

TEST_F(OIExecutionOrderTest, FuzzedDocumentsKeepEveryDiagramOnce) {
    const std::string seed = "<?xml version=\"1.0\"?><ExecutionOrder xmlns=\"TavOpenIFSchema3_0\">"
                             "<ExecutionGroup TaskName=\"Slow\"><ExecutionInstance Name=\"D3\"/>"
                             "<ExecutionInstance Name=\"D1\"/></ExecutionGroup><ExecutionGroup TaskName=\"\">"
                             "<ExecutionInstance Name=\"D2\"/></ExecutionGroup></ExecutionOrder>";
    platform::os::testing::MutationFuzzer fuzzer({seed}, {"<", ">", "/>", "\"", "TaskName=\"Fast\"",
                                                          "Name=\"D1\"", "<ExecutionGroup TaskName=\"x\">"});
    size_t applied = 0;
    fuzzer.MaxSize(4 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        if (SetExecutionOrder(&scope, OI_DIAGRAMS, "App1", CString(std::string(input).c_str()), &messages) ==
            S_OK)
            ++applied;
        std::string order = Order();
        for (const char* name : {"D1:", "D2:", "D3:"})
            EXPECT_NE(order.find(name), std::string::npos) << order;
        EXPECT_EQ(root->CountDiagramInsts(), 3);
    });
    EXPECT_GT(applied, 0u);
}

} // namespace
