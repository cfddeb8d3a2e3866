#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_section_test_support.h"

#include "runtime/base/cstring.h"
#include "runtime/base/list.h"
#include "runtime/base/string_convert.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_description_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace hwd_test {

HWDSectionProductions GrammarSections() {
    HWDSectionProductions s = HWDSections();
    s.ValidateHWUnitInfo = nullptr;
    return s;
}

void HWDSectionTest::SetUpTestSuite() {
    InitModules();
}

void HWDSectionTest::SetUp() {
    parser.SetMessageBucket(BucketCapture::Bucket());
}

void HWDSectionTest::TearDown() {
    ReleaseHWUnitInfo(&record);
}

int32_t HWDSectionTest::Parse(const std::string& body, bool strict) {
    return ParseText(UnitBlock(body), strict);
}

int32_t HWDSectionTest::ParseText(const std::string& text, bool strict) {
    ReleaseHWUnitInfo(&record);
    bucket.Clear();
    return parser.Parse(text, strict, record);
}

std::string HWDSectionTest::Fixture(const char* name) {
    std::ifstream in(std::string(TAVRIN_TESTDATA_DIR) + "/sections/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string RecordText(const CountedString* text) {
    if (text == nullptr)
        return "<nil>";
    CString value;
    pStringToCString(text, value);
    return value.str();
}

uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::vector<std::string> RecordStrings(void* list) {
    std::vector<std::string> texts;
    for (void* s = list != nullptr ? First(list) : nullptr; s != nullptr; s = SuccElem(s))
        texts.push_back(RecordText(static_cast<pString>(s)));
    return texts;
}

template <class T> std::vector<T*> RecordElements(void* list) {
    std::vector<T*> elements;
    for (void* elem = list != nullptr ? First(list) : nullptr; elem != nullptr; elem = SuccElem(elem))
        elements.push_back(static_cast<T*>(elem));
    return elements;
}
template std::vector<HWChannelInfo*> RecordElements<HWChannelInfo>(void*);
template std::vector<HWParamInfo*> RecordElements<HWParamInfo>(void*);
template std::vector<HWParVal*> RecordElements<HWParVal>(void*);
template std::vector<HWDiagInfo*> RecordElements<HWDiagInfo>(void*);
template std::vector<HWDiagVal*> RecordElements<HWDiagVal>(void*);

} // namespace hwd_test
