// The unit text as a whole: an optional file header with the required syntax version, an optional
// session identity, the unit block and the end of the text.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/guid.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <climits>

namespace {

// Supported: 3.0 to 3.23.
constexpr int kTextSyntaxMajor = 3;
constexpr int kSyntaxMinorMax = 23;

// A decimal integer as scanf's "%d" reads it, saturated; false without digits.
bool ReadDecimal(const char*& t, long& value) {
    while (*t == ' ' || (*t >= '\t' && *t <= '\r'))
        ++t;
    bool negative = *t == '-';
    if (*t == '-' || *t == '+')
        ++t;
    if (*t < '0' || *t > '9')
        return false;
    value = 0;
    for (; *t >= '0' && *t <= '9'; ++t)
        value = value < LONG_MAX / 10 ? value * 10 + (*t - '0') : LONG_MAX;
    if (negative)
        value = -value;
    return true;
}

} // namespace

void HWDParser::UnitText() {
    if (m_sym == FILEHEADERSym)
        FileHeader();
    GUID session = GUID_NULL;
    if (m_sym == SESSIONIDSym) {
        Advance();
        if (Check(GUIDSym, "GUID")) {
            if (m_bRunning) {
                GetGUID(session);
                if (session == GUID_NULL)
                    SemErr("GUID_NULL is not a valid SessionID.");
            }
            Advance();
        }
    }
    if (m_sym != HWUNITINFOSym) {
        if (m_bRunning && m_sym != EOFSym)
            ErrOrWarn("EOF Expected");
        return;
    }
    UnitInfo();
    if (m_bRunning) {
        m_pUnit->SessionID = session;
        if (m_sym != EOFSym)
            ErrOrWarn("EOF Expected");
    }
}

void HWDParser::FileHeader() {
    char version[kHWDMaxTokenLength + 1] = "";
    Advance();
    Expect(CONTENTSSym, "Contents");
    Expect(StringSym, "String");
    Expect(DATESym, "Date");
    Expect(StringSym, "String");
    Expect(VERSIONSym, "Version");
    Expect(StringSym, "String");
    Expect(REQUIREDSYNTAXVERSIONSym, "ReqSyntaxVer");
    if (Check(StringSym, "String")) {
        if (m_bRunning) {
            GetString(version);
            CheckSyntaxVersion(version);
        }
        Advance();
    }
    Expect(ENDSym, "End");
    Expect(FILEHEADERSym, "FileHeader");
}

void HWDParser::CheckSyntaxVersion(const char* text) {
    long major = 0;
    long minor = 0;
    const char* t = text;
    if (!ReadDecimal(t, major) || *t++ != '.' || !ReadDecimal(t, minor)) {
        SemErr("Incorrect syntax format, expected x.y");
        return;
    }
    if (major != kTextSyntaxMajor || minor > kSyntaxMinorMax) {
        m_bUnsupportedVersion = true;
        SemErr("Incompatible syntax version");
    }
}
