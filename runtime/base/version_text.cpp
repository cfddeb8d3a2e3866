#include "runtime/base/version_text.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

char gBuildVersion[] = "6.1.1000.69";
char gBuildExtra[] = "0";
char gProductVersion[] = "6.1.1";
char gProductRevision[] = "0";

char gBuildDate[kBuildDateFieldLength + 1] = "                                              ";
static_assert(sizeof(gBuildDate) == kBuildDateFieldLength + 1);
std::once_flag gBuildDateFilled;

} // namespace

const char* GetBuildVersionref() {
    return gBuildVersion;
}

const char* GetBuildExtraref() {
    return gBuildExtra;
}

const char* GetProductVersionref() {
    return gProductVersion;
}

const char* GetProductRevisionref() {
    return gProductRevision;
}

void version_detail::ConvertCompileDate(const char* compilerDate, char* field) {
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    std::memcpy(field, compilerDate + 7, 4);
    std::memcpy(field + 8, compilerDate + 4, 2);
    int month = 0;
    for (int m = 0; m < 12; ++m) {
        if (std::strncmp(compilerDate, kMonths + 3 * m, 3) == 0) {
            month = m + 1;
            break;
        }
    }
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", month);
    std::memcpy(field + 5, digits, 2);
    field[4] = '-';
    field[7] = '-';
    if (field[8] == ' ')
        field[8] = '0';
}

const char* GetBuildDate() {
    std::call_once(gBuildDateFilled, [] { version_detail::ConvertCompileDate(__DATE__, gBuildDate); });
    return gBuildDate;
}
