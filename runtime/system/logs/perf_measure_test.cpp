#include "runtime/system/logs/perf_measure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

uint32_t gFakeMs = 0;
uint32_t FakeClock(uint32_t* day) {
    *day = 3;
    return gFakeMs;
}

class PerfMeasureTest : public ::testing::Test {
protected:
    void SetUp() override {
        gFakeMs = 1000;
        pm_.SetClock(FakeClock);
    }
    void TearDown() override {
        ::testing::internal::CaptureStdout();
        pm_.Stop();
        pm_.Report(); // discards
        ::testing::internal::GetCapturedStdout();
        pm_.SetClock(nullptr);
    }
    std::vector<std::string> ReportLines() {
        ::testing::internal::CaptureStdout();
        pm_.Report();
        std::stringstream in(::testing::internal::GetCapturedStdout());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    PerfMeasure& pm_ = PerfMeasure::Instance();
};

TEST_F(PerfMeasureTest, ReportShowsNestedStepsSharesAndCalls) {
    pm_.Start("Read project");
    pm_.Begin("Load", 1);
    gFakeMs += 400;
    pm_.Begin("Parse", 0); // nested in Load
    gFakeMs += 100;
    EXPECT_EQ(pm_.End(0), 100);
    EXPECT_EQ(pm_.End(1), 500);
    for (int i = 0; i < 3; ++i) { // the same key three times: one line, summed
        pm_.Begin("Check", 7);
        gFakeMs += 50;
        pm_.End(7);
    }
    gFakeMs += 350;
    pm_.Stop();
    const std::vector<std::string> lines = ReportLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], std::string(76, '-'));
    EXPECT_EQ(lines[1], "| Performance Measure - Read project");
    EXPECT_EQ(lines[2], "|---------------------------------------------");
    EXPECT_EQ(lines[3], "|   Total time:    1.000 s");
    EXPECT_EQ(lines[4], "|");
    EXPECT_EQ(lines[5], "|   Load: " + std::string(44, '.') + "   0.500 s (50.000 %)");
    EXPECT_EQ(lines[6], "|    Parse: " + std::string(42, ' ') + "   0.100 s (10.000 %)");
    EXPECT_EQ(lines[7], "|   Check: " + std::string(43, '.') + "   0.150 s (15.000 %, 3 calls)");
    EXPECT_EQ(lines[8], "|");
    EXPECT_EQ(lines[9], std::string(76, '-'));
    EXPECT_EQ(pm_.Count(), 1);
}

TEST_F(PerfMeasureTest, SubtractedStepsComeOffTheTotalAndTheirEnclosingSteps) {
    pm_.Start("Download");
    pm_.Begin("Transfer", 1);
    gFakeMs += 300;
    pm_.Add("Wait for user");
    gFakeMs += 200;
    pm_.End(0);
    gFakeMs += 100;
    pm_.End(1);
    gFakeMs += 400;
    pm_.Stop();
    const std::vector<std::string> lines = ReportLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[3], "|   Total time:    0.800 s");
    EXPECT_EQ(lines[5], "|   Transfer: " + std::string(40, '.') + "   0.400 s (50.000 %)");
    EXPECT_EQ(lines[7], "|  Substracted time");
    EXPECT_EQ(lines[8], "|   Wait for user: " + std::string(35, ' ') + "-   0.200 s");
}

TEST_F(PerfMeasureTest, EndWithAnUnknownKeyListsTheOpenSteps) {
    EXPECT_EQ(pm_.End(1), -2); // not active
    pm_.Start("Total");
    pm_.Begin("Outer", 11);
    pm_.Begin("Inner", 12);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(pm_.End(99), -1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, ::testing::HasSubstr("Performance measure error (99)"));
    EXPECT_THAT(out, ::testing::HasSubstr("  Stacked key (11)\n  Stacked key (12)\n"));
}

TEST_F(PerfMeasureTest, EntriesBeyondTheHundredthAreRefusedSilently) {
    pm_.Start("Many");
    for (int i = 1; i <= 120; ++i) {
        pm_.Begin("step", i);
        pm_.End(i);
    }
    EXPECT_EQ(pm_.Count(), PerfMeasure::kMaxEntries);
    EXPECT_EQ(pm_.EntryAt(99)->key, 99);
}

TEST_F(PerfMeasureTest, NoReportWithoutAStoppedTotalButEntriesAreDiscarded) {
    pm_.Start("Running");
    pm_.Begin("step", 1);
    pm_.End(1);
    EXPECT_TRUE(ReportLines().empty());
    EXPECT_EQ(pm_.Count(), 1);
    EXPECT_EQ(pm_.EntryAt(0), nullptr);
}

TEST_F(PerfMeasureTest, LongNamesAreCut) {
    pm_.Start(std::string(60, 'n').c_str());
    EXPECT_EQ(std::string(pm_.EntryAt(0)->name).size(), 44u);
}

} // namespace
