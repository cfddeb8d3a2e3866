#include "source/DataLayer/AppObjects/POU/SFC/sfc_portability.h"

#include "platform/os/fuzz_test_util.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/DataLayer/AppObjects/POU/Base/portability_check.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using sfc_test::Action;
using sfc_test::AddStep;
using sfc_test::AddTransition;
using sfc_test::Id;

class Portability : public ::testing::Test {
protected:
    void SetUp() override { RegisterScannersWithModel(); }
};

TEST_F(Portability, TheWordIsTheIdentifierAroundTheFirstForeignCharacter) {
    const struct {
        const char* text;
        bool found;
        int32_t start, end;
        const char* word;
    } cases[] = {
        {"plain text := 1;", false, -1, -1, ""},
        {"", false, -1, -1, ""},
        {"x := Gr\xf6\xdf"
         "e + 1;",
         true, 5, 10,
         "Gr\xf6\xdf"
         "e"},
        {"\xe9"
         "t\xe9",
         true, 0, 3,
         "\xe9"
         "t\xe9"},
        {"a := \xa7 b;", true, 5, 6, "\xa7"},
        {"ab\xa7"
         "cd",
         true, 2, 3, "\xa7"},
        {"x := caf\xe9", true, 5, 9, "caf\xe9"},
    };
    for (const auto& c : cases) {
        int32_t start = 7;
        int32_t end = 7;
        CString word = "old";
        EXPECT_EQ(FindNonAsciiWord(c.text, start, end, word), c.found) << c.text;
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
        EXPECT_EQ(word.str(), c.word) << c.text;
    }
}

std::vector<std::vector<std::string>> Findings(MessageBucket& bucket) {
    std::vector<std::vector<std::string>> rows;
    for (MessageBase* message = bucket.First(); message != nullptr; message = bucket.Next()) {
        const PortabilityFinding* f = GetPortabilityFinding(message);
        if (f == nullptr)
            continue;
        rows.push_back({f->object.str(), f->source.str(), f->description.str(), f->location.str()});
    }
    return rows;
}

TEST_F(Portability, TheSequenceReportsNamesActionsAndConditions) {
    auto block = std::make_unique<SeqBlock>(Id("Seq"));
    SeqStep* step = AddStep(*block,
                            "St\xe9"
                            "p",
                            true);
    step->SetAction(0, Action("St\xe9"
                              "p_P1",
                              "Count := 0;"));
    step->SetAction(1, Action("St\xe9"
                              "p_N",
                              "Gr\xf6\xdf"
                              "e := 1;"));
    step->SetAction(2, Action("St\xe9"
                              "p_P0",
                              ""));
    AddTransition(*block, "T1", "Level > 10 \xa7");
    AddTransition(*block, "T2", "");
    auto* sub = block->Append(std::make_unique<SeqMacro>(Id("Sub\xe4")));
    AddStep(*sub->CreateBody(), "S5");

    MessageBucket bucket;
    PortabilityVerificationVisitor visitor(&bucket, "Lib.Motor.Seq", "Lib.Motor.Seq.codeblock");
    block->Accept(visitor);
    const std::vector<std::vector<std::string>> expected = {
        {"Lib.Motor.Seq", "Lib.Motor.Seq.codeblock",
         "Lib.Motor.Seq.St\xe9"
         "p",
         "St\xe9"
         "p"},
        {"Lib.Motor.Seq.St\xe9"
         "p_N",
         "Lib.Motor.Seq.codeblock.actionblock",
         "Lib.Motor.Seq.St\xe9"
         "p_N : Gr\xf6\xdf"
         "e",
         "St\xe9"
         "p.St\xe9"
         "p_N"},
        {"Lib.Motor.Seq.T1", "Lib.Motor.Seq.codeblock.transition", "Lib.Motor.Seq.T1 : \xa7", "T1.T1"},
        {"Lib.Motor.Seq", "Lib.Motor.Seq.codeblock", "Lib.Motor.Seq.Sub\xe4", "Sub\xe4"},
    };
    EXPECT_EQ(Findings(bucket), expected);
}

TEST_F(Portability, FuzzedTextsGiveAWordInsideTheText) {
    platform::os::testing::MutationFuzzer fuzzer({"x := Gr\xf6\xdf"
                                                  "e;",
                                                  "\xa7", "plain"});
    fuzzer.Budget(std::chrono::milliseconds(300));
    fuzzer.Run([](std::string_view input) {
        int32_t start = 0;
        int32_t end = 0;
        CString word;
        if (FindNonAsciiWord(CString(std::string(input)), start, end, word)) {
            ASSERT_GE(start, 0);
            ASSERT_GT(end, start);
            ASSERT_LE(end, static_cast<int32_t>(input.size()));
            ASSERT_EQ(word.str(), std::string(input.substr(start, end - start)));
        }
    });
}

} // namespace
