#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace backend_testing {
namespace {

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class SourceErrors : public ::testing::Test {
protected:
    void SetUp() override { InitRuntime(); }
};

TEST_F(SourceErrors, AReportedErrorIsReportedOnceWhereItWasMade) {
    testing::internal::CaptureStdout();
    try {
        try {
            throw SourceError(E_FAIL, 23001, "engine.cpp", "TavSourceCodeStorage::SourceCodeReader::Read", 42,
                              "App1 (A_App1.app)", "BasicHwLib not found", true);
        } catch (const SourceError& e) {
            throw; // passes on, as copies do
        }
    } catch (const SourceError& e) {
        SourceError copy(e);
        EXPECT_EQ(std::string(copy.what()), "BasicHwLib not found");
    }
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "Source code error when accessing 'App1 (A_App1.app)'"), 1) << log;
    EXPECT_NE(log.find("Error code: 80004005"), std::string::npos);
    EXPECT_NE(log.find("User message: Reading source code failed"), std::string::npos);
    EXPECT_NE(log.find("File: engine.cpp\nMethod: TavSourceCodeStorage::SourceCodeReader::Read\nLine: 42"),
              std::string::npos);
    ASSERT_EQ(OutputPane().size(), 1u);
    EXPECT_EQ(OutputPane()[0],
              "Reading source code failed: App1 (A_App1.app), see the session log for details");

    // A storage error is never reported when made; a copy with the flag is.
    testing::internal::CaptureStdout();
    SourceStorageError storage(E_FAIL, 0, "s.cpp", "CStorageInterface::Read", 1, "", CString("x"));
    SourceError again(storage, true);
    log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "Source code error"), 1);
    EXPECT_NE(log.find("User message: Sourceblock error"), std::string::npos);
}

TEST_F(SourceErrors, AWrappedErrorKeepsTheInnerCodeAndPlace) {
    SourceStorageError inner(static_cast<HRESULT>(0x8C3D0906u), 23000, "w.cpp", "CStorageInterface::Write", 7,
                             "T1", CString("stale"));
    SourceError outer(23016, "App1", "refresh failed", inner, false);
    EXPECT_EQ(outer.GetCode(), inner.GetCode());
    EXPECT_EQ(outer.GetLocation(), inner.GetLocation());
    EXPECT_EQ(outer.GetMessageId(), 23016u);
    EXPECT_EQ(outer.GetSourceBlock(), CString("App1"));
    EXPECT_EQ(std::string(outer.what()), "refresh failed");
    EXPECT_EQ(outer.GetMessage(), CString("Refreshing source code failed: refresh failed"));
}

TEST_F(SourceErrors, TheMessageBoxIntroducesReadingAndOtherFailures) {
    struct Case {
        uint32_t id;
        const char* block;
        const char* native;
        const char* expected;
    };
    const Case kCases[] = {
        {23016, "App1", "gone",
         "Refreshing source code failed|The source code could not be read from the "
         "storage.\nSourceBlock: App1\nErrorMessage: gone"},
        {23007, "", "gone",
         "Deleting source code failed|The source-code storage could not complete the "
         "operation.\nErrorMessage: gone"},
        {23007, "App1", "",
         "Deleting source code failed|The source-code storage could not complete the "
         "operation.\nSourceBlock: App1\n"},
        {0, "", "", "Sourceblock error|The source-code storage could not complete the operation."},
    };
    for (const Case& c : kCases) {
        MessageBoxes().clear();
        SourceError(E_FAIL, c.id, "f", "m", 1, c.block, CString(c.native), false).ShowMessage();
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0], c.expected);
    }
}

TEST_F(SourceErrors, NoBoxForWhatTheUserKnowsOrWhileAClientWorks) {
    for (HRESULT code :
         {static_cast<HRESULT>(0x8C3D45C0u), kSourceErrorCheckSumCodePage, kSourceErrorDeclined})
        SourceError(code, 23001, "f", "m", 1, "", CString(), false).ShowMessage();
    SetStorageQuietQuery([] { return true; });
    SourceError(E_FAIL, 23001, "f", "m", 1, "", CString(), false).ShowMessage();
    SetStorageQuietQuery(nullptr);
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(SourceErrors, TheSpecialErrorsCarryTheirCodesAndReportAsTheirKindSays) {
    struct Case {
        const char* kind;
        std::function<SourceError()> make;
        HRESULT code;
        bool reported;
    };
    const Case kCases[] = {
        {"check sum and code page",
         [] { return CheckSumCodePageError(23002, "r.cpp", "R::Read", 3, "L1 (L1.lbr)", "closed"); },
         kSourceErrorCheckSumCodePage, true},
        {"project corrupted",
         [] { return ProjectCorruptedError(23001, "r.cpp", "R::Read", 3, "P (P.prj)", "damaged"); },
         kSourceErrorProjectCorrupted, true},
        {"version",
         [] {
             return SourceCodeVersionError(23001, "r.cpp", "R::Check", 3, "P (P.prj)", "Upgrade required",
                                           "Upgrade required (6.0.0.0)");
         },
         kSourceErrorVersion, false},
    };
    for (const Case& c : kCases) {
        OutputPane().clear();
        testing::internal::CaptureStdout();
        SourceError error = c.make();
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(error.GetCode(), c.code) << c.kind;
        EXPECT_EQ(Count(log, "Source code error when accessing"), c.reported ? 1 : 0) << c.kind;
        EXPECT_EQ(OutputPane().size(), c.reported ? 1u : 0u) << c.kind;
    }
}

TEST_F(SourceErrors, AVersionErrorSaysItsMessageAndKeepsTheHintApart) {
    try {
        throw SourceCodeVersionError(23001, "r.cpp", "R::Check", 3, "P (P.prj)", "Upgrade required",
                                     "Upgrade required (6.0.0.0)");
    } catch (const SourceError& error) {
        EXPECT_STREQ(error.what(), "Upgrade required");
        const auto* version = dynamic_cast<const SourceCodeVersionError*>(&error);
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->GetUpgradeHint(), CString("Upgrade required (6.0.0.0)"));
    }
}

} // namespace
} // namespace backend_testing
