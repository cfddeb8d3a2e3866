#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_support.h"

#include "runtime/base/cstring.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"

#include <cstring>

uint32_t CopyTextWithStatus(const CountedString* source, pString destination) {
    CopyString(source, destination);
    return StringLength(destination) == StringLength(source) ? kHWDOk : kHWDTextCut;
}

pString NextStringInList(void* list, pString previous) {
    return static_cast<pString>(previous == nullptr ? First(list) : SuccElem(previous));
}

bool TextEquals(const CountedString* text, const CString& other) {
    return text != nullptr && StringLength(text) == other.GetLength() &&
           std::memcmp(StringTextPtr(text), other.GetString(), StringLength(text)) == 0;
}
