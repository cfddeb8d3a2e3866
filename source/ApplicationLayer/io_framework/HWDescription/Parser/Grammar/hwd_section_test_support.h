#pragma once
// Shared pieces of the tests of the grammar's sections: a parser with the grammar's own productions,
// the fixture texts, and the parsed records as plain values.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct CountedString;

namespace hwd_test {

// The grammar's section productions without the checks of the finished record, so that a test sees
// what a section built as the section built it.
HWDSectionProductions GrammarSections();

class HWDSectionTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A unit block around the body.
    int32_t Parse(const std::string& body, bool strict = false);
    int32_t ParseText(const std::string& text, bool strict = false);
    // The bucket's messages of the last parse.
    std::vector<std::string> Messages() const { return bucket.Texts(); }
    // A fixture text of testdata/sections.
    static std::string Fixture(const char* name);

    BucketCapture bucket;
    HWDSectionProductions sections = GrammarSections();
    HWDParser parser{sections};
    HWUnitInfo* record = nullptr;
};

std::string RecordText(const CountedString* text);
uint32_t FloatBits(float value);
std::vector<std::string> RecordStrings(void* list);
// The elements of a typed-heap list, in list order.
template <class T> std::vector<T*> RecordElements(void* list);

} // namespace hwd_test
