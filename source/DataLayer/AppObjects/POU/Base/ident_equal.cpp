#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"

#include "runtime/base/codepage.h"
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"

#include <cstring>

bool IdentEqual(const char* a, const char* b) {
    return IdentsEqual(a, b, false);
}

bool IdentEqualExact(const char* a, const char* b) {
    return IdentsEqual(a, b, true);
}

bool InstanceRefEqual(const void* a, const void* b) {
    if (a == nullptr || b == nullptr || ElemType(a) != vInstanceRef || ElemType(b) != vInstanceRef)
        return false;
    return std::memcmp(a, b, 4 * sizeof(uint32_t)) == 0;
}

std::string IdentFoldKey(const char* ident) {
    std::string key(ident, static_cast<size_t>(IdentLength(ident)));
    for (char& c : key)
        c = static_cast<char>(ToUpperChar(static_cast<uint8_t>(c)));
    return key;
}
