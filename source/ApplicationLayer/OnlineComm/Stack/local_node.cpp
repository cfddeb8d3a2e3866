#include "source/ApplicationLayer/OnlineComm/Stack/local_node.h"

#include "source/ApplicationLayer/OnlineComm/Stack/mms_identifier.h"

#include <arpa/inet.h>
#include <cstdio>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

uint32_t IPAddressToIdent(uint32_t address, MMSIdentifier& identifier) {
    identifier = MMSIdentifier();
    int length =
        std::snprintf(identifier.text, sizeof identifier.text, "%u.%u.%u.%u", (address >> 24) & 0xFFu,
                      (address >> 16) & 0xFFu, (address >> 8) & 0xFFu, address & 0xFFu);
    identifier.length = static_cast<uint8_t>(length);
    return identifier.length;
}

// The adapters' addresses, as the host-name lookup gives them on the system the stack was made for
// (here that lookup often answers with a loopback address only); a computer without a network has
// the loopback address alone.
uint32_t GetLocalIPAddress() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return 0;
    uint32_t found = 0;
    uint32_t loopback = 0;
    for (const ifaddrs* entry = interfaces; entry && found == 0; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
        if (!(entry->ifa_flags & IFF_LOOPBACK))
            found = address;
        else if (loopback == 0)
            loopback = address;
    }
    ::freeifaddrs(interfaces);
    return found != 0 ? found : loopback;
}

void GetLocalNodeIdentifier(MMSIdentifier& identifier) {
    uint32_t address = GetLocalIPAddress();
    if (address == 0)
        identifier = MMSIdentifier();
    else
        IPAddressToIdent(address, identifier);
}
