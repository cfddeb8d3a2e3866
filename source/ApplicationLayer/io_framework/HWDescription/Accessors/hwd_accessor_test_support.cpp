#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"

#include <cstdio>
#include <unistd.h>

namespace hwd_accessor_test {

std::unique_ptr<CHWTypeInfo> TypeOver(HWUnitInfo* record) {
    return std::make_unique<CHWTypeInfo>(record);
}

std::string TextOf(const CountedString* text) {
    if (text == nullptr)
        return "(nil)";
    return std::string(StringTextPtr(text), StringLength(text));
}

void LogToStderr() {
    std::fflush(stdout);
    dup2(2, 1);
}

} // namespace hwd_accessor_test
