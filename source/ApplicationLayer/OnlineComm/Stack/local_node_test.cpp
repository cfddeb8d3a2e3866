#include "source/ApplicationLayer/OnlineComm/Stack/local_node.h"

#include "source/ApplicationLayer/OnlineComm/Stack/mms_identifier.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(LocalNodeTest, AddressesAreWrittenMostSignificantByteFirst) {
    struct Case {
        uint32_t address;
        const char* text;
    };
    const Case cases[] = {
        {0xC0A80001u, "192.168.0.1"},
        {0x0A000007u, "10.0.0.7"},
        {0xFFFFFFFFu, "255.255.255.255"},
        {0u, "0.0.0.0"},
    };
    for (const Case& c : cases) {
        // Nothing of an earlier content stays behind the text.
        MMSIdentifier identifier;
        IPAddressToIdent(0xFFFFFFFFu, identifier);
        EXPECT_EQ(IPAddressToIdent(c.address, identifier), std::strlen(c.text));
        EXPECT_EQ(identifier.length, std::strlen(c.text));
        EXPECT_STREQ(identifier.text, c.text);
        for (size_t i = identifier.length; i < sizeof identifier.text; ++i)
            EXPECT_EQ(identifier.text[i], '\0') << i;
    }
}

} // namespace
