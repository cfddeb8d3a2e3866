#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/smart_performance.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;

class SmartPerformance : public ::testing::Test {
protected:
    void SetUp() override { engine_testing::InitEngineRuntime(); }
};

TEST_F(SmartPerformance, AResumedMeasureIsOneEntryWithTwoCalls) {
    testing::internal::CaptureStdout();
    {
        SmartPerformanceSession session("Read project Plant");
        SmartPerformanceMeasure whole("Read Project");
        SmartPerformanceMeasure step("Read project libraries");
        step.Resume(); // running: nothing
        step.End();
        step.End(); // ended: nothing
        step.Resume();
        step.End();
        SmartPerformanceMeasure never("Read project constants", false);
        never.End();
    }
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "| Performance Measure - Read project Plant"), 1) << log;
    EXPECT_EQ(Count(log, "Read Project: "), 1) << log;
    EXPECT_EQ(Count(log, "Read project libraries: "), 1) << log;
    EXPECT_EQ(Count(log, ", 2 calls)"), 1) << log;
    EXPECT_EQ(Count(log, "Read project constants"), 0) << log;
    EXPECT_EQ(Count(log, "Performance measure error"), 0) << log;
}

TEST_F(SmartPerformance, ASessionLeftByAnExceptionStillReports) {
    testing::internal::CaptureStdout();
    try {
        SmartPerformanceSession session("Refresh project Plant");
        SmartPerformanceMeasure measure("Refresh project");
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "| Performance Measure - Refresh project Plant"), 1) << log;
    EXPECT_EQ(Count(log, "Refresh project: "), 1) << log;
}

TEST_F(SmartPerformance, AnEndedSessionReportsOnlyWhenAsked) {
    testing::internal::CaptureStdout();
    {
        SmartPerformanceSession session("Upgrade");
        session.End();
    }
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "Performance Measure"), 0);
    testing::internal::CaptureStdout();
    {
        SmartPerformanceSession session("Upgrade");
        session.End();
        session.Report();
    }
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "| Performance Measure - Upgrade"), 1);
}

} // namespace
} // namespace TavSourceCodeStorage
