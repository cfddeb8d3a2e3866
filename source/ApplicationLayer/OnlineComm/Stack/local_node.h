#pragma once
// This computer as a node of the controller network: its IPv4 address and its node identifier.

#include <cstdint>

struct MMSIdentifier;

// The address as "%d.%d.%d.%d", most significant byte first (host order); returns the length.
uint32_t IPAddressToIdent(uint32_t address, MMSIdentifier& identifier);

// The first IPv4 address of the computer's network interfaces that are up, a loopback address only
// when no other interface has one (host order); 0 when there is none.
uint32_t GetLocalIPAddress();

// The local node's identifier: its address as text (this process is the workstation's MMS process
// number 1, which the identifier leaves out); empty when the computer has no address.
void GetLocalNodeIdentifier(MMSIdentifier& identifier);
