#include "source/ApplicationLayer/io_framework/HWDescription/Parser/hwd_grammar_test_support.h"

#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <fstream>
#include <sstream>

namespace hwd_test {

HWDSectionProductions GrammarWithChecks(bool checks) {
    HWDSectionProductions s = HWDSections();
    if (!checks)
        s.ValidateHWUnitInfo = nullptr;
    return s;
}

void HWDGrammarSectionTest::SetUpTestSuite() {
    InitModules();
}

void HWDGrammarSectionTest::SetUp() {
    parser.SetMessageBucket(BucketCapture::Bucket());
}

void HWDGrammarSectionTest::TearDown() {
    ReleaseHWUnitInfo(&record);
}

int32_t HWDGrammarSectionTest::Parse(const std::string& body, bool strict) {
    return ParseText(UnitBlock(body), strict);
}

int32_t HWDGrammarSectionTest::ParseText(const std::string& text, bool strict) {
    ReleaseHWUnitInfo(&record);
    bucket.Clear();
    return parser.Parse(text, strict, record);
}

std::string HWDGrammarSectionTest::SectionFixture(const char* name) {
    std::ifstream in(std::string(TAVRIN_TESTDATA_DIR) + "/sections/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace hwd_test
