#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include "runtime/base/session_log.h"
#include "runtime/base/version_text.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

constexpr int32_t kFirstLateGeneration = 45;

// The next token of text split at runs of '.', from *pos on; false at the end.
bool NextToken(const char* text, size_t* pos, const char** start, size_t* length) {
    while (text[*pos] == '.')
        ++*pos;
    if (text[*pos] == '\0')
        return false;
    *start = text + *pos;
    while (text[*pos] != '\0' && text[*pos] != '.')
        ++*pos;
    *length = static_cast<size_t>(text + *pos - *start);
    return true;
}

// The standard decimal conversion of a token: blanks, a sign, leading digits; kept within 32 bits.
int32_t LeadingNumber(const char* start, size_t length) {
    size_t i = 0;
    while (i < length && std::isspace(static_cast<unsigned char>(start[i])))
        ++i;
    bool negative = false;
    if (i < length && (start[i] == '+' || start[i] == '-'))
        negative = start[i++] == '-';
    long long value = 0;
    for (; i < length && start[i] >= '0' && start[i] <= '9'; ++i)
        if (value <= INT_MAX)
            value = value * 10 + (start[i] - '0');
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(value);
}

// The value of a build-version token: its digits alone, read from the last to the first (other
// characters skipped, so "1a2" is 12), negated when the token starts with '-'. Overlong numbers wrap
// as 32-bit values.
int32_t DigitValue(const char* start, size_t length) {
    uint32_t value = 0;
    uint32_t place = 1;
    for (size_t i = length; i-- > 0;) {
        if (start[i] >= '0' && start[i] <= '9') {
            value += static_cast<uint32_t>(start[i] - '0') * place;
            place *= 10;
        }
    }
    if (start[0] == '-')
        value = 0u - value;
    return static_cast<int32_t>(value);
}

// The rank classes of a first number: 0 lowest, then 45 and above, then 1 to 44 and the negatives.
int32_t FirstNumberClass(int32_t n) {
    if (n == 0)
        return 0;
    return n >= kFirstLateGeneration ? 1 : 2;
}

const CBuildVersion& Threshold(int index) {
    static const CBuildVersion thresholds[] = {CBuildVersion("5.0.0.0"),    CBuildVersion("5.1.0.0"),
                                               CBuildVersion("5.1.1000.0"), CBuildVersion("5.2.0.0"),
                                               CBuildVersion("6.0.0.0"),    CBuildVersion("6.1.0.0"),
                                               CBuildVersion("6.2.0.0")};
    return thresholds[index];
}

int32_t Unsupported() {
    mPrint(0, "Unsupported BuildVersion. Update %s() if it should be supported.",
           "CBuildVersion::GetSystemVersion");
    return 7;
}

} // namespace

CVersion::CVersion(const char* text) : major_(0), minor_(0), build_(0) {
    if (text == nullptr)
        return;
    size_t pos = 0;
    const char* start = nullptr;
    size_t length = 0;
    int32_t* fields[] = {&major_, &minor_, &build_};
    for (int32_t* field : fields) {
        if (!NextToken(text, &pos, &start, &length))
            return;
        *field = LeadingNumber(start, length);
    }
}

CString CVersion::ToString() const {
    CString text;
    text.Format("%d.%d-%d", static_cast<int>(major_), static_cast<int>(minor_), static_cast<int>(build_));
    return text;
}

CString CVersion::GetMajorText() const {
    CString text;
    text.Format("%d", static_cast<int>(major_));
    return text;
}

CString CVersion::GetMinorText() const {
    CString text;
    text.Format("%d", static_cast<int>(minor_));
    return text;
}

CString CVersion::GetBuildText() const {
    CString text;
    text.Format("%d", static_cast<int>(build_));
    return text;
}

bool IsValidVersion(const CVersion& version) {
    return version.GetMajor() >= 1 && version.GetMajor() <= 32767 && version.GetMinor() >= 0 &&
           version.GetMinor() <= 255 && version.GetBuild() >= 0 && version.GetBuild() <= 255;
}

CBuildVersion::CBuildVersion() {
    Parse(GetBuildVersionref());
}

CBuildVersion::CBuildVersion(const char* text) {
    Parse(text);
}

void CBuildVersion::Parse(const char* text) {
    valid_ = false;
    if (text == nullptr || *text == '\0')
        return;
    size_t pos = 0;
    for (int32_t& number : numbers_) {
        const char* start = nullptr;
        size_t length = 0;
        if (!NextToken(text, &pos, &start, &length))
            return;
        number = DigitValue(start, length);
        if (number == 0 && start[0] != '0')
            return; // a token without digits
    }
    valid_ = true;
}

int32_t CBuildVersion::Compare(const CBuildVersion& a, const CBuildVersion& b) {
    if (!a.valid_ || !b.valid_)
        return kBuildCompareInvalid;
    const int32_t classA = FirstNumberClass(a.numbers_[0]);
    const int32_t classB = FirstNumberClass(b.numbers_[0]);
    if (classA != classB)
        return classA < classB ? kBuildOlder : kBuildNewer;
    for (int i = 0; i < 4; ++i) {
        if (a.numbers_[i] > b.numbers_[i])
            return kBuildNewer;
        if (a.numbers_[i] < b.numbers_[i])
            return kBuildOlder;
    }
    return kBuildEqual;
}

int32_t CBuildVersion::CompareVersionTexts(const char* a, const char* b) {
    return Compare(CBuildVersion(a), CBuildVersion(b));
}

bool CBuildVersion::IsOlderThan(const CBuildVersion& other) const {
    return Compare(*this, other) == kBuildOlder;
}

bool CBuildVersion::IsOlderOrEqual(const CBuildVersion& other) const {
    const int32_t result = Compare(*this, other);
    return result != kBuildCompareInvalid && result != kBuildNewer;
}

bool CBuildVersion::IsNewerOrEqual(const CBuildVersion& other) const {
    const int32_t result = Compare(*this, other);
    return result != kBuildCompareInvalid && result != kBuildOlder;
}

int32_t CBuildVersion::GetSystemVersion() const {
    if (!valid_)
        return 0;
    static const int32_t kCodes[] = {1, 2, 3, 4, -1, 5, 6};
    for (int i = 0; i < 7; ++i) {
        if (IsOlderThan(Threshold(i)))
            return kCodes[i] < 0 ? Unsupported() : kCodes[i];
    }
    return Unsupported();
}
