#pragma once
// The fixed-size name of every MMS object (nodes, domains, variables).

#include <cstdint>

// A length byte (0 to 32), 32 characters and a terminating zero byte; the characters after the
// length are zero.
struct MMSIdentifier {
    uint8_t length = 0;
    char text[33] = {};
};
static_assert(sizeof(MMSIdentifier) == 34, "the identifier's layout is fixed");
