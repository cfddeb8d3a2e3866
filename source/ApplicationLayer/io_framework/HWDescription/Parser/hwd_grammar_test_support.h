#pragma once
// Shared pieces of the tests of the configuration, interface, redundancy, diagnostics and unit-status
// sections: a parser with the grammar's own productions and the fixture texts of testdata/sections.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/hwd_parser_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hwd_test {

// The grammar as the parser objects take it, with or without the checks of the finished record.
HWDSectionProductions GrammarWithChecks(bool checks);

class HWDGrammarSectionTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A unit block around the body; its first line is line 4.
    int32_t Parse(const std::string& body, bool strict = false);
    int32_t ParseText(const std::string& text, bool strict = false);
    // The bucket's messages of the last parse.
    std::vector<std::string> Messages() const { return bucket.Texts(); }
    static std::string SectionFixture(const char* name);

    BucketCapture bucket;
    // What a section built, as the section built it: the record checks are left out.
    HWDSectionProductions sections = GrammarWithChecks(false);
    HWDParser parser{sections};
    HWUnitInfo* record = nullptr;
};

} // namespace hwd_test
